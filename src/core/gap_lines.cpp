#include "core/gap_lines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vell::core {

GapLines::GapLines(std::vector<std::string> lines) : store_(std::move(lines)) {
  gapStart_ = gapEnd_ = static_cast<std::int64_t>(store_.size());
}

void GapLines::moveGap(std::int64_t to) {
  if (gapLen() == 0) {
    // Nothing to move, and moving a line onto itself would empty it.
    gapStart_ = gapEnd_ = to;
    return;
  }
  if (to < gapStart_) {
    // Lines [to, gapStart) move to the end of the gap.
    std::move_backward(store_.begin() + to, store_.begin() + gapStart_, store_.begin() + gapEnd_);
    gapEnd_ -= gapStart_ - to;
    gapStart_ = to;
  } else if (to > gapStart_) {
    const std::int64_t n = to - gapStart_;
    std::move(store_.begin() + gapEnd_, store_.begin() + gapEnd_ + n, store_.begin() + gapStart_);
    gapStart_ += n;
    gapEnd_ += n;
  }
}

bool GapLines::openGap(std::int64_t at, std::int64_t n, const std::vector<std::string>* copies,
                       std::int64_t times) {
  if (gapLen() >= n) {
    moveGap(at);
    return false;
  }
  const std::int64_t size = Size();
  // Doubling keeps a run of single inserts amortised constant; a bulk
  // insert larger than the list gets exactly the room it needs.
  const std::int64_t cap = std::max({std::int64_t{16}, size * 2, size + n});
  const std::int64_t tail = size - at;
  std::vector<std::string> next;
  next.reserve(static_cast<std::size_t>(cap));
  // Every line moves once, straight to its side of the new gap at "at".
  for (std::int64_t i = 0; i < at; ++i) next.push_back(std::move(store_[static_cast<std::size_t>(phys(i))]));
  if (copies != nullptr) {
    for (std::int64_t t = 0; t < times; ++t) {
      for (const auto& l : *copies) next.push_back(l);
    }
  }
  next.resize(static_cast<std::size_t>(cap - tail));
  for (std::int64_t i = at; i < size; ++i) next.push_back(std::move(store_[static_cast<std::size_t>(phys(i))]));
  store_ = std::move(next);
  gapStart_ = copies != nullptr ? at + n : at;
  gapEnd_ = cap - tail;
  return copies != nullptr;
}

void GapLines::Insert(std::int64_t at, std::string line) {
  openGap(at, 1);
  store_[static_cast<std::size_t>(gapStart_++)] = std::move(line);
}

void GapLines::Insert(std::int64_t at, std::vector<std::string>&& lines) {
  const auto n = static_cast<std::int64_t>(lines.size());
  if (n == 0) return;
  if (Size() == 0 && store_.capacity() < lines.size()) {
    // Into an empty list: the lines' own storage becomes the list's.
    store_ = std::move(lines);
    gapStart_ = gapEnd_ = n;
    return;
  }
  openGap(at, n);
  for (auto& l : lines) store_[static_cast<std::size_t>(gapStart_++)] = std::move(l);
}

void GapLines::InsertCopies(std::int64_t at, const std::vector<std::string>& lines, std::int64_t times) {
  const auto per = static_cast<std::int64_t>(lines.size());
  if (times <= 0 || per == 0) return;
  if (openGap(at, per * times, &lines, times)) return;
  for (std::int64_t t = 0; t < times; ++t) {
    for (const auto& l : lines) store_[static_cast<std::size_t>(gapStart_++)] = l;
  }
}

std::vector<std::string> GapLines::Take(std::int64_t at, std::int64_t n) {
  std::vector<std::string> out;
  if (n <= 0) return out;
  if (n == Size() && gapEnd_ == static_cast<std::int64_t>(store_.size())) {
    // Every line, and the gap at the end: the storage itself goes out.
    out = std::move(store_);
    out.resize(static_cast<std::size_t>(n));
    store_ = std::vector<std::string>();
    gapStart_ = gapEnd_ = 0;
    return out;
  }
  out.reserve(static_cast<std::size_t>(n));
  // The lines go out from whichever side of the gap is nearer, so a take
  // next to the gap moves no other line.
  std::int64_t first;
  if (std::abs(gapStart_ - (at + n)) <= std::abs(gapStart_ - at)) {
    moveGap(at + n);
    gapStart_ = at;
    first = at;
  } else {
    moveGap(at);
    first = gapEnd_;
    gapEnd_ += n;
  }
  for (std::int64_t k = first; k < first + n; ++k) out.push_back(std::move(store_[static_cast<std::size_t>(k)]));
  return out;
}

}  // namespace vell::core
