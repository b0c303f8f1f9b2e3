// The prompt history: no duplicates, the capacity, recall by prefix.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "search/history.h"

namespace vell::search {
namespace {

using Entries = std::deque<std::string>;

// The empty text is ignored and the second "a" moves to the end, giving b, a, c; adding "d" then
// pushes out "b", the oldest. Without an argument the capacity is 100, so 150 entries leave 50 to
// 149.
TEST(HistoryTest, KeepsEachEntryOnceNewestLast) {
  History h(3);
  for (const char* e : {"a", "b", "", "a", "c", "d"}) h.Add(e);
  EXPECT_EQ(h.Entries(), (Entries{"a", "c", "d"}));
  EXPECT_EQ(History().Entries().size(), 0u);
  History full;
  for (int i = 0; i < 150; ++i) full.Add(std::to_string(i));
  EXPECT_EQ(full.Entries().size(), 100u);
  EXPECT_EQ(full.Entries().front(), "50");
}

// The first Older fixes the prefix, and later arguments are ignored until the recall ends. Coming
// back to the typed text does not end it, which is why Older("x") still finds "set ts=8".
TEST(HistoryTest, RecallsEntriesBeginningWithTheTypedText) {
  History h;
  for (const char* e : {"set ts=4", "s/a/b/", "set ai", "w", "set ts=8"}) h.Add(e);
  EXPECT_EQ(h.Older("set"), "set ts=8");
  EXPECT_EQ(h.Older("ignored while recalling"), "set ai");
  EXPECT_EQ(h.Older(""), "set ts=4");
  EXPECT_EQ(h.Older(""), std::nullopt);  // nothing older: the text stays
  EXPECT_EQ(h.Newer(), "set ai");
  EXPECT_EQ(h.Newer(), "set ts=8");
  EXPECT_EQ(h.Newer(), "set");  // back to what was typed
  EXPECT_EQ(h.Newer(), std::nullopt);
  EXPECT_EQ(h.Older("x"), "set ts=8");  // still the same recall
  h.StopRecall();
  EXPECT_FALSE(h.Recalling());
  EXPECT_EQ(h.Older("s/"), "s/a/b/");
  EXPECT_EQ(h.Older("s/"), std::nullopt);
  EXPECT_EQ(h.Newer(), "s/");
}

// Add drops the recall position, so the next Older starts from the entry just added.
TEST(HistoryTest, EmptyTextRecallsEverythingAndAddEndsRecall) {
  History h;
  h.Add("one");
  h.Add("two");
  EXPECT_EQ(h.Newer(), std::nullopt);  // not recalling
  EXPECT_EQ(h.Older(""), "two");
  h.Add("three");
  EXPECT_FALSE(h.Recalling());
  EXPECT_EQ(h.Older(""), "three");
  EXPECT_EQ(h.Older(""), "two");
  EXPECT_EQ(h.Older(""), "one");
}

}  // namespace
}  // namespace vell::search
