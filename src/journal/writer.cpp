/*
 * Keeps a journal file up to date with the disk work moved off the editing thread. Append gathers
 * records in pending_, Flush moves them to queue_, the appender thread writes them at end_, and
 * the background thread syncs the file and writes snapshots. mu_ guards the shared state and
 * fileMu_ covers writing to or swapping the journal file; where both are held, fileMu_ is taken
 * first. A snapshot is built in a temporary file while appends go on, then renamed over the
 * journal.
 */
#include "journal/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <fmt/format.h>

#include "journal/file_io.h"

namespace vell::journal {
namespace {

// Records written during a snapshot are copied to the new file in rounds
// after it is written; the last few follow it with the appender paused,
// just before the rename.
constexpr std::size_t kSmallRest = 64 * 1024;
// Bounds the catching up, so that steady appends cannot keep a snapshot from finishing.
constexpr int kDrainRounds = 4;

}  // namespace

// path_ is built from store_ and name_, and members are initialised in the order they are
// declared, so those two must stay declared before it.
Writer::Writer(Store store, std::string name, Header header, WriterOptions options)
    : store_(std::move(store)),
      name_(std::move(name)),
      path_(store_.PathOf(name_)),
      options_(options),
      header_(std::move(header)) {}

Result<std::unique_ptr<Writer>> Writer::Create(const Store& store, std::string name, Header header,
                                               WriterOptions options) {
  std::unique_ptr<Writer> w(new Writer(store, std::move(name), std::move(header), options));
  auto fd = store.CreateExclusive(w->name_);
  if (!fd) return fd.AsStatus();
  std::string start = EncodeStart(w->header_);
  if (Status s = WriteAllAt(fd->Get(), 0, start, w->path_); !s) {
    // A journal with half a start record would block the name for the next CreateExclusive, so it
    // is closed and removed.
    fd.Value().Reset();
    store.Remove(w->name_);
    return s;
  }
  w->start(std::move(fd.Value()), static_cast<std::int64_t>(start.size()));
  return w;
}

Result<std::unique_ptr<Writer>> Writer::CreateWithText(const Store& store, std::string name,
                                                       Header header,
                                                       std::shared_ptr<const core::LineSource> text,
                                                       WriterOptions options) {
  std::unique_ptr<Writer> w(new Writer(store, std::move(name), std::move(header), options));
  std::string tmp = w->name_ + std::string(kSnapshotSuffix);
  auto fd = store.CreateFresh(tmp);
  if (!fd) return fd.AsStatus();
  // No thread runs yet, so nothing can change the generation and this write cannot be abandoned.
  auto end = w->writeWhole(fd->Get(), *text, w->snapshotGen_.load(), false);
  Status s = end.AsStatus();
  if (s) s = SyncData(fd->Get(), store.PathOf(tmp));
  if (s) s = store.Replace(tmp, w->name_);
  if (!s) {
    ::unlinkat(store.DirFd(), tmp.c_str(), 0);
    return s;
  }
  w->start(std::move(fd.Value()), end.Value());
  return w;
}

void Writer::start(UniqueFd fd, std::int64_t end) {
  // These fields are set without mu_ because neither thread exists yet; the threads must therefore
  // be started last.
  fd_ = std::make_shared<UniqueFd>(std::move(fd));
  end_ = end;
  // The new name itself must reach the disk too.
  needSync_ = true;
  needDirSync_ = true;
  dirtySince_ = std::chrono::steady_clock::now();
  appender_ = std::thread([this] { runAppender(); });
  background_ = std::thread([this] { runBackground(); });
}

// The order matters: the appender first drains queue_, unless a write has failed, and only then is
// the background thread told to stop, so its last sync covers those records. The raised generation
// makes a running snapshot give up at its next piece. The joinable tests serve a Writer whose
// creation failed before its threads began.
Writer::~Writer() {
  Flush();
  {
    std::lock_guard lock(mu_);
    stopAppender_ = true;
  }
  appendCv_.notify_all();
  if (appender_.joinable()) appender_.join();
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    ++snapshotGen_;
  }
  wake_.notify_all();
  if (background_.joinable()) background_.join();
}

// pending_ is touched here without a lock, so Append, Flush and the other calls that use it must
// come from one thread at a time.
void Writer::Append(const Change& change) {
  if (!removed_) AppendChange(pending_, change);
}

