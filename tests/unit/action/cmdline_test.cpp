// Editing the command line and running it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "action/cmdline_edit.h"
#include "action/mode_entry.h"
#include "command/registry.h"
#include "editor/model.h"
#include "unit/type_keys.h"

namespace vell {
namespace {

// What the key handler would run for the key on the command line.
core::MaybeError runCommandKey(core::Model& m, const std::string& key) {
  // Only these three names select an editing command. Every other string goes to InsertCommandText
  // whole, so "set nu" is inserted in one call and a misspelt key name would be typed as text.
  if (key == "backspace") return action::CommandBackspace(m, core::Params{});
  if (key == "delete") return action::CommandDelete(m, core::Params{});
  if (key == "ctrl+w") return action::CommandDeletePreviousWord(m, core::Params{});
  return action::InsertCommandText(m, key);
}

// Entering command mode empties the text and zeroes the cursor, so both are set after it.
// SetCommand leaves the cursor where it was, which is why the cursor needs a call of its own.
std::unique_ptr<editor::Model> commandLine(const std::string& text, std::int64_t cursor) {
  auto m = editor::NewModel({"abc"}, {0, 0});
  EXPECT_EQ(action::EnterCommandMode(*m, core::Params{}), std::nullopt);
  m->SetCommand(text);
  m->SetCommandCursor(cursor);
  return m;
}

// Both cursors are byte offsets into the text: inserting the two bytes of é at 1 in "ab" moves the
// cursor to 3.
struct EditCase {
  std::string name;
  std::string text;
  std::int64_t cursor;
  std::string key;
  std::string wantText;
  std::int64_t wantCursor;
};

class CommandEditTest : public testing::TestWithParam<EditCase> {};

// The mode is checked too, because a key with nothing to remove, such as backspace on an empty
// text, must leave the command line open.
TEST_P(CommandEditTest, EditsTextAndCursor) {
  const EditCase& c = GetParam();
  auto m = commandLine(c.text, c.cursor);
  EXPECT_EQ(runCommandKey(*m, c.key), std::nullopt);
  EXPECT_EQ(m->Command(), c.wantText);
  EXPECT_EQ(m->CommandCursor(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::CommandMode);
}

// Delete takes the character at the cursor, but at the end of the text the one before it: "wq" at
// 2 becomes "w" at 1. Ctrl+w removes blanks together with the word before them, so "set  " at 5
// becomes empty, while in "ts=" punctuation is a run of its own and only "=" goes. The "b" in
// char_multibyte is a separate literal because the hex escape would otherwise take it as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandEditTest,
    testing::Values(
        EditCase{"char_empty", "", 0, "w", "w", 1},
        EditCase{"char_end", "w", 1, "q", "wq", 2},
        EditCase{"char_middle", "wq", 1, "x", "wxq", 2},
        EditCase{"char_start", "q", 0, "w", "wq", 1},
        EditCase{"char_multibyte", "ab", 1, "\xc3\xa9", "a\xc3\xa9" "b", 3},
        EditCase{"run_of_text", "q", 0, "set nu", "set nuq", 6},
        EditCase{"backspace_end", "wq", 2, "backspace", "w", 1},
        EditCase{"backspace_middle", "wq", 1, "backspace", "q", 0},
        EditCase{"backspace_start", "wq", 0, "backspace", "wq", 0},
        EditCase{"backspace_empty", "", 0, "backspace", "", 0},
        EditCase{"delete_start", "wq", 0, "delete", "q", 0},
        EditCase{"delete_before_last", "wq", 1, "delete", "w", 1},
        EditCase{"delete_at_end_takes_previous", "wq", 2, "delete", "w", 1},
        EditCase{"delete_empty", "", 0, "delete", "", 0},
        EditCase{"ctrlw_start", "ab", 0, "ctrl+w", "ab", 0},
        EditCase{"ctrlw_middle", "ab cd", 2, "ctrl+w", " cd", 0},
        EditCase{"ctrlw_blank_then_word", "set  ", 5, "ctrl+w", "", 0},
        EditCase{"ctrlw_punctuation", "ts=", 3, "ctrl+w", "ts", 2}),
    [](const testing::TestParamInfo<EditCase>& i) { return i.param.name; });

// From the end of "ab cd=4" the steps remove "4", then "=", then "cd", and last the blank together
// with "ab". All that goes lies before the cursor, so the cursor equals the text's length after
// each step.
TEST(CommandDeletePreviousWord, RepeatedToEmpty) {
  auto m = commandLine("ab cd=4", 7);
  const std::vector<std::string> want = {"ab cd=", "ab cd", "ab ", ""};
  for (const auto& w : want) {
    action::CommandDeletePreviousWord(*m, core::Params{});
    EXPECT_EQ(m->Command(), w);
    EXPECT_EQ(m->CommandCursor(), static_cast<std::int64_t>(w.size()));
  }
  action::CommandDeletePreviousWord(*m, core::Params{});
  EXPECT_EQ(m->Command(), "");
  EXPECT_EQ(m->Mode(), core::CommandMode);
}

// The text can be replaced without moving the cursor; the edits then work
// from the end of the shorter text instead of past it.
TEST(CommandEdit, CursorPastShortenedText) {
  auto m = commandLine("abcdef", 6);
  m->SetCommand("ab");
  // If SetCommand moved the cursor, the edits below would no longer start past the end, so the
  // test stops here.
  ASSERT_EQ(m->CommandCursor(), 6);
  action::InsertCommandText(*m, "x");
  EXPECT_EQ(m->Command(), "abx");
  EXPECT_EQ(m->CommandCursor(), 3);

  // The cursor is still 3 from the insert above while the text is one byte long. Backspace works
  // from 1, removes "a" and ends at 0.
  m->SetCommand("a");
  action::CommandBackspace(*m, core::Params{});
  EXPECT_EQ(m->Command(), "");
  EXPECT_EQ(m->CommandCursor(), 0);
}

TEST(ExitCommandMode, ClearsEverything) {
  // Each field checked below first gets a value other than its cleared one, so a field that the
  // exit skipped would show.
  auto m = commandLine("abc", 2);
  m->SetCommandOutput("out");
  m->SetCommandError(core::Error{"err"});
  EXPECT_EQ(action::ExitCommandMode(*m, core::Params{}), std::nullopt);
  EXPECT_EQ(m->Mode(), core::NormalMode);
  EXPECT_EQ(m->Command(), "");
  EXPECT_EQ(m->CommandCursor(), 0);
  EXPECT_EQ(m->CommandOutput(), "");
  EXPECT_FALSE(m->CommandError().has_value());
}

// A registry that remembers what it was given and how the model looked.
class FakeRegistry : public core::CommandRegistry {
 public:
  bool quit = false;
  core::MaybeError err;
  mutable std::vector<std::string> seen;
  // modeSeen and errorSeen start as the opposite of what a run should find, so the checks on them
  // cannot pass if Execute was not called.
  mutable core::Mode modeSeen = core::CommandMode;
  mutable bool errorSeen = true;

