// Leaving normal mode: the insert entries, the command line, visual modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "action/mode_entry.h"
#include "editor/model.h"
#include "unit/forwarding_model.h"
#include "unit/step.h"

namespace vell {
namespace {

using core::Position;

// The make field is the entry command itself, run directly on the model. Positions are line first,
// then column, both counted from 0.
struct EntryCase {
  std::string name;
  testsupport::CommandFn make;
  std::vector<std::string> lines;
  Position cursor;
  std::vector<std::string> wantLines;
  Position wantCursor;
};

class InsertEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(InsertEntryTest, MovesCursorAndEntersInsertMode) {
  const EntryCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.cursor);
  // A key and a paste are left in the recording beforehand, so the check for an empty one shows
  // that the entry cleared it.
  m->InsertKeys() = {tui::Key(U'x'), tui::PasteEvent{"stale"}};
  EXPECT_EQ(c.make(*m, core::Params{}), std::nullopt);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::InsertMode);
  // A new recording starts with no keys.
  EXPECT_TRUE(m->InsertKeys().empty());
}

// EnterInsertAfter moves one column right but no further than the line's length: in "abc" column 2
// becomes 3, column 3 stays 3, and an empty line stays at 0. EnterInsertLineStart goes to column 0
// even when the line begins with blanks. A line opened below "  ab" is empty, without its indent.
// OpenLineAbove keeps the line number, because the new line takes that place and pushes the old
// one down.
INSTANTIATE_TEST_SUITE_P(
    Entries, InsertEntryTest,
    testing::Values(
        EntryCase{"i_stays", action::EnterInsert, {"abc"}, {0, 1}, {"abc"}, {0, 1}},
        EntryCase{"a_middle", action::EnterInsertAfter, {"abc"}, {0, 1}, {"abc"}, {0, 2}},
        EntryCase{"a_last_char", action::EnterInsertAfter, {"abc"}, {0, 2}, {"abc"},
                  {0, 3}},
        EntryCase{"a_past_end", action::EnterInsertAfter, {"abc"}, {0, 3}, {"abc"},
                  {0, 3}},
        EntryCase{"a_empty_line", action::EnterInsertAfter, {""}, {0, 0}, {""}, {0, 0}},
        EntryCase{"I_before_blanks", action::EnterInsertLineStart, {"   x"}, {0, 3},
                  {"   x"}, {0, 0}},
        EntryCase{"A_end", action::EnterInsertLineEnd, {"abc"}, {0, 0}, {"abc"}, {0, 3}},
        EntryCase{"A_empty", action::EnterInsertLineEnd, {""}, {0, 0}, {""}, {0, 0}},
        EntryCase{"A_second_line", action::EnterInsertLineEnd, {"abc", "de"}, {1, 0},
                  {"abc", "de"}, {1, 2}},
        EntryCase{"o_last_line", action::OpenLineBelow, {"ab", "cd"}, {1, 1},
                  {"ab", "cd", ""}, {2, 0}},
        EntryCase{"o_middle_no_indent", action::OpenLineBelow, {"  ab", "cd"}, {0, 3},
                  {"  ab", "", "cd"}, {1, 0}},
        EntryCase{"O_line0", action::OpenLineAbove, {"ab", "cd"}, {0, 1},
                  {"", "ab", "cd"}, {0, 0}},
        EntryCase{"O_line1", action::OpenLineAbove, {"ab", "cd"}, {1, 1},
                  {"ab", "", "cd"}, {1, 0}}),
    [](const testing::TestParamInfo<EntryCase>& i) { return i.param.name; });

// The real model seen through the contract, noting what the insert
// recording is told.
class RecordingEntry final : public testsupport::ForwardingModel {
 public:
  using ForwardingModel::ForwardingModel;
  // Empty until the recording is set, so a call that was not made can be told from one with count
  // 0.
  std::optional<std::pair<std::int64_t, core::InsertEntry>> recorded;
  void SetInsertRecording(std::int64_t n, core::InsertEntry e) override {
    recorded = {n, e};
    // The call must still reach the real model, since the test also reads InsertCount from it.
    ForwardingModel::SetInsertRecording(n, e);
  }
};

// The recording carries the entry's count exactly, 0 and negatives too,
// and which entry it was: the repeat opens lines for o and O only.
TEST(InsertEntry, RecordsCountAndEntry) {
  const std::pair<testsupport::CommandFn, core::InsertEntry> entries[] = {
      {action::EnterInsert, core::InsertEntry::Before},
      {action::EnterInsertAfter, core::InsertEntry::After},
      {action::EnterInsertLineStart, core::InsertEntry::LineStart},
      {action::EnterInsertLineEnd, core::InsertEntry::LineEnd},
      {action::OpenLineBelow, core::InsertEntry::OpenBelow},
      {action::OpenLineAbove, core::InsertEntry::OpenAbove},
  };
  // A new model and wrapper for each pair of entry and count keep an earlier recording from
  // satisfying a later check.
  for (const auto& [run, want] : entries) {
    for (std::int64_t n : {std::int64_t{3}, std::int64_t{1}, std::int64_t{0}, std::int64_t{-2}}) {
      auto m = editor::NewModel({"abc"}, {0, 0});
      RecordingEntry r(*m);
      EXPECT_EQ(run(r, testsupport::CountParams(n)), std::nullopt);
      EXPECT_EQ(m->InsertCount(), n);
      // Stops the test when nothing was recorded, because the next lines read through the
      // optional.
      ASSERT_TRUE(r.recorded.has_value());
      EXPECT_EQ(r.recorded->first, n);
      EXPECT_EQ(r.recorded->second, want) << "count " << n;
    }
  }
}

TEST(EnterCommandMode, ClearsTheCommandBar) {
  auto m = editor::NewModel({"abc"}, {0, 1});
  // All four parts of the command bar are filled first so that clearing them shows. The buffer's
  // cursor is separate from the command cursor and has to stay at {0, 1}.
  m->SetCommand("set ts=x");
  m->SetCommandCursor(5);
  m->SetCommandOutput("old output");
  m->SetCommandError(core::Error{"old error"});
  EXPECT_EQ(action::EnterCommandMode(*m, core::Params{}), std::nullopt);
  EXPECT_EQ(m->Mode(), core::CommandMode);
  EXPECT_EQ(m->Command(), "");
  EXPECT_EQ(m->CommandCursor(), 0);
  EXPECT_EQ(m->CommandOutput(), "");
  EXPECT_FALSE(m->CommandError().has_value());
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 1}));
}

TEST(EnterVisual, AnchorAtCursor) {
  struct Row {
    testsupport::CommandFn make;
    core::Mode want;
  };
  const Row rows[] = {
      {action::EnterVisualMode, core::VisualMode},
      {action::EnterVisualLineMode, core::VisualLineMode},
      {action::EnterVisualBlockMode, core::VisualBlockMode},
  };
  for (const Row& r : rows) {
    auto m = editor::NewModel({"a", "b", "0123456"}, {2, 5});
    // The anchor starts away from the cursor on both axes, so an entry that sets only one of them
    // fails. X is the column and Y the line: a cursor at {2, 5} must give AnchorY 2 and AnchorX 5.
    m->SetAnchorX(9);
    m->SetAnchorY(0);
    EXPECT_EQ(r.make(*m, core::Params{}), std::nullopt);
    EXPECT_EQ(m->Mode(), r.want);
    EXPECT_EQ(m->AnchorY(), 2);
    EXPECT_EQ(m->AnchorX(), 5);
    EXPECT_EQ(m->GetCursorPosition(), (Position{2, 5}));
  }
}

}  // namespace
}  // namespace vell
