// The repeat over each kind of change, with and without a count, and
// macros: record, play, count, append, a failing key, a budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/budget.h"
#include "unit/input/repeat_drive.h"

namespace vell {
namespace {

using testsupport::ErrorText;
using testsupport::Start;
using testsupport::Type;

struct KeysCase {
  const char* what;
  std::vector<std::string> lines;
  std::string keys;
  std::vector<std::string> want;
};

void runTable(const std::vector<KeysCase>& table) {
  for (const auto& c : table) {
    auto m = Start(c.lines);
    Type(*m, c.keys);
    EXPECT_EQ(m->Text().ToVector(), c.want) << c.what << " (" << c.keys << ")";
    EXPECT_EQ(m->Mode(), core::NormalMode) << c.what;
  }
}

TEST(RepeatTest, EachKindOfChange) {
  runTable({
      {"operator and motion", {"a b c d"}, "dw.", {"c d"}},
      {"operator and motion, . counted", {"a b c d e"}, "dw3.", {"e"}},
      {"operator with its own count", {"a b c d e f"}, "d2w.", {"e f"}},
      {"operator and text object", {"(a) (b)"}, "di(w.", {"() ()"}},
      {"doubled operator", {"1", "2", "3"}, "dd.", {"3"}},
      {"doubled operator, . counted", {"1", "2", "3", "4"}, "dd2.", {"4"}},
      {"change with its text", {"ab ab"}, "cwX <esc>w.", {"X X "}},
      {"x", {"abcd"}, "x.", {"cd"}},
      {"x counted, . counted", {"abcdefg"}, "2x3.", {"fg"}},
      {"D", {"abc", "def"}, "lDj.", {"a", ""}},
      {"C", {"abc", "def"}, "lC!<esc>j.", {"a!", "d!"}},
      {"s counted", {"abcd", "efgh"}, "2s-<esc>j0.", {"-cd", "-gh"}},
      {"S", {"abc", "def"}, "S1<esc>j.", {"1", "1"}},
      {"p counted", {"x"}, "yl2p.", {"xxxxx"}},
      {"P", {"x", "y"}, "yyjP.", {"x", "x", "x", "y"}},
      {"insert session", {"a", "b"}, "A;<esc>j.", {"a;", "b;"}},
      {"insert counted, . counted", {""}, "2ix<esc>3.", {"xxxxx"}},
      {"insert with a paste", {"a", "b"}, "A<[pasted]><esc>j.", {"apasted", "bpasted"}},
      {"open a line", {"a"}, "oz<esc>.", {"a", "z", "z"}},
      {"visual characters", {"abcdef"}, "vld.", {"ef"}},
      {"visual lines", {"1", "2", "3", "4", "5"}, "Vjdj.", {"3"}},
      {"visual block, from the cursor", {"abc", "def", "ghi"}, "<ctrl+v>jdl.", {"b", "e", "ghi"}},
      {"visual change", {"abcd"}, "vlcX<esc>l.", {"XX"}},
      {"visual put", {"abc", "x"}, "jylkvp", {"xbc", "x"}},
      {"a yank is no change", {"abcd"}, "xyy.", {"cd"}},
      {"a motion is no change", {"abcd"}, "xl.", {"bd"}},
      {"a colon command is no change", {"abcd"}, "x:set nu<enter>.", {"cd"}},
      {"a mark is no change", {"abcd"}, "xma.", {"cd"}},
      {"esc after an operator is no change", {"abcd"}, "xd<esc>.", {"cd"}},
      {"nothing changed yet", {"abcd"}, ".", {"abcd"}},
      {"a register prefix repeats", {"1", "2", "3"}, "\"add.\"ap", {"3", "2"}},
  });
}

TEST(RepeatTest, RepeatDoesNotRecordItself) {
  // After j. the last change is still A; esc, not something the replay did.
  auto m = Start({"a", "b", "c"});
  Type(*m, "A;<esc>j.j.");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"a;", "b;", "c;"}));
}

TEST(RepeatTest, OneEventForTheWholeRepeat) {
  auto m = Start({"a b c d e f"});
  Type(*m, "dw");
  const std::uint64_t before = m->TextChanges();
  m->Update(tui::KeyEvent{tui::Key(U'.')});
  EXPECT_GT(m->TextChanges(), before);
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"c d e f"}));
  EXPECT_TRUE(m->HandlerIdle());
}

TEST(MacroTest, RecordPlayCountAppend) {
  runTable({
      {"record and play", {"a", "b", "c"}, "qaA!<esc>jq@a", {"a!", "b!", "c"}},
      {"a count", {"a", "b", "c", "d"}, "qaA!<esc>jq2@a", {"a!", "b!", "c!", "d"}},
      {"@@ plays the last again", {"a", "b", "c", "d"}, "qaA!<esc>jq@a@@", {"a!", "b!", "c!", "d"}},
      {"@@ with a count", {"a", "b", "c", "d", "e"}, "qaxjq@a2@@", {"", "", "", "", "e"}},
      {"upper case appends", {"abc", "def"}, "qaxqqAjq@a", {"bc", "ef"}},
      {"a macro plays another", {"abcd"}, "qbxqqa@b@bq@a", {""}},
      // x, then j fails on the last line and ends the macro.
      {"text yanked into a register plays", {"xj", "ab"}, "\"ay$j@a", {"xj", "b"}},
      // Each line's keys, and the line break between them is the enter
      // key: on the last line it cannot move, which ends the macro.
      {"lines yanked play, each line's keys", {"x", "x", "abcd"}, "\"ayjG@a", {"x", "x", "bcd"}},
      {"lines yanked play, line breaks move down", {"x", "x", "abcd", "efgh"}, "\"ayjGk@a",
       {"x", "x", "bcd", "fgh"}},
      {"a failing key stops it: j on the last line", {"a", "b"}, "qaA.<esc>jq5@a", {"a.", "b."}},
      {"a failing key stops the count too", {"abc"}, "lqahxq9@a", {"bc"}},
      {"a count from the recording is kept", {"abcdef"}, "qa2xq@a", {"ef"}},
      {"a macro holding a change leaves it for .", {"abcdef"}, "qaxlq@a.", {"bdf"}},
  });
}

