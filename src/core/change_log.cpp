#include "core/change_log.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vell::core {

void ChangeLog::CatchUp() {
  reader_.CatchUp([this](const ChangeRecord& r) { fold(r); });
}

void ChangeLog::Drop() {
  reader_.Skip();
  pending_.clear();
}

void ChangeLog::fold(const ChangeRecord& r) {
  if (r.Rewritten != nullptr) {
    pending_.push_back(Pending{r.First, {}, r.Removed, {}, 0, r.Rewritten});
    return;
  }
  const std::int64_t first = r.First;
  const auto n = static_cast<std::int64_t>(r.Removed->size());
  const std::int64_t inserted = r.Inserted();
  // The last entry covers the lines F .. F+I-1 of the text as it was just
  // before this change; this change covers first .. first+n-1 of it.
  if (pending_.empty() || pending_.back().Rewritten != nullptr ||
      first > pending_.back().First + pending_.back().Inserted || first + n < pending_.back().First) {
    pending_.push_back(Pending{first, {}, r.Removed, {}, inserted, nullptr});
    return;
  }
  const std::vector<std::string>& gone = *r.Removed;
  // The two touch or overlap: the merged entry covers both. This change's
  // removed lines that fall inside the entry are not the old text (the
  // entry holds the older text for them); those outside it are.
  Pending& p = pending_.back();
  const std::int64_t entryEnd = p.First + p.Inserted;
  const std::int64_t lo = std::min(p.First, first);
  const std::int64_t hi = std::max(entryEnd, first + n);
  // A line of the old text at index y (lo <= y < hi, outside the entry):
  // the two ranges touch, so it is one this change removed.
  auto oldLine = [&](std::int64_t y) -> const std::string& { return gone[static_cast<std::size_t>(y - first)]; };
  for (std::int64_t y = p.First - 1; y >= lo; --y) p.Front.push_back(oldLine(y));
  for (std::int64_t y = entryEnd; y < hi; ++y) p.Back.push_back(oldLine(y));
  p.First = lo;
  p.Inserted = (hi - lo) - n + inserted;
}

std::vector<Change> ChangeLog::Take() {
  CatchUp();
  std::vector<Change> out;
  out.reserve(pending_.size());
  for (Pending& p : pending_) {
    SharedLines removed = std::move(p.Removed);
    if (!p.Front.empty() || !p.Back.empty()) {
      std::vector<std::string> all;
      all.reserve(p.Front.size() + removed->size() + p.Back.size());
      all.insert(all.end(), std::make_move_iterator(p.Front.rbegin()), std::make_move_iterator(p.Front.rend()));
      all.insert(all.end(), removed->begin(), removed->end());
      all.insert(all.end(), std::make_move_iterator(p.Back.begin()), std::make_move_iterator(p.Back.end()));
      removed = std::make_shared<const std::vector<std::string>>(std::move(all));
    }
    out.push_back(Change{p.First, std::move(removed), p.Inserted, std::move(p.Rewritten)});
  }
  pending_.clear();
  return out;
}

}  // namespace vell::core