void Writer::Append(std::int64_t firstLine, std::int64_t removed,
                    std::span<const std::string_view> inserted, std::int64_t count) {
  if (!removed_) AppendChange(pending_, firstLine, removed, inserted, count);
}

void Writer::Retire(std::unique_ptr<Writer> w) {
  if (w == nullptr) return;
  // The destructor waits for the queue, any running snapshot and the last sync; a detached thread
  // takes that wait instead of the caller.
  std::thread([w = std::move(w)]() mutable { w.reset(); }).detach();
}

void Writer::AppendFrames(std::string_view frames) {
  if (!removed_) pending_.append(frames);
}

void Writer::AppendFrames(std::string&& frames) {
  if (removed_) return;
  if (pending_.empty()) {
    // Swapping avoids copying a large batch. Either way the caller gets frames back empty.
    pending_.swap(frames);
  } else {
    pending_.append(frames);
  }
  frames.clear();
}

// Queues without waiting for the disk. The status returned is that of an earlier write, not of the
// records just queued.
Status Writer::Flush() {
  std::optional<std::string> failure;
  bool wakeAppender = false;
  {
    std::lock_guard lock(mu_);
    if (removed_) {
      pending_.clear();
      return {};
    }
    if (!pending_.empty()) {
      if (queue_.empty())
        queue_.swap(pending_);
      else
        queue_.append(pending_);
      pending_.clear();
      // Numbers the batches; written_ and synced_ later catch up with this number, which is how
      // Sync knows its records are done.
      ++flushed_;
    }
    // A failed write is held back until the next Flush, which lets it be tried again.
    retryWait_ = false;
    wakeAppender = !queue_.empty();
    failure = writeFailure_;
  }
  if (wakeAppender) appendCv_.notify_one();
  if (failure) return Status::Failure(*failure);
  return {};
}

Status Writer::WaitWritten() {
  Flush();
  std::unique_lock lock(mu_);
  // Ends on retryWait_ too, since after a failed write the queue stays full and waiting for it to
  // empty would hang.
  idle_.wait(lock, [&] { return removed_ || retryWait_ || (queue_.empty() && inFlight_ == 0); });
  if (writeFailure_) return Status::Failure(*writeFailure_);
  return {};
}

void Writer::runAppender() {
  std::unique_lock lock(mu_);
  for (;;) {
    appendCv_.wait(lock, [&] { return stopAppender_ || (!queue_.empty() && !retryWait_); });
    // When stopping, queued records are still written, but a write that has already failed is
    // given up so the thread can end.
    if (queue_.empty() || retryWait_) {
      if (stopAppender_) break;
      continue;
    }
    // mu_ must be let go before taking fileMu_, as other methods take them in the opposite order
    // and would deadlock. Clear, Remove or a snapshot may run in the gap, so the state is checked
    // again below.
    lock.unlock();
    std::lock_guard file(fileMu_);
    lock.lock();
    if (removed_ || !fd_) {
      queue_.clear();
      idle_.notify_all();
      continue;
    }
    if (queue_.empty()) continue;
    // The file ends in a partial record that could not be cut off, so nothing more may be appended
    // until a clear or a snapshot puts a new file in place.
    if (!broken_.empty()) {
      writeFailure_ = broken_;
      retryWait_ = true;
      idle_.notify_all();
      continue;
    }
    std::string bytes;
    bytes.swap(queue_);
    // Flush queues and counts under the same lock, so the bytes taken here complete every batch up
    // to flushed_.
    std::uint64_t seq = flushed_;
    auto fd = fd_;
    std::int64_t at = end_;
    inFlight_ = bytes.size();
    lock.unlock();

    // Runs without mu_ so Flush need not wait for the disk; fileMu_ stays held, so nobody swaps
    // the file or moves end_ meanwhile.
    Status s = WriteAllAt(fd->Get(), at, bytes, path_);
    std::string broke;
    // A record cut short would end the journal there; cut it back to the
    // last whole record, and keep the bytes for the next try.
    if (!s && ::ftruncate(fd->Get(), at) != 0)
      broke = fmt::format("the journal {} cannot take more changes: a write failed and it could "
                          "not be cut back ({}); the changes before are kept",
                          path_, ErrnoText(errno));
    lock.lock();
    inFlight_ = 0;
    if (s) {
      auto n = static_cast<std::int64_t>(bytes.size());
      end_ = at + n;
      recordBytes_ += n;
      if (snapshotBusy_) {
        // Leaves out bytes the snapshot's text already holds. With skipCapture_ at 100, a write of
        // 60 is skipped whole and leaves 40; a next write of 70 skips 40 and captures the last 30.
        std::size_t skip = std::min(skipCapture_, bytes.size());
        meanwhile_.append(bytes, skip);
        skipCapture_ -= skip;
      }
      written_ = seq;
      writeFailure_.reset();
      // dirtySince_ marks the oldest unsynced write; moving it on each append would let steady
      // typing put the sync off without end.
      if (!needSync_) {
        needSync_ = true;
        dirtySince_ = std::chrono::steady_clock::now();
        wake_.notify_one();
      }
    } else {
      // Put back in front of anything queued meanwhile, because records replay only in the order
      // they were made.
      queue_.insert(0, bytes);
      writeFailure_ = fmt::format("{}; the changes are kept and will be journaled with the next",
                                  s.Message());
      if (!broke.empty()) {
        broken_ = broke;
        writeFailure_ = broke;
      }
      retryWait_ = true;
    }
    idle_.notify_all();
  }
}

