#include "journal/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <fmt/format.h>

#include "journal/file_io.h"

namespace vell::journal {
namespace {

// Records flushed during a snapshot are copied to the new file in rounds
// while it is written and synced; the last few bytes follow it under the
// lock, just before the rename.
constexpr std::size_t kSmallRest = 64 * 1024;
constexpr int kDrainRounds = 4;

}  // namespace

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
  auto end = w->writeWhole(fd->Get(), *text, w->snapshotGen_.load());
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
  fd_ = std::make_shared<UniqueFd>(std::move(fd));
  end_ = end;
  // The new name itself must reach the disk too.
  needSync_ = true;
  needDirSync_ = true;
  dirtySince_ = std::chrono::steady_clock::now();
  thread_ = std::thread([this] { run(); });
}

Writer::~Writer() {
  Flush();
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    ++snapshotGen_;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Writer::Append(const Change& change) {
  if (!removed_) AppendChange(pending_, change);
}

void Writer::Append(std::int64_t firstLine, std::int64_t removed,
                    std::span<const std::string_view> inserted, std::int64_t count) {
  if (!removed_) AppendChange(pending_, firstLine, removed, inserted, count);
}

Status Writer::Flush() {
  if (pending_.empty()) return {};
  bool wakeThread = false;
  {
    std::lock_guard lock(mu_);
    if (removed_) {
      pending_.clear();
      return {};
    }
    if (!broken_.empty()) return Status::Failure(broken_);
    Status s = WriteAllAt(fd_->Get(), end_, pending_, path_);
    if (!s) {
      // A record cut short would end the journal there; cut it back to the
      // last whole record and keep this burst for the next try.
      if (::ftruncate(fd_->Get(), end_) != 0)
        broken_ = fmt::format("the journal {} cannot take more changes: a write failed and it "
                              "could not be cut back ({}); the changes before are kept",
                              path_, ErrnoText(errno));
      return Status::Failure(fmt::format("{}; the changes are kept and will be journaled with the next",
                                         s.Message()));
    }
    auto n = static_cast<std::int64_t>(pending_.size());
    end_ += n;
    recordBytes_ += n;
    if (snapshotBusy_) {
      std::size_t skip = std::min(skipCapture_, pending_.size());
      meanwhile_.append(pending_, skip);
      skipCapture_ -= skip;
    }
    ++flushed_;
    if (!needSync_) {
      needSync_ = true;
      dirtySince_ = std::chrono::steady_clock::now();
      wakeThread = true;
    }
  }
  pending_.clear();
  if (wakeThread) wake_.notify_one();
  return {};
}

bool Writer::Snapshot(std::shared_ptr<const core::LineSource> text) {
  // The text holds every change appended so far; they go to the old
  // journal, and none of them may follow the snapshot in the new one.
  Flush();
  {
    std::lock_guard lock(mu_);
    if (removed_ || stop_ || snapshotBusy_ || text == nullptr) return false;
    snapshotBusy_ = true;
    snapshotText_ = std::move(text);
    meanwhile_.clear();
    skipCapture_ = pending_.size();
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
  auto fd = store_.CreateFresh(tmp);
  if (!fd) return fd.AsStatus();
  Status s = WriteAllAt(fd->Get(), 0, start, store_.PathOf(tmp));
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
  broken_.clear();
  needDirSync_ = true;
  if (!needSync_) {
    needSync_ = true;
    dirtySince_ = std::chrono::steady_clock::now();
  }
  wake_.notify_one();
  return {};
}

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
  std::lock_guard lock(mu_);
  if (removed_) return {};
  removed_ = true;
  ++snapshotGen_;
  dropWaitingSnapshot();
  needSync_ = false;
  needDirSync_ = false;
  fd_.reset();
  wake_.notify_one();
  idle_.notify_all();
  return store_.Remove(name_);
}

Status Writer::Sync() {
  Flush();
  std::unique_lock lock(mu_);
  std::uint64_t target = flushed_;
  urgent_ = true;
  wake_.notify_one();
  idle_.wait(lock, [&] {
    return removed_ || stop_ || (synced_ >= target && !needSync_ && !needDirSync_ && !snapshotBusy_);
  });
  urgent_ = false;
  if (backgroundError_) return Status::Failure(*backgroundError_);
  return {};
}

std::optional<std::string> Writer::TakeBackgroundError() {
  std::lock_guard lock(mu_);
  auto e = std::move(backgroundError_);
  backgroundError_.reset();
  return e;
}

void Writer::syncIfDue(std::unique_lock<std::mutex>& lock, bool now) {
  if (!needSync_ && !needDirSync_) return;
  if (!now && !urgent_ && !stop_ && std::chrono::steady_clock::now() < dirtySince_ + options_.SyncDelay)
    return;
  std::uint64_t target = flushed_;
  auto fd = fd_;
  bool data = needSync_;
  bool dir = needDirSync_;
  needSync_ = false;
  needDirSync_ = false;
  lock.unlock();
  Status s;
  if (data && fd) s = SyncData(fd->Get(), path_);
  if (s && dir) s = store_.SyncDir();
  lock.lock();
  if (!s) backgroundError_ = s.Message();
  if (target > synced_) synced_ = target;
  idle_.notify_all();
}

void Writer::run() {
  std::unique_lock lock(mu_);
  for (;;) {
    if (stop_ || removed_) {
      syncIfDue(lock, true);
      break;
    }
    // Records first: a long snapshot must not hold back their sync.
    syncIfDue(lock, false);
    if (snapshotText_) {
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
      syncIfDue(lock, !snapshotText_);
      continue;
    }
    idle_.notify_all();
    wake_.wait(lock, [&] {
      return stop_ || removed_ || needSync_ || needDirSync_ || snapshotText_ != nullptr;
    });
  }
  snapshotBusy_ = false;
  idle_.notify_all();
}

Result<std::int64_t> Writer::writeWhole(int fd, const core::LineSource& text, std::uint64_t gen) {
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
    if (snapshotGen_.load() != gen) return Status::Failure("abandoned");
    if (Status w = WriteAllAt(fd, at, piece, what); !w) return w;
    at += static_cast<std::int64_t>(piece.size());
    // Records flushed while a large text is written still reach the
    // disk in time.
    if (thread_.get_id() == std::this_thread::get_id()) {
      std::unique_lock lock(mu_);
      syncIfDue(lock, false);
    }
    return {};
  });
  if (!s) return s;
  return at;
}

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
  auto written = writeWhole(fd.Get(), *text, gen);
  text.reset();
  auto abandoned = [&] { return snapshotGen_.load() != gen; };
  if (abandoned()) return endSnapshot("");
  if (!written) return endSnapshot(fmt::format("no snapshot of the journal: {}", written.Message()));
  std::int64_t at = written.Value();
  std::int64_t carried = 0;  // record bytes copied after the snapshot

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
    for (int round = 0; round < kDrainRounds && meanwhile_.size() > kSmallRest; ++round)
      if (Status s = copyMeanwhile(lock); !s) {
        lock.unlock();
        return endSnapshot(fmt::format("no snapshot of the journal: {}", s.Message()));
      }
  }
  if (Status s = SyncData(fd.Get(), tmpPath); !s)
    return endSnapshot(fmt::format("no snapshot of the journal: {}", s.Message()));

  std::shared_ptr<UniqueFd> old;
  {
    std::unique_lock lock(mu_);
    if (abandoned() || removed_ || stop_) {
      lock.unlock();
      return endSnapshot("");
    }
    // Under the lock from here to the rename, so no flush falls between
    // the last records copied and the new file taking the journal's place.
    Status s = WriteAllAt(fd.Get(), at, meanwhile_, tmpPath);
    if (s && ::renameat(store_.DirFd(), tmp.c_str(), store_.DirFd(), name_.c_str()) != 0)
      s = Status::Failure(fmt::format("cannot put the new journal in place at {}: {}", path_,
                                      ErrnoText(errno)));
    if (!s) {
      lock.unlock();
      return endSnapshot(fmt::format("no snapshot of the journal: {}", s.Message()));
    }
    bool rest = !meanwhile_.empty();
    at += static_cast<std::int64_t>(meanwhile_.size());
    carried += static_cast<std::int64_t>(meanwhile_.size());
    meanwhile_.clear();
    skipCapture_ = 0;
    old = std::move(fd_);
    fd_ = std::make_shared<UniqueFd>(std::move(fd));
    end_ = at;
    recordBytes_ = carried;
    broken_.clear();
    snapshotBusy_ = false;
    needDirSync_ = true;
    if (rest && !needSync_) {
      needSync_ = true;
      dirtySince_ = std::chrono::steady_clock::now();
    }
    idle_.notify_all();
  }
  // The old journal's file is freed here, outside the lock.
  old.reset();
}

}  // namespace vell::journal