  core::MaybeError Execute(core::Model& m, const std::string& line) const override {
    seen.push_back(line);
    modeSeen = m.Mode();
    errorSeen = m.CommandError().has_value();
    if (quit) m.RequestQuit();
    return err;
  }
};

// Mode and error are read from inside Execute, which shows that both changed before the command
// ran and not after it.
TEST(ExecuteCommandLine, RunsWithModeNormalAndErrorCleared) {
  FakeRegistry r;
  auto m = commandLine("  w  ", 3);
  m->SetCommandError(core::Error{"old"});
  EXPECT_EQ(action::ExecuteCommandLine(*m, &r), std::nullopt);
  // A text of blanks is passed on as it is.
  EXPECT_EQ(r.seen, std::vector<std::string>{"  w  "});
  EXPECT_EQ(r.modeSeen, core::NormalMode);
  EXPECT_FALSE(r.errorSeen);
  EXPECT_EQ(m->CommandCursor(), 0);
  // The text stays for the command bar.
  EXPECT_EQ(m->Command(), "  w  ");
}

TEST(ExecuteCommandLine, EmptyTextOrNoRegistryOnlyReturnsToNormal) {
  FakeRegistry r;
  // With quit and err set, a call to the registry would also show as a quit request or a returned
  // error.
  r.quit = true;
  r.err = core::Error{"not to be seen"};
  auto m = commandLine("", 0);
  EXPECT_EQ(action::ExecuteCommandLine(*m, &r), std::nullopt);
  EXPECT_TRUE(r.seen.empty());
  EXPECT_FALSE(m->QuitRequested());
  EXPECT_EQ(m->Mode(), core::NormalMode);

  auto m2 = commandLine("q", 1);
  EXPECT_EQ(action::ExecuteCommandLine(*m2, nullptr), std::nullopt);
  EXPECT_EQ(m2->Mode(), core::NormalMode);
}

TEST(ExecuteCommandLine, TheRegistrysErrorIsGivenBack) {
  FakeRegistry r;
  r.err = core::Error{"boom"};
  auto m = commandLine("x", 1);
  EXPECT_EQ(action::ExecuteCommandLine(*m, &r), (core::Error{"boom"}));
  EXPECT_EQ(r.seen, std::vector<std::string>{"x"});
}

// Typed through the model, the command's error is what the command bar
// shows.
TEST(ExecuteCommandLine, TypedTheErrorIsShown) {
  auto m = editor::NewModel({"abc"}, {0, 0});
  EXPECT_EQ(testsupport::TypeKeys(*m, ":set ts=x<enter>"), tui::Cmd::None);
  ASSERT_TRUE(m->CommandError().has_value());
  EXPECT_EQ(m->CommandError()->message, "Invalid argument: tabstop=x (must be a number of at most 19 digits)");
  EXPECT_EQ(m->Mode(), core::NormalMode);
  // The same model is used again, so this also shows that a later command that succeeds removes
  // the old error.
  EXPECT_EQ(testsupport::TypeKeys(*m, ":q<enter>"), tui::Cmd::Quit);
  EXPECT_FALSE(m->CommandError().has_value());
}

TEST(ExecuteCommandLine, DefaultRegistry) {
  struct Row {
    std::string text;
    bool quits;
    std::string wantError;  // empty: none
  };
  // Three blanks are not an empty text: they reach the registry, which answers "no command given",
  // whereas "" is not passed on.
  const Row rows[] = {
      {"q", true, ""},
      {"quit", true, ""},
      {"qa", true, ""},
      {"wq", true, ""},
      {"w", false, ""},
      {"write notes.txt", false, ""},
      {"foo", false, "unknown command: foo"},
      {"   ", false, "no command given"},
      {"set ts=x", false, "Invalid argument: tabstop=x (must be a number of at most 19 digits)"},
  };
  for (const Row& r : rows) {
    // A new model for each row keeps one command's quit request out of the next row's checks.
    auto m = commandLine(r.text, static_cast<std::int64_t>(r.text.size()));
    const core::MaybeError err = action::ExecuteCommandLine(*m, &command::DefaultRegistry());
    EXPECT_EQ(m->QuitRequested(), r.quits) << r.text;
    EXPECT_EQ(m->Mode(), core::NormalMode) << r.text;
    EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"abc"}) << r.text;
    if (r.wantError.empty()) {
      EXPECT_FALSE(err.has_value()) << r.text;
    } else {
      ASSERT_TRUE(err.has_value()) << r.text;
      EXPECT_EQ(err->message, r.wantError);
    }
  }
}

// The next ":" clears what a failed command left.
TEST(ExecuteCommandLine, FailureClearedByNextColon) {
  auto m = editor::NewModel({"abc"}, {0, 0});
  testsupport::TypeKeys(*m, ":nosuch<enter>");
  ASSERT_TRUE(m->CommandError().has_value());
  EXPECT_EQ(action::EnterCommandMode(*m, core::Params{}), std::nullopt);
  EXPECT_FALSE(m->CommandError().has_value());
  EXPECT_EQ(m->Command(), "");
}

}  // namespace
}  // namespace vell
