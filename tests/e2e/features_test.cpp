// The editor's features through a real terminal emulator: what a user sees
// in the cells (text, colours, reverse video, underline) and what the
// program prints when it quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

constexpr int kCols = 80;
constexpr int kRows = 24;
constexpr int kStatusRow = kRows - 2;
constexpr int kCommandRow = kRows - 1;
constexpr int kGutter = 5;  // default gutter width: the text starts in this column

Options vell(bool trueColor = false, int rows = kRows) {
  Options o;
  o.binary = VELL_BINARY;
  o.trueColor = trueColor;
  o.rows = rows;
  return o;
}

// ---- reading the cells ------------------------------------------------------

struct Rgb {
  int r, g, b;
};

Rgb hex(std::string_view h) {
  const auto part = [&](std::size_t i) {
    return static_cast<int>(std::strtol(std::string(h.substr(i, 2)).c_str(), nullptr, 16));
  };
  return {part(1), part(3), part(5)};
}

// Entry 16-255 of the 256-colour palette as the terminal type the editor
// runs under (xterm-256color) defines it: a 6x6x6 cube, then 24 greys. The
// emulator in the tests has a palette of its own, so its RGB is not used.
Rgb xtermPalette(int index) {
  if (index >= 232) {
    const int l = 8 + 10 * (index - 232);
    return {l, l, l};
  }
  constexpr int level[] = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return {level[i / 36], level[i / 6 % 6], level[i % 6]};
}

// The colours the editor uses, each with the letter that stands for it in a
// row's colour picture below.
struct Named {
  char letter;
  int palette;      // a 256-palette index, or -1
  const char* rgb;  // a 24-bit colour, or nullptr
};
constexpr Named kColours[] = {
    {'g', 236, nullptr},   // gutter background
    {'o', 243, nullptr},   // gutter foreground off the cursor line
    {'c', -1, "#d69d00"},  // gutter foreground on the cursor line
    {'A', -1, "#a89020"},  // visual anchor background
    {'h', -1, "#7a6a00"},  // visual highlight background
    {'e', -1, "#e3203a"},  // error text
};

// The letter for a cell's colour: '.' for the terminal's default, '?' for a
// colour the editor does not use. A 24-bit colour must arrive exactly when
// the terminal announces 24-bit colour; otherwise it must arrive as a
// palette entry close to it, and closer to it than to any other of the
// editor's colours, so that colours stay told apart.
char colourLetter(const Color& c, bool trueColor) {
  if (c.isDefault) return '.';
  for (const auto& n : kColours)
    if (n.palette >= 0 && c.indexed && c.index == n.palette) return n.letter;
  if (trueColor) {
    if (c.indexed) return '?';
    for (const auto& n : kColours) {
      if (n.rgb == nullptr) continue;
      const Rgb want = hex(n.rgb);
      if (c.r == want.r && c.g == want.g && c.b == want.b) return n.letter;
    }
    return '?';
  }
  if (!c.indexed || c.index < 16) return '?';
  const Rgb got = xtermPalette(c.index);
  char best = '?';
  int bestDist = -1;
  for (const auto& n : kColours) {
    if (n.rgb == nullptr) continue;
    const Rgb want = hex(n.rgb);
    const int dr = got.r - want.r, dg = got.g - want.g, db = got.b - want.b;
    // A palette cube step is at most 95 apart, so the nearest entry is
    // within half of that on every component.
    if (std::abs(dr) > 48 || std::abs(dg) > 48 || std::abs(db) > 48) continue;
    const int dist = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || dist < bestDist) {
      best = n.letter;
      bestDist = dist;
    }
  }
  return best;
}

enum class Layer { Fg, Bg, Attr };