bool Writer::Snapshot(std::shared_ptr<const core::LineSource> text) {
  // The text holds every change appended so far; they go to the old
  // journal, and none of them may follow the snapshot in the new one.
  // Those not written yet are counted so they are left out.
  Flush();
  {
    std::lock_guard lock(mu_);
    if (removed_ || stop_ || snapshotBusy_ || text == nullptr) return false;
    snapshotBusy_ = true;
    snapshotText_ = std::move(text);
    meanwhile_.clear();
    skipCapture_ = queue_.size() + inFlight_;
  }
  wake_.notify_one();
  return true;
}

bool Writer::SnapshotInProgress() const {
  std::lock_guard lock(mu_);
  return snapshotBusy_;
}

std::int64_t Writer::RecordBytes() const {
  std::lock_guard lock(mu_);
  return recordBytes_;
}

Status Writer::Clear(std::optional<FileBase> newBase) {
  pending_.clear();
  std::lock_guard file(fileMu_);
  std::lock_guard lock(mu_);
  if (removed_) return {};
  // A snapshot being written holds the text before the write; it is no
  // longer wanted.
  ++snapshotGen_;
  dropWaitingSnapshot();
  Header header = header_;
  header.Base = newBase;
  std::string start = EncodeStart(header);
  std::string tmp = name_ + std::string(kClearSuffix);
  // CreateFresh locks the new file before the rename, so Held does not find the name unlocked
  // between the two files.
  auto fd = store_.CreateFresh(tmp);
  if (!fd) return fd.AsStatus();
  Status s = WriteAllAt(fd->Get(), 0, start, store_.PathOf(tmp));
  // The folder is not synced here, where both locks are held; needDirSync_ leaves that to the
  // background thread.
  if (s && ::renameat(store_.DirFd(), tmp.c_str(), store_.DirFd(), name_.c_str()) != 0)
    s = Status::Failure(fmt::format("cannot put the emptied journal in place at {}: {}", path_,
                                    ErrnoText(errno)));
  if (!s) {
    ::unlinkat(store_.DirFd(), tmp.c_str(), 0);
    return s;
  }
  header_ = std::move(header);
  fd_ = std::make_shared<UniqueFd>(std::move(fd.Value()));
  end_ = static_cast<std::int64_t>(start.size());
  recordBytes_ = 0;
  queue_.clear();
  writeFailure_.reset();
  retryWait_ = false;
  broken_.clear();
  skipCapture_ = 0;
  needDirSync_ = true;
  if (!needSync_) {
    needSync_ = true;
    dirtySince_ = std::chrono::steady_clock::now();
  }
  wake_.notify_one();
  return {};
}

