// Leaving normal mode: the insert entries, the command line, visual modes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "action/mode_entry.h"
#include "editor/model.h"

namespace vell {
namespace {

using core::Position;

// One row of the table below. The test builds a new model from lines and cursor, runs the action
// that make returns, and compares the model's text and cursor with the two want fields.
struct EntryCase {
  std::string name;
  std::function<std::unique_ptr<core::Action>()> make;
  std::vector<std::string> lines;
  Position cursor;
  std::vector<std::string> wantLines;
  Position wantCursor;
};

// Gives a factory and not a ready action, because rows are copied by the test framework and a
// unique_ptr cannot be. The count is captured by value, so the factory may be called long after
// this function returns.
template <class T>
std::function<std::unique_ptr<core::Action>()> entry(std::int64_t count = 1) {
  return [count] { return std::make_unique<T>(count); };
}

class InsertEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(InsertEntryTest, MovesCursorAndEntersInsertMode) {
  const EntryCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.cursor);
  // Puts old keys into the recording before the action runs. Without them the emptiness check at
  // the end would hold on a new model even if the entry cleared nothing.
  m->SetInsertKeys({tui::Key(U'x'), tui::PasteEvent{"stale"}});
  c.make()->Execute(*m);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::InsertMode);
  // A new recording starts with no keys.
  EXPECT_TRUE(m->InsertKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, InsertEntryTest,
    testing::Values(
        EntryCase{"i_stays", entry<action::EnterInsert>(), {"abc"}, {0, 1}, {"abc"}, {0, 1}},
        EntryCase{"a_middle", entry<action::EnterInsertAfter>(), {"abc"}, {0, 1}, {"abc"}, {0, 2}},
        EntryCase{"a_last_char", entry<action::EnterInsertAfter>(), {"abc"}, {0, 2}, {"abc"},
                  {0, 3}},
        EntryCase{"a_past_end", entry<action::EnterInsertAfter>(), {"abc"}, {0, 3}, {"abc"},
                  {0, 3}},
        EntryCase{"a_empty_line", entry<action::EnterInsertAfter>(), {""}, {0, 0}, {""}, {0, 0}},
        EntryCase{"I_before_blanks", entry<action::EnterInsertLineStart>(), {"   x"}, {0, 3},
                  {"   x"}, {0, 0}},
        EntryCase{"A_end", entry<action::EnterInsertLineEnd>(), {"abc"}, {0, 0}, {"abc"}, {0, 3}},
        EntryCase{"A_empty", entry<action::EnterInsertLineEnd>(), {""}, {0, 0}, {""}, {0, 0}},
        EntryCase{"A_second_line", entry<action::EnterInsertLineEnd>(), {"abc", "de"}, {1, 0},
                  {"abc", "de"}, {1, 2}},
        EntryCase{"o_last_line", entry<action::OpenLineBelow>(), {"ab", "cd"}, {1, 1},
                  {"ab", "cd", ""}, {2, 0}},
        EntryCase{"o_middle_no_indent", entry<action::OpenLineBelow>(), {"  ab", "cd"}, {0, 3},
                  {"  ab", "", "cd"}, {1, 0}},
        EntryCase{"O_line0", entry<action::OpenLineAbove>(), {"ab", "cd"}, {0, 1},
                  {"", "ab", "cd"}, {0, 0}},
        EntryCase{"O_line1", entry<action::OpenLineAbove>(), {"ab", "cd"}, {1, 1},
                  {"ab", "", "cd"}, {1, 0}}),
    [](const testing::TestParamInfo<EntryCase>& i) { return i.param.name; });

// The recording carries the entry's count exactly, 0 and negatives too.
TEST(InsertEntry, RecordsCount) {
  // Takes the count as an argument, unlike entry<T>(), so that each of the six insert entries can
  // be run with each count in the loop below.
  const std::function<std::unique_ptr<core::Action>(std::int64_t)> makers[] = {
      [](std::int64_t n) { return std::make_unique<action::EnterInsert>(n); },
      [](std::int64_t n) { return std::make_unique<action::EnterInsertAfter>(n); },
      [](std::int64_t n) { return std::make_unique<action::EnterInsertLineStart>(n); },
      [](std::int64_t n) { return std::make_unique<action::EnterInsertLineEnd>(n); },
      [](std::int64_t n) { return std::make_unique<action::OpenLineBelow>(n); },
      [](std::int64_t n) { return std::make_unique<action::OpenLineAbove>(n); },
  };
  for (const auto& make : makers) {
    for (std::int64_t n : {std::int64_t{3}, std::int64_t{1}, std::int64_t{0}, std::int64_t{-2}}) {
      // A new model for each pair, so that a count left by an earlier run cannot make the check
      // pass.
      auto m = editor::NewModel({"abc"}, {0, 0});
      make(n)->Execute(*m);
      EXPECT_EQ(m->insertCount_(), n);
    }
  }
}

TEST(InsertEntry, WithCountCopiesTheType) {
  action::OpenLineAbove o{0};
  auto copy = o.WithCount(-4);
  // The copy is handled through a base pointer. The cast gives null if WithCount returned some
  // other action type, and the assert stops the test before typed is dereferenced.
  auto* typed = dynamic_cast<action::OpenLineAbove*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Count, -4);
  EXPECT_EQ(o.Count, 0);
}

TEST(EnterComandMode, ClearsTheCommandBar) {
  auto m = editor::NewModel({"abc"}, {0, 1});
  // All four parts of the command bar are filled first, so each check below proves a reset and not
  // a default value. The text cursor must stay at {0, 1}, since entering the command line does not
  // move it.
  m->SetCommand("set ts=x");
  m->SetCommandCursor(5);
  m->SetCommandOutput("old output");
  m->SetCommandError(core::Error{"old error"});
  action::EnterComandMode{}.Execute(*m);
  EXPECT_EQ(m->Mode(), core::CommandMode);
  EXPECT_EQ(m->Command(), "");
  EXPECT_EQ(m->CommandCursor(), 0);
  EXPECT_EQ(m->CommandOutput(), "");
  EXPECT_FALSE(m->CommandError().has_value());
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 1}));
}

TEST(EnterVisual, AnchorAtCursor) {
  struct Row {
    std::function<std::unique_ptr<core::Action>()> make;
    core::Mode want;
  };
  const Row rows[] = {
      {[] { return std::make_unique<action::EnterVisualMode>(); }, core::VisualMode},
      {[] { return std::make_unique<action::EnterVisualLineMode>(); }, core::VisualLineMode},
      {[] { return std::make_unique<action::EnterVisualBlockMode>(); }, core::VisualBlockMode},
  };
  for (const Row& r : rows) {
    auto m = editor::NewModel({"a", "b", "0123456"}, {2, 5});
    // The old anchor differs from the cursor in both coordinates, 9 against 5 and 0 against 2, so
    // an entry that set just one of them would fail. Position is line first, then column: {2, 5}
    // must give AnchorY 2 and AnchorX 5.
    m->SetAnchorX(9);
    m->SetAnchorY(0);
    r.make()->Execute(*m);
    EXPECT_EQ(m->Mode(), r.want);
    EXPECT_EQ(m->AnchorY(), 2);
    EXPECT_EQ(m->AnchorX(), 5);
    EXPECT_EQ(m->GetCursorPosition(), (Position{2, 5}));
  }
}

}  // namespace
}  // namespace vell
