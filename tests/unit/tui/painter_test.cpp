/*
 * Pins down the exact bytes that screen text turns into on its way to the terminal. RenderRow is
 * checked alone first: it cuts one row to a width in cells, lets SGR through and replaces other
 * control bytes. Nearest256, the colour mapping for terminals without 24-bit colour, has its own
 * table. The Painter tests then call Paint repeatedly on one object, because its output depends on
 * what the previous call drew, so the order of the expectations within a test matters.
 */
#include "tui/painter.h"

#include <gtest/gtest.h>

#include <string>

namespace vell::tui {
namespace {

// U+FFFD in UTF-8. It takes one cell, and a two-byte C1 control yields one of them, while two
// invalid bytes yield two.
const std::string kRepl = "\xef\xbf\xbd";

struct RowCase {
  const char* name;
  std::string row;
  std::int64_t width;
  bool trueColor;
  std::string want;
  // Cells the output really uses, which can be below the width: three double-width characters in 5
  // cells give 4, since the third would need a sixth.
  std::int64_t cells;
};

// Some literals are split in two because a hex escape swallows every hex digit after it: "\x01b"
// would be the single byte 0x1b, not 0x01 and then b. A row containing SGR gets a closing reset,
// even if it already has one of its own. Cutting drops the rest of the row, later SGR included, so
// the clipped "abcd" row ends in one reset, not two.
const RowCase kRows[] = {
    {"plain", "abc", 10, true, "abc", 3},
    {"clipped", "abcdefghij", 4, true, "abcd", 4},
    {"zero width", "abc", 0, true, "", 0},
    {"wide chars fit", "\xe6\x97\xa5\xe6\x9c\xac", 4, true, "\xe6\x97\xa5\xe6\x9c\xac", 4},
    {"wide char not split", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 5, true, "\xe6\x97\xa5\xe6\x9c\xac", 4},
    {"wide char after narrow", "a\xe6\x97\xa5", 2, true, "a", 1},
    {"combining mark kept at the edge", "ae\xcc\x81z", 2, true, "ae\xcc\x81", 2},
    // A character of several code points is as wide as the editor counts
    // it, and goes out whole or not at all.
    {"emoji with skin tone is two cells", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "ab", 3, true,
     "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "a", 3},
    {"zwj sequence not split", "a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", 2, true, "a", 1},
    {"flag is two cells", "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7z", 3, true,
     "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7z", 3},
    {"vs16 makes two cells", "\xe2\x9d\xa4\xef\xb8\x8fz", 2, true, "\xe2\x9d\xa4\xef\xb8\x8f", 2},
    {"sgr passes, reset added", "\x1b[7mab\x1b[0mc", 10, true, "\x1b[7mab\x1b[0mc\x1b[0m", 3},
    {"sgr takes no cells", "\x1b[38;5;243mabcd\x1b[0m", 2, true, "\x1b[38;5;243mab\x1b[0m", 2},
    {"empty sgr", "\x1b[mx", 5, true, "\x1b[mx\x1b[0m", 1},
    // Nothing but SGR reaches the terminal.
    {"c0 control", "a\x01" "b", 5, true, "a" + kRepl + "b", 3},
    {"carriage return", "a\rb", 5, true, "a" + kRepl + "b", 3},
    {"delete byte", "\x7f", 5, true, kRepl, 1},
    {"tab is one blank", "a\tb", 5, true, "a b", 3},
    {"erase display", "\x1b[2Jx", 10, true, kRepl + "[2Jx", 5},
    {"private sgr-like", "\x1b[>4;2m", 10, true, kRepl + "[>4;2m", 7},
    {"osc title", "\x1b]0;t\x07", 10, true, kRepl + "]0;t" + kRepl, 6},
    {"lone esc at end", "a\x1b", 5, true, "a" + kRepl, 2},
    {"c1 csi", "\xc2\x9b" "2J", 5, true, kRepl + "2J", 3},
    {"invalid utf8", "\xff\xc3", 5, true, kRepl + kRepl, 2},
    // 24-bit colours on a 256-colour terminal.
    {"fg mapped", "\x1b[38;2;255;0;0mX", 5, false, "\x1b[38;5;196mX\x1b[0m", 1},
    {"bg mapped to gray", "\x1b[48;2;28;28;28mX", 5, false, "\x1b[48;5;234mX\x1b[0m", 1},
    {"mixed params", "\x1b[7;38;2;0;0;0;48;5;236mX", 5, false, "\x1b[7;38;5;16;48;5;236mX\x1b[0m", 1},
    {"colon form", "\x1b[38:2::255:255:255mX", 5, false, "\x1b[38:5:231mX\x1b[0m", 1},
    {"true colour kept", "\x1b[38;2;255;0;0mX", 5, true, "\x1b[38;2;255;0;0mX\x1b[0m", 1},
    {"short colour kept", "\x1b[38;2;1mX", 5, false, "\x1b[38;2;1mX\x1b[0m", 1},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// a dump of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowTable, Renders) {
  const RowCase& c = GetParam();
  // Starts at a value no case expects, so a RenderRow that left it unset would fail even where the
  // answer is 0.
  std::int64_t cells = -1;
  EXPECT_EQ(Painter::RenderRow(c.row, c.width, c.trueColor, cells), c.want);
  EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Painter, RowTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // results must be unique: two names differing only in punctuation would
                           // collide.
                           std::string n;
                           for (char ch : std::string(info.param.name))
                             n += (std::isalnum(static_cast<unsigned char>(ch)) != 0) ? ch : '_';
                           return n;
                         });

// Cube entries are 16 + 36r + 6g + b with r, g, b from 0 to 5, standing for the levels 0, 95, 135,
// 175, 215 and 255. So 214,157,0 is nearest to 215,175,0, which is 16 + 144 + 18 = 178. Gray 128
// is matched exactly by 232 + 12 = 244. Out-of-range input behaves as if clamped: -5,300,0 gives
// pure green, 46.
TEST(Nearest256, PicksCubeOrGray) {
  struct {
    int r, g, b, want;
  } cases[] = {
      {0, 0, 0, 16},       {255, 255, 255, 231}, {255, 0, 0, 196},   {128, 128, 128, 244},
      {0xd6, 0x9d, 0x00, 178}, {0x7a, 0x6a, 0x00, 94}, {0xa8, 0x90, 0x20, 136},
      {0xe3, 0x20, 0x3a, 161}, {-5, 300, 0, 46},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Nearest256(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
}

// A changed row is rewritten whole, from column 1. The erase after it is left out when the text
// fills the width, as with the ten letters below: the cursor then still rests on the last column,
// and erasing would wipe the last letter.
TEST(Painter, RewritesOnlyChangedRows) {
  Painter p;
  // Nothing is known of the terminal yet, so the first paint resets the attributes and clears even
  // the empty third row.
  EXPECT_EQ(p.Paint("ab\ncd", 10, 3),
            "\x1b[0m"
            "\x1b[1;1Hab\x1b[K"
            "\x1b[2;1Hcd\x1b[K"
            "\x1b[3;1H\x1b[K");
  EXPECT_EQ(p.Paint("ab\ncd", 10, 3), "");
  EXPECT_EQ(p.Paint("ab\nce", 10, 3), "\x1b[2;1Hce\x1b[K");
  EXPECT_EQ(p.Paint("ab\nce\nfg", 10, 3), "\x1b[3;1Hfg\x1b[K");
  // A shorter screen clears the rows it no longer covers.
  EXPECT_EQ(p.Paint("ab", 10, 3), "\x1b[2;1H\x1b[K\x1b[3;1H\x1b[K");
  // A change beyond the width is no change on the terminal.
  EXPECT_EQ(p.Paint("abcdefghijXYZ", 10, 3), "\x1b[1;1Habcdefghij");
  EXPECT_EQ(p.Paint("abcdefghijQRS", 10, 3), "");
}

TEST(Painter, NeverMoreRowsThanTheTerminal) {
  Painter p;
  const std::string out = p.Paint("1\n2\n3\n4\n5\n", 5, 2);
  EXPECT_EQ(out, "\x1b[0m\x1b[1;1H1\x1b[K\x1b[2;1H2\x1b[K");
}

TEST(Painter, ResizeAndInvalidateRepaintAll) {
  Painter p;
  const std::string first = p.Paint("ab\ncd", 10, 2);
  // A new width alone forces the full repaint, leading reset included, though the text is the
  // same.
  EXPECT_EQ(p.Paint("ab\ncd", 12, 2), first);
  EXPECT_EQ(p.Paint("ab\ncd", 12, 3), first + "\x1b[3;1H\x1b[K");
  p.Invalidate();
  EXPECT_EQ(p.Paint("ab\ncd", 12, 3), first + "\x1b[3;1H\x1b[K");
  EXPECT_EQ(p.Paint("ab\ncd", 12, 3), "");
}

TEST(Painter, DegenerateSizes) {
  Painter p;
  EXPECT_EQ(p.Paint("ab", 0, 5), "");
  EXPECT_EQ(p.Paint("ab", 5, 0), "");
  EXPECT_EQ(p.Paint("ab", -3, -3), "");
  // A nonsense size is clamped, not allocated.
  const std::string out = p.Paint("ab", std::int64_t{1} << 40, 3);
  // The text is only two cells wide, so the expected bytes don't depend on where the clamp lies.
  EXPECT_EQ(out, "\x1b[0m\x1b[1;1Hab\x1b[K\x1b[2;1H\x1b[K\x1b[3;1H\x1b[K");
}

TEST(Painter, ColourMappingPerTerminal) {
  Painter mapped(false);
  Painter exact(true);
  const std::string screen = "\x1b[48;2;122;106;0mx\x1b[0m";
  // The first reset after x is the screen's own, the second is the one added to a row with SGR.
  // Both precede the erase, since many terminals erase with the current background colour.
  EXPECT_EQ(mapped.Paint(screen, 4, 1), "\x1b[0m\x1b[1;1H\x1b[48;5;94mx\x1b[0m\x1b[0m\x1b[K");
  EXPECT_EQ(exact.Paint(screen, 4, 1),
            "\x1b[0m\x1b[1;1H\x1b[48;2;122;106;0mx\x1b[0m\x1b[0m\x1b[K");
}

TEST(Painter, NoRawControlBytesEver) {
  // Every byte value in every position: the output holds ESC only as the
  // start of cursor moves, erases and SGR sequences.
  std::string screen;
  // A line break after every 16 values keeps rows to 32 cells at most, and there are fewer than 40
  // of them, so the size given to Paint cuts nothing off.
  for (int b = 0; b < 256; ++b) {
    screen += static_cast<char>(b);
    screen += "x";
    if (b % 16 == 15) screen += '\n';
  }
  Painter p(false);
  const std::string out = p.Paint(screen, 200, 40);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) {
      ASSERT_LT(i + 1, out.size());
      ASSERT_EQ(out[i + 1], '[') << "at " << i;
      std::size_t j = i + 2;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
      ASSERT_LT(j, out.size());
      // H ends a cursor move, K an erase and m an SGR sequence.
      ASSERT_NE(std::string("HKm").find(out[j]), std::string::npos) << "at " << i;
      // Only the ESC is skipped; the bracket, parameters and final byte pass through the checks
      // below as printable bytes.
      continue;
    }
    // Newline counts as raw too, because rows are placed by cursor moves.
    ASSERT_FALSE(c < 0x20 || c == 0x7f) << "raw control byte " << int(c) << " at " << i;
    // C1 controls are looked for in their two-byte UTF-8 form. A lone byte from 0x80 to 0x9f can't
    // be judged by itself, as it may continue a longer character.
    if (c == 0xc2 && i + 1 < out.size()) {
      const auto n = static_cast<unsigned char>(out[i + 1]);
      ASSERT_FALSE(n >= 0x80 && n < 0xa0) << "raw C1 control at " << i;
    }
  }
}

}  // namespace
}  // namespace vell::tui
