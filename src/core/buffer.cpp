#include "core/buffer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "format/record.h"

namespace vell::core {

std::int64_t CurrentBufferId = 1;
std::int64_t CurrentWindowId = 1000;


LineList::LineList(std::initializer_list<std::string> lines)
    : LineList(std::vector<std::string>(lines)) {}

LineList::LineList(std::vector<std::string> lines) : store_(std::move(lines)) {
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

void LineList::openGap(std::int64_t at, std::int64_t n) {
  if (gapLen() >= n) {
    moveGap(at);
    return;
  }
  const std::int64_t size = this->size();
  // Doubling keeps a run of single inserts amortised constant; a bulk
  // insert larger than the buffer gets exactly the room it needs.
  const std::int64_t cap = std::max({std::int64_t{16}, size * 2, size + n});
  const std::int64_t tail = size - at;
  std::vector<std::string> next;
  next.reserve(static_cast<std::size_t>(cap));
  // Every line moves once, straight to its side of the new gap at "at".
  for (std::int64_t i = 0; i < at; ++i) next.push_back(std::move(store_[static_cast<std::size_t>(phys(i))]));
  next.resize(static_cast<std::size_t>(cap - tail));
  for (std::int64_t i = at; i < size; ++i) next.push_back(std::move(store_[static_cast<std::size_t>(phys(i))]));
  store_ = std::move(next);
  gapStart_ = at;
  gapEnd_ = cap - tail;
}

void LineList::set(std::int64_t i, std::string s) {
  std::string& slot = store_[static_cast<std::size_t>(phys(i))];
  bytes_ += static_cast<std::int64_t>(s.size()) - static_cast<std::int64_t>(slot.size());
  slot = std::move(s);
}

std::string LineList::exchange(std::int64_t i, std::string s) {
  std::string& slot = store_[static_cast<std::size_t>(phys(i))];
  bytes_ += static_cast<std::int64_t>(s.size()) - static_cast<std::int64_t>(slot.size());
  std::swap(slot, s);
  return s;
}

void LineList::insert(std::int64_t i, std::string s) {
  openGap(i, 1);
  bytes_ += static_cast<std::int64_t>(s.size());
  store_[static_cast<std::size_t>(gapStart_)] = std::move(s);
  ++gapStart_;
}

void LineList::erase(std::int64_t i) {
  moveGap(i + 1);
  --gapStart_;
  std::string& slot = store_[static_cast<std::size_t>(gapStart_)];
  bytes_ -= static_cast<std::int64_t>(slot.size());
  // Free the line's memory now rather than when the gap slot is reused.
  std::string().swap(slot);
}

std::vector<std::string> LineList::take(std::int64_t i, std::int64_t n) {
  std::vector<std::string> out;
  if (n <= 0) return out;
  if (n == size() && gapEnd_ == static_cast<std::int64_t>(store_.size())) {
    // Every line, and the gap at the end: the storage itself goes out.
    out = std::move(store_);
    out.resize(static_cast<std::size_t>(n));
    store_ = std::vector<std::string>();
    gapStart_ = gapEnd_ = 0;
    bytes_ = 0;
    return out;
  }
  out.reserve(static_cast<std::size_t>(n));
  // The lines go out from whichever side of the gap is nearer, so a take
  // next to the gap moves no other line.
  std::int64_t first;
  if (std::abs(gapStart_ - (i + n)) <= std::abs(gapStart_ - i)) {
    moveGap(i + n);
    gapStart_ = i;
    first = i;
  } else {
    moveGap(i);
    first = gapEnd_;
    gapEnd_ += n;
  }
  for (std::int64_t k = first; k < first + n; ++k) {
    auto& slot = store_[static_cast<std::size_t>(k)];
    bytes_ -= static_cast<std::int64_t>(slot.size());
    out.push_back(std::move(slot));
  }
  return out;
}

void LineList::insertCopies(std::int64_t i, const std::vector<std::string>& lines,
                            std::int64_t times) {
  const auto per = static_cast<std::int64_t>(lines.size());
  if (times <= 0 || per == 0) return;
  const std::int64_t n = per * times;
  std::int64_t perBytes = 0;
  for (const auto& l : lines) perBytes += static_cast<std::int64_t>(l.size());
  if (gapLen() >= n) {
    moveGap(i);
    for (std::int64_t t = 0; t < times; ++t) {
      for (const auto& l : lines) store_[static_cast<std::size_t>(gapStart_++)] = l;
    }
  } else {
    // Growing: the new storage is built in one pass, every slot written
    // once: the lines before i, the copies, the room left over, the rest.
    const std::int64_t size = this->size();
    const std::int64_t cap = std::max({std::int64_t{16}, size * 2, size + n});
    const std::int64_t tail = size - i;
    std::vector<std::string> next;
    next.reserve(static_cast<std::size_t>(cap));
    for (std::int64_t k = 0; k < i; ++k) next.push_back(std::move(store_[static_cast<std::size_t>(phys(k))]));
    for (std::int64_t t = 0; t < times; ++t) {
      for (const auto& l : lines) next.push_back(l);
    }
    next.resize(static_cast<std::size_t>(cap - tail));
    for (std::int64_t k = i; k < size; ++k) next.push_back(std::move(store_[static_cast<std::size_t>(phys(k))]));
    store_ = std::move(next);
    gapStart_ = i + n;
    gapEnd_ = cap - tail;
  }
  bytes_ += perBytes * times;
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

std::int64_t NewLines::Count() const {
  const std::int64_t copies = Copies == nullptr ? 0 : static_cast<std::int64_t>(Copies->size());
  return static_cast<std::int64_t>(Moved.size()) + copies * std::max<std::int64_t>(Times, 0);
}

std::string_view Buffer::Line(std::int64_t i) const {
  if (i < 0 || i >= lines_.size()) return {};
  return lines_[i];
}

SharedLines Buffer::Replace(std::int64_t first, std::int64_t n, NewLines lines) {
  const std::int64_t count = lines_.size();
  first = std::clamp<std::int64_t>(first, 0, count);
  n = std::clamp<std::int64_t>(n, 0, count - first);
  const std::int64_t inserted = lines.Count();
  static const SharedLines kNone = std::make_shared<const std::vector<std::string>>();
  if (n == 0 && inserted == 0) return kNone;

  std::vector<std::string> removed;
  if (n == 1 && lines.Moved.size() == 1 && inserted == 1) {
    // A line edited in place: the common case of typing.
    removed.push_back(lines_.exchange(first, std::move(lines.Moved.front())));
  } else {
    if (n > 0) removed = lines_.take(first, n);
    std::int64_t at = first;
    for (auto& l : lines.Moved) lines_.insert(at++, std::move(l));
    if (lines.Copies != nullptr && lines.Times > 0) lines_.insertCopies(at, *lines.Copies, lines.Times);
  }
  auto shared = std::make_shared<std::vector<std::string>>(std::move(removed));
  ++changeCount_;
  merge(first, n, inserted, shared);
  return shared;
}

void Buffer::merge(std::int64_t first, std::int64_t n, std::int64_t inserted,
                   std::shared_ptr<std::vector<std::string>> removed) {
  if (!pending_) {
    pending_ = Pending{first, {}, std::move(removed), inserted};
    return;
  }
  // The pending entry covers the lines F .. F+I-1 of the text as it was
  // just before this change; this change covers first .. first+n-1 of it.
  // The merged entry covers both and what lies between: those lines were
  // not changed since the entry began, so they are the old text already,
  // and this change's removed lines that fall inside the entry are not
  // (the entry holds the older text for them).
  Pending& p = *pending_;
  const std::int64_t entryEnd = p.First + p.Inserted;
  const std::int64_t lo = std::min(p.First, first);
  const std::int64_t hi = std::max(entryEnd, first + n);
  if (lo < p.First || hi > entryEnd) {
    // A line of the old text at index y (lo <= y < hi, outside the entry):
    // one this change removed, or one still in the buffer, read at its
    // index after this change.
    auto oldLine = [&](std::int64_t y) -> std::string {
      if (y >= first && y < first + n) return (*removed)[static_cast<std::size_t>(y - first)];
      return lines_[y >= first + n ? y - n + inserted : y];
    };
    for (std::int64_t y = p.First - 1; y >= lo; --y) p.Front.push_back(oldLine(y));
    if (hi > entryEnd) {
      if (p.Removed.use_count() > 1) p.Removed = std::make_shared<std::vector<std::string>>(*p.Removed);
      for (std::int64_t y = entryEnd; y < hi; ++y) p.Removed->push_back(oldLine(y));
    }
  }
  p.First = lo;
  p.Inserted = (hi - lo) - n + inserted;
}

std::optional<Change> Buffer::TakeChange() {
  if (!pending_) return std::nullopt;
  Pending& p = *pending_;
  if (!p.Front.empty()) {
    std::vector<std::string> all(std::make_move_iterator(p.Front.rbegin()),
                                 std::make_move_iterator(p.Front.rend()));
    all.insert(all.end(), p.Removed->begin(), p.Removed->end());
    p.Removed = std::make_shared<std::vector<std::string>>(std::move(all));
  }
  Change c{p.First, std::move(p.Removed), p.Inserted};
  pending_.reset();
  return c;
}

Buffer NewEmptyBuffer(std::vector<std::string> lines) {
  Buffer b(std::move(lines));
  b.Id = CurrentBufferId++;
  return b;
}

void WritePlusV(const Buffer& b, bool escapeControls, const TextSink& out) {
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  // The fields around the lines come from the record writer itself: the
  // lines stand where its placeholder list "[]" would.
  const std::string head = format::Record()
                               .Field("Id", b.Id)
                               .Field("Filename", b.Filename)
                               .Field("Filetype", b.Filetype)
                               .Raw("Lines", "[")
                               .Str();
  const std::string tail = format::Record()
                               .Field("Modified", b.Modified)
                               .Field("Loaded", b.Loaded)
                               .Field("Listed", b.Listed)
                               .Str();
  std::string piece(head.substr(0, head.size() - 1));  // without its "}"
  bool first = true;
  for (std::int64_t i = 0; i < b.LineCount(); ++i) {
    const std::string_view l = b.Line(i);
    if (!first) piece += ' ';
    first = false;
    if (escapeControls) {
      piece += format::EscapeControls(l);
    } else {
      piece += l;
    }
    if (piece.size() >= kPiece) {
      out(piece);
      piece.clear();
    }
  }
  piece += "] ";
  piece.append(tail, 1);  // without its "{"
  out(piece);
}

std::string PlusV(const Buffer& b, bool escapeControls) {
  std::string s;
  WritePlusV(b, escapeControls, [&s](std::string_view p) { s += p; });
  return s;
}

}  // namespace vell::core
