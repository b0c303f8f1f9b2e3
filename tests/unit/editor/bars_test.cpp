// The status bar and the command bar.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "screen.h"
#include "tui/style.h"

namespace vell::viewtest {
namespace {

// The largest width the type can hold, used to show that padding is bounded by a constant and not
// by the width asked for.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The two ends of the bar are asked for apart, so width and padding play no part. The number in
// angle brackets counts the lines from anchor to cursor, both included and in either order: 2 to 5
// and 5 to 2 both give 4. The values cast from 6 and -1 must still draw, with dashes for a name.
TEST(StatusBar, Parts) {
  struct Case {
    core::Mode mode;
    core::Position anchor, cursor;
    std::string left, right;
  };
  const std::vector<Case> cases = {
      {core::NormalMode, {0, 0}, {0, 0}, " NORMAL", "0:0 "},
      {core::InsertMode, {0, 0}, {1, 7}, " INSERT", "1:7 "},
      {core::CommandMode, {0, 0}, {2, 0}, " COMMAND", "2:0 "},
      {core::VisualLineMode, {2, 0}, {5, 3}, " V-LINE", "5:3  <4>"},
      {core::VisualLineMode, {5, 3}, {2, 0}, " V-LINE", "2:0  <4>"},
      {core::VisualMode, {4, 1}, {4, 6}, " VISUAL", "4:6  <1>"},
      {core::VisualBlockMode, {0, 9}, {3, 2}, " V-BLOCK", "3:2  <4>"},
      {static_cast<core::Mode>(6), {0, 0}, {0, 0}, " -----", "0:0 "},
      {static_cast<core::Mode>(-1), {0, 0}, {0, 0}, " -----", "0:0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    auto m = Sized({"a", "b", "c", "d", "e", "f"}, c.cursor, 80, 24);
    m->SetMode(c.mode);
    m->SetAnchorY(c.anchor.Line);
    m->SetAnchorX(c.anchor.Col);
    EXPECT_EQ(editor::leftBar(*m), c.left);
    EXPECT_EQ(editor::rightBar(*m), c.right);
  }
}

// At least one blank must stand between the two parts: 11 cells hold both with none left over, so
// the bar is empty, and 12 is the first width that draws. From there the padding is the width less
// 11, as in 80 - 11 = 69.
TEST(StatusBar, Widths) {
  // " NORMAL" and "0:0 " take 11 cells together.
  struct Case {
    std::int64_t width;
    std::string bar;
  };
  const std::vector<Case> cases = {
      {0, ""},
      {-5, ""},
      {10, ""},
      {11, ""},
      {12, " NORMAL 0:0 "},
      {80, " NORMAL" + std::string(69, ' ') + "0:0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    auto m = Sized({""}, {0, 0}, c.width, 24);
    EXPECT_EQ(editor::DrawStatusBar(*m), c.bar);
  }
}

TEST(StatusBar, HugeWidthIsCapped) {
  auto m = Sized({""}, {0, 0}, kMax, 24);
  // Padding to the full width would ask for a string of nearly 2^63 bytes, so the blanks stop at
  // kMaxPadCells and the position follows them directly.
  EXPECT_EQ(editor::DrawStatusBar(*m),
            " NORMAL" + std::string(static_cast<std::size_t>(editor::kMaxPadCells), ' ') + "0:0 ");
}

TEST(StatusBar, IsTheRowBeforeTheCommandBar) {
  auto m = Sized({"abc"}, {0, 2}, 20, 5);
  m->SetMode(core::VisualMode);
  auto rows = Rows(*m);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], " VISUAL     0:2  <1>");
}

// One state of the model and the bar it must give. The cursor is a byte offset into the command,
// and an empty optional means that no error is set at all.
struct BarCase {
  const char* name;
  core::Mode mode;
  std::string command;
  std::int64_t cursor;
  std::optional<std::string> error;
  std::string output;
  std::string bar;
};

// In command mode the text being typed wins over everything; otherwise an error comes first, then
// output, then the last command. Output or a command made only of blanks, Unicode ones included,
// counts as none, so blank output falls through to the command.
TEST(CommandBar, Cases) {
  const auto C = core::CommandMode;
  const auto N = core::NormalMode;
  // Some literals are cut in two, as in "\xa9" "b", because a hex escape takes in every hex digit
  // after it and the letter b is one. In that case offset 2 is the second byte of the two-byte
  // character, and the mark still covers both bytes.
  const std::vector<BarCase> cases = {
      {"cursor after the text", C, "set", 3, {}, "", ":set" + Cur(" ")},
      {"cursor inside the text", C, "set", 1, {}, "", ":s" + Cur("e") + "t"},
      {"cursor at the start", C, "set", 0, {}, "", ":" + Cur("s") + "et"},
      {"empty command line", C, "", 0, {}, "", ":" + Cur(" ")},
      {"error and output hidden while typing", C, "q", 1, "bad", "out", ":q" + Cur(" ")},
      {"cursor on either byte of a two-byte char", C, "a\xc3\xa9" "b", 2, {}, "",
       ":a" + Cur("\xc3\xa9") + "b"},
      {"control char in the command", C, "a\x1b" "b", 1, {}, "", ":a" + Cur("\xe2\x90\x9b") + "b"},
      {"error beats output", N, "set", 0, "boom", "out", Err("boom")},
      {"error alone has no colon", N, "", 0, "E: no such command", "", Err("E: no such command")},
      // Over more than a row, the message stands above and the bar asks
      // for a key (the message area's own tests show the rows).
      {"output of two rows", N, "set ts", 0, {}, "  tabstop=2 \n x ", "{fg#5faf5f|Press ENTER or type command to continue}"},
      {"blank output, blank command", N, "   ", 0, {}, "   ", ""},
      {"blank output, empty command", N, "", 0, {}, " \t\n", ""},
      {"unicode blank output shows the command", N, "reg a", 0, {}, "\xe3\x80\x80\xc2\xa0\n",
       ":reg a"},
      {"unicode blank command is blank", N, "\xe2\x80\x83", 0, {}, "", ""},
      {"no message shows the last command", N, "set nu", 0, {}, "", ":set nu"},
      {"last command shown in insert mode", core::InsertMode, "w", 0, {}, "", ":w"},
      {"error message with controls", N, "", 0, "bad \x1b[2J\x01x", "",
       Err("bad \xe2\x90\x9b[2J\xe2\x90\x81x")},
      {"output with controls", N, "", 0, {}, "a\tb\rc\x7f",
       "a\xe2\x90\x89" "b\xe2\x90\x8d" "c\xe2\x90\xa1"},
      {"old command with controls", N, "s\x1b" "x", 0, {}, "", ":s\xe2\x90\x9bx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Sized({""}, {0, 0}, 80, 24);
    m->SetMode(c.mode);
    m->SetCommand(c.command);
    m->SetCommandCursor(c.cursor);
    if (c.error) m->SetCommandError(core::Error{*c.error});
    m->SetCommandOutput(c.output);
    EXPECT_EQ(Annotate(editor::DrawCommandBar(*m)), c.bar);
  }
}

TEST(CommandBar, CursorBeyondTheTextAfterTheTextShrank) {
  // SetCommand keeps the cursor, so it may stand past a shorter text.
  auto m = Sized({""}, {0, 0}, 80, 24);
  m->SetMode(core::CommandMode);
  m->SetCommand("abcdef");
  // Six is the end of this text but four bytes past the end of the next one, so drawing must put
  // the cursor on the blank after "ab" and not read beyond the string.
  m->SetCommandCursor(6);
  m->SetCommand("ab");
  EXPECT_EQ(Annotate(editor::DrawCommandBar(*m)), ":ab" + Cur(" "));
}

TEST(CommandBar, IsTheLastRowWithNoTrailingBreak) {
  auto m = Sized({""}, {0, 0}, 80, 4);
  m->SetCommandError(core::Error{"Not an editor command: x"});
  std::string screen = m->View();
  EXPECT_NE(screen.back(), '\n');
  auto rows = Rows(*m);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3], Err("Not an editor command: x"));
}

// ---- the file part of the status bar ------------------------------------------

struct FileFlags {
  bool modified = false, newFile = false, dos = false, readOnly = false;
};

// The model has one empty line, normal mode and the cursor at 0:0, so the right part is "0:0 ",
// the four cells that bar() counts on.
std::unique_ptr<editor::Model> fileBuffer(std::string name, FileFlags f, std::int64_t width) {
  auto m = Sized({""}, {0, 0}, width, 24);
  core::Buffer& b = *m->ActiveWindow().Buffer;
  b.Filename = std::move(name);
  b.Modified = f.modified;
  b.NewFile = f.newFile;
  b.Dos = f.dos;
  b.ReadOnly = f.readOnly;
  return m;
}

// The bar padded to width: left part, blanks, "0:0 ".
std::string bar(const std::string& left, std::int64_t cells, std::int64_t width) {
  // The left part's width is passed in because its byte length may differ. With 22 cells in 80, 54
  // blanks follow. Cells plus 4 must not exceed the width, or the count turns negative and the
  // cast makes it huge.
  return left + std::string(static_cast<std::size_t>(width - cells - 4), ' ') + "0:0 ";
}

TEST(StatusBar, FileNameAndFlags) {
  struct Case {
    const char* name;
    FileFlags flags;
    std::string left;
  };
  const std::vector<Case> cases = {
      {"name alone", {}, " NORMAL  notes.txt"},
      {"modified", {true, false, false, false}, " NORMAL  notes.txt [+]"},
      {"new", {false, true, false, false}, " NORMAL  notes.txt [New]"},
      {"dos", {false, false, true, false}, " NORMAL  notes.txt [dos]"},
      {"read-only", {false, false, false, true}, " NORMAL  notes.txt [RO]"},
      {"all of them", {true, true, true, true}, " NORMAL  notes.txt [+] [New] [dos] [RO]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = fileBuffer("notes.txt", c.flags, 80);
    EXPECT_EQ(editor::DrawStatusBar(*m), bar(c.left, static_cast<std::int64_t>(c.left.size()), 80));
  }
  // The mode and the position stay where they are, in every mode.
  auto m = fileBuffer("notes.txt", {true, false, false, false}, 40);
  m->SetMode(core::VisualLineMode);
  // Written out in full because bar() ends in a fixed "0:0 " and visual modes add a line count: 22
  // cells, 10 blanks and 8 cells make 40.
  EXPECT_EQ(editor::DrawStatusBar(*m), " V-LINE  notes.txt [+]          0:0  <1>");
}

// Without a file name nothing changes, whatever the flags say.
TEST(StatusBar, NoFileNameKeepsTheBarAsItWas) {
  for (std::int64_t width : {12, 30, 80}) {
    SCOPED_TRACE(width);
    auto m = fileBuffer("", {true, true, true, true}, width);
    EXPECT_EQ(editor::DrawStatusBar(*m), " NORMAL" + std::string(static_cast<std::size_t>(width - 11), ' ') + "0:0 ");
  }
}

// On a narrow terminal the name is cut first, keeping its end after a "<";
// then it goes, then the flags; the mode and the position never.
TEST(StatusBar, NarrowTerminalsCutTheNameFirst) {
  struct Case {
    std::string name;
    std::int64_t width;
    std::string left;
    // Display cells, not bytes: the three wide characters take 9 bytes but 6 cells. A negative
    // value stands for an empty bar.
    std::int64_t cells;  // of left
  };
  // " NORMAL" and "0:0 " take 11 cells; two blanks after the mode and one
  // before the position leave width - 14 for the name and " [+]".
  const std::vector<Case> cases = {
      {"notes.txt", 27, " NORMAL  notes.txt [+]", 22},
      {"notes.txt", 26, " NORMAL  <tes.txt [+]", 21},
      {"notes.txt", 20, " NORMAL  <t [+]", 15},
      {"notes.txt", 19, " NORMAL  [+]", 12},
      {"notes.txt", 17, " NORMAL  [+]", 12},
      {"notes.txt", 16, " NORMAL", 7},
      {"notes.txt", 11, "", -4},
      // Wide characters are never split: the end that fits whole.
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 24, " NORMAL  \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e [+]", 19},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 23, " NORMAL  <\xe6\x9c\xac\xe8\xaa\x9e [+]", 18},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 22, " NORMAL  <\xe8\xaa\x9e [+]", 16},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 21, " NORMAL  <\xe8\xaa\x9e [+]", 16},
      // No room for even the last character: no "<" alone.
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 20, " NORMAL  [+]", 12},
  };
  // At width 26 the name and the flag share 12 cells; " [+]" takes 4 and the other 8 hold
  // "<tes.txt". At 17 the flag alone just fits, 12 + 1 + 4, and at 16 it goes too. With wide
  // characters at 22, 4 cells remain for the name: "<" and one character use 3, a second would
  // need 5, so one cell stays blank.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " at " << c.width);
    auto m = fileBuffer(c.name, {true, false, false, false}, c.width);
    EXPECT_EQ(editor::DrawStatusBar(*m), c.cells < 0 ? "" : bar(c.left, c.cells, c.width));
  }
}

