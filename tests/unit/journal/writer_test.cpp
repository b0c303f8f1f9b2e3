/*
 * Drives the journal writer through appends, bursts and snapshots, then reads the file back from
 * disk and compares it with what went in. Append gathers changes, Flush hands them over without
 * waiting for the write, WaitWritten waits for it and reports its outcome, and Sync also sees a
 * snapshot under way through to its end. Several tests apply the same changes to a plain list of
 * lines, which replaying the journal has to reproduce. The fixture uses one journal name
 * throughout, so its helpers know which file to read and which files should not be there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "journal/replay.h"
#include "journal/store.h"
#include "journal/writer.h"
#include "journal_fixture.h"

using namespace vell::journal;
using journal_test::ModeOf;
using journal_test::ReadPath;
using journal_test::SomeHeader;
using journal_test::Text;
using Lines = std::vector<std::string>;

namespace {

// A text whose first line is held back until Release, so a test can act
// while a snapshot is being written.
class GatedLines final : public vell::core::LineSource {
 public:
  // The gate starts closed: a call to Line blocks until Release, while LineCount answers at once.
  explicit GatedLines(Lines lines) : lines_(std::move(lines)) {}
  std::int64_t LineCount() const override { return static_cast<std::int64_t>(lines_.size()); }
  std::string_view Line(std::int64_t i) const override {
    // The flag is set under the lock before the wait begins, so WaitReached either finds it set or
    // is woken, whichever thread comes first. The wait gives up the lock, which lets Release in.
    std::unique_lock lock(mu_);
    reached_ = true;
    reachedCv_.notify_all();
    cv_.wait(lock, [&] { return open_; });
    return lines_[static_cast<std::size_t>(i)];
  }
  // Once this returns, the snapshot has begun reading the text and cannot finish before Release.
  void WaitReached() {
    std::unique_lock lock(mu_);
    reachedCv_.wait(lock, [&] { return reached_; });
  }
  // The gate stays open from here on, so later lines pass without waiting.
  void Release() {
    std::lock_guard lock(mu_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  Lines lines_;
  mutable std::mutex mu_;
  // One condition for each direction: cv_ wakes the reader of the lines, reachedCv_ the test. They
  // are mutable, like the flags, because Line is const.
  mutable std::condition_variable cv_, reachedCv_;
  mutable bool open_ = false, reached_ = false;
};

// Tells a rename from a rewrite: a file renamed onto the path brings its own inode, while one
// written in place keeps the old number.
std::uint64_t inodeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(0, ::stat(path.c_str(), &st));
  return st.st_ino;
}

class WriterTest : public journal_test::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    auto s = Store::Open(Sub("state/vell"));
    ASSERT_TRUE(s) << s.Message();
    store_ = std::make_unique<Store>(s.Value());
  }
  // Gives null after a recorded failure, so a test that wants to stop there checks the pointer
  // itself.
  std::unique_ptr<Writer> create(WriterOptions options = {}) {
    auto w = Writer::Create(*store_, "j.journal", SomeHeader(), options);
    EXPECT_TRUE(w) << w.Message();
    return w ? std::move(w.Value()) : nullptr;
  }
  Journal read() {
    auto j = ReadPath(store_->PathOf("j.journal"));
    EXPECT_TRUE(j) << j.Message();
    return j ? std::move(j.Value()) : Journal{};
  }
  // Only the journal itself: no temporary file left behind.
  void expectOnlyTheJournal() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(store_->Dir()))
      names.push_back(e.path().filename().string());
    EXPECT_EQ((std::vector<std::string>{"j.journal"}), names);
  }
  // A test's writers are locals of its body, so they are destroyed before the fixture and this
  // store.
  std::unique_ptr<Store> store_;
};

}  // namespace

TEST_F(WriterTest, FlushedRecordsAreInTheFileAtOnce) {
  auto w = create();
  ASSERT_TRUE(w);
  EXPECT_EQ(0600u, ModeOf(w->Path()));
  // The values are the first line, the number of lines removed, the lines inserted and Count.
  // Count is not the number of inserted lines: b has one line and a count of 3.
  Change a{0, 0, {"hello"}, 1}, b{1, 0, {"world"}, 3};
  w->Append(a);
  w->Append(b);
  EXPECT_TRUE(read().Changes.empty()) << "nothing before the burst ends";
  ASSERT_TRUE(w->Flush());
  // Flush has only handed the burst over; reading the file before this wait would be a race.
  ASSERT_TRUE(w->WaitWritten());
  Journal j = read();  // no Sync: a kill -9 now keeps this
  EXPECT_EQ(SomeHeader(), j.Head);
  EXPECT_EQ((std::vector<Change>{a, b}), j.Changes);
  EXPECT_FALSE(j.Damaged.has_value());
  EXPECT_GT(w->RecordBytes(), 0);
  ASSERT_TRUE(w->Sync());
  EXPECT_FALSE(w->TakeBackgroundError().has_value());
}

TEST_F(WriterTest, ANewJournalNeverTakesAnExistingOne) {
  auto first = create();
  first->Append(Change{0, 0, {"keep me"}, 1});
  // No Flush came before: WaitWritten hands over what was appended as well.
  first->WaitWritten();
  auto second = Writer::Create(*store_, "j.journal", SomeHeader("/other"));
  ASSERT_FALSE(second);
  EXPECT_NE(std::string::npos, second.Message().find("already exists")) << second.Message();
  EXPECT_EQ(1u, read().Changes.size());
}

TEST_F(WriterTest, SnapshotReplacesTheJournalWhole) {
  auto w = create();
  Lines text = {"a", "b"};
  w->Append(Change{0, 0, {"a", "b"}, 1});
  ASSERT_TRUE(w->Flush());
  std::uint64_t before = inodeOf(w->Path());
  ASSERT_TRUE(w->Snapshot(Text(text)));
  ASSERT_TRUE(w->Sync());
  EXPECT_FALSE(w->SnapshotInProgress());
  EXPECT_NE(before, inodeOf(w->Path())) << "a new file renamed in place";
  // The record written before the snapshot no longer counts, since the new file holds its effect
  // as text.
  EXPECT_EQ(0, w->RecordBytes());
  expectOnlyTheJournal();
  Journal j = read();
  EXPECT_EQ(SomeHeader(), j.Head);
  ASSERT_TRUE(j.Snapshot.has_value());
  EXPECT_EQ((std::vector<std::string_view>{"a", "b"}), j.Snapshot->Lines);
  EXPECT_TRUE(j.Changes.empty());

  Change after{1, 1, {"B"}, 1};
  w->Append(after);
  ASSERT_TRUE(w->WaitWritten());
  j = read();
  EXPECT_EQ(std::vector<Change>{after}, j.Changes);
  EXPECT_EQ((Lines{"a", "B"}), Recover(j, {}).Value());
}

// While a snapshot is written the old journal keeps taking records, and
// they follow the snapshot in the new one: none lost, none twice.
TEST_F(WriterTest, RecordsDuringASnapshotFollowIt) {
  auto w = create();
  Lines model;
  // Keeps the model and the journal in step and waits for each write, so a later read of the file
  // sees the edit.
  auto edit = [&](Change c) {
    ASSERT_TRUE(ApplyChange(model, c));
    w->Append(c);
    ASSERT_TRUE(w->Flush());
    ASSERT_TRUE(w->WaitWritten());
  };
  edit({0, 0, {"one", "two"}, 1});
  edit({2, 0, {"three"}, 1});
  // An appended change not yet flushed is in the text handed over.
  w->Append(Change{3, 0, {"four"}, 1});
  // The model gets the change before it is handed over, so the snapshot's text holds "four". A
  // record of it after the snapshot would insert the line twice.
  ASSERT_TRUE(ApplyChange(model, Change{3, 0, {"four"}, 1}));
  auto gated = std::make_shared<GatedLines>(model);
  ASSERT_TRUE(w->Snapshot(gated));
  EXPECT_FALSE(w->Snapshot(Text(model))) << "one at a time";
  // Without this wait the edits below might go in before the snapshot had started to read, and the
  // overlap would not be tested.
  gated->WaitReached();
  for (int i = 0; i < 50; ++i) edit({1, 1, {"two #" + std::to_string(i)}, 1});
  edit({0, 0, {"zero"}, 2});
  EXPECT_TRUE(w->SnapshotInProgress());
  Journal during = read();
  EXPECT_FALSE(during.Snapshot.has_value()) << "the old journal is still in place";
  // The old file starts from an empty text and has no snapshot, so its records alone must give the
  // model, "four" included.
  EXPECT_EQ(model, Recover(during, {}).Value());

  gated->Release();
  ASSERT_TRUE(w->Sync());
  Journal after = read();
  ASSERT_TRUE(after.Snapshot.has_value());
  EXPECT_EQ(51u, after.Changes.size()) << "exactly the ones flushed after the ask";
  EXPECT_EQ(model, Recover(after, {"not", "used"}).Value());
  expectOnlyTheJournal();
}

// Random edits in bursts with snapshots asked for now and then: after
// every burst the journal on disk (as a crash would leave it) rebuilds
// exactly the text.
TEST_F(WriterTest, EveryBurstIsRecoverableThroughSnapshots) {
  auto w = create(WriterOptions{std::chrono::milliseconds(5)});
  // A fixed seed makes a failing burst come up again at the same number.
  std::mt19937 rng(17);
  Lines model = {"base"};
  // Recovery needs the text from before the first change until a snapshot has replaced the
  // journal.
  Lines base = model;
  int snapshots = 0;
  for (int burst = 0; burst < 300; ++burst) {
    int changes = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < changes; ++k) {
      Change c;
      auto size = static_cast<std::int64_t>(model.size());
      // May equal the size, which inserts after the last line; with no lines left it is 0.
      c.FirstLine = static_cast<std::int64_t>(rng() % (size + 1));
      // Never reaches past the end: with 5 lines and a first line of 4, min(1, 3) + 1 is 2, so 0
      // or 1 lines go.
      c.Removed = static_cast<std::int64_t>(rng() % (std::min<std::int64_t>(size - c.FirstLine, 3) + 1));
      c.Count = 1 + static_cast<std::int64_t>(rng() % 3);
      // Inserts 0 to 2 lines of 0 to 4 bytes. The byte may have any value, so newlines and zero
      // bytes inside a line must survive the journal too.
      for (unsigned n = rng() % 3; n > 0; --n)
        c.Inserted.push_back(std::string(rng() % 5, static_cast<char>(rng())));
      ASSERT_TRUE(ApplyChange(model, c));
      w->Append(c);
    }
    if (rng() % 10 == 0) {
      // One still being written refuses another: wait for it, so that each
      // roll takes a snapshot however slow the machine is (the bursts
      // after it still go in while it is written).
      if (w->SnapshotInProgress()) {
        ASSERT_TRUE(w->Sync());
      }
      // The model already holds this burst though its changes are not flushed yet, so the snapshot
      // covers them and they must not be replayed on top of it.
      ASSERT_TRUE(w->Snapshot(Text(model)));
      ++snapshots;
    }
    ASSERT_TRUE(w->Flush());
    ASSERT_TRUE(w->WaitWritten());
    // Depending on timing this opens the old file or the one just renamed into place; both must
    // give the same text.
    auto j = ReadPath(w->Path());
    ASSERT_TRUE(j) << j.Message();
    ASSERT_FALSE(j->Damaged.has_value()) << j->Damaged->Message();
    auto got = Recover(j.Value(), base);
    ASSERT_TRUE(got) << got.Message();
    ASSERT_EQ(model, got.Value()) << "after burst " << burst;
  }
  ASSERT_TRUE(w->Sync());
  // Guards the test itself: a change of seed or odds that hardly ever took a snapshot would prove
  // little.
  EXPECT_GE(snapshots, 2);
  EXPECT_EQ(model, Recover(read(), base).Value());
  expectOnlyTheJournal();
}

TEST_F(WriterTest, ClearKeepsOnlyAHeaderWithTheNewBase) {
  auto w = create();
  w->Append(Change{0, 0, {"x"}, 1});
  ASSERT_TRUE(w->WaitWritten());
  // Clear is called with a snapshot held halfway and a change not flushed, and both have to be
  // dropped.
  auto gated = std::make_shared<GatedLines>(Lines{"x"});
  ASSERT_TRUE(w->Snapshot(gated));
  gated->WaitReached();
  w->Append(Change{0, 0, {"unflushed"}, 1});
  // The five values differ from each other, so a field lost or swapped on the way to disk shows up
  // in the comparison.
  FileBase written{2, 1800000000, 5, 77, 0x1234};
  ASSERT_TRUE(w->Clear(written));
  Journal j = read();
  EXPECT_EQ(written, j.Head.Base);
  EXPECT_EQ(SomeHeader().Path, j.Head.Path);
  EXPECT_TRUE(j.Changes.empty());
  EXPECT_FALSE(j.Snapshot.has_value());
  EXPECT_EQ(0, w->RecordBytes());

  gated->Release();  // the abandoned snapshot must not come back
  Change next{1, 0, {"y"}, 1};
  w->Append(next);
  ASSERT_TRUE(w->WaitWritten());
  ASSERT_TRUE(w->Sync());
  j = read();
  EXPECT_FALSE(j.Snapshot.has_value());
  EXPECT_EQ(std::vector<Change>{next}, j.Changes);
  expectOnlyTheJournal();

  ASSERT_TRUE(w->Clear(std::nullopt));
  EXPECT_FALSE(read().Head.Base.has_value()) << "a file not on disk has no base";
}

TEST_F(WriterTest, RemoveDeletesTheJournal) {
  auto w = create();
  w->Append(Change{0, 0, {"x"}, 1});
  ASSERT_TRUE(w->Flush());
  // Not waited for, so Remove may find the snapshot still being written and must leave no
  // temporary file of it.
  ASSERT_TRUE(w->Snapshot(Text({"x"})));
  ASSERT_TRUE(w->Remove());
  EXPECT_FALSE(store_->Exists("j.journal"));
  // The writer still accepts calls after Remove and reports success, but they must not create the
  // file again.
  w->Append(Change{0, 0, {"after"}, 1});
  EXPECT_TRUE(w->Flush());
  EXPECT_TRUE(w->Sync());
  // Destroying a writer flushes what was appended, so the folder is looked at only after that.
  w.reset();
  EXPECT_TRUE(std::filesystem::is_empty(store_->Dir()));
}

TEST_F(WriterTest, DestroyingFlushesWhatWasAppended) {
  auto w = create();
  w->Append(Change{0, 0, {"last words"}, 1});
  w.reset();
  EXPECT_EQ(1u, read().Changes.size());
}

TEST_F(WriterTest, TakingOverAJournalWritesTheTextFirst) {
  auto old = create();
  old->Append(Change{0, 0, {"old"}, 1});
  old.reset();
  Header mine = SomeHeader();
  // Gives this header its own owner, so the comparison below shows that the new header was written
  // and the old one not kept.
  mine.Owner = CurrentProcess();
  auto w = Writer::CreateWithText(*store_, "j.journal", mine, Text({"recovered", "text"}));
  ASSERT_TRUE(w) << w.Message();
  // Read without any wait: the text is already in the file when CreateWithText returns.
  Journal j = read();
  EXPECT_EQ(mine, j.Head);
  ASSERT_TRUE(j.Snapshot.has_value());
  EXPECT_EQ((std::vector<std::string_view>{"recovered", "text"}), j.Snapshot->Lines);
  EXPECT_TRUE(j.Changes.empty());
  w.Value()->Append(Change{2, 0, {"more"}, 1});
  ASSERT_TRUE(w.Value()->WaitWritten());
  EXPECT_EQ((Lines{"recovered", "text", "more"}), Recover(read(), {}).Value());
  expectOnlyTheJournal();
}

// A write that fails (here the file-size limit, as a full disk would)
// leaves the journal whole, and the burst is written by a later Flush.
TEST_F(WriterTest, AFailedWriteLeavesTheJournalWhole) {
  auto w = create();
  Change kept{0, 0, {"kept"}, 1};
  w->Append(kept);
  ASSERT_TRUE(w->WaitWritten());
  auto size = static_cast<rlim_t>(std::filesystem::file_size(w->Path()));

  struct rlimit old;
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
  // By default this signal ends the process; when it is ignored, the write over the limit fails
  // with an error instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Leaves room for 10 bytes, so part of the 1000-byte change may reach the file before the write
  // fails, and has to be cut off again.
  small.rlim_cur = size + 10;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
  Change big{1, 0, {std::string(1000, 'b')}, 1};
  w->Append(big);
  EXPECT_TRUE(w->Flush()) << "the write happens on the appending thread";
  // Outcomes are only collected while the limit holds. It applies to the whole process, and an
  // ASSERT that returned early would leave it in place for the tests that follow.
  Status failed = w->WaitWritten();
  Status reported = w->Flush();     // says so, and tries again...
  Status again = w->WaitWritten();  // ...and fails again under the limit
  auto sizeAfter = std::filesystem::file_size(w->Path());
  auto j = ReadPath(w->Path());
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &old));
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_FALSE(failed);
  EXPECT_NE(std::string::npos, failed.Message().find("cannot write")) << failed.Message();
  EXPECT_EQ(failed.Message(), reported.Message()) << "Flush says so until a write succeeds";
  EXPECT_FALSE(again);
  EXPECT_EQ(size, sizeAfter) << "cut back to the last whole record";
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->Damaged.has_value());
  EXPECT_EQ(std::vector<Change>{kept}, j->Changes);

  // Nothing is appended again: the writer kept the failed burst. The comparison below also shows
  // that two failed tries do not leave it in the file more than once.
  ASSERT_TRUE(w->WaitWritten());
  EXPECT_TRUE(w->Flush());
  EXPECT_EQ((std::vector<Change>{kept, big}), read().Changes);
}

// A key's Flush never waits while a large snapshot is written and synced.
TEST_F(WriterTest, FlushDoesNotWaitForASnapshot) {
  auto w = create(WriterOptions{std::chrono::milliseconds(20)});
  // About 100 MB of text, so that the snapshot is still being written while the loop below runs.
  Lines big(1000000, std::string(100, 'z'));
  ASSERT_TRUE(w->Snapshot(Text(big)));
  auto worst = std::chrono::steady_clock::duration::zero();
  int bursts = 0;
  while (w->SnapshotInProgress()) {
    w->Append(Change{0, 1, {"typed " + std::to_string(bursts)}, 1});
    // Times Flush alone, leaving out the append and the sleep. The result is printed and not
    // checked, as it depends on the machine.
    auto t = std::chrono::steady_clock::now();
    ASSERT_TRUE(w->Flush());
    worst = std::max(worst, std::chrono::steady_clock::now() - t);
    ++bursts;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(w->Sync());
  // Bursts went on while the snapshot was written: Flush did not wait for
  // it. How long each took is the benchmarks' business.
  EXPECT_GT(bursts, 10) << "the snapshot took long enough to type during";
  std::printf("worst flush %lld us over %d bursts\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(worst).count()), bursts);
  Journal j = read();
  ASSERT_TRUE(j.Snapshot.has_value());
  EXPECT_EQ(1000000u, j.Snapshot->Lines.size());
  auto text = Recover(j, {});
  ASSERT_TRUE(text);
  // The counter goes up after its use: after 12 bursts the last line typed is "typed 11".
  EXPECT_EQ("typed " + std::to_string(bursts - 1), text.Value()[0]);
}
