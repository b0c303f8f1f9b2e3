// The keeper between a buffer and its journal: whatever the buffer went
// through, the journal read back and replayed over the base gives the
// buffer's text, and the large operations cost a few bytes.
#include <gtest/gtest.h>

#include <random>

#include "journal/keeper.h"
#include "journal/replay.h"
#include "journal_fixture.h"

namespace {

using namespace vell;
using journal::Keeper;
using journal_test::ReadPath;

// The keeper of the test under way: it catches up after each edit, as the
// editor's edit point has it do.
Keeper* following = nullptr;

class KeeperTest : public journal_test::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    following = nullptr;
    auto s = journal::Store::Open(Sub("state"));
    ASSERT_TRUE(s) << s.Message();
    store_ = std::make_shared<journal::Store>(std::move(s.Value()));
  }

  // A keeper over buffer for a file whose base is the buffer as it is.
  std::unique_ptr<Keeper> Keep(core::Buffer& buffer, journal::KeeperOptions options = {}) {
    journal::FileBase base;
    base.Size = 1;
    auto k = std::make_unique<Keeper>(store_, buffer, Sub("file.txt"), journal::ReadyBase({true, base}), false,
                                      true, options);
    following = k.get();
    return k;
  }

  std::string JournalFile() const { return store_->PathOf(journal::JournalName(Sub("file.txt"))); }

  // The text the journal on disk rebuilds over base.
  std::vector<std::string> Recovered(const std::vector<std::string>& base) {
    auto j = ReadPath(JournalFile());
    EXPECT_TRUE(j) << j.Message();
    if (!j) return {};
    EXPECT_FALSE(j->Damaged) << j->Damaged->Message();
    auto text = journal::Recover(j.Value(), base);
    EXPECT_TRUE(text) << text.Message();
    return text ? text.Value() : std::vector<std::string>{};
  }

  std::shared_ptr<journal::Store> store_;
};

// An edit the way the editor makes it: marks the buffer modified first.
core::SharedLines Edit(core::Buffer& b, std::int64_t first, std::int64_t n, core::NewLines lines) {
  b.Modified = true;
  core::SharedLines gone = b.Replace(first, n, std::move(lines));
  if (following != nullptr) following->CatchUp();
  return gone;
}

core::NewLines Moved(std::vector<std::string> lines) {
  core::NewLines l;
  l.Moved = std::move(lines);
  return l;
}

core::NewLines Copies(core::SharedLines lines, std::int64_t times) {
  core::NewLines l;
  l.Copies = std::move(lines);
  l.Times = times;
  return l;
}

// Lines edited in place the way :s makes them.
std::shared_ptr<core::LineEdits> Rewrite(core::Buffer& b, std::shared_ptr<core::LineEdits> edits) {
  b.Modified = true;
  b.Rewrite(edits);
  if (following != nullptr) following->CatchUp();
  return edits;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

TEST_F(KeeperTest, RandomEditsInBurstsReplayToTheText) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const std::vector<std::string> base = Numbered(20);
    core::Buffer b(base);
    auto keeper = Keep(b);
    std::vector<core::SharedLines> removed;  // what an undo or a put might bring back
    // The last rewrite while nothing else changed since: the undo history
    // may undo or redo it with the same edits.
    std::shared_ptr<core::LineEdits> undoable;
    const int bursts = 1 + static_cast<int>(rng() % 8);
    for (int burst = 0; burst < bursts; ++burst) {
      const int edits = 1 + static_cast<int>(rng() % 12);
      for (int e = 0; e < edits; ++e) {
        const auto count = b.LineCount();
        const std::int64_t at = static_cast<std::int64_t>(rng() % static_cast<unsigned>(count + 1));
        const std::int64_t room = count - std::min(at, count);
        const unsigned what = rng() % 8;
        if (what < 6) undoable = nullptr;
        switch (what) {
          case 0:  // a character typed
            if (at < count) Edit(b, at, 1, Moved({std::string(b.Line(at)) + "x"}));
            break;
          case 1:  // a line opened
            Edit(b, at, 0, Moved({"new"}));
            break;
          case 2:  // a join
            if (room >= 2) Edit(b, at, 2, Moved({std::string(b.Line(at)) + std::string(b.Line(at + 1))}));
            break;
          case 3:  // a counted delete
            if (room >= 1 && count > 1) {
              removed.push_back(Edit(b, at, 1 + static_cast<std::int64_t>(rng() % room), {}));
            }
            break;
          case 4:  // lines coming back (undo, put), maybe several times
            if (!removed.empty()) {
              Edit(b, at, 0, Copies(removed[rng() % removed.size()], 1 + static_cast<std::int64_t>(rng() % 3)));
            }
            break;
          case 5:  // a put of new lines with moved ones before them
            Edit(b, at, std::min<std::int64_t>(room, 1),
                 [&] {
                   core::NewLines l = Moved({"moved"});
                   l.Copies = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"c1", "c2"});
                   l.Times = 2;
                   return l;
                 }());
            break;
          case 6: {  // a substitution: lines edited in place, near each other or far apart
            auto edits = std::make_shared<core::LineEdits>();
            for (std::int64_t i = 0; i < count; i += 1 + static_cast<std::int64_t>(rng() % 12)) {
              edits->push_back({i, std::string(b.Line(i)) + "s"});
            }
            undoable = Rewrite(b, edits);
            break;
          }
          case 7:  // its undo, or its redo
            if (undoable) Rewrite(b, undoable);
            break;
        }
      }
      keeper->EndBurst();
    }
    keeper->SyncForExit();
    EXPECT_EQ(b.ToVector(), Recovered(base)) << "seed " << seed;
    keeper->Discard();
  }
}