Status Writer::SnapshotNow(const core::LineSource& text) {
  // The text holds every change appended, flushed or not.
  pending_.clear();
  std::lock_guard file(fileMu_);  // no append lands in the old file from here
  std::uint64_t gen = 0;
  {
    std::lock_guard lock(mu_);
    if (removed_) return Status::Failure(fmt::format("the journal {} was removed", path_));
    // Raising the generation ends a snapshot already running in the background; this write then
    // goes on under the new number.
    ++snapshotGen_;
    dropWaitingSnapshot();
    gen = snapshotGen_.load();
  }
  const std::string tmp = name_ + std::string(kSaveSuffix);
  const std::string tmpPath = store_.PathOf(tmp);
  auto fd = store_.CreateFresh(tmp);
  if (!fd) return fd.AsStatus();
  // mu_ must be free here, because writeWhole locks it to copy the header. Flush can still queue
  // while the text is written.
  auto end = writeWhole(fd->Get(), text, gen, false);
  Status s = end.AsStatus();
  if (s) s = SyncData(fd->Get(), tmpPath);
  if (s && ::renameat(store_.DirFd(), tmp.c_str(), store_.DirFd(), name_.c_str()) != 0)
    s = Status::Failure(fmt::format("cannot put the new journal in place at {}: {}", path_, ErrnoText(errno)));
  if (s) s = store_.SyncDir();
  if (!s) {
    ::unlinkat(store_.DirFd(), tmp.c_str(), 0);
    return s;
  }
  std::shared_ptr<UniqueFd> old;
  {
    std::lock_guard lock(mu_);
    old = std::move(fd_);
    fd_ = std::make_shared<UniqueFd>(std::move(fd.Value()));
    end_ = end.Value();
    recordBytes_ = 0;
    // Flushed records not written yet are in the text.
    queue_.clear();
    // The text holds these batches and is already synced along with its folder, so they count as
    // both written and synced.
    written_ = flushed_;
    synced_ = flushed_;
    writeFailure_.reset();
    retryWait_ = false;
    broken_.clear();
    skipCapture_ = 0;
    idle_.notify_all();
  }
  old.reset();
  return {};
}

// Call with mu_ held. Once the background thread has taken the text, snapshotText_ is null and
// snapshotBusy_ is left for that thread to clear, so no second snapshot starts on the same
// temporary file.
void Writer::dropWaitingSnapshot() {
  // One the thread has taken ends there, seeing its generation changed.
  if (!snapshotText_) return;
  snapshotText_.reset();
  snapshotBusy_ = false;
  meanwhile_.clear();
  skipCapture_ = 0;
}

Status Writer::Remove() {
  pending_.clear();
  std::lock_guard file(fileMu_);
  std::lock_guard lock(mu_);
  if (removed_) return {};
  removed_ = true;
  ++snapshotGen_;
  dropWaitingSnapshot();
  queue_.clear();
  needSync_ = false;
  needDirSync_ = false;
  // A sync in progress may hold its own reference; the descriptor, and the lock with it, goes when
  // the last one does.
  fd_.reset();
  wake_.notify_one();
  appendCv_.notify_one();
  idle_.notify_all();
  return store_.Remove(name_);
}

// Waits until all flushed records, the folder entry and any running snapshot are on disk. urgent_
// cuts the usual delay short, and a failed write or a removal ends the wait early.
Status Writer::Sync() {
  Flush();
  std::unique_lock lock(mu_);
  std::uint64_t target = flushed_;
  urgent_ = true;
  wake_.notify_one();
  idle_.wait(lock, [&] {
    return removed_ || stop_ || retryWait_ ||
           (synced_ >= target && queue_.empty() && inFlight_ == 0 && !needSync_ && !needDirSync_ &&
            !snapshotBusy_);
  });
  urgent_ = false;
  if (writeFailure_) return Status::Failure(*writeFailure_);
  if (backgroundError_) return Status::Failure(*backgroundError_);
  return {};
}

std::optional<std::string> Writer::TakeBackgroundError() {
  std::lock_guard lock(mu_);
  auto e = std::move(backgroundError_);
  // Moving from an optional leaves it engaged, so without this reset an empty error would be
  // reported next time.
  backgroundError_.reset();
  return e;
}

