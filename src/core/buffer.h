// A buffer and the list of lines it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/line_list.h"
#include "core/line_source.h"

namespace vell::core {

// What a change puts in place of the lines it removes: lines moved in, or
// Times copies of shared lines (a put of a register), or both (the moved
// lines first). Shared lines put in once (Times 1, as undo puts back what
// a step removed) are not copied when there are many: the buffer shows
// the shared block itself (LineList::insertShared).
struct NewLines {
  std::vector<std::string> Moved;
  SharedLines Copies;
  std::int64_t Times = 0;

  std::int64_t Count() const;
};

// One entry of the change log: the lines First .. First+Removed->size()-1
// as they were before were replaced by Inserted lines (now at First on).
// A change that touches the lines of the last entry (or lines next to
// them) merges into it, so the entry holds the text before the first of
// them: typing or a repeat that edits one line a thousand times holds one
// old line, not a thousand. A change elsewhere starts a new entry, so
// edits far apart never copy the lines between them. Undoing the entries
// last first restores the text.
//
// An entry made by Rewrite is of another form: Rewritten holds the old
// text of each line it edited (by its index, the same before and after),
// First is the first of them, Removed is empty and Inserted 0. Such an
// entry never merges with another, so the lines between its edits are
// never copied.
struct Change {
  std::int64_t First = 0;
  SharedLines Removed;  // never null once made
  std::int64_t Inserted = 0;
  std::shared_ptr<LineEdits> Rewritten;
};

class Buffer;

// Told of every change a buffer's edit points make, right after it is
// made. Replaced: the lines first .. first+removedCount-1 were replaced by
// moved lines (now at first on) followed by times copies of copies;
// removed is what Replace gives back. The journal of unsaved changes
// listens here.
class ReplaceListener {
 public:
  virtual ~ReplaceListener() = default;
  virtual void Replaced(const Buffer& b, std::int64_t first, const SharedLines& removed,
                        std::int64_t moved, const SharedLines& copies, std::int64_t times) = 0;
  // After a Rewrite: old holds the edited lines' texts before it. The
  // same object given to Rewrite again undoes it (see Buffer::Rewrite).
  virtual void Rewritten(const Buffer& b, const std::shared_ptr<LineEdits>& old) = 0;
};

// A buffer is a LineSource, so the disk layer can write it as it is.
class Buffer final : public LineSource {
 public:
  std::int64_t Id = 0;
  std::string Filename;
  std::string Filetype;
  bool Modified = false;
  bool Loaded = true;
  bool Listed = true;
  // What the status bar tells of the buffer's file: not on disk yet, read
  // with CR LF line ends, not writable by the user. Not in the record form.
  bool NewFile = false;
  bool Dos = false;
  bool ReadOnly = false;

