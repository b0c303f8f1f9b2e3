// A buffer and the list of lines it holds.
#pragma once

#include <cstdint>
#include <deque>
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

// One entry of a merged change log (see ChangeLog): the lines First ..
// First+Removed->size()-1 as they were before were replaced by Inserted
// lines (now at First on). An entry made by Rewrite is of another form:
// Rewritten holds the old text of each line it edited (by its index, the
// same before and after), First is the first of them, Removed is empty
// and Inserted 0.
struct Change {
  std::int64_t First = 0;
  SharedLines Removed;  // never null once made
  std::int64_t Inserted = 0;
  std::shared_ptr<LineEdits> Rewritten;
};

class Buffer;

// One change of the buffer's change list, exactly as an edit point made
// it. Replaced: the lines First .. First+Removed->size()-1 (First and the
// count clamped to the text as it was) were replaced by Moved lines moved
// in (now at First on) followed by Times copies of Copies (null: none).
// Rewritten (not null): the lines edited in place by a Rewrite, holding
// their texts before it; the same object given to Rewrite again undoes
// it. Version is the buffer's version right after the change.
struct ChangeRecord {
  std::uint64_t Version = 0;
  std::int64_t First = 0;
  SharedLines Removed;  // never null for a replacement
  std::int64_t Moved = 0;
  SharedLines Copies;
  std::int64_t Times = 0;
  std::shared_ptr<LineEdits> Rewritten;

  // Lines made: the moved ones and the copies.
  std::int64_t Inserted() const;
  // The change as lines first .. first+removed-1 replaced by inserted
  // lines; a Rewrite is the lines from its first edit to its last
  // replaced by as many.
  struct Lines {
    std::int64_t First = 0;
    std::int64_t Removed = 0;
    std::int64_t Inserted = 0;
  };
  Lines Span() const;
};

// A reader of a buffer's change list: a consumer of changes (the undo
// history, the journal, marks, a window's cursor, a highlighter) keeps
// one and catches up from the last version it saw. The buffer keeps each
// change until every reader has seen it, and none at all while it has no
// readers; nothing of the text is copied for it. A reader follows one
// buffer object; when the buffer is gone, it reads nothing.
class ChangeReader {
 public:
  // Sees the changes made from now on.
  explicit ChangeReader(const Buffer& b);
  ~ChangeReader();
  ChangeReader(const ChangeReader&) = delete;
  ChangeReader& operator=(const ChangeReader&) = delete;

  // Calls f(const ChangeRecord&) for each change made since the last
  // catch-up, oldest first; the reader is up to date afterwards.
  template <class F>
  void CatchUp(F&& f);
  // Up to date without reading (its own changes, of no interest to it).
  void Skip();
  // The version seen last.
  std::uint64_t Seen() const { return seen_; }
  const Buffer* Source() const { return buffer_; }

 private:
  friend class Buffer;
  const Buffer* buffer_;
  std::uint64_t seen_ = 0;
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
  // readers: a reader follows one buffer object. An assignment is a new
  // text for the readers of this one: its version moves on, and they are
  // up to date with it (their owner starts them afresh).
  Buffer(const Buffer& o);
  Buffer& operator=(const Buffer& o);
  Buffer(Buffer&& o) noexcept;
  Buffer& operator=(Buffer&& o) noexcept;
  ~Buffer() override;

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

  // The version of the text: counts every change ever made to it (an
  // assignment counts as one).
  std::uint64_t Version() const { return version_; }
  std::uint64_t ChangeCount() const { return version_; }

  // The text as it is now, as a source that never changes: for writing it
  // out in the background while editing goes on. Costs a copy of the
  // lines edited since the file was read (the rest are shared views).
  std::shared_ptr<const LineSource> Freeze() const;

 private:
  friend class ChangeReader;
  LineList lines_;
  std::uint64_t version_ = 0;
  // The change list: the changes some reader has not seen yet, oldest
  // first, their versions consecutive. The readers register themselves.
  mutable std::deque<ChangeRecord> log_;
  mutable std::vector<ChangeReader*> readers_;

  void record(ChangeRecord r);
  // Lets go of the changes every reader has seen.
  void trim() const;
};

template <class F>
void ChangeReader::CatchUp(F&& f) {
  if (buffer_ == nullptr) return;
  const Buffer& b = *buffer_;
  // By index: a reader may read the text meanwhile, never change it.
  while (seen_ < b.version_ && !b.log_.empty()) {
    const std::uint64_t front = b.log_.front().Version;
    if (seen_ + 1 < front) break;  // made before this reader: never its to see
    const ChangeRecord& r = b.log_[static_cast<std::size_t>(seen_ + 1 - front)];
    seen_ = r.Version;
    f(r);
  }
  seen_ = b.version_;
  b.trim();
}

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