// Call with mu_ held; it is released during the disk work and held again on return, so callers
// must reread shared state.
void Writer::syncIfDue(std::unique_lock<std::mutex>& lock, bool now) {
  if (!needSync_ && !needDirSync_) return;
  if (!now && !urgent_ && !stop_ && std::chrono::steady_clock::now() < dirtySince_ + options_.SyncDelay)
    return;
  std::uint64_t target = written_;
  auto fd = fd_;
  bool data = needSync_;
  bool dir = needDirSync_;
  // Cleared before unlocking: a record written during the sync sets the flag again and gets a sync
  // of its own. The copied fd keeps the old file open if a swap happens meanwhile.
  needSync_ = false;
  needDirSync_ = false;
  lock.unlock();
  Status s;
  if (data && fd) s = SyncData(fd->Get(), path_);
  if (s && dir) s = store_.SyncDir();
  lock.lock();
  if (!s) backgroundError_ = s.Message();
  // SnapshotNow may have moved synced_ further during the sync, so it must not go back. It
  // advances after a failure as well, so a waiting Sync wakes and returns the stored error.
  if (target > synced_) synced_ = target;
  idle_.notify_all();
}

void Writer::runBackground() {
  std::unique_lock lock(mu_);
  for (;;) {
    if (stop_ || removed_) {
      syncIfDue(lock, true);
      break;
    }
    // Records first: a long snapshot must not hold back their sync.
    syncIfDue(lock, false);
    if (snapshotText_) {
      // The move leaves snapshotText_ null, which marks the snapshot as taken; the generation is
      // read under the same lock, so a later cancel is noticed.
      auto text = std::move(snapshotText_);
      std::uint64_t gen = snapshotGen_.load();
      lock.unlock();
      writeSnapshot(std::move(text), gen);
      lock.lock();
      continue;
    }
    if (needSync_ || needDirSync_) {
      if (!urgent_)
        wake_.wait_until(lock, dirtySince_ + options_.SyncDelay,
                         [&] { return stop_ || removed_ || urgent_ || snapshotText_ != nullptr; });
      // Syncs at once after the wait, unless a snapshot request cut it short; then the sync still
      // keeps to its delay.
      syncIfDue(lock, !snapshotText_);
      continue;
    }
    idle_.notify_all();
    wake_.wait(lock, [&] {
      return stop_ || removed_ || needSync_ || needDirSync_ || snapshotText_ != nullptr;
    });
  }
  // A snapshot asked for but not started when the thread stops would otherwise look busy for good.
  snapshotBusy_ = false;
  idle_.notify_all();
}

// Writes the start record and then the snapshot to fd, returning the offset after the last byte,
// which becomes end_. Call without mu_.
Result<std::int64_t> Writer::writeWhole(int fd, const core::LineSource& text, std::uint64_t gen,
                                        bool inBackground) {
  std::string start;
  {
    std::lock_guard lock(mu_);
    start = EncodeStart(header_);
  }
  std::string what = store_.PathOf(name_ + std::string(kSnapshotSuffix));
  std::int64_t at = 0;
  if (Status s = WriteAllAt(fd, at, start, what); !s) return s;
  at += static_cast<std::int64_t>(start.size());
  Status s = EncodeSnapshot(text, [&](std::string_view piece) -> Status {
    // Checked before each piece so that cancelling a large snapshot takes effect soon.
    // writeSnapshot compares generations before looking at the status, so this word does not reach
    // the user from there.
    if (snapshotGen_.load() != gen) return Status::Failure("abandoned");
    if (Status w = WriteAllAt(fd, at, piece, what); !w) return w;
    at += static_cast<std::int64_t>(piece.size());
    // Records flushed while a large text is written still reach the
    // disk in time.
    if (inBackground) {
      std::unique_lock lock(mu_);
      syncIfDue(lock, false);
    }
    return {};
  });
  if (!s) return s;
  return at;
}

// Call without mu_ held. An empty failure means the snapshot was cancelled, which is not reported
// as an error.
void Writer::endSnapshot(const std::string& failure) {
  ::unlinkat(store_.DirFd(), (name_ + std::string(kSnapshotSuffix)).c_str(), 0);
  std::lock_guard lock(mu_);
  snapshotBusy_ = false;
  meanwhile_.clear();
  skipCapture_ = 0;
  if (!failure.empty()) backgroundError_ = failure;
  idle_.notify_all();
}