  Buffer() = default;
  explicit Buffer(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // A buffer holding every line of source (a file as read), as views into
  // it: the source stays alive, unchanged, for as long as the buffer or
  // any copy of it shows one of its lines. bytes is what Bytes() will
  // say, the sum of the lines' lengths, when the caller knows it (for a
  // file as read: its size less one byte a line break, two for CR LF), or
  // -1 to have it summed here in a pass over the lines; nothing else is
  // done per line. A null source is no lines.
  explicit Buffer(std::shared_ptr<const LineSource> source, std::int64_t bytes = -1)
      : lines_(std::move(source), bytes) {}
  // A copy or an assignment takes the text and its state, never the
  // listener: a listener follows one buffer object.
  Buffer(const Buffer& o);
  Buffer& operator=(const Buffer& o);
  Buffer(Buffer&& o) noexcept;
  Buffer& operator=(Buffer&& o) noexcept;
  ~Buffer() override = default;

  std::int64_t LineCount() const override { return lines_.size(); }
  // The empty text out of range. Valid until the buffer next changes.
  std::string_view Line(std::int64_t i) const override;
  // Unchanged lines of a file as read (see LineList::stored).
  StoredLines Stored(std::int64_t first, std::int64_t most) const override { return lines_.stored(first, most); }
  std::int64_t LineViews(std::int64_t first, std::span<std::string_view> out) const override {
    return lines_.views(first, out);
  }
  // The sum of the lines' byte lengths.
  std::int64_t Bytes() const { return lines_.bytes(); }
  // A copy of every line (for tests and small buffers).
  std::vector<std::string> ToVector() const { return lines_.ToVector(); }

  // The place where the text changes (with Rewrite below, its form for
  // lines edited in place). Replaces the n lines from first
  // on (first clamped into 0 ..= LineCount(), n to the lines there are) by
  // the new lines, records the change, and gives the removed lines back in
  // order: moved out, never copied (a shared block put in whole comes back
  // as itself), and shared with the change log.
  SharedLines Replace(std::int64_t first, std::int64_t n, NewLines lines);
  // The other edit point, for many lines edited in place (a substitution
  // over a range): exchanges each edit's text with its line's, so the
  // edits hold the old texts afterwards, and records one change that
  // holds only those, however far apart the lines are. Edits out of the
  // text or not after the one before are dropped first; none left, and
  // nothing changes. The change log shares the edits, so the undo history
  // undoes the change with a Rewrite of the same object, and redoes it
  // with another: a listener can know the object again. A Rewrite of
  // edits given before is only ever that: the text is as the last Rewrite
  // of them left it.
  void Rewrite(const std::shared_ptr<LineEdits>& edits);

  // Counts every change ever made to the text.
  std::uint64_t ChangeCount() const { return changeCount_; }
  // The changes since the last call, in the order made (none if nothing
  // changed); the log is empty afterwards.
  std::vector<Change> TakeChanges();

  // The listener told of every change from now on (null: none); gives
  // the one it replaces.
  ReplaceListener* SetListener(ReplaceListener* l) { return std::exchange(listener_, l); }
  // A second one, told after it: for what follows the text without
  // keeping it (the highlighter of the screen's colours). Kept over a
  // copy or an assignment the same way.
  ReplaceListener* SetWatcher(ReplaceListener* l) { return std::exchange(watcher_, l); }

  // The text as it is now, as a source that never changes: for writing it
  // out in the background while editing goes on. Costs a copy of the
  // lines edited since the file was read (the rest are shared views).
  std::shared_ptr<const LineSource> Freeze() const;

 private:
  ReplaceListener* listener_ = nullptr;
  ReplaceListener* watcher_ = nullptr;
  LineList lines_;
  std::uint64_t changeCount_ = 0;
  // An entry of the log being kept; its removed lines are copied before a
  // merge changes them only while someone else (a register) shares them.
  struct Pending {
    std::int64_t First = 0;
    // Old lines before Removed, the last first: a run of edits moving
    // upwards (lines deleted from the bottom up, joins) adds each in
    // constant time.
    std::vector<std::string> Front;
    std::shared_ptr<std::vector<std::string>> Removed;
    // Instead of Removed: a shared block the list gave back whole, never
    // changed in place (a merge that adds to it copies it into Removed).
    SharedLines Whole;
    std::int64_t Inserted = 0;
    // A Rewrite's entry, which stands alone.
    std::shared_ptr<LineEdits> Rewritten;
  };
  std::vector<Pending> pending_;

  // Records a change of the lines first .. first+n-1 (removed, now
  // replaced by inserted lines): folded into the last entry when it
  // touches that entry's lines, else a new entry.
  void merge(std::int64_t first, std::int64_t n, std::int64_t inserted,
             std::shared_ptr<std::vector<std::string>> removed, SharedLines whole);
};

// Process-wide counters that number buffers (from 1) and windows (from 1000).
extern std::int64_t CurrentBufferId;
extern std::int64_t CurrentWindowId;

// A buffer whose lines are the given list (moved in, not copied), its id
// taken from the buffer counter.
Buffer NewEmptyBuffer(std::vector<std::string> lines);

// The record form; a buffer holding one empty line prints "Lines:[]".
// With escapeControls, control characters in the lines are written as
// escapes (for a dump headed to a terminal).
std::string PlusV(const Buffer& b, bool escapeControls = false);

// Receives text in pieces.
using TextSink = std::function<void(std::string_view)>;
// The same record handed to out in pieces of about 64 KiB, so a buffer of
// millions of lines is never held as one text.
void WritePlusV(const Buffer& b, bool escapeControls, const TextSink& out);

}  // namespace vell::core