TEST(MacroTest, StatusAndRegister) {
  auto m = Start({"x"});
  Type(*m, "qz");
  EXPECT_EQ(m->MacroRecording(), U'z');
  EXPECT_NE(m->View().find("recording @z"), std::string::npos);
  Type(*m, "ihi<esc>q");
  EXPECT_EQ(m->MacroRecording(), 0u);
  EXPECT_EQ(m->View().find("recording"), std::string::npos);
  EXPECT_EQ(m->GetRegister(U'z').first, (core::Register{core::CharwiseRegister, {"ihi<esc>"}}));
  // The recording does not go to the unnamed register.
  EXPECT_EQ(m->GetRegister(U'"').first.Content, std::vector<std::string>{});
}

TEST(MacroTest, SelfCallStopsAtTheBudget) {
  core::SetMacroKeys(10'000);
  auto m = Start({"x"});
  // 0 never fails, and the macro ends by calling itself: only the budget
  // stops it.
  Type(*m, "qa0q");
  Type(*m, "qA@aq");
  Type(*m, "@a");
  EXPECT_EQ(ErrorText(*m), "Macro stopped after 10000 keys: it may be calling itself without end.");
  EXPECT_TRUE(m->HandlerIdle());
  core::SetMacroKeys(core::kMacroKeys);
}

// @: with a count runs the last command line that many times, up to the
// number of keys a macro may play; :normal @: inside runs the line
// before it, not itself.
TEST(MacroTest, RepeatedCommandLineStopsAtTheBudget) {
  core::SetMacroKeys(50);
  auto m = Start({"x"});
  Type(*m, ":set ts+=1<enter>999@:");
  EXPECT_EQ(ErrorText(*m), "Stopped after running the command line 50 times.");
  EXPECT_EQ(m->Settings().TabSize, 2 + 1 + 50);
  Type(*m, ":normal 2@:<enter>");
  EXPECT_EQ(m->Settings().TabSize, 2 + 1 + 50 + 2);
  EXPECT_TRUE(m->HandlerIdle());
  core::SetMacroKeys(core::kMacroKeys);
}

TEST(MacroTest, SelfCallGrowingItsLineStopsAtTheWorkBudget) {
  // Each round appends to one line: the keys stay few, the copies of the
  // line grow with the square of the rounds (about 64 bytes an edit for
  // the first rounds, then the line's length): 1000 rounds are far past
  // 100 KB.
  core::SetReplayWorkBytes(100'000);
  auto m = Start({"x"});
  Type(*m, "qaA+<esc>q");
  Type(*m, "qA@aq");
  Type(*m, "@a");
  const std::string err = ErrorText(*m);
  EXPECT_TRUE(err.starts_with("Macro stopped after ")) << err;
  EXPECT_NE(err.find("editing its long lines would take too long"), std::string::npos) << err;
  EXPECT_LT(m->Line(0).size(), 1000u);
  EXPECT_GT(m->Line(0).size(), 10u);
  EXPECT_TRUE(m->HandlerIdle());
  // Keys that change nothing are not held back by the work budget.
  m->SetCommandError(std::nullopt);
  Type(*m, "qc0q");
  Type(*m, "5000@c");
  EXPECT_EQ(ErrorText(*m), "");
  core::SetReplayWorkBytes(core::kReplayWorkBytes);
}

TEST(MacroTest, NestingStopsAtTheDepth) {
  auto m = Start({"abc"});
  Type(*m, "qa@alq");  // a = "@al" once appended below: not a tail call
  Type(*m, "qA@aq");
  Type(*m, "@a");
  EXPECT_EQ(ErrorText(*m), "Macro stopped: macros played inside each other more than 100 deep.");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"abc"}));
}

TEST(MacroTest, Refusals) {
  auto m = Start({"x"});
  Type(*m, "@@");
  EXPECT_EQ(ErrorText(*m), "No macro has been played yet.");
  Type(*m, "q%");
  EXPECT_EQ(ErrorText(*m), "Invalid register name: '%'.");
  EXPECT_EQ(m->MacroRecording(), 0u);
  Type(*m, "@_");
  EXPECT_EQ(ErrorText(*m), "Invalid register name: '_'.");
}

TEST(MacroTest, ManyPlaysOnABigBufferCostTheirKeys) {
  std::vector<std::string> lines(1'000'000, "the quick brown fox");
  auto m = Start(std::move(lines));
  Type(*m, "qaA.<esc>jq");
  Type(*m, "999@a");
  EXPECT_EQ(m->CursorY(), 1000);
  EXPECT_EQ(m->Line(999), "the quick brown fox.");
  EXPECT_EQ(m->Line(1000), "the quick brown fox");
}

}  // namespace
}  // namespace vell
