// A buffer and the list of lines it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell::core {

// The lines of a buffer, kept in a gap buffer: reads are constant time, and
// a run of inserts or deletes at or next to one index costs constant
// amortised time per call, because only the gap moves (and moving a line
// moves its string, never copies it). It also keeps the total byte count,
// which the growth budget reads.
class LineList {
 public:
  LineList() = default;
  LineList(std::initializer_list<std::string> lines);
  explicit LineList(std::vector<std::string> lines);

  std::int64_t size() const { return static_cast<std::int64_t>(store_.size()) - gapLen(); }
  bool empty() const { return size() == 0; }
  // Sum of the byte lengths of all lines.
  std::int64_t bytes() const { return bytes_; }

  // Unchecked: 0 <= i < size().
  const std::string& operator[](std::int64_t i) const { return store_[static_cast<std::size_t>(phys(i))]; }

  // Unchecked: 0 <= i < size(), resp. 0 <= i <= size().
  void set(std::int64_t i, std::string s);
  // Unchecked: 0 <= i < size(). Puts s in line i's place and gives back
  // what was there.
  std::string exchange(std::int64_t i, std::string s);
  void insert(std::int64_t i, std::string s);
  void erase(std::int64_t i);
  // Unchecked: 0 <= i, 0 <= n, i + n <= size(). Removes lines i .. i+n-1
  // and gives them back in order, moved out, not copied.
  std::vector<std::string> take(std::int64_t i, std::int64_t n);
  // Unchecked: 0 <= i <= size(), times >= 0. Inserts times copies of lines
  // at i, making room once for all of them.
  void insertCopies(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times);

  std::vector<std::string> ToVector() const;
  bool operator==(const LineList& o) const;
  bool operator==(const std::vector<std::string>& v) const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;
    const_iterator() = default;
    const_iterator(const LineList* l, std::int64_t i) : l_(l), i_(i) {}
    reference operator*() const { return (*l_)[i_]; }
    pointer operator->() const { return &(*l_)[i_]; }
    const_iterator& operator++() { ++i_; return *this; }
    const_iterator operator++(int) { auto t = *this; ++i_; return t; }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const LineList* l_ = nullptr;
    std::int64_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  std::vector<std::string> store_;  // lines before the gap, the gap, lines after
  std::int64_t gapStart_ = 0;
  std::int64_t gapEnd_ = 0;
  std::int64_t bytes_ = 0;

  std::int64_t gapLen() const { return gapEnd_ - gapStart_; }
  std::int64_t phys(std::int64_t i) const { return i < gapStart_ ? i : i + gapLen(); }
  void moveGap(std::int64_t to);
  // Puts the gap at line index at, holding room for at least n lines.
  void openGap(std::int64_t at, std::int64_t n);
};

// Lines that a change removed or a register holds: immutable once made,
// so the buffer's change log, the registers and the history can share one
// copy.
using SharedLines = std::shared_ptr<const std::vector<std::string>>;

// What a change puts in place of the lines it removes: lines moved in, or
// Times copies of shared lines (a put of a register), or both (the moved
// lines first).
struct NewLines {
  std::vector<std::string> Moved;
  SharedLines Copies;
  std::int64_t Times = 0;

  std::int64_t Count() const;
};

// One entry of the change log: the lines First .. First+Removed->size()-1
// as they were before were replaced by Inserted lines (now at First on).
// Between two reads of the log the buffer keeps a single entry that covers
// every change made since: a later change merges into it, so the entry
// always holds the text before the first of them, and typing or a repeat
// that edits one line a thousand times holds one old line, not a thousand.
struct Change {
  std::int64_t First = 0;
  SharedLines Removed;  // never null once made
  std::int64_t Inserted = 0;
};

class Buffer {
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

  std::int64_t LineCount() const { return lines_.size(); }
  // The empty text out of range. Valid until the buffer next changes.
  std::string_view Line(std::int64_t i) const;
  // The sum of the lines' byte lengths.
  std::int64_t Bytes() const { return lines_.bytes(); }
  // A copy of every line (for tests and small buffers).
  std::vector<std::string> ToVector() const { return lines_.ToVector(); }

  // The one place where the text changes. Replaces the n lines from first
  // on (first clamped into 0 ..= LineCount(), n to the lines there are) by
  // the new lines, records the change, and gives the removed lines back in
  // order: moved out, never copied, and shared with the change log.
  SharedLines Replace(std::int64_t first, std::int64_t n, NewLines lines);

  // Counts every change ever made to the text.
  std::uint64_t ChangeCount() const { return changeCount_; }
  // The change covering everything since the last call, if anything
  // changed; the log is empty afterwards.
  std::optional<Change> TakeChange();

 private:
  LineList lines_;
  std::uint64_t changeCount_ = 0;
  // The pending entry; its removed lines are copied before a merge
  // changes them only while someone else (a register) shares them.
  struct Pending {
    std::int64_t First = 0;
    // Old lines before Removed, the last first: a run of edits moving
    // upwards (lines deleted from the bottom up, joins) adds each in
    // constant time.
    std::vector<std::string> Front;
    std::shared_ptr<std::vector<std::string>> Removed;
    std::int64_t Inserted = 0;
  };
  std::optional<Pending> pending_;

  // Folds a change of the lines first .. first+n-1 (removed, now replaced
  // by inserted lines) into the pending entry. Called before the buffer
  // changes, so the lines between the two can still be read.
  void merge(std::int64_t first, std::int64_t n, std::int64_t inserted,
             std::shared_ptr<std::vector<std::string>> removed);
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