// Control bytes in a name would act on the terminal if written raw. Here C0 controls and DEL turn
// into visible symbols, while a C1 control and an invalid byte become the replacement character.
TEST(StatusBar, FileNameShownSafely) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"escape sequence", "a\x1b[2Jb", "a\xe2\x90\x9b[2Jb"},
      {"tab and newline", "x\ty\nz", "x\xe2\x90\x89y\xe2\x90\x8az"},
      {"DEL and C1", "p\x7fq\xc2\x9br", "p\xe2\x90\xa1q\xef\xbf\xbdr"},
      {"invalid byte", "f\xff.txt", "f\xef\xbf\xbd.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = fileBuffer(c.name, {}, 80);
    const std::string left = " NORMAL  " + c.shown;
    const std::string got = editor::DrawStatusBar(*m);
    // A control symbol is three bytes but one cell, so the padding is worked out from TextWidth
    // and not from the string's size.
    EXPECT_EQ(got, bar(left, tui::TextWidth(left), 80));
  }
  // A name longer than any terminal is wide keeps its end, and the bar
  // stays about the terminal's size.
  auto m = fileBuffer(std::string(1u << 20, 'n') + "end", {false, false, false, true}, 80);
  // 80 - 14 leaves 66 cells; " [RO]" takes 5, and the 61 left hold "<", 57 letters and "end".
  EXPECT_EQ(editor::DrawStatusBar(*m), bar(" NORMAL  <" + std::string(57, 'n') + "end [RO]", 75, 80));
}

}  // namespace
}  // namespace vell::viewtest
