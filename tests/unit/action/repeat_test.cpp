// A counted insert: the entry records itself, the keys and pastes typed
// through the model are recorded and applied, and leaving insert mode
// repeats them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/budget.h"
#include "action/insert.h"
#include "action/mode_entry.h"
#include "command/registry.h"
#include "editor/model.h"
#include "tui/notation.h"
#include "unit/step.h"

namespace vell {
namespace {

using core::Position;

// Types keys in the key notation ("a", "<enter>", "<[pasted]>") through
// the model, as the terminal layer delivers them.
void typeKey(editor::Model& m, const std::string& notation) {
  const tui::ParsedKeys parsed = tui::ParseKeys(notation);
  ASSERT_EQ(parsed.Error, "") << notation;
  for (const auto& st : parsed.Strokes) m.Update(*tui::EventOf(st));
}

using Entry = testsupport::CommandFn;
using testsupport::CountParams;

struct RepeatCase {
  std::string name;
  Entry make;
  std::int64_t count;
  std::vector<std::string> lines;
  Position cursor;
  std::vector<std::string> keys;
  std::vector<std::string> wantLines;
  Position wantCursor;
};

class InsertRepeatTest : public testing::TestWithParam<RepeatCase> {};

TEST_P(InsertRepeatTest, RepeatsTypedKeys) {
  const RepeatCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.cursor);
  EXPECT_EQ(c.make(*m, CountParams(c.count)), std::nullopt);
  for (const auto& k : c.keys) typeKey(*m, k);
  m->ExitInsertMode();
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::NormalMode);
  EXPECT_EQ(m->InsertCount(), 0);
  EXPECT_TRUE(m->InsertKeys().empty());
  EXPECT_FALSE(m->CommandError().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, InsertRepeatTest,
    testing::Values(
        RepeatCase{"i3_abc", action::EnterInsert, 3, {""}, {0, 0}, {"a", "b", "c"},
                   {"abcabcabc"}, {0, 8}},
        RepeatCase{"o2_x", action::OpenLineBelow, 2, {"ab"}, {0, 0}, {"x"},
                   {"ab", "x", "x"}, {2, 0}},
        RepeatCase{"O2_x", action::OpenLineAbove, 2, {"ab"}, {0, 1}, {"x"},
                   {"x", "x", "ab"}, {0, 0}},
        RepeatCase{"o3_nothing_typed", action::OpenLineBelow, 3, {"ab"}, {0, 0}, {},
                   {"ab", "", "", ""}, {3, 0}},
        RepeatCase{"i2_enter", action::EnterInsert, 2, {"xyz"}, {0, 0},
                   {"a", "<enter>", "b"}, {"a", "ba", "bxyz"}, {2, 0}},
        RepeatCase{"A3_blank", action::EnterInsertLineEnd, 3, {"ab"}, {0, 0}, {" "},
                   {"ab   "}, {0, 4}},
        RepeatCase{"i1_no_repeat", action::EnterInsert, 1, {""}, {0, 0}, {"a", "b"},
                   {"ab"}, {0, 1}},
        RepeatCase{"i0_no_repeat", action::EnterInsert, 0, {""}, {0, 0}, {"a", "b"},
                   {"ab"}, {0, 1}},
        RepeatCase{"i_esc_at_col0", action::EnterInsert, 1, {"ab"}, {0, 0}, {}, {"ab"},
                   {0, 0}},
        RepeatCase{"i2_x_ctrlw", action::EnterInsert, 2, {""}, {0, 0}, {"x", "<ctrl+w>"},
                   {""}, {0, 0}},
        RepeatCase{"i2_x_ctrlw_b_blank", action::EnterInsert, 2, {""}, {0, 0},
                   {"x", "<ctrl+w>", "b", " "}, {"b b "}, {0, 3}},
        RepeatCase{"a3_multibyte", action::EnterInsertAfter, 3, {"x"}, {0, 0},
                   {"\xc3\xa9"}, {"x\xc3\xa9\xc3\xa9\xc3\xa9"}, {0, 5}},
        RepeatCase{"i3_tab", action::EnterInsert, 3, {"ab"}, {0, 1}, {"<tab>"},
                   {"a      b"}, {0, 6}},
        // The repetition goes on from where the cursor is: the first
        // backspace joins, the second deletes a byte.
        RepeatCase{"I2_backspace_join_then_byte", action::EnterInsertLineStart, 2,
                   {"ab", "cd", "ef"}, {2, 1}, {"<backspace>"}, {"ab", "cef"}, {1, 0}},
        // Home and end are recorded and replayed like the arrows.
        RepeatCase{"A2_home_x", action::EnterInsertLineEnd, 2, {"ab"}, {0, 0},
                   {"<home>", "x"}, {"xxab"}, {0, 0}},
        RepeatCase{"i2_x_end_y", action::EnterInsert, 2, {"ab"}, {0, 0},
                   {"x", "<end>", "y"}, {"xabyxy"}, {0, 5}},
        RepeatCase{"o2_x_home_y", action::OpenLineBelow, 2, {"ab"}, {0, 0},
                   {"x", "<home>", "y"}, {"ab", "yx", "yx"}, {2, 0}},
        // Keys that nothing binds in insert mode do nothing, also repeated.
        RepeatCase{"i3_unbound_keys", action::EnterInsert, 3, {""}, {0, 0},
                   {"a", "<f1>", "<pgup>", "<insert>", "<ctrl+a>", "<shift+tab>", "<alt+x>"},
                   {"aaa"}, {0, 2}},
        // A paste repeats as the text it typed: runs, line breaks, tabs
        // (a tab as a tab, whatever expandtab says).
        RepeatCase{"i3_paste", action::EnterInsert, 3, {""}, {0, 0}, {"<[ab]>"},
                   {"ababab"}, {0, 5}},
        RepeatCase{"i2_paste_lines", action::EnterInsert, 2, {"xyz"}, {0, 0},
                   {"<[a\nb]>"}, {"a", "ba", "bxyz"}, {2, 0}},
        RepeatCase{"i3_paste_tab", action::EnterInsert, 3, {""}, {0, 0}, {"<[a\tb]>"},
                   {"a\tba\tba\tb"}, {0, 8}},
        RepeatCase{"i2_paste_then_keys", action::EnterInsert, 2, {"q"}, {0, 0},
                   {"<[enter]>", "<backspace>", "<left>", "!"}, {"ent!ent!eeq"}, {0, 7}},
        RepeatCase{"o2_paste", action::OpenLineBelow, 2, {"ab"}, {0, 0}, {"<[x\ty]>"},
                   {"ab", "x\ty", "x\ty"}, {2, 2}}),
    [](const testing::TestParamInfo<RepeatCase>& i) { return i.param.name; });

// Huge counts: the replay is refused at once with the limit's message, the
// text typed once stays, and the editor goes on working.
TEST(InsertRepeat, HugeCountsRefusedQuickly) {
  struct Row {
    std::string name;
    Entry make;
    std::vector<std::string> keys;
    std::vector<std::string> wantLines;
  };
  const Row rows[] = {
      {"i_text", action::EnterInsert, {"a", "b", "c"}, {"abc"}},
      {"o_nothing_typed", action::OpenLineBelow, {}, {"", ""}},
      {"o_text", action::OpenLineBelow, {"x"}, {"", "x"}},
      {"i_enter", action::EnterInsert, {"<enter>"}, {"", ""}},
  };
  for (const Row& r : rows) {
    auto m = editor::NewModel({""}, {0, 0});
    r.make(*m, CountParams(999999999));
    for (const auto& k : r.keys) typeKey(*m, k);
    m->ExitInsertMode();
    EXPECT_EQ(m->Text().ToVector(), r.wantLines) << r.name;
    ASSERT_TRUE(m->CommandError().has_value()) << r.name;
    EXPECT_EQ(m->CommandError()->message, core::BudgetMessage()) << r.name;
    EXPECT_EQ(m->Mode(), core::NormalMode) << r.name;

    // Still a working editor: a plain insert afterwards.
    m->SetCommandError(std::nullopt);
    action::EnterInsert(*m, CountParams(1));
    typeKey(*m, "z");
    m->ExitInsertMode();
    EXPECT_FALSE(m->CommandError().has_value()) << r.name;
  }
}

// A huge count whose keys end where they began changes nothing per
// repetition, and must not spend a billion rounds finding that out.
TEST(InsertRepeat, HugeCountOfNoOpFinishes) {
  auto m = editor::NewModel({"ab "}, {0, 3});
  action::EnterInsert(*m, CountParams(999999999));
  typeKey(*m, "x");
  typeKey(*m, "<ctrl+w>");
  m->ExitInsertMode();
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"ab "});
  EXPECT_FALSE(m->CommandError().has_value());
}

