// Windows and the message area through a real terminal: splits side by
// side and above each other, closes, resizes, wide characters and tabs in
// narrow windows, listings that wait and page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

using namespace std::chrono_literals;

Options vell(int cols = 40, int rows = 12) {
  Options o;
  o.binary = VELL_BINARY;
  o.cols = cols;
  o.rows = rows;
  return o;
}

// Waits until the rows given (index, text as RowText gives it) all show.
::testing::AssertionResult shows(Session& s, const std::vector<std::pair<int, std::string>>& rows) {
  const bool ok = s.WaitFor([&] {
    for (const auto& [r, text] : rows)
      if (s.RowText(r) != text) return false;
    return true;
  }, 3s);
  if (ok) return ::testing::AssertionSuccess();
  std::string all;
  for (const auto& r : s.ScreenText()) all += "  |" + r + "\n";
  return ::testing::AssertionFailure() << "screen:\n" << all;
}

TEST(Windows, SplitCloseAndResize) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys(":set nonu nornu<enter>ione<enter>two<esc>");
  // Above each other: the new window on top, both with a status line.
  s.TypeKeys(":sp<enter>");
  ASSERT_TRUE(shows(s, {{0, "one"}, {1, "two"}, {4, " NORMAL" + std::string(29, ' ') + "1:2"},
                        {5, "one"}, {6, "two"}, {10, std::string(36, ' ') + "1:2"}}));
  // Side by side: a separator column between them; an edit in one shows
  // in the other at once.
  s.TypeKeys(":vs<enter>gg0x");
  ASSERT_TRUE(shows(s, {{0, "ne                 |ne"}, {1, "two                |two"}}));
  // Resized, the proportions stay: each of the two rows of windows keeps
  // about half.
  s.Resize(60, 22);
  ASSERT_TRUE(shows(s, {{0, "ne" + std::string(27, ' ') + "|ne"}, {9, " NORMAL" + std::string(18, ' ') + "0:0 |" + std::string(26, ' ') + "1:2"}, {10, "ne"}}));
  // Closed one by one; the last :q ends the run.
  s.TypeKeys(":q<enter>:q<enter>");
  ASSERT_TRUE(shows(s, {{0, "ne"}, {1, "two"}, {2, "~"}}));
  s.TypeKeys(":q<enter>");
  ASSERT_TRUE(s.WaitExit());
}

// Soft wrap in a real terminal: a wide character at a row's edge starts
// the next row (never split, never past the separator), a tab across the
// edge goes on in the next row, only the window with wrap set wraps, and
// a resize lays the rows out again.
TEST(Windows, WrapWithWideCharactersAndTabs) {
  Session s(vell(21, 10));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys(":set nonu nornu ts=4<enter>");
  s.TypeKeys("i123456789\xe4\xb8\xad\xe6\x96\x87<enter>12345678\tabcd<esc>gg:vs<enter>:setlocal wrap<enter>");
  // Ten cells each side: 中 at cells 9-10 would straddle the left
  // window's edge, so it starts the next row there; the right window
  // does not wrap. The tab at cell 8 reaches 12: its last two cells go on
  // in the next row, before "abcd".
  ASSERT_TRUE(shows(s, {{0, "123456789 |123456789"},
                        {1, "\xe4\xb8\xad\xe6\x96\x87      |12345678"},
                        {2, "12345678  |~"},
                        {3, "  abcd    |~"}}));
  // Wider, the rows are laid out again: all of line 1 fits.
  s.Resize(41, 10);
  ASSERT_TRUE(shows(s, {{0, "123456789\xe4\xb8\xad\xe6\x96\x87       |123456789\xe4\xb8\xad\xe6\x96\x87"},
                        {1, "12345678    abcd    |12345678    abcd"}}));
  // gj moves by screen rows: back in the narrow layout, from the first row
  // of line 1 to its second, onto 中.
  s.Resize(21, 10);
  s.TypeKeys("gg0gjx");
  ASSERT_TRUE(shows(s, {{0, "123456789 |123456789"}, {1, "\xe6\x96\x87        |12345678"}}));
}

// A wide character that would cross a window's right edge is left out of
// the row, never drawn across the separator; a tab is blanks to its stop.
TEST(Windows, WideCharactersAndTabsStayInTheirWindow) {
  Session s(vell(21, 8));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys(":set nonu nornu<enter>");
  s.TypeKeys("i123456789\xe4\xb8\xad<enter>\tx<esc>gg:vs<enter>");
  // Ten cells each side and the separator at column 10: the 中 at cells
  // 9-10 does not fit the left window.
  ASSERT_TRUE(shows(s, {{0, "123456789 |123456789"}, {1, "  x       |  x"}}));
}

TEST(MessageArea, AListingWaitsAndPages) {
  Session s(vell(40, 8));
  ASSERT_TRUE(s.WaitReady());
  for (char c = 'a'; c <= 'j'; ++c) s.TypeKeys(std::string("m") + c);
  s.TypeKeys(":marks<enter>");
  // A heading and ten marks: seven rows a page over "-- More --".
  ASSERT_TRUE(shows(s, {{0, "Mark  Line:Col  Text"}, {1, "a  0:0"}, {7, "-- More --"}}));
  s.TypeKeys(" ");
  // A page on, as far as the end shows.
  ASSERT_TRUE(shows(s, {{0, "d  0:0"}, {6, "j  0:0"}, {7, "Press ENTER or type command to continue"}}));
  s.TypeKeys("<enter>");
  ASSERT_TRUE(shows(s, {{0, "   1"}, {7, ":marks"}}));
  s.TypeKeys(":q<enter>");
  ASSERT_TRUE(s.WaitExit());
}

}  // namespace
}  // namespace vell::e2e