TEST_F(KeeperTest, LargeOperationsCostAFewBytes) {
  const std::vector<std::string> base = Numbered(100000);
  core::Buffer b(base);
  auto keeper = Keep(b);
  struct Step {
    const char* Name;
    std::function<void()> Do;
  };
  core::SharedLines gone;
  core::SharedLines putBack;
  const auto yank = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"yanked"});
  const std::vector<Step> steps = {
      {"delete every line", [&] { gone = Edit(b, 0, 100000, {}); }},
      {"its undo", [&] { putBack = Edit(b, 0, 0, Copies(gone, 1)); }},
      {"a put of 100000 copies", [&] { Edit(b, 5, 0, Copies(yank, 100000)); }},
      {"its undo", [&] { putBack = Edit(b, 5, 100000, {}); }},
      {"its redo", [&] { Edit(b, 5, 0, Copies(putBack, 1)); }},
  };
  for (const Step& s : steps) {
    const std::int64_t before = static_cast<std::int64_t>(journal_test::ReadWhole(JournalFile()).size());
    s.Do();
    keeper->EndBurst();
    ASSERT_TRUE(keeper->SyncForExit());
    const auto after = static_cast<std::int64_t>(journal_test::ReadWhole(JournalFile()).size());
    EXPECT_LT(after - before, 200) << s.Name;
  }
  EXPECT_EQ(b.ToVector(), Recovered(base));
}

// Typing on a long line in one burst writes the line once, when the burst
// ends (not once a key, nor a copy of it held meanwhile), and putting the
// line as it was back names that record.
TEST_F(KeeperTest, TypingOnALongLineWritesItOnceABurst) {
  const std::string longLine(1 << 20, 'x');
  const std::vector<std::string> base = {"above", longLine, "below"};
  core::Buffer b(base);
  auto keeper = Keep(b);
  const auto size = [&] { return static_cast<std::int64_t>(journal_test::ReadWhole(JournalFile()).size()); };
  core::SharedLines first;
  std::string typed = longLine;
  for (int i = 0; i < 100; ++i) {
    typed += 't';
    core::SharedLines gone = Edit(b, 1, 1, Moved({typed}));
    if (i == 0) first = gone;
  }
  keeper->EndBurst();
  ASSERT_TRUE(keeper->SyncForExit());
  const std::int64_t once = size();
  EXPECT_GT(once, 1 << 20);
  EXPECT_LT(once, (1 << 20) + 4096);
  EXPECT_EQ(b.ToVector(), Recovered(base));
  // The undo, as the history makes it: the line removed first, put back.
  Edit(b, 1, 1, Copies(first, 1));
  keeper->EndBurst();
  ASSERT_TRUE(keeper->SyncForExit());
  EXPECT_LT(size() - once, 200);
  EXPECT_EQ(b.ToVector(), Recovered(base));
}

TEST_F(KeeperTest, ASubstitutionCostsItsLinesAndItsUndoAFewBytes) {
  const std::vector<std::string> base = Numbered(100000);
  core::Buffer b(base);
  auto keeper = Keep(b);
  auto grown = [&](const std::function<void()>& f) {
    const auto before = static_cast<std::int64_t>(journal_test::ReadWhole(JournalFile()).size());
    f();
    keeper->EndBurst();
    EXPECT_TRUE(keeper->SyncForExit());
    return static_cast<std::int64_t>(journal_test::ReadWhole(JournalFile()).size()) - before;
  };
  auto everyOther = std::make_shared<core::LineEdits>();
  // Fewer lines than would make the records outgrow the text (a snapshot
  // then stands in for them, and nothing before it can be named).
  for (std::int64_t i = 0; i < 40000; i += 2) everyOther->push_back({i, "changed " + std::to_string(i)});
  auto farApart = std::make_shared<core::LineEdits>(core::LineEdits{{3, "a"}, {50000, "b"}, {99999, "c"}});
  struct Step {
    const char* Name;
    std::function<void()> Do;
    std::int64_t AtLeast, AtMost;
  };
  const std::vector<Step> steps = {
      {"every other line of 40000", [&] { Rewrite(b, everyOther); }, 40000 * 6, 40000 * 30},
      {"its undo", [&] { Rewrite(b, everyOther); }, 1, 200},
      {"its redo", [&] { Rewrite(b, everyOther); }, 1, 200},
      {"three lines far apart", [&] { Rewrite(b, farApart); }, 1, 400},
  };
  for (const Step& s : steps) {
    const std::int64_t bytes = grown(s.Do);
    EXPECT_GE(bytes, s.AtLeast) << s.Name;
    EXPECT_LE(bytes, s.AtMost) << s.Name;
  }
  EXPECT_EQ(b.ToVector(), Recovered(base));
}