void Writer::writeSnapshot(std::shared_ptr<const core::LineSource> text, std::uint64_t gen) {
  std::string tmp = name_ + std::string(kSnapshotSuffix);
  std::string tmpPath = store_.PathOf(tmp);
  auto created = store_.CreateFresh(tmp);
  if (!created) return endSnapshot(fmt::format("no snapshot of the journal: {}", created.Message()));
  UniqueFd fd = std::move(created.Value());
  auto written = writeWhole(fd.Get(), *text, gen, true);
  text.reset();
  auto abandoned = [&] { return snapshotGen_.load() != gen; };
  if (abandoned()) return endSnapshot("");
  if (!written) return endSnapshot(fmt::format("no snapshot of the journal: {}", written.Message()));
  std::int64_t at = written.Value();
  std::int64_t carried = 0;  // record bytes copied after the snapshot

  // Takes the captured records under the lock but writes them with it released, so the appender
  // can capture more meanwhile. The offsets move only on success.
  auto copyMeanwhile = [&](std::unique_lock<std::mutex>& lock) -> Status {
    std::string part;
    part.swap(meanwhile_);
    lock.unlock();
    Status s = WriteAllAt(fd.Get(), at, part, tmpPath);
    lock.lock();
    if (s) {
      at += static_cast<std::int64_t>(part.size());
      carried += static_cast<std::int64_t>(part.size());
    }
    return s;
  };
  {
    std::unique_lock lock(mu_);
    // Each round copies what gathered during the one before, so the rest tends to shrink. It stops
    // at 65536 bytes or after four rounds, and what is left is copied with the appender held.
    for (int round = 0; round < kDrainRounds && meanwhile_.size() > kSmallRest; ++round)
      if (Status s = copyMeanwhile(lock); !s) {
        lock.unlock();
        return endSnapshot(fmt::format("no snapshot of the journal: {}", s.Message()));
      }
  }
  // The bulk is synced before the appender is paused, which keeps the pause short; the final rest
  // is synced later through needSync_.
  if (Status s = SyncData(fd.Get(), tmpPath); !s)
    return endSnapshot(fmt::format("no snapshot of the journal: {}", s.Message()));

  std::shared_ptr<UniqueFd> old;
  {
    // The appender waits from here until the new file is in place, so no
    // record lands in the old file after the last ones were copied. Keys
    // do not wait: Flush only queues.
    std::lock_guard file(fileMu_);
    std::string rest;
    bool abandon = false;
    {
      std::lock_guard lock(mu_);
      // Checked again under both locks, because a clear, removal or stop may have come during the
      // sync, and renaming now would undo it.
      abandon = abandoned() || removed_ || stop_;
      if (!abandon) rest.swap(meanwhile_);
    }
    if (abandon) return endSnapshot("");
    Status s = WriteAllAt(fd.Get(), at, rest, tmpPath);
    if (s && ::renameat(store_.DirFd(), tmp.c_str(), store_.DirFd(), name_.c_str()) != 0)
      s = Status::Failure(fmt::format("cannot put the new journal in place at {}: {}", path_,
                                      ErrnoText(errno)));
    if (!s) return endSnapshot(fmt::format("no snapshot of the journal: {}", s.Message()));
    std::lock_guard lock(mu_);
    at += static_cast<std::int64_t>(rest.size());
    carried += static_cast<std::int64_t>(rest.size());
    // Records the text already holds that were never written stay out.
    queue_.erase(0, std::min(skipCapture_, queue_.size()));
    skipCapture_ = 0;
    // With nothing left to append, every flush so far is in the new file
    // (in the text or after it): count them written, or a Sync waiting
    // for the last of them would wait for an append that never comes.
    if (queue_.empty() && inFlight_ == 0) written_ = flushed_;
    meanwhile_.clear();
    old = std::move(fd_);
    fd_ = std::make_shared<UniqueFd>(std::move(fd));
    end_ = at;
    // Only records after the snapshot count, so RecordBytes starts over from what was carried
    // across.
    recordBytes_ = carried;
    broken_.clear();
    retryWait_ = false;
    snapshotBusy_ = false;
    needDirSync_ = true;
    if (!rest.empty() && !needSync_) {
      needSync_ = true;
      dirtySince_ = std::chrono::steady_clock::now();
    }
    idle_.notify_all();
    // retryWait_ was just cleared, so an appender held back by a failed write can now put its
    // queue into the new file.
    appendCv_.notify_one();
  }
  // The old journal's file is freed here, outside the lock.
  old.reset();
}

}  // namespace vell::journal
