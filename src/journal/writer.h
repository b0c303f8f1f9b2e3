// Keeping a journal while a buffer has unsaved changes. The editor hands
// over every change (Append) and, once per input burst, calls Flush, which
// passes the burst's records to an appending thread; that thread writes
// them into the journal at once, in one write, so a kill -9 or a crash
// loses at most what was flushed in the last moments (microseconds
// normally, the file system's worst stall at most). A second thread makes
// the written records durable with fdatasync (within SyncDelay plus the
// sync, well under a second) and writes snapshots.
//
// No key waits for the disk: the editor's thread makes no write or sync
// itself, and holds the writer's lock only to queue bytes, since a write
// to a file can stall for tens of milliseconds while another file's data
// is being synced (as during a large snapshot).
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
  // How long written records may wait before their fdatasync starts, so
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
  // Flushes and writes what was appended, waits for the last sync and
  // stops the threads; a snapshot still being written is abandoned (the
  // journal in place is complete without it). The journal file stays.
  ~Writer();
  // Destroys w on a thread of its own: the destructor waits for the last
  // write and sync, which a key must not.
  static void Retire(std::unique_ptr<Writer> w);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Encodes a change into the records of the current burst (in memory).
  void Append(const Change& change);
  void Append(std::int64_t firstLine, std::int64_t removed, std::span<const std::string_view> inserted,
              std::int64_t count = 1);
  // Frames already encoded (AppendChange, AppendRestore), taken as they are.
  void AppendFrames(std::string_view frames);
  // The same, taking the text itself when nothing waits before it.
  void AppendFrames(std::string&& frames);
  // Ends the burst: its records go to the appending thread, written in one
  // write. Never waits for the disk. When a write has failed (disk full,
  // ...), the journal was cut back to its last whole record, the records
  // are kept and tried again with each Flush, and Flush returns that
  // failure until a write succeeds.
  Status Flush();
  // Waits until every flushed record is in the journal file (not yet
  // necessarily on the disk); the failure of the last write, if any.
  Status WaitWritten();

  // Asks for a snapshot: `text` must be the text with every change
  // appended so far applied, and must not change while the writer holds
  // it (an immutable copy or a frozen view; the pointer is released when
  // the snapshot is written). Written in the background to a new file,
  // followed by the records written meanwhile, then renamed over the
  // journal. False (and nothing asked) while one is in progress.
  bool Snapshot(std::shared_ptr<const core::LineSource> text);
  bool SnapshotInProgress() const;
  // A snapshot of `text` (the text with every change appended so far)
  // written now, made durable and put in place of the journal before
  // this returns; one in progress is abandoned. For the moment before a
  // file is written over in place, when the journal must hold the whole
  // new text. Waits for the disk.
  Status SnapshotNow(const core::LineSource& text);
  // Bytes of records in the journal after its snapshot (or its header):
  // the editor asks for a snapshot when this passes the text's size and
  // 1 MB.
  std::int64_t RecordBytes() const;

  // Right after the buffer was written to its file, before any further
  // change: the journal keeps only a header with the new base (none for a
  // file not on disk). Drops the records not yet written and abandons a
  // snapshot in progress. On failure the journal is as it was.
  Status Clear(std::optional<FileBase> newBase);
  // Deletes the journal (a quit with nothing unsaved). Later calls do
  // nothing.
  Status Remove();

  // Waits until everything flushed is on disk and no snapshot is being
  // written; for an orderly shutdown and tests.
  Status Sync();
  // A failure of the background work (a sync, a snapshot), once; the
  // journal in place stays complete up to the records written before it.
  std::optional<std::string> TakeBackgroundError();

  const std::string& Path() const { return path_; }

 private:
  Writer(Store store, std::string name, Header header, WriterOptions options);
  void start(UniqueFd fd, std::int64_t end);
  void runAppender();
  void runBackground();
  // With mu_ held: syncs the journal when written records wait and their
  // delay has passed (or `now`); unlocks during the sync.
  void syncIfDue(std::unique_lock<std::mutex>& lock, bool now);
  void writeSnapshot(std::shared_ptr<const core::LineSource> text, std::uint64_t gen);
  void endSnapshot(const std::string& failure);
  void dropWaitingSnapshot();  // with mu_ held
  // Header and snapshot into `fd`; the end offset. From the background
  // thread it also keeps syncing the journal's records meanwhile.
  Result<std::int64_t> writeWhole(int fd, const core::LineSource& text, std::uint64_t gen,
                                  bool inBackground);

  Store store_;
  std::string name_;
  std::string path_;
  WriterOptions options_;
  std::string pending_;  // records of the current burst, editor's thread only

  // Held by whoever writes to the journal file or swaps it (the appender
  // for each write; a snapshot's rename; Clear; Remove), never by Flush.
  // Taken before mu_.
  std::mutex fileMu_;
  mutable std::mutex mu_;
  std::condition_variable appendCv_;  // to the appender
  std::condition_variable wake_;      // to the background thread
  std::condition_variable idle_;      // to the waiting calls
  Header header_;
  std::shared_ptr<UniqueFd> fd_;
  std::int64_t end_ = 0;          // the journal's size: whole frames only
  std::int64_t recordBytes_ = 0;
  std::string queue_;             // flushed, not written yet
  std::size_t inFlight_ = 0;      // bytes the appender is writing
  bool retryWait_ = false;        // after a failed write, until the next Flush
  std::optional<std::string> writeFailure_;
  std::string broken_;            // why appends are impossible, if they are
  std::uint64_t flushed_ = 0;     // Flushes handed over
  std::uint64_t written_ = 0;     // Flushes written
  std::uint64_t synced_ = 0;      // Flushes known durable
  bool needSync_ = false;
  bool needDirSync_ = false;
  bool urgent_ = false;
  std::chrono::steady_clock::time_point dirtySince_;
  bool removed_ = false;
  bool stopAppender_ = false;
  bool stop_ = false;
  std::optional<std::string> backgroundError_;
  // Snapshot: asked (text waiting), busy from the ask to its end; the
  // records written after the ask are kept to follow it in the new file,
  // except the first skipCapture_ bytes, which the text already holds.
  std::shared_ptr<const core::LineSource> snapshotText_;
  bool snapshotBusy_ = false;
  std::string meanwhile_;
  std::size_t skipCapture_ = 0;
  std::atomic<std::uint64_t> snapshotGen_{0};  // changes to abandon a snapshot
  std::thread appender_;
  std::thread background_;
};

}  // namespace vell::journal
