// Keeping the journal of one file buffer while it has unsaved changes.
// The keeper reads the buffer's change list and encodes each change
// into the records of the current input burst; small edits next to each
// other within a burst (typing, opening a line) become one record, so a
// journal grows by about the text typed. At the end of a burst the
// records go to the journal's writer, which writes them away from the key
// path; the journal is created with the first unsaved change and removed
// when nothing is unsaved any more.
//
// Large removals are remembered (weakly, by the lines' identity): when the
// same lines come back (an undo of 1000000dd, a redo, a put of the lines
// just deleted) the record says "the lines record k removed" instead of
// holding them, so such a change costs a few bytes.
//
// All calls on the editor's thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/buffer.h"
#include "journal/base.h"
#include "journal/store.h"
#include "journal/writer.h"

namespace vell::journal {

struct KeeperOptions {
  WriterOptions Writer;
  // The first snapshot, this long after the journal began.
  std::chrono::milliseconds FirstSnapshot{3000};
};

// The file's state the journal's records apply to: the file as read or
// last written. Known false when it could not be told (the file changed
// on disk right after a write): the journal then begins with a snapshot.
struct BaseInfo {
  bool Known = true;
  std::optional<FileBase> Base;  // none: the file is not on disk
};
using BaseFuture = std::shared_future<BaseInfo>;

// A base already known (a new file, a small file hashed at once).
BaseFuture ReadyBase(BaseInfo info);

class Keeper final {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts reading buffer's changes. path is the file's canonical path (it
  // names the journal); store null means journals could not be kept, and
  // the keeper only says so once.
  Keeper(std::shared_ptr<const Store> store, core::Buffer& buffer, std::string path, BaseFuture base,
         bool dos, bool finalNewline, KeeperOptions options = {});
  // Stops reading. A journal still open stays on disk (an exit with
  // unsaved changes); its last records are written first.
  ~Keeper();
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;

  // Encodes the changes made since the last call. It reads the lines a
  // change put in from the text, so it catches up after every change,
  // before the next one.
  void CatchUp();

  // The end of an input burst: the burst's records go to the journal
  // (created now if the buffer has just become modified), or the journal
  // is removed when the buffer is back to its file's text. A snapshot is
  // asked for when the records outgrow the text.
  void EndBurst();
  // When Tick next has work (the first snapshot), if ever.
  std::optional<Clock::time_point> Deadline() const;
  void Tick(Clock::time_point now);

  // The buffer was written to its file (or read from it again): nothing
  // is unsaved, the journal goes, and later records apply to this base.
  void Saved(BaseFuture base, bool dos, bool finalNewline);
  // The buffer's unsaved changes are given up (:q!, :e!, :bd!): the
  // journal is removed.
  void Discard();
  // The journal found at the buffer's path when it was opened is set
  // aside (renamed with ".old" added) rather than refused when this
  // buffer's own journal begins: the user chose to open without it.
  void SetAsideExisting() { setAside_ = true; }
  // How the file's lines end, for the journal's header from now on.
  void SetFormat(bool dos, bool finalNewline) {
    dos_ = dos;
    finalNewline_ = finalNewline;
  }
  // Goes on with the journal file already at the path, replacing it with
  // one holding text (which must be the buffer's text now) as a snapshot,
  // so recovered text is never without a journal. Waits for the disk.
  Status TakeOver(const FileBase* base);
  // No journal for this buffer from now on (another vell keeps it); the
  // reason is shown once.
  void Disable(std::string why);

  // Just before the file is written over in place: the journal (begun
  // now if there is none) holds the buffer's whole text as a snapshot, on
  // disk, so a write cut short is recovered whole. Waits for the disk.
  Status SnapshotBeforeWrite();
  // Flushes and waits until the journal is on disk: before an exit that
  // leaves it for recovery. False when there is no journal to rely on.
  bool SyncForExit();
  // Whether a journal file is being kept now, and where.
  bool Active() const { return writer_ != nullptr; }
  std::string JournalPath() const;
  // Bytes of records written after the journal's start or its snapshot.
  std::int64_t RecordBytes() const;
  // A failure to keep the journal, for the command bar, once.
  std::optional<std::string> TakeMessage();

 private:
  // A change held to merge with the next: removes Removed lines at First,
  // puts the Count lines of the text from First on as they were at
  // Version (read only when written: nothing is copied while it is held).
  // FirstRemoved: the long line the first change removed, if it was one.
  struct Held {
    std::int64_t First = 0;
    std::int64_t Removed = 0;
    std::int64_t Count = 0;
    std::uint64_t Version = 0;
    core::SharedLines FirstRemoved;
  };
  // How the lines of the text before the change being read are found:
  // as the text's (none), or through what a Replace removed (Removed,
  // the lines at First, where Inserted lines are now) or what a Rewrite
  // edited (Old, the edits holding the old texts).
  struct Before {
    const core::LineEdits* Old = nullptr;
    std::int64_t First = 0;
    core::SharedLines Removed;
    std::int64_t Inserted = 0;
    std::string_view Line(const core::Buffer& b, std::int64_t i) const;
  };
  struct Removal {
    std::weak_ptr<const std::vector<std::string>> Lines;
    std::size_t Size = 0;
    std::int64_t Seq = 0;
  };

  std::shared_ptr<const Store> store_;
  core::Buffer& buffer_;
  core::ChangeReader reader_;
  std::string path_;
  std::string name_;
  BaseFuture base_;
  bool dos_ = false;
  bool finalNewline_ = true;
  KeeperOptions options_;
  std::unique_ptr<Writer> writer_;
  bool disabled_ = false;
  bool setAside_ = false;
  bool needSnapshot_ = false;  // the base is not known: begin with one
  std::optional<Held> held_;
  std::string burst_;          // encoded records not handed over yet
  std::int64_t seq_ = 0;       // records in the journal and the burst
  std::int64_t minRefSeq_ = 0;  // a restore may name records from here on
  std::unordered_map<const void*, Removal> removals_;
  // The edits of each Rewrite written, by identity: the lines of each run
  // of them (the first and the count) and the record that wrote it. The
  // undo history undoes and redoes a Rewrite with the same edits, which
  // then only name those records.
  struct RewriteRun {
    std::int64_t First = 0;
    std::int64_t Count = 0;
    std::int64_t Seq = 0;
  };
  struct Rewrite {
    std::weak_ptr<core::LineEdits> Edits;
    std::vector<RewriteRun> Runs;
  };
  std::unordered_map<const void*, Rewrite> rewrites_;
  std::optional<Clock::time_point> snapshotAt_;
  std::optional<std::string> message_;
  bool told_ = false;  // a failure was shown; later ones of the same kind are not

  void replaced(const core::Buffer& b, std::int64_t first, const core::SharedLines& removed,
                std::int64_t moved, const core::SharedLines& copies, std::int64_t times);
  void rewritten(const core::Buffer& b, const std::shared_ptr<core::LineEdits>& old);
  bool tryMerge(const core::Buffer& b, std::int64_t first, std::int64_t n, std::int64_t moved);
  // Writes the held change, its lines read as before says.
  void flushHeld(const Before& before);
  void emitLines(const core::Buffer& b, std::int64_t first, std::int64_t removed, std::int64_t from,
                 std::int64_t count);
  void remember(const core::SharedLines& removed, std::int64_t seq);
  // Whether every run can be named by a restore now.
  bool canRestore(const std::vector<RewriteRun>& runs) const;
  std::optional<std::int64_t> backTo(const core::SharedLines& lines);
  bool start();
  void stop(bool remove);
  void snapshot();
  void fail(std::string message);
  Header header(const std::optional<FileBase>& base) const;
};

}  // namespace vell::journal