TEST_F(KeeperTest, TypingGrowsTheJournalByAboutTheTextTyped) {
  core::Buffer b(std::vector<std::string>{""});
  auto keeper = Keep(b);
  std::string line;
  std::int64_t y = 0;
  std::int64_t typed = 0;
  // Bursts of 64 keys, as keys come when typed faster than shown.
  for (int burst = 0; burst < 200; ++burst) {
    for (int k = 0; k < 64; ++k, ++typed) {
      if (line.size() == 79) {
        Edit(b, y + 1, 0, Moved({""}));
        ++y;
        line.clear();
      } else {
        line += static_cast<char>('a' + k % 26);
        Edit(b, y, 1, Moved({line}));
      }
    }
    keeper->EndBurst();
  }
  ASSERT_TRUE(keeper->SyncForExit());
  const auto size = static_cast<std::int64_t>(journal_test::ReadWhole(JournalFile()).size());
  EXPECT_LT(size, typed * 3) << "journal of " << size << " bytes for " << typed << " keys";
  EXPECT_EQ(b.ToVector(), Recovered({""}));
}

TEST_F(KeeperTest, NothingUnsavedMeansNoJournal) {
  core::Buffer b(Numbered(3));
  auto keeper = Keep(b);
  Edit(b, 0, 1, Moved({"changed"}));
  keeper->EndBurst();
  EXPECT_TRUE(std::filesystem::exists(JournalFile()));
  // Undone back to the file's text: the editor clears the flag.
  Edit(b, 0, 1, Moved({"line 0"}));
  b.Modified = false;
  keeper->EndBurst();
  EXPECT_FALSE(std::filesystem::exists(JournalFile()));
  // A write, then a change: a new journal over the new base.
  Edit(b, 1, 1, Moved({"again"}));
  keeper->EndBurst();
  EXPECT_TRUE(std::filesystem::exists(JournalFile()));
  b.Modified = false;
  keeper->Saved(journal::ReadyBase({true, std::nullopt}), false, true);
  EXPECT_FALSE(std::filesystem::exists(JournalFile()));
}

TEST_F(KeeperTest, AJournalAlreadyThereIsNeverTaken) {
  journal_test::WriteWhole(JournalFile(), "someone else's");
  core::Buffer b(Numbered(3));
  auto keeper = Keep(b);
  Edit(b, 0, 1, Moved({"changed"}));
  keeper->EndBurst();
  EXPECT_FALSE(keeper->Active());
  auto message = keeper->TakeMessage();
  ASSERT_TRUE(message);
  EXPECT_NE(std::string::npos, message->find("without a journal")) << *message;
  EXPECT_EQ("someone else's", journal_test::ReadWhole(JournalFile()));

  // Unless the user chose to open the file without it: it is set aside.
  core::Buffer other(Numbered(3));
  auto second = Keep(other);
  second->SetAsideExisting();
  Edit(other, 0, 1, Moved({"mine"}));
  second->EndBurst();
  EXPECT_TRUE(second->Active());
  EXPECT_EQ("someone else's", journal_test::ReadWhole(JournalFile() + ".old"));
  ASSERT_TRUE(second->SyncForExit());
  EXPECT_EQ(other.ToVector(), Recovered(Numbered(3)));
}

TEST_F(KeeperTest, ASnapshotComesAfterTheDelayAndRecoveryNeedsNoBase) {
  journal::KeeperOptions options;
  options.FirstSnapshot = std::chrono::milliseconds(0);
  core::Buffer b(Numbered(50));
  auto keeper = Keep(b, options);
  const core::SharedLines gone = Edit(b, 10, 20, {});
  keeper->EndBurst();
  ASSERT_TRUE(keeper->Deadline());
  keeper->Tick(Keeper::Clock::now());
  ASSERT_TRUE(keeper->SyncForExit());
  // Bringing back lines removed before the snapshot cannot name them.
  Edit(b, 0, 0, Copies(gone, 1));
  Edit(b, 0, 1, Moved({"after"}));
  keeper->EndBurst();
  ASSERT_TRUE(keeper->SyncForExit());
  auto j = ReadPath(JournalFile());
  ASSERT_TRUE(j);
  ASSERT_TRUE(j->Snapshot);
  EXPECT_EQ(b.ToVector(), Recovered({"not the base"}));
}

}  // namespace