// One letter per cell of a row for one layer, trailing '.' removed. Attr:
// 'R' reverse, 'U' underline, 'B' both, '*' anything else set, '.' none.
std::string picture(const Session& s, int row, Layer layer, bool trueColor) {
  std::string out;
  for (int col = 0; col < s.Cols(); ++col) {
    const Cell c = s.CellAt(row, col);
    switch (layer) {
      case Layer::Fg:
        out += colourLetter(c.fg, trueColor);
        break;
      case Layer::Bg:
        out += colourLetter(c.bg, trueColor);
        break;
      case Layer::Attr:
        out += c.bold                     ? '*'
               : c.reverse && c.underline ? 'B'
               : c.reverse                ? 'R'
               : c.underline              ? 'U'
                                          : '.';
        break;
    }
  }
  while (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

// How one row should look: its text (trailing blanks removed) and a
// picture of each layer ("" for all plain).
struct RowLook {
  int row;
  std::string text;
  std::string fg = "", bg = "", attr = "";
};

std::string mismatch(const Session& s, const RowLook& want, bool trueColor) {
  std::string out;
  const auto check = [&](const char* what, const std::string& got, const std::string& exp) {
    if (got != exp)
      out += "  row " + std::to_string(want.row) + " " + what + ": got  \"" + got + "\"\n" +
             std::string(12 + std::to_string(want.row).size() + std::string(what).size(), ' ') +
             "want \"" + exp + "\"\n";
  };
  std::string text = want.text;  // as RowText gives it: trailing blanks removed
  while (!text.empty() && text.back() == ' ') text.pop_back();
  check("text", s.RowText(want.row), text);
  check("fg  ", picture(s, want.row, Layer::Fg, trueColor), want.fg);
  check("bg  ", picture(s, want.row, Layer::Bg, trueColor), want.bg);
  check("attr", picture(s, want.row, Layer::Attr, trueColor), want.attr);
  return out;
}

std::string screenText(const Session& s) {
  std::string out;
  for (const auto& r : s.ScreenText()) out += "  |" + r + "\n";
  return out;
}

// Waits until every row looks as given; on a timeout, says what differs.
::testing::AssertionResult looks(Session& s, const std::vector<RowLook>& rows,
                                 bool trueColor = false) {
  const auto all = [&] {
    std::string out;
    for (const auto& r : rows) out += mismatch(s, r, trueColor);
    return out;
  };
  if (s.WaitFor([&] { return all().empty(); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n" << all() << "screen:\n" << screenText(s);
}

// The status bar as a terminal kCols wide shows it: the mode on the left,
// the position ending in the last column.
RowLook statusBar(const std::string& mode, const std::string& position, int row = kStatusRow) {
  std::string text = " " + mode;
  text += std::string(kCols - text.size() - position.size(), ' ') + position;
  return {row, text};
}

// The text area's row for a line with a gutter: the number right-aligned
// in four cells and a blank, then the line.
std::string numbered(long n, const std::string& line) {
  std::string num = std::to_string(n);
  return std::string(kGutter - 1 - num.size(), ' ') + num + " " + line;
}

// Layer pictures of a gutter, then the cells after it.
std::string gutterFg(bool current) { return std::string(kGutter, current ? 'c' : 'o'); }
std::string gutterBg(const std::string& rest = "") { return std::string(kGutter, 'g') + rest; }
std::string after(const std::string& rest) { return std::string(kGutter, '.') + rest; }

// ---- the dump at quit -------------------------------------------------------

struct Dump {
  long cursorLine = -1, cursorCol = -1, scrollY = -1;
  std::string lines;
};

// The dump of the one window and buffer, or nullopt when it has any other
// form.
std::optional<Dump> parseDump(const std::string& out, int width = kCols, int height = kRows) {
  const std::regex re(
      "PRINTING WINDOWS: \\[0x[0-9a-f]+\\]\n"
      "PRINTING ACTIVE WINDOW: &\\{Id:1000 Number:1 Buffer:0x[0-9a-f]+ "
      "Cursor:\\{Line:([0-9]+) Col:([0-9]+)\\} Anchor:\\{Line:[0-9]+ Col:[0-9]+\\} "
      "ScrollY:([0-9]+) Width:" +
      std::to_string(width) + " Height:" + std::to_string(height) +
      "\\}\n"
      "\t\\{Id:1 Filename: Filetype: Lines:\\[([^\n]*)\\] Modified:false Loaded:true "
      "Listed:true\\}\n");
  std::smatch m;
  if (!std::regex_match(out, m, re)) return std::nullopt;
  return Dump{std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), m[4]};
}

// Types the keys, which must make the editor quit, and gives the dump.
std::optional<Dump> runToQuit(const std::string& keys) {
  Session s(vell());
  if (!s.WaitReady()) {
    ADD_FAILURE() << "not ready";
    return std::nullopt;
  }
  s.TypeKeys(keys);
  const auto st = s.WaitExit();
  if (!st) {
    ADD_FAILURE() << keys << ": still running; screen:\n" << screenText(s);
    return std::nullopt;
  }
  EXPECT_TRUE(st->exited && st->code == 0)
      << keys << ": code " << st->code << " signal " << st->signal;
  EXPECT_TRUE(s.ModesAsAtStart()) << keys;
  EXPECT_FALSE(s.AltScreen()) << keys;
  auto d = parseDump(s.Stdout());
  if (!d) ADD_FAILURE() << keys << ": dump of another form:\n" << s.Stdout();
  return d;
}

// ---- the screen -------------------------------------------------------------

class Colours : public ::testing::TestWithParam<bool> {};

// The gutter's colours, the cursor cell in each mode, tilde rows and the
// status bar, on a buffer of two lines.
TEST_P(Colours, GutterCursorAndBars) {
  const bool tc = GetParam();
  Session s(vell(tc));
  ASSERT_TRUE(s.WaitReady());
  const RowLook tilde2{2, "~"}, tildeLast{kStatusRow - 1, "~"};

  // Start-up: one empty line, the cursor a reversed blank after the gutter.
  ASSERT_TRUE(looks(s,
                    {{0, numbered(1, ""), gutterFg(true), gutterBg(), after("R")},
                     {1, "~"},
                     tildeLast,
                     statusBar("NORMAL", "0:0 "),
                     {kCommandRow, ""}},
                    tc));

  s.TypeKeys("iabc<enter>de");
  // Insert mode: the cursor is an underlined blank past the end of line 1;
  // line 0's gutter shows its distance in the other colour.
  ASSERT_TRUE(looks(s,
                    {{0, numbered(1, "abc"), gutterFg(false), gutterBg()},
                     {1, numbered(2, "de"), gutterFg(true), gutterBg(), after("..U")},
                     tilde2,
                     statusBar("INSERT", "1:2 "),
                     {kCommandRow, ""}},
                    tc));

  s.TypeKeys("<esc>k");
  // Back in normal mode on line 0: the cursor reversed on a character.
  ASSERT_TRUE(looks(s,
                    {{0, numbered(1, "abc"), gutterFg(true), gutterBg(), after(".R")},
                     {1, numbered(1, "de"), gutterFg(false), gutterBg()},
                     tilde2,
                     statusBar("NORMAL", "0:1 ")},
                    tc));

  s.TypeKeys("a");
  // Insert after the cursor: underlined, on the character it stands on.
  ASSERT_TRUE(looks(s,
                    {{0, numbered(1, "abc"), gutterFg(true), gutterBg(), after("..U")},
                     statusBar("INSERT", "0:2 ")},
                    tc));

  s.TypeKeys("<esc>:set nonumber<enter>");
  // Relative numbers only: the cursor line shows 0, still in the current
  // line's colour.
  ASSERT_TRUE(looks(s,
                    {{0, numbered(0, "abc"), gutterFg(true), gutterBg(), after(".R")},
                     {1, numbered(1, "de"), gutterFg(false), gutterBg()},
                     statusBar("NORMAL", "0:1 ")},
                    tc));

  s.TypeKeys(":set norelativenumber<enter>");
  // No gutter at all: the text starts in the first column and rows past
  // the end show a lone tilde.
  ASSERT_TRUE(looks(s, {{0, "abc", "", "", ".R"}, {1, "de"}, tilde2}, tc));

  s.TypeKeys(":set number<enter>j");
  // Absolute numbers: only the cursor line has the current line's colour.
  ASSERT_TRUE(looks(s,
                    {{0, numbered(1, "abc"), gutterFg(false), gutterBg()},
                     {1, numbered(2, "de"), gutterFg(true), gutterBg(), after(".R")},
                     tilde2,
                     statusBar("NORMAL", "1:1 ")},
                    tc));
}

// Without 24-bit colour the colours given in 24 bits come out as palette
// entries near them; with it, exactly as given.
INSTANTIATE_TEST_SUITE_P(Terminal, Colours, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TrueColor" : "Palette"; });

class Selection : public ::testing::TestWithParam<bool> {};

// The three kinds of visual selection: the anchor cell, the highlighted
// cells (with the line-break cell), the cursor reversed, the bar's count.
TEST_P(Selection, AnchorHighlightAndCursor) {
  const bool tc = GetParam();
  Session s(vell(tc));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("iabcdefgh<enter>ijklmnop<enter>qrstuvwx<esc>");
  ASSERT_TRUE(looks(s, {statusBar("NORMAL", "2:7 ")}, tc));

  struct Case {
    const char* name;
    std::string keys;
    std::vector<RowLook> rows;
  } cases[] = {
      {"v within a line: anchor (0,2), cursor (0,5)",
       "gg0llv3l",
       {{0, numbered(1, "abcdefgh"), gutterFg(true), gutterBg("..Ahh"), after(".....R")},
        {1, numbered(1, "ijklmnop"), gutterFg(false), gutterBg()},
        {2, numbered(2, "qrstuvwx"), gutterFg(false), gutterBg()},
        statusBar("VISUAL", "0:5  <1>")}},
      {"v backwards over three lines: anchor (2,5), cursor (0,1)",
       "G05lv2k0l",
       {{0, numbered(1, "abcdefgh"), gutterFg(true), gutterBg("..hhhhhhh"), after(".R")},
        {1, numbered(1, "ijklmnop"), gutterFg(false), gutterBg("hhhhhhhhh")},
        {2, numbered(2, "qrstuvwx"), gutterFg(false), gutterBg("hhhhhA")},
        statusBar("VISUAL", "0:1  <3>")}},
      {"V: anchor on line 1, cursor on line 0",
       "gg0jlVk",
       {{0, numbered(1, "abcdefgh"), gutterFg(true), gutterBg("h.hhhhhhh"), after(".R")},
        {1, numbered(1, "ijklmnop"), gutterFg(false), gutterBg("hAhhhhhhh")},
        {2, numbered(2, "qrstuvwx"), gutterFg(false), gutterBg()},
        statusBar("V-LINE", "0:1  <2>")}},
      {"ctrl+v: anchor (0,1), cursor (2,3)",
       "gg0l<ctrl+v>2j2l",
       {{0, numbered(2, "abcdefgh"), gutterFg(false), gutterBg(".Ahh")},
        {1, numbered(1, "ijklmnop"), gutterFg(false), gutterBg(".hhh")},
        {2, numbered(3, "qrstuvwx"), gutterFg(true), gutterBg(".hh"), after("...R")},
        statusBar("V-BLOCK", "2:3  <3>")}},
      {"the cursor on the anchor is the cursor",
       "gg0lv",
       {{0, numbered(1, "abcdefgh"), gutterFg(true), gutterBg(), after(".R")},
        statusBar("VISUAL", "0:1  <1>")}},
  };
  for (const auto& c : cases) {
    s.TypeKeys(c.keys);
    ASSERT_TRUE(looks(s, c.rows, tc)) << c.name;
    s.TypeKeys("<esc>");
    // Leaving the selection leaves no colour behind.
    ASSERT_TRUE(s.WaitFor([&] {
      return s.RowText(kStatusRow).rfind(" NORMAL", 0) == 0 &&
             picture(s, 0, Layer::Bg, tc) == gutterBg() &&
             picture(s, 1, Layer::Bg, tc) == gutterBg() &&
             picture(s, 2, Layer::Bg, tc) == gutterBg();
    })) << c.name
        << "\n"
        << screenText(s);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminal, Selection, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TrueColor" : "Palette"; });

// The command bar: the command line with its cursor, an unknown command's
// error in the error colour, a command's output, and a new command line
// hiding the error.
TEST(CommandBar, LineErrorAndOutput) {
  for (bool tc : {false, true}) {
    Session s(vell(tc));
    ASSERT_TRUE(s.WaitReady());
    s.TypeKeys(":bogus");
    ASSERT_TRUE(
        looks(s, {statusBar("COMMAND", "0:0 "), {kCommandRow, ":bogus", "", "", "......R"}}, tc));
    s.TypeKeys("<left><left>");
    ASSERT_TRUE(looks(s, {{kCommandRow, ":bogus", "", "", "....R"}}, tc));
    s.TypeKeys("<enter>");
    const std::string err = "unknown command: bogus";
    ASSERT_TRUE(looks(s,
                      {statusBar("NORMAL", "0:0 "),
                       {kCommandRow, err, std::string(err.size(), 'e')},
                       // The text area keeps its own look meanwhile.
                       {0, numbered(1, ""), gutterFg(true), gutterBg(), after("R")}},
                      tc));
    // The error stays through normal-mode keys...
    s.TypeKeys("ix<esc>");
    ASSERT_TRUE(looks(s, {{0, numbered(1, "x"), gutterFg(true), gutterBg(), after("R")}}, tc));
    s.WaitQuiet(50ms);  // the rest of that frame
    ASSERT_TRUE(looks(
        s, {statusBar("NORMAL", "0:0 "), {kCommandRow, err, std::string(err.size(), 'e')}}, tc));
    // ...until a command line opens.
    s.TypeKeys(":");
    ASSERT_TRUE(looks(s, {{kCommandRow, ":", "", "", ".R"}}, tc));
    s.TypeKeys("set<enter>");
    // The record is wider than the 80 columns: it wraps at blanks over
    // three rows above the prompt, the status bar above them.
    const std::string prompt = "Press ENTER or type command to continue";
    ASSERT_TRUE(looks(
        s, {statusBar("NORMAL", "0:0 ", kCommandRow - 4),
            {kCommandRow - 3, "{Number:true RelativeNumber:true GutterSize:5 TabSize:2 ScrollOff:8"},
            {kCommandRow - 2, "HlSearch:true IncSearch:true IgnoreCase:false SmartCase:false ShiftWidth:8"},
            {kCommandRow - 1, "ExpandTab:true AutoIndent:false}"},
            {kCommandRow, prompt, std::string(prompt.size(), '?')}},
        tc));
    // A yanked line shown by the register command: the y that closes the
    // area is the first key of the yank.
    s.TypeKeys("yy:reg 0<enter>");
    ASSERT_TRUE(looks(s, {{kCommandRow, "Type: 1 Name: \"0 Content: x"}}, tc));
    s.Type("\x03");
    ASSERT_TRUE(s.WaitExit());
  }
}

// ---- quitting ---------------------------------------------------------------

TEST(Quit, CommandsAndCtrlCGiveTheDump) {
  struct {
    const char* keys;
    const char* lines;
    long line, col;
  } cases[] = {
      {"ihello<esc>:q<enter>", "hello", 0, 4},
      {"ihello<esc>:wq<enter>", "hello", 0, 4},
      {"ione<enter>two<esc>:quit<enter>", "one two", 1, 2},
      {"ione<enter>two<esc>:qa<enter>", "one two", 1, 2},
      // :w keeps the editor running: the text typed after it is in the dump.
      {":w<enter>ix<esc>:q<enter>", "x", 0, 0},
      // ctrl+c in insert mode: no step back of the cursor.
      {"ihello<ctrl+c>", "hello", 0, 5},
      {"ihello<esc>:q", nullptr, 0, 0},  // not yet entered: still running
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.lines == nullptr) {
      Session s(vell());
      ASSERT_TRUE(s.WaitReady());
      s.TypeKeys(c.keys);
      ASSERT_TRUE(looks(s, {{kCommandRow, ":q", "", "", "..R"}}));
      EXPECT_FALSE(s.WaitExit(300ms));
      continue;
    }
    const auto d = runToQuit(c.keys);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lines, c.lines);
    EXPECT_EQ(d->cursorLine, c.line);
    EXPECT_EQ(d->cursorCol, c.col);
  }
}

// ---- yank, delete and put ---------------------------------------------------

TEST(Registers, YankDeleteAndPutInTheDump) {
  struct {
    const char* name;
    const char* keys;
    const char* lines;
    long line, col;
  } cases[] = {
      {"yy then p below", "iabc<enter>def<esc>ggyyjp", "abc def abc", 2, 2},
      {"dd of the put line, P above the first", "iabc<enter>def<esc>ggyyjpddggP", "abc abc def", 0,
       2},
      {"visual y, then p after the line's end", "iabcdef<esc>0lvly$p", "abcdefbc", 0, 8},
      // Character deletions save nothing: the yanked text is still there.
      {"visual x keeps what was yanked", "iabcdef<esc>0lvly0vlx$p", "cdefbc", 0, 6},
      {"block x over two lines; P with nothing yanked changes nothing",
       "iabc<enter>def<enter>ghi<esc>gg0l<ctrl+v>jxP", "ac df ghi", 0, 1},
      {"yw, dw, then P puts the word back", "ione two<esc>0ywdwP", "one two", 0, 4},
      {"V d of everything, then p", "iabc<enter>def<esc>Vkdp", " abc def", 1, 0},
      {"3p of a yanked word", "iab<esc>0yw$3p", "abababab", 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = runToQuit(std::string(c.keys) + ":q<enter>");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lines, c.lines);
    EXPECT_EQ(d->cursorLine, c.line);
    EXPECT_EQ(d->cursorCol, c.col);
  }
}

// ---- scrolling --------------------------------------------------------------

// A counted motion on a long buffer: the view follows the cursor with the
// scroll-off margin, and the rows show the line numbers of the lines there.
TEST(Scroll, CountedMotionsKeepTheMargin) {
  struct Step {
    const char* keys;
    long cursor, top;
  };
  struct {
    int rows;
    std::vector<Step> steps;
  } cases[] = {
      // 22 text rows, margin 8.
      {24,
       {{"10j", 10, 0},
        {"10j", 20, 7},
        {"10k", 10, 2},
        {"G", 99, 78},
        {"gg", 0, 0},
        {"50j", 50, 37},
        {"3k", 47, 37},
        {"30k", 17, 9}}},
      // 8 text rows: the margin is at most half of them, and when the two
      // margins cannot both hold, the one below wins.
      {10, {{"10j", 10, 7}, {"2k", 8, 5}, {":set so=1<enter>10j", 18, 12}, {"6k", 12, 11}}},
  };
  for (const auto& c : cases) {
    Options o = vell(false, c.rows);
    Session s(o);
    ASSERT_TRUE(s.WaitReady());
    std::string text;
    for (int i = 0; i < 100; ++i) text += (i ? "\n" : "") + ("l" + std::to_string(i));
    s.TypeKeys("i");
    s.Type(Paste(text));
    s.TypeKeys("<esc>gg0");
    const int textRows = c.rows - 2;
    for (const auto& st : c.steps) {
      SCOPED_TRACE(std::string(st.keys) + " on " + std::to_string(c.rows) + " rows");
      s.TypeKeys(st.keys);
      std::string pos = std::to_string(st.cursor) + ":0 ";
      std::vector<RowLook> rows = {statusBar("NORMAL", pos, c.rows - 2)};
      for (int r = 0; r < textRows; ++r) {
        const long i = st.top + r;
        const bool current = i == st.cursor;
        // Both kinds of number: the cursor line's own, the others' distance.
        const long n = current ? i + 1 : std::abs(i - st.cursor);
        rows.push_back({r, numbered(n, "l" + std::to_string(i)), gutterFg(current), gutterBg(),
                        current ? after("R") : ""});
      }
      ASSERT_TRUE(looks(s, rows));
    }
    s.Type("\x03");
    ASSERT_TRUE(s.WaitExit());
    const auto d = parseDump(s.Stdout(), kCols, c.rows);
    ASSERT_TRUE(d) << s.Stdout();
    EXPECT_EQ(d->scrollY, c.steps.back().top);
  }
}

// ---- control characters -----------------------------------------------------

// Control characters in the text each show as one visible cell, so the
// cursor and the rest of the row stay aligned, and none reaches the
// terminal as a control.
TEST(Text, ControlCharactersAreOneVisibleCellEach) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("i");
  // SOH, ESC [ 2 J (which would clear the screen), DEL, a C1 control (CSI
  // as UTF-8), between letters.
  s.Type(Paste(std::string("a\x01") + "b\x1b[2Jc\x7f" + "d\xc2\x9b" + "e"));
  s.TypeKeys("<esc>0");
  const std::vector<std::string> cells = {"a", "\u2401", "b",      "\u241b", "[",      "2",
                                          "J", "c",      "\u2421", "d",      "\ufffd", "e"};
  std::string shown;
  for (const auto& c : cells) shown += c;
  ASSERT_TRUE(looks(s, {{0, numbered(1, shown), gutterFg(true), gutterBg(), after("R")},
                        statusBar("NORMAL", "0:0 ")}));
  for (std::size_t x = 0; x < cells.size(); ++x) {
    const Cell c = s.CellAt(0, kGutter + static_cast<int>(x));
    EXPECT_EQ(c.text, cells[x]) << x;
    EXPECT_EQ(c.width, 1) << x;
  }
  EXPECT_EQ(s.CellAt(0, kGutter + static_cast<int>(cells.size())).text, "");

  // The cursor moves one cell per character over them (the C1 control has
  // two bytes, and one step crosses both), the status bar counts cells, and
  // on a control the cursor shows the control's picture reversed.
  struct {
    const char* keys;
    int cell;
    const char* position;
  } moves[] = {
      {"l", 1, "0:1 "},    {"l", 2, "0:2 "},   {"l", 3, "0:3 "},   {"5l", 8, "0:8 "},
      {"2l", 10, "0:10 "}, {"l", 11, "0:11 "}, {"$", 12, "0:12 "},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.keys);
    s.TypeKeys(m.keys);
    ASSERT_TRUE(looks(s, {{0, numbered(1, shown), gutterFg(true), gutterBg(),
                           after(std::string(m.cell, '.') + "R")},
                          statusBar("NORMAL", m.position)}));
  }

  // A message quoting a control shows it the same way, in the error colour.
  s.TypeKeys(":");
  s.Type(Paste("\x01"));
  s.TypeKeys("<enter>");
  const std::string err = "unknown command: \u2401";
  ASSERT_TRUE(looks(s, {{kCommandRow, err, std::string(18, 'e')}}));
  EXPECT_TRUE(s.AltScreen());
  s.Type("\x03");
  ASSERT_TRUE(s.WaitExit());
}

// ---- sideways scrolling ------------------------------------------------------

// A line wider than the terminal: the view moves sideways by half the 75
// text cells (37) whenever the cursor leaves them, the gutter staying;
// every row shows the line from the first column shown, cut at the edge.
TEST(Scroll, LongLineSidewaysAndBack) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  // "#000......#010......" up to "#190......": 200 cells, each block
  // named by its first column.
  std::string line;
  for (int i = 0; i < 200; i += 10) {
    const std::string n = std::to_string(i);
    line += "#" + std::string(3 - n.size(), '0') + n + "......";
  }
  s.TypeKeys("i");
  s.Type(Paste(line));
  s.TypeKeys("<esc>");
  struct {
    const char* keys;
    int col;    // the cursor's byte column (and cell)
    int first;  // the first column shown
  } steps[] = {
      {"", 199, 148},   // typed past the edge: four steps
      {"0", 0, 0},      {"100|", 99, 37}, {"40|", 39, 37},  // still in view
      {"30|", 29, 0},   {"$", 200, 148},  // the line-break cell
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.keys);
    s.TypeKeys(st.keys);
    const std::string shown = line.substr(static_cast<std::size_t>(st.first), 75);
    ASSERT_TRUE(looks(s, {{0, numbered(1, shown), gutterFg(true), gutterBg(),
                           after(std::string(static_cast<std::size_t>(st.col - st.first), '.') + "R")},
                          statusBar("NORMAL", "0:" + std::to_string(st.col) + " ")}));
  }

  s.Type("\x03");
  ASSERT_TRUE(s.WaitExit());
}


// ---- the clipboard ------------------------------------------------------------

// A yank into "+ reaches the terminal as one clipboard sequence, base64, so
// the control text in the line (a title set and a bell) never acts on it.
TEST(Clipboard, YankIntoPlusIsSentAsOneSequence) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("i<[a\x1b]0;owned\x07z]><esc>\"+yy");
  ASSERT_TRUE(s.WaitQuiet());
  // "a ESC ] 0 ; owned BEL z" and the line break, base64.
  const std::string want = "\x1b]52;c;YRtdMDtvd25lZAd6Cg==\x07";
  const std::string& out = s.TerminalOutput();
  const std::size_t at = out.find(want);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.find(want, at + 1), std::string::npos) << "sent once";
  EXPECT_FALSE(s.TitleSet().has_value());
  EXPECT_EQ(s.Bells(), 0);
  // An unnamed yank sends nothing more.
  s.TypeKeys("yy");
  ASSERT_TRUE(s.WaitQuiet());
  EXPECT_EQ(s.TerminalOutput().find("\x1b]52;"), at);
  EXPECT_EQ(s.TerminalOutput().find("\x1b]52;", at + 1), std::string::npos);
}

}  // namespace
}  // namespace vell::e2e
