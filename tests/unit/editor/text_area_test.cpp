// The text area: rows, gutter, cursor cell, selection, tilde rows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "screen.h"

namespace vell::viewtest {
namespace {

using core::Position;
// The two ends of the 64-bit range serve below as columns, scroll offsets and sizes: adding to
// kMax or subtracting from kMin overflows, which is undefined for signed integers, so these cases
// need arithmetic that is capped or checked first.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The model has had no WindowSizeEvent, so there are no text rows either, and the one newline is
// just the separator between the two empty bars.
TEST(Screen, BeforeTheFirstSizeEventOnlyTheBars) {
  auto m = editor::NewModel({"abc"}, {0, 0});
  // Width 0: the status bar is empty; no command: the command bar is too.
  EXPECT_EQ(m->View(), "\n");
}

TEST(Screen, StartUpAt80x24ExactBytes) {
  auto m = editor::NewModel({""}, {0, 0});
  m->Update(tui::WindowSizeEvent{80, 24});
  // The styles are spelled out as raw bytes instead of through Gut and Cur, so this expectation
  // does not move along with those helpers. The buffer's one empty line gives the five-cell gutter
  // and a reversed blank for the cursor.
  std::string want = "\x1b[38;2;214;157;0;48;5;236m   1 \x1b[0m\x1b[7m \x1b[0m\n";
  // Of 24 rows two go to the bars, which leaves 22 for text: the empty line and 21 tildes, each
  // padded to the gutter's five cells.
  for (int r = 0; r < 21; ++r) want += "~    \n";
  // The status bar fills the width exactly: 7 cells of mode, 69 blanks and 4 for the position make
  // 80. The command bar after the last newline is empty.
  want += " NORMAL" + std::string(69, ' ') + "0:0 " + "\n";
  EXPECT_EQ(m->View(), want);
}

// Drawing twice must give the same bytes and leave cursor and scroll where they were, so a caller
// may ask for the view at any time without moving the editor's state.
TEST(Screen, ViewChangesNothing) {
  auto m = Sized({"abc", "def"}, {1, 2}, 40, 6);
  m->SetMode(core::VisualMode);
  std::string first = m->View();
  EXPECT_EQ(m->View(), first);
  EXPECT_EQ(m->CursorY(), 1);
  EXPECT_EQ(m->CursorX(), 2);
  EXPECT_EQ(m->ScrollY(), 0);
}

struct GutterCase {
  const char* name;
  bool number, relative;
  std::vector<std::string> rows;  // 4 lines, cursor on line 2, one tilde row
};

TEST(Screen, GutterModes) {
  // With both options on, the cursor line shows its absolute number and the others their distance:
  // for the cursor on index 2 the column reads 2, 1, 3, 1. Relative alone puts 0 on the cursor
  // line. With neither there is no gutter at all, and the tilde loses its padding too.
  const std::vector<GutterCase> cases = {
      {"both", true, true,
       {Gut("   2 ", false) + "a", Gut("   1 ", false) + "b", Gut("   3 ", true) + Cur("c"),
        Gut("   1 ", false) + "d", "~    "}},
      {"absolute", true, false,
       {Gut("   1 ", false) + "a", Gut("   2 ", false) + "b", Gut("   3 ", true) + Cur("c"),
        Gut("   4 ", false) + "d", "~    "}},
      {"relative", false, true,
       {Gut("   2 ", false) + "a", Gut("   1 ", false) + "b", Gut("   0 ", true) + Cur("c"),
        Gut("   1 ", false) + "d", "~    "}},
      {"none", false, false, {"a", "b", Cur("c"), "d", "~"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Sized({"a", "b", "c", "d"}, {2, 0}, 40, 7);
    SetGutter(*m, c.number, c.relative);
    auto rows = Rows(*m);
    // The size is checked before resize, which would otherwise hide a wrong row count by dropping
    // rows or adding empty ones. The cut to 5 then removes the two bars.
    ASSERT_EQ(rows.size(), 7u);
    rows.resize(5);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(Screen, GutterSizeAnyValue) {
  struct Case {
    std::int64_t size;
    std::string gutter;  // of the cursor line 0
    std::string tilde;
  };
  // The number is right-aligned in all cells but the last, which stays blank: size 5 gives three
  // blanks, the digit and a blank. Two cells are the least, so 1, 0 and negative sizes all draw
  // like 2. With kMin, taking one off before applying that minimum would overflow.
  const std::vector<Case> cases = {
      {5, "   1 ", "~    "}, {3, " 1 ", "~  "},  {2, "1 ", "~ "},
      {1, "1 ", "~ "},       {0, "1 ", "~ "},   {-7, "1 ", "~ "},
      {kMin, "1 ", "~ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    auto m = Sized({"x"}, {0, 0}, 40, 4);
    auto s = m->Settings();
    s.GutterSize = c.size;
    m->SetSettings(s);
    auto rows = Rows(*m);
    EXPECT_EQ(rows[0], Gut(c.gutter, true) + Cur("x"));
    EXPECT_EQ(rows[1], c.tilde);
  }
}

// A gutter of kMax cells must not be built at full length. Since the number is right-aligned, it
// lies far past cell 40, and the cut leaves only styled blanks.
TEST(Screen, HugeGutterSizeIsCapped) {
  auto m = Sized({"x"}, {0, 0}, 40, 4);
  auto s = m->Settings();
  s.GutterSize = kMax;
  m->SetSettings(s);
  auto rows = Rows(*m);
  // The gutter is cut at the window's edge, and no text cell is left.
  EXPECT_EQ(rows[0], Gut(std::string(40, ' '), true));
  EXPECT_EQ(rows[1], "~" + std::string(39, ' '));
}

TEST(Screen, LineNumberWiderThanTheGutter) {
  // 200000 lines: the last rows carry six-digit numbers, the gutter text
  // grows past its width instead of being cut.
  std::vector<std::string> lines(200000, "z");
  auto m = Sized(std::move(lines), {199999, 0}, 40, 4);
  // Height 4 leaves two text rows, so scrolling to index 199998 shows exactly the last two lines,
  // numbered 199999 and 200000. Each number with its blank takes seven cells in place of five.
  m->SetScrollY(199998);
  SetGutter(*m, true, false);
  auto rows = Rows(*m);
  EXPECT_EQ(rows[0], Gut("199999 ", false) + "z");
  EXPECT_EQ(rows[1], Gut("200000 ", true) + Cur("z"));
}

// Rows with no gutter, so a case shows only the line's own cells.
struct CellCase {
  const char* name;
  std::string line;
  // A byte column, not a cell or character index; it may lie inside a character, past the line's
  // end or below zero.
  std::int64_t cx;
  core::Mode mode;
  std::string row;
};

TEST(Screen, CursorCell) {
  const auto N = core::NormalMode;
  // The column equal to the line's length gets a blank cursor cell, and columns outside 0 to that
  // length draw no cursor. Each byte of a cut-off sequence becomes a replacement character of its
  // own, so column 2 marks the second one. Literals are split before "b" because it is a hex digit
  // and would be read as part of the escape.
  const std::vector<CellCase> cases = {
      {"first column", "abc", 0, N, Cur("a") + "bc"},
      {"one past the end", "abc", 3, N, "abc" + Cur(" ")},
      {"beyond one past the end", "abc", 4, N, "abc"},
      {"negative column", "abc", -1, N, "abc"},
      {"huge column", "abc", kMax, N, "abc"},
      {"empty line", "", 0, N, Cur(" ")},
      {"insert mode underlines", "abc", 1, core::InsertMode, "a" + Under("b") + "c"},
      {"insert mode at the end", "abc", 3, core::InsertMode, "abc" + Under(" ")},
      {"command mode reverses", "abc", 1, core::CommandMode, "a" + Cur("b") + "c"},
      {"unknown mode reverses", "abc", 1, static_cast<core::Mode>(9), "a" + Cur("b") + "c"},
      // é is bytes 1 and 2: either column marks it.
      {"first byte of a two-byte char", "a\xc3\xa9" "b", 1, N, "a" + Cur("\xc3\xa9") + "b"},
      {"second byte of a two-byte char", "a\xc3\xa9" "b", 2, N, "a" + Cur("\xc3\xa9") + "b"},
      {"after a two-byte char", "a\xc3\xa9" "b", 3, N, "a\xc3\xa9" + Cur("b")},
      {"end after a two-byte char", "a\xc3\xa9" "b", 4, N, "a\xc3\xa9" "b" + Cur(" ")},
      // 世 is three bytes and two cells wide: still one position.
      {"wide char", "a\xe4\xb8\x96" "b", 3, N, "a" + Cur("\xe4\xb8\x96") + "b"},
      {"after a wide char", "a\xe4\xb8\x96" "b", 4, N, "a\xe4\xb8\x96" + Cur("b")},
      {"invalid byte is one cell", "a\xff" "b", 1, N, "a" + Cur("\xef\xbf\xbd") + "b"},
      {"cut-off sequence", "a\xe4\xb8", 2, N, "a\xef\xbf\xbd" + Cur("\xef\xbf\xbd")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Sized({c.line}, {0, c.cx}, 40, 4);
    SetGutter(*m, false, false);
    m->SetMode(c.mode);
    EXPECT_EQ(Rows(*m)[0], c.row);
  }
}

TEST(Screen, CursorCellOnlyOnTheCursorLine) {
  auto m = Sized({"abc", "abc", "abc"}, {1, 3}, 40, 5);
  SetGutter(*m, false, false);
  auto rows = Rows(*m);
  EXPECT_EQ(rows[0], "abc");
  EXPECT_EQ(rows[1], "abc" + Cur(" "));
  EXPECT_EQ(rows[2], "abc");
  // Moving the cursor off the end must also take away the extra blank that stood there; the next
  // draw starts from the new position alone.
  m->SetCursorX(1);
  rows = Rows(*m);
  EXPECT_EQ(rows[0], "abc");
  EXPECT_EQ(rows[1], "a" + Cur("b") + "c");
}

// A tab is no control on screen but blanks to the next tab stop (see
// tabs_test.cpp); none reaches the terminal.
TEST(Screen, ControlCharactersShowAsOneVisibleCell) {
  const auto N = core::NormalMode;
  // Codes below 0x20 are drawn as U+2400 plus the code, so 0x1B becomes U+241B, while a C1 control
  // becomes U+FFFD. Column 9 is past the end of these lines and keeps the cursor's styling out of
  // the row. The NUL case passes its length, as a plain C string would end at the NUL.
  const std::vector<CellCase> cases = {
      {"escape sequence", "\x1b[2Jx", 9, N, "\xe2\x90\x9b[2Jx"},  // U+241B
      {"NUL", std::string("a\0b", 3), 9, N, "a\xe2\x90\x80" "b"},
      {"carriage return", "a\rb", 9, N, "a\xe2\x90\x8d" "b"},
      {"DEL", "a\x7f" "b", 9, N, "a\xe2\x90\xa1" "b"},      // U+2421
      {"C1 CSI", "a\xc2\x9b" "2J", 9, N, "a\xef\xbf\xbd" "2J"},
      {"C1 under the cursor", "a\xc2\x9b" "b", 2, N, "a" + Cur("\xef\xbf\xbd") + "b"},
      {"tab", "a\tb", 9, N, "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Sized({c.line}, {0, c.cx}, 40, 4);
    SetGutter(*m, false, false);
    m->SetMode(c.mode);
    EXPECT_EQ(Rows(*m)[0], c.row);
    // The whole view is searched, not just the first row, so the bars are covered as well. A raw
    // carriage return would send the terminal back to the start of the row and overwrite it.
    EXPECT_EQ(m->View().find('\t'), std::string::npos);
    EXPECT_EQ(m->View().find('\r'), std::string::npos);
  }
}

// A row holds what its window's width shows, and no more: a window beside
// it starts at the next cell.
TEST(Screen, LongLinesAreCutAtTheWindowsWidth) {
  std::string line(300, 'q');
  auto m = Sized({line}, {0, 400}, 20, 4);
  SetGutter(*m, false, false);
  EXPECT_EQ(Rows(*m)[0], std::string(20, 'q'));
  SetGutter(*m, true, false);
  // The gutter counts towards the window's width: 5 of the 20 cells go to it and 15 are left for
  // text.
  EXPECT_EQ(Rows(*m)[0], Gut("   1 ", true) + std::string(15, 'q'));
}

struct SelectionCase {
  const char* name;
  core::Mode mode;
  std::vector<std::string> lines;
  // Both are a line and a byte column, in either order. The anchor is set in every case but must
  // leave no trace in normal and insert mode.
  Position anchor, cursor;
  std::vector<std::string> rows;  // the text rows, one per line
};

TEST(Screen, Selections) {
  // A selected line break shows as one highlighted blank after the text. In a block it counts as
  // the cell after the last character: for corners (1, 6) and (3, 2) the block is cells 2 to 6, so
  // "0123" with its break at cell 4 gets the blank, while "a" with its break at cell 1 stays plain
  // beside a block of cells 3 to 4. Where anchor and cursor meet, the cursor's style wins.
  const std::vector<SelectionCase> cases = {
      {"charwise on one line", core::VisualMode, {"abcdefgh"}, {0, 2}, {0, 5},
       {"ab" + Anc("c") + Hi("de") + Cur("f") + "gh"}},
      {"charwise backwards over lines", core::VisualMode, {"abcdef", "ghij", "klmnopq"},
       {2, 5}, {0, 1},
       {"a" + Cur("b") + Hi("cdef "), Hi("ghij "), Hi("klmno") + Anc("p") + "q"}},
      {"charwise forwards over lines", core::VisualMode, {"abc", "def"}, {0, 1}, {1, 1},
       {"a" + Anc("b") + Hi("c "), Hi("d") + Cur("e") + "f"}},
      {"charwise anchor after cursor on one line", core::VisualMode, {"abcdef"}, {0, 4},
       {0, 1}, {"a" + Cur("b") + Hi("cd") + Anc("e") + "f"}},
      {"linewise", core::VisualLineMode, {"abc", "abc", "abc", "abc", "abc", "abc"}, {4, 1},
       {2, 0},
       {"abc", "abc", Cur("a") + Hi("bc "), Hi("abc "), Hi("a") + Anc("b") + Hi("c "), "abc"}},
      {"block", core::VisualBlockMode,
       {"0123456789", "0123456789", "0123", "0123456789", "0123456789"}, {1, 6}, {3, 2},
       {"0123456789", "01" + Hi("2345") + Anc("6") + "789", "01" + Hi("23 "),
        "01" + Cur("2") + Hi("3456") + "789", "0123456789"}},
      {"block on a short line leaves it plain", core::VisualBlockMode, {"abcdef", "a", "abcdef"},
       {0, 3}, {2, 4}, {"abc" + Anc("d") + Hi("e") + "f", "a", "abc" + Hi("d") + Cur("e") + "f"}},
      {"cursor on the anchor is the cursor", core::VisualMode, {"abc"}, {0, 1}, {0, 1},
       {"a" + Cur("b") + "c"}},
      {"anchor at the line break is highlighted as the break", core::VisualMode, {"ab", "cd"},
       {0, 2}, {1, 0}, {"ab" + Hi(" "), Cur("c") + "d"}},
      {"normal mode shows no anchor", core::NormalMode, {"abc"}, {0, 0}, {0, 2},
       {"ab" + Cur("c")}},
      {"insert mode shows no selection", core::InsertMode, {"abc", "def"}, {0, 0}, {1, 1},
       {"abc", "d" + Under("e") + "f"}},
      // A block is screen cells: byte 2 of line 0 and byte 3 of line 1
      // (the x after é) are both cell 2, so the block is that one column.
      {"block bounds compared in cells", core::VisualBlockMode, {"abcdef", "a\xc3\xa9xyz"},
       {0, 2}, {1, 3}, {"ab" + Anc("c") + "def", "a\xc3\xa9" + Cur("x") + "yz"}},
      // A wide character half inside a block is selected whole.
      {"block takes a wide character whole", core::VisualBlockMode, {"abcd", "\xe6\x97\xa5\xe6\x9c\xac"},
       {0, 1}, {1, 0}, {Hi("a") + Anc("b") + "cd", Cur("\xe6\x97\xa5") + "\xe6\x9c\xac"}},
      {"block edge through a wide character", core::VisualBlockMode, {"abcd", "\xe6\x97\xa5\xe6\x9c\xac"},
       {0, 1}, {1, 3}, {"a" + Anc("b") + Hi("cd"), Hi("\xe6\x97\xa5") + Cur("\xe6\x9c\xac")}},
      {"anchor inside a multi-byte char", core::VisualMode, {"\xc3\xa9" "abc"}, {0, 1}, {0, 3},
       {Anc("\xc3\xa9") + Hi("a") + Cur("b") + "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two rows more than there are lines makes room for the bars, so each line has one text row
    // and no tilde follows.
    auto m = Sized(c.lines, c.cursor, 40, static_cast<std::int64_t>(c.lines.size()) + 2);
    SetGutter(*m, false, false);
    m->SetMode(c.mode);
    m->SetAnchorY(c.anchor.Line);
    m->SetAnchorX(c.anchor.Col);
    auto rows = Rows(*m);
    rows.resize(c.lines.size());
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(Screen, SelectionWithGutter) {
  auto m = Sized({"ab", "cd"}, {1, 1}, 40, 4);
  m->SetMode(core::VisualLineMode);
  auto rows = Rows(*m);
  EXPECT_EQ(rows[0], Gut("   1 ", false) + Anc("a") + Hi("b "));
  EXPECT_EQ(rows[1], Gut("   2 ", true) + Hi("c") + Cur("d") + Hi(" "));
}

TEST(PosInsideSelection, ByMode) {
  struct Case {
    core::Mode mode;
    // Column comes before line, as in the arguments of PosInsideSelection and the reverse of
    // Position.
    std::int64_t col, line;
    bool inside;
  };
  // Anchor (1, 4), cursor (3, 2).
  const std::vector<Case> cases = {
      {core::VisualMode, 4, 1, true},     {core::VisualMode, 3, 1, false},
      {core::VisualMode, 100, 2, true},   {core::VisualMode, 2, 3, true},
      {core::VisualMode, 3, 3, false},    {core::VisualMode, 0, 4, false},
      {core::VisualLineMode, 99, 1, true}, {core::VisualLineMode, -5, 3, true},
      {core::VisualLineMode, 0, 0, false}, {core::VisualLineMode, 0, 4, false},
      {core::VisualBlockMode, 2, 1, true}, {core::VisualBlockMode, 4, 3, true},
      {core::VisualBlockMode, 5, 2, false}, {core::VisualBlockMode, 1, 2, false},
      {core::VisualBlockMode, 3, 0, false}, {core::NormalMode, 3, 2, false},
      {core::InsertMode, 3, 2, false},
  };
  auto m = Sized({"a", "b", "c", "d", "e"}, {3, 2}, 40, 7);
  // Set once for all cases: changing the mode in the loop leaves the anchor in place.
  m->SetAnchorY(1);
  m->SetAnchorX(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " (" << c.line << "," << c.col << ")");
    m->SetMode(c.mode);
    EXPECT_EQ(editor::PosInsideSelection(*m, c.col, c.line), c.inside);
  }
}

TEST(Screen, TildeRows) {
  for (bool gutter : {true, false}) {
    SCOPED_TRACE(gutter);
    auto m = Sized({"a", "b", "c"}, {0, 0}, 40, 10);
    SetGutter(*m, gutter, gutter);
    auto rows = Rows(*m);
    ASSERT_EQ(rows.size(), 10u);  // 8 text rows, status bar, command bar
    // The three lines fill rows 0 to 2, so tildes start at row 3 and stop before the status bar at
    // row 8.
    for (int r = 3; r < 8; ++r) EXPECT_EQ(rows[r], gutter ? "~    " : "~");
    EXPECT_NE(rows[2].find('c'), std::string::npos);
  }
}

TEST(Screen, ScrolledView) {
  // Cursor on line index 11: its gutter reads 12, the row three above 3.
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back("l" + std::to_string(i));
  auto m = Sized(lines, {11, 0}, 40, 10);
  // Row r now shows line index 5 + r, which puts the cursor line, 11, on row 6.
  m->SetScrollY(5);
  auto rows = Rows(*m);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], Gut("   6 ", false) + "l5");
  EXPECT_EQ(rows[3], Gut("   3 ", false) + "l8");
  EXPECT_EQ(rows[6], Gut("  12 ", true) + Cur("l") + "11");
  EXPECT_EQ(rows[7], Gut("   1 ", false) + "l12");
}

TEST(Screen, ScrollPastEitherEnd) {
  struct Case {
    std::int64_t scroll;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {-2, {"~", "~", Cur("a"), "b", "c"}},
      {2, {"c", "~", "~", "~", "~"}},
      {kMax, {"~", "~", "~", "~", "~"}},
      {kMin, {"~", "~", "~", "~", "~"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scroll);
    auto m = Sized({"a", "b", "c"}, {0, 0}, 40, 7);
    SetGutter(*m, false, false);
    m->SetScrollY(c.scroll);
    auto rows = Rows(*m);
    ASSERT_EQ(rows.size(), 7u);
    rows.resize(5);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(Screen, ExtremeCursorAndSizeStayBounded) {
  auto m = Sized({"a", "b"}, {kMin, kMax}, 40, 4);
  m->SetAnchorY(kMax);
  m->SetMode(core::VisualBlockMode);
  auto rows = Rows(*m);
  EXPECT_EQ(rows[0], Gut("9223372036854775807 ", false) + Hi("a "));
  // At 63 characters this text is longer than the 40-column window, so it is read from rightBar
  // directly.
  EXPECT_EQ(editor::rightBar(*m),
            "-9223372036854775808:9223372036854775807  <9223372036854775807>");

  m->SetCursorY(0);
  m->SetCursorX(0);
  // A terminal of this size must not make the view allocate rows or padding to match. Rows stop at
  // kMaxScreenRows plus the two bars, and the status bar, second from last, stops at kMaxPadCells
  // with 100 bytes allowed for its own text.
  m->Update(tui::WindowSizeEvent{kMax, kMax});
  auto big = Rows(*m);
  EXPECT_EQ(static_cast<std::int64_t>(big.size()), editor::kMaxScreenRows + 2);
  EXPECT_LE(static_cast<std::int64_t>(big[big.size() - 2].size()), editor::kMaxPadCells + 100);

  auto neg = editor::NewModel({"a"}, {0, 0});
  // The height is written straight into the window, without a size event. It has to count as no
  // text rows, which leaves the same output as before the first size event.
  neg->ActiveWindow().Height = kMin;
  EXPECT_EQ(neg->View(), "\n");
}

}  // namespace
}  // namespace vell::viewtest