// :set ts=999999999999 then a tab: nothing inserted, the limit's message,
// and the same in a counted insert.
TEST(InsertRepeat, HugeTabSize) {
  for (std::int64_t count : {1, 3}) {
    auto m = editor::NewModel({"ab"}, {0, 1});
    auto err = command::DefaultRegistry().Execute(*m, "set ts=999999999999");
    ASSERT_FALSE(err.has_value());
    ASSERT_FALSE(m->CommandError().has_value());
    ASSERT_EQ(m->Settings().TabSize, 999999999999);

    action::EnterInsert(*m, CountParams(count));
    typeKey(*m, "<tab>");
    typeKey(*m, "x");
    m->ExitInsertMode();
    ASSERT_TRUE(m->CommandError().has_value()) << count;
    EXPECT_EQ(m->CommandError()->message, core::BudgetMessage());
    // The typed x stays; with a count the replay is refused as a whole.
    EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"axb"}) << count;
  }
}

// Keys the faster replays cannot build at once (an arrow among the text)
// are replayed one by one, each costing a copy of the line it edits: a
// large count stops at the work budget, with the repetitions done so far
// kept whole and a message saying how many; a small count runs in full.
TEST(InsertRepeat, KeyByKeyReplayStopsAtTheWorkBudget) {
  struct Restore {
    ~Restore() { core::SetReplayWorkBytes(core::kReplayWorkBytes); }
  } restore;
  core::SetReplayWorkBytes(std::int64_t{1} << 20);
  auto typeAll = [](editor::Model& m) {
    for (const std::string k : {"x", "y", "z"}) typeKey(m, k);
    m.InsertKeys().emplace_back(tui::Key(tui::NamedKey::Up));  // on the first line: moves nothing
    typeKey(m, "q");
  };
  for (std::int64_t count : {3, 99999}) {
    auto m = editor::NewModel({"a"}, {0, 1});
    action::EnterInsert(*m, CountParams(count));
    typeAll(*m);
    m->ExitInsertMode();
    std::int64_t done = count - 1;
    if (count == 3) {
      EXPECT_FALSE(m->CommandError().has_value());
    } else {
      ASSERT_TRUE(m->CommandError().has_value());
      const std::string& msg = m->CommandError()->message;
      const std::string prefix = "Stopped the repeated insert after ";
      ASSERT_EQ(msg.rfind(prefix, 0), 0u) << msg;
      done = std::stoll(msg.substr(prefix.size()));
      EXPECT_GT(done, 0);
      EXPECT_LT(done, count - 1);
      EXPECT_EQ(msg, prefix + std::to_string(done) +
                         " of 99998 repetitions: the rest would take too long.");
    }
    std::string want = "a";
    for (std::int64_t i = 0; i <= done; ++i) want += "xyzq";
    EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{want}) << count;
    EXPECT_EQ(m->CursorX(), static_cast<std::int64_t>(want.size()) - 1) << count;
    EXPECT_EQ(m->Mode(), core::NormalMode);
  }
}

}  // namespace
}  // namespace vell
