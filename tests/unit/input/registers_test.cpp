// Registers by name through the keys: which registers a yank, delete or
// change writes (named, appended, discarded, numbered rotation), and the
// clipboard bytes sent to the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/input/repeat_drive.h"
#include "tui/clipboard.h"

namespace vell {
namespace {

using testsupport::Start;
using testsupport::Type;

// One expectation: the register called Name must equal Reg as a whole, its kind (charwise or
// linewise) along with its lines.
struct Want {
  char32_t Name;
  core::Register Reg;
};

// One row of the table: a buffer, the keys typed from its start, and the registers to look at
// afterwards. Registers not listed in want are not checked.
struct StoreCase {
  const char* what;
  std::vector<std::string> lines;
  std::string keys;
  std::vector<Want> want;
};

TEST(RegisterStoreTest, WhereTheTextGoes) {
  using core::CharwiseRegister;
  using core::LinewiseRegister;
  // An unwritten register reads as charwise with no lines at all, which differs from one holding a
  // single empty line. Rows use it to show that a register stayed untouched.
  const core::Register empty{CharwiseRegister, {}};
  // In the rotation row, yy stores "one" in 0, and the second yy moves it to 1 as "two" takes its
  // place. In the append row, "qyl stores "a" and "Qyl makes it "aa", still charwise. Then "Qyj
  // adds two whole lines, so "aa" becomes a line of its own and the register turns linewise.
  const std::vector<StoreCase> table = {
      {"a named yank: a and the unnamed, 0 and 1 stay",
       {"one", "two"},
       "yy\"ayj",
       {{U'a', {LinewiseRegister, {"one", "two"}}},
        {U'"', {LinewiseRegister, {"one", "two"}}},
        {U'0', {LinewiseRegister, {"one"}}},
        {U'1', empty}}},
      {"unnamed yanks rotate",
       {"one", "two"},
       "yyjyy",
       {{U'0', {LinewiseRegister, {"two"}}}, {U'1', {LinewiseRegister, {"one"}}}}},
      {"a named delete does not rotate",
       {"one", "two", "three"},
       "dd\"bdd",
       {{U'b', {LinewiseRegister, {"two"}}},
        {U'0', {LinewiseRegister, {"one"}}},
        {U'1', empty},
        {U'"', {LinewiseRegister, {"two"}}}}},
      {"an upper-case name appends, lines making it linewise",
       {"ab", "cd"},
       "\"qyl\"Qyl\"Qyj",
       {{U'q', {LinewiseRegister, {"aa", "ab", "cd"}}}, {U'"', {LinewiseRegister, {"aa", "ab", "cd"}}}}},
      {"the discard register keeps nothing and rotates nothing",
       {"one", "two"},
       "yy\"_dd\"_yy",
       {{U'"', {LinewiseRegister, {"one"}}}, {U'0', {LinewiseRegister, {"one"}}}, {U'1', empty},
        {U'_', empty}}},
      {"a change into a named register",
       {"one two"},
       "\"ccwX<esc>",
       {{U'c', {CharwiseRegister, {"one "}}}, {U'0', empty}}},
      {"C and S into named registers",
       {"one", "two"},
       "l\"dCx<esc>j\"eSy<esc>",
       {{U'd', {CharwiseRegister, {"ne"}}}, {U'e', {LinewiseRegister, {"two"}}}}},
      {"a numbered register named: written, nothing rotates",
       {"one", "two"},
       "yyj\"5yy",
       {{U'5', {LinewiseRegister, {"two"}}}, {U'0', {LinewiseRegister, {"one"}}}, {U'1', empty}}},
      {"the count may come before or after the name",
       {"1", "2", "3", "4", "5"},
       "2\"ayy\"b3yy",
       {{U'a', {LinewiseRegister, {"1", "2"}}}, {U'b', {LinewiseRegister, {"1", "2", "3"}}}}},
  };
  for (const auto& c : table) {
    // A new model for each row, so that a row expecting an empty 0 or 1 does not see what an
    // earlier row yanked.
    auto m = Start(c.lines);
    Type(*m, c.keys);
    for (const auto& w : c.want) {
      EXPECT_EQ(m->GetRegister(w.Name).first, w.Reg) << c.what << ": register " << core::NameText(w.Name);
    }
  }
}

TEST(RegisterStoreTest, PutReadsTheNamedRegister) {
  auto m = Start({"one", "two"});
  // The plain yy leaves "two" in the unnamed register, so a put that ignored its prefix would show
  // up as an extra "two".
  Type(*m, "\"ayyjyy\"ap\"AP");
  // "AP reads a, as "aP would.
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"one", "two", "one", "one"}));
}

TEST(RegisterStoreTest, ClipboardYanksAreSentWithTheNextPaint) {
  // The second line carries ESC and BEL bytes, to show that control bytes in the text reach the
  // clipboard sequence and the register unchanged.
  auto m = Start({"one", "two\x1b]0;x\x07"});
  Type(*m, "yy");
  EXPECT_EQ(m->TakeTerminalWrites(), "") << "an unnamed yank goes to no clipboard";
  Type(*m, "\"+yy");
  // A linewise yank is sent with a line break after its last line. The charwise y$ below is sent
  // without one.
  EXPECT_EQ(m->TakeTerminalWrites(), tui::ClipboardSequence(tui::Selection::Clipboard, "one\n"));
  EXPECT_EQ(m->TakeTerminalWrites(), "") << "taken once";
  Type(*m, "j\"*y$");
  EXPECT_EQ(m->TakeTerminalWrites(),
            tui::ClipboardSequence(tui::Selection::Primary, "two\x1b]0;x\x07"));
  // A delete into + is sent just as a yank is, and it leaves the text in * alone, as the last
  // check shows.
  Type(*m, "\"+dd");
  EXPECT_EQ(m->TakeTerminalWrites(),
            tui::ClipboardSequence(tui::Selection::Clipboard, "two\x1b]0;x\x07\n"));
  // Reading them gives what was put there.
  EXPECT_EQ(m->GetRegister(U'*').first, (core::Register{core::CharwiseRegister, {"two\x1b]0;x\x07"}}));
}

TEST(RegisterStoreTest, ClipboardTooLargeIsKeptButNotSent) {
  // One byte over the limit, even before the line break of a linewise yank is added.
  auto m = Start({std::string(tui::kMaxClipboardBytes + 1, 'x')});
  Type(*m, "\"+yy");
  EXPECT_EQ(m->TakeTerminalWrites(), "");
  EXPECT_EQ(testsupport::ErrorText(*m),
            "Kept in register +, but too large (over 1 MiB) to send to the terminal's clipboard.");
  // Refusing to send must not lose the text: the register still holds its one line.
  EXPECT_EQ(m->GetRegister(U'+').first.Content.size(), 1u);
}

}  // namespace
}  // namespace vell
