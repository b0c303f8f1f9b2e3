// Keeping a journal while a buffer has unsaved changes. The editor hands
// over every change (Append) and, once per input burst, calls Flush: one
// write of the burst's records, straight into the journal, so a kill -9 or
// a crash loses nothing that was flushed. A background thread makes the
// flushed records durable with fdatasync (within SyncDelay plus the sync,
// well under a second), and writes snapshots, so no key waits for the
// disk: the editor's thread only ever holds the writer's lock for a write
// to the page cache, a rename, or a handful of bytes.
//
// All methods are called from one thread (the editor's).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "core/line_source.h"
#include "journal/format.h"
#include "journal/result.h"
#include "journal/store.h"

namespace vell::journal {

struct WriterOptions {
  // How long flushed records may wait before their fdatasync starts, so
  // that bursts close together share one sync.
  std::chrono::milliseconds SyncDelay{200};
};

class Writer {
 public:
  // Starts a new journal `name` in `store` holding only `header`. Fails when
  // anything already has that name (a journal to recover first, or a
  // planted link) or it cannot be written; the editor then goes on
  // without a journal and says so with the message.
  static Result<std::unique_ptr<Writer>> Create(const Store& store, std::string name, Header header,
                                                WriterOptions options = {});
  // Writes a complete journal, `header` and then a snapshot of `text`,
  // makes it durable, and puts it in place of whatever journal had that
  // name, in one rename: for taking a journal over after recovering it,
  // so the recovered text is never without a journal. Waits for the disk.
  static Result<std::unique_ptr<Writer>> CreateWithText(const Store& store, std::string name,
                                                        Header header,
                                                        std::shared_ptr<const core::LineSource> text,
                                                        WriterOptions options = {});
  // Flushes what was appended, waits for the last sync and stops the
  // thread; a snapshot still being written is abandoned (the journal in
  // place is complete without it). The journal file stays.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Encodes a change into the records of the current burst (in memory).
  void Append(const Change& change);
  void Append(std::int64_t firstLine, std::int64_t removed, std::span<const std::string_view> inserted,
              std::int64_t count = 1);
  // Writes the burst's records to the journal in one write. On failure
  // (disk full, ...) the journal is cut back to its last whole record and
  // the records are kept for the next Flush.
  Status Flush();

  // Asks for a snapshot: `text` must be the text with every change
  // appended so far applied, and must not change while the writer holds
  // it (an immutable copy or a frozen view; the pointer is released when
  // the snapshot is written). Written in the background to a new file,
  // followed by the records flushed meanwhile, then renamed over the
  // journal. False (and nothing asked) when one is already in progress.
  bool Snapshot(std::shared_ptr<const core::LineSource> text);
  bool SnapshotInProgress() const;
  // Bytes of records in the journal after its snapshot (or its header):
  // the editor asks for a snapshot when this passes the text's size and
  // 1 MB.
  std::int64_t RecordBytes() const;

  // After the buffer was written to its file: the journal keeps only a
  // header with the new base (none for a file that is not on disk).
  // Abandons a snapshot in progress and drops unflushed records.
  Status Clear(std::optional<FileBase> newBase);
  // Deletes the journal (a quit with nothing unsaved). Later calls do
  // nothing.
  Status Remove();

  // Waits until everything flushed is on disk and no snapshot is being
  // written; for an orderly shutdown and tests.
  Status Sync();
  // A failure of the background work (a sync, a snapshot), once; the
  // journal in place stays complete up to the records flushed before it.
  std::optional<std::string> TakeBackgroundError();

  const std::string& Path() const { return path_; }

 private:
  Writer(Store store, std::string name, Header header, WriterOptions options);
  void start(UniqueFd fd, std::int64_t end);
  void run();
  // With the lock held: syncs the journal when records wait and their
  // delay has passed (or `now`); unlocks during the sync.
  void syncIfDue(std::unique_lock<std::mutex>& lock, bool now);
  void writeSnapshot(std::shared_ptr<const core::LineSource> text, std::uint64_t gen);
  void endSnapshot(const std::string& failure);
  void dropWaitingSnapshot();  // with the lock held
  Result<std::int64_t> writeWhole(int fd, const core::LineSource& text, std::uint64_t gen);

  Store store_;
  std::string name_;
  std::string path_;
  WriterOptions options_;
  std::string pending_;  // records of the current burst, not written yet

  mutable std::mutex mu_;
  std::condition_variable wake_;  // to the thread
  std::condition_variable idle_;  // to Sync
  Header header_;
  std::shared_ptr<UniqueFd> fd_;
  std::int64_t end_ = 0;          // the journal's size: whole frames only
  std::int64_t recordBytes_ = 0;
  std::uint64_t flushed_ = 0;     // Flushes written
  std::uint64_t synced_ = 0;      // Flushes known durable
  bool needSync_ = false;
  bool needDirSync_ = false;
  bool urgent_ = false;
  std::chrono::steady_clock::time_point dirtySince_;
  std::string broken_;            // why appends are impossible, if they are
  bool removed_ = false;
  bool stop_ = false;
  std::optional<std::string> backgroundError_;
  // Snapshot: asked (text waiting), busy from the ask to its end; the
  // records flushed after the ask are kept to follow it in the new file.
  std::shared_ptr<const core::LineSource> snapshotText_;
  bool snapshotBusy_ = false;
  std::string meanwhile_;
  std::size_t skipCapture_ = 0;   // unflushed bytes the snapshot's text already holds
  std::atomic<std::uint64_t> snapshotGen_{0};  // changes to abandon a snapshot
  std::thread thread_;
};

}  // namespace vell::journal
