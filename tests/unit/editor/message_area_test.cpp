// The message area: how a message is laid out in rows, how the keys page
// it and close it, and the screen around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/message_area.h"
#include "screen.h"

namespace vell::viewtest {
namespace {

using editor::WrapMessage;

TEST(MessageArea, WrapsLinesIntoRows) {
  struct Case {
    const char* name;
    std::string text;
    std::int64_t width;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"fits", "hello", 10, {"hello"}},
      {"exactly the width", "0123456789", 10, {"0123456789"}},
      {"no blank: cut at the width", "0123456789abc", 10, {"0123456789", "abc"}},
      {"at the last blank of the row", "one two three four", 10, {"one two ", "three four"}},
      {"a blank first in the row is no break", " abcdefghijkl", 10, {" abcdefghi", "jkl"}},
      {"line breaks start rows", "a\nb c\n\nd", 10, {"a", "b c", "", "d"}},
      {"a final line break adds no row", "a\nb\n", 10, {"a", "b"}},
      // 中 takes two cells: the fifth would cross the edge at 9.
      {"a wide character is never split", "ab\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", 9,
       {"ab\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", "\xe4\xb8\xad"}},
      {"controls are shown as one cell each", "a\x1b[2J\tb", 4, {"a\xe2\x90\x9b[2", "J\xe2\x90\x89" "b"}},
      {"a width below one is one", "abc", 0, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapMessage(c.text, c.width), c.rows);
  }
}

TEST(MessageArea, KeysPageAndClose) {
  using editor::AreaKey;
  const tui::Key enter(tui::NamedKey::Enter), esc(tui::NamedKey::Esc);
  struct Case {
    const char* name;
    tui::Key key;
    std::int64_t rows, page, top;
    AreaKey what;
    std::int64_t topAfter;
  };
  // 30 rows on pages of 10: the last page starts at row 20.
  const std::vector<Case> cases = {
      {"space a page", tui::Key(U' '), 30, 10, 0, AreaKey::Stay, 10},
      {"f a page, no further than the last", tui::Key(U'f'), 30, 10, 15, AreaKey::Stay, 20},
      {"enter a row", enter, 30, 10, 3, AreaKey::Stay, 4},
      {"j a row", tui::Key(U'j'), 30, 10, 3, AreaKey::Stay, 4},
      {"b a page back", tui::Key(U'b'), 30, 10, 15, AreaKey::Stay, 5},
      {"b no further than the start", tui::Key(U'b'), 30, 10, 4, AreaKey::Stay, 0},
      {"k a row back", tui::Key(U'k'), 30, 10, 4, AreaKey::Stay, 3},
      {"G to the end", tui::Key(U'G'), 30, 10, 0, AreaKey::Stay, 20},
      {"q stops", tui::Key(U'q'), 30, 10, 5, AreaKey::Close, 5},
      {"esc stops", esc, 30, 10, 5, AreaKey::Close, 5},
      {"another key waits", tui::Key(U'x'), 30, 10, 5, AreaKey::Stay, 5},
      {"colon opens the command line", tui::Key(U':'), 30, 10, 5, AreaKey::Command, 5},
      {"a top past the end is the end", tui::Key(U'x'), 30, 10, 99, AreaKey::Command, 20},
      // At the end: a key closes the area; all but three are commands.
      {"enter at the end closes", enter, 30, 10, 20, AreaKey::Close, 20},
      {"space at the end closes", tui::Key(U' '), 5, 10, 0, AreaKey::Close, 0},
      {"esc at the end closes", esc, 5, 10, 0, AreaKey::Close, 0},
      {"colon at the end is a command", tui::Key(U':'), 5, 10, 0, AreaKey::Command, 0},
      {"j at the end is a command", tui::Key(U'j'), 5, 10, 0, AreaKey::Command, 0},
      {"k at the end of a short message is a command", tui::Key(U'k'), 5, 10, 0, AreaKey::Command, 0},
      {"k at the end of a paged listing goes back", tui::Key(U'k'), 30, 10, 20, AreaKey::Stay, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t top = c.top;
    EXPECT_EQ(editor::MessageAreaKey(c.key, c.rows, c.page, top), c.what);
    EXPECT_EQ(top, c.topAfter);
  }
}

std::string listing(int n) {
  std::string out;
  for (int k = 1; k <= n; ++k) out += (k > 1 ? "\n" : "") + std::string("row ") + std::to_string(k);
  return out;
}

void press(editor::Model& m, tui::Key k) { m.Update(tui::KeyEvent{k}); }

// On a 30x8 screen: the text rows give way from the bottom, the status bar
// stays above the message, the prompt is the last row.
TEST(MessageArea, GrowsUpwardOverTheText) {
  auto m = Sized({"a", "b", "c", "d", "e", "f"}, {0, 0}, 30, 8);
  SetGutter(*m, false, false);
  m->SetCommandOutput(listing(3));
  ASSERT_TRUE(m->MessageAreaOpen());
  const auto rows = Rows(*m);
  const std::string status = " NORMAL" + std::string(19, ' ') + "0:0 ";
  EXPECT_EQ(rows, (std::vector<std::string>{Cur("a"), "b", "c", status, "row 1", "row 2", "row 3",
                                            "{fg#5faf5f|Press ENTER or type command to continue}"}));
  // One row fits the command bar: no area.
  m->SetCommandOutput("row 1");
  EXPECT_FALSE(m->MessageAreaOpen());
  EXPECT_EQ(Rows(*m).back(), "row 1");
}

TEST(MessageArea, ALongListingPages) {
  auto m = Sized({"a"}, {0, 0}, 30, 6);
  m->SetCommandOutput(listing(12));
  // Five rows a page over "-- More --", the status bar gone.
  auto rows = Rows(*m);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "row 1");
  EXPECT_EQ(rows[4], "row 5");
  EXPECT_EQ(rows[5], "{fg#5faf5f|-- More --}");
  press(*m, tui::Key(U' '));
  EXPECT_EQ(Rows(*m)[0], "row 6");
  press(*m, tui::Key(U'G'));
  rows = Rows(*m);
  EXPECT_EQ(rows[0], "row 8");
  EXPECT_EQ(rows[4], "row 12");
  EXPECT_EQ(rows[5], "{fg#5faf5f|Press ENTER or type command to continue}");
  // At the end j is a command: the area closes and the cursor would move
  // (one line: it cannot), and the screen is whole again.
  press(*m, tui::Key(U'j'));
  EXPECT_FALSE(m->MessageAreaOpen());
  EXPECT_EQ(Rows(*m).size(), 6u);
  EXPECT_EQ(Rows(*m)[0], Gut("   1 ", true) + Cur("a"));
}

TEST(MessageArea, AKeyAfterTheMessageIsACommand) {
  auto m = Sized({"abc"}, {0, 0}, 30, 8);
  m->SetCommandOutput(listing(3));
  press(*m, tui::Key(U'l'));
  EXPECT_EQ(m->CursorX(), 1);
  m->SetCommandOutput(listing(3));
  press(*m, tui::Key(U':'));
  EXPECT_EQ(m->CurrentMode(), core::CommandMode);
  press(*m, tui::Key(tui::NamedKey::Esc));
  m->SetCommandOutput(listing(3));
  press(*m, tui::Key(tui::NamedKey::Enter));
  EXPECT_EQ(m->CursorY(), 0);  // enter was used up, not a motion
  EXPECT_FALSE(m->MessageAreaOpen());
}

TEST(MessageArea, TheLogKeepsTheLast200) {
  auto m = Sized({"a"}, {0, 0}, 30, 8);
  for (int k = 1; k <= 205; ++k) {
    m->SetCommandOutput("message " + std::to_string(k));
    press(*m, tui::Key(U'l'));  // any key lets the model see it
  }
  m->SetCommandError(core::Error{"an error"});
  press(*m, tui::Key(U'l'));
  const auto log = m->MessageListing();
  ASSERT_EQ(log.size(), 200u);
  EXPECT_EQ(log.front(), "message 7");
  EXPECT_EQ(log.back(), "an error");
}

}  // namespace
}  // namespace vell::viewtest
