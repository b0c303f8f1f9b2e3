/*
 * Stores a buffer's lines in one vector with its unused slots kept together as a gap, so edits
 * close to each other move few lines. LineList shifts and grows that gap and keeps the byte total
 * in step, and its set, insert and erase take the index as given. Buffer's line methods clamp or
 * reject an index before passing it on. NewEmptyBuffer numbers each buffer it makes, and PlusV
 * renders one as text.
 */
#include "action/buffer.h"

#include <algorithm>
#include <utility>

#include "format/record.h"

namespace vell::action {

std::int64_t CurrentBufferId = 1;
std::int64_t CurrentWindowId = 1000;

LineList::LineList(std::initializer_list<std::string> lines)
    : LineList(std::vector<std::string>(lines)) {}

LineList::LineList(std::vector<std::string> lines) : store_(std::move(lines)) {
  // Every slot holds a line, so the gap starts out empty at the end and the first insert has to
  // grow the store.
  gapStart_ = gapEnd_ = static_cast<std::int64_t>(store_.size());
  for (const auto& l : store_) bytes_ += static_cast<std::int64_t>(l.size());
}

void LineList::moveGap(std::int64_t to) {
  if (gapLen() == 0) {
    // Nothing to move, and moving a line onto itself would empty it.
    gapStart_ = gapEnd_ = to;
    return;
  }
  if (to < gapStart_) {
    // Lines [to, gapStart) move to the end of the gap.
    std::move_backward(store_.begin() + to, store_.begin() + gapStart_,
                       store_.begin() + gapEnd_);
    gapEnd_ -= gapStart_ - to;
    gapStart_ = to;
  } else if (to > gapStart_) {
    std::int64_t n = to - gapStart_;
    std::move(store_.begin() + gapEnd_, store_.begin() + gapEnd_ + n,
              store_.begin() + gapStart_);
    gapStart_ += n;
    gapEnd_ += n;
  }
}

void LineList::grow() {
  std::int64_t n = size();
  // insert calls this with no gap left. Twenty lines with the gap at 5 get 40 slots: five stay in
  // front, fifteen go to slots 25 to 39, and the gap becomes [5, 25).
  std::int64_t cap = std::max<std::int64_t>(16, n * 2);
  std::vector<std::string> next(static_cast<std::size_t>(cap));
  std::int64_t after = static_cast<std::int64_t>(store_.size()) - gapEnd_;
  std::move(store_.begin(), store_.begin() + gapStart_, next.begin());
  std::move(store_.begin() + gapEnd_, store_.end(), next.end() - after);
  store_ = std::move(next);
  gapEnd_ = cap - after;
}

void LineList::set(std::int64_t i, std::string s) {
  std::string& slot = store_[static_cast<std::size_t>(phys(i))];
  bytes_ += static_cast<std::int64_t>(s.size()) - static_cast<std::int64_t>(slot.size());
  slot = std::move(s);
}

void LineList::insert(std::int64_t i, std::string s) {
  if (gapLen() == 0) grow();
  moveGap(i);
  bytes_ += static_cast<std::int64_t>(s.size());
  store_[static_cast<std::size_t>(gapStart_)] = std::move(s);
  ++gapStart_;
}

void LineList::erase(std::int64_t i) {
  // With the gap right behind line i, stepping its start back takes in that line's slot, even if
  // the gap was empty.
  moveGap(i + 1);
  --gapStart_;
  std::string& slot = store_[static_cast<std::size_t>(gapStart_)];
  bytes_ -= static_cast<std::int64_t>(slot.size());
  // Free the line's memory now rather than when the gap slot is reused.
  std::string().swap(slot);
}

std::vector<std::string> LineList::ToVector() const {
  return std::vector<std::string>(begin(), end());
}

bool LineList::operator==(const LineList& o) const {
  return size() == o.size() && std::equal(begin(), end(), o.begin());
}

bool LineList::operator==(const std::vector<std::string>& v) const {
  return size() == static_cast<std::int64_t>(v.size()) && std::equal(begin(), end(), v.begin());
}

namespace {
// Lives as long as the program, so Line can return a reference to it for an index out of range.
const std::string kEmpty;
}

const std::string& Buffer::Line(std::int64_t i) const {
  if (i < 0 || i >= Lines.size()) return kEmpty;
  return Lines[i];
}

void Buffer::SetLine(std::int64_t i, std::string content) {
  if (i < 0 || i >= Lines.size()) return;
  Lines.set(i, std::move(content));
}

void Buffer::InsertLine(std::int64_t i, std::string content) {
  // An index equal to the line count is valid here and appends.
  i = std::clamp<std::int64_t>(i, 0, Lines.size());
  Lines.insert(i, std::move(content));
}

void Buffer::DeleteLine(std::int64_t i) {
  if (i < 0 || i >= Lines.size()) return;
  Lines.erase(i);
}

Buffer NewEmptyBuffer(std::vector<std::string> lines) {
  Buffer b;
  b.Id = CurrentBufferId++;
  b.Lines = LineList(std::move(lines));
  return b;
}

std::string PlusV(const Buffer& b, bool escapeControls) {
  format::List lines;
  for (const auto& l : b.Lines) {
    if (escapeControls) {
      lines.Add(format::EscapeControls(l));
    } else {
      lines.Add(l);
    }
  }
  return format::Record()
      .Field("Id", b.Id)
      .Field("Filename", b.Filename)
      .Field("Filetype", b.Filetype)
      .Raw("Lines", lines.Str())
      .Field("Modified", b.Modified)
      .Field("Loaded", b.Loaded)
      .Field("Listed", b.Listed)
      .Str();
}

}  // namespace vell::action
