#include "search/candidate_lines.h"

#include <algorithm>
#include <span>

namespace vell::search {
namespace {

std::int64_t cost(std::string_view line) { return static_cast<std::int64_t>(line.size()) + 1; }

// Whether b starts one or two bytes after a ends: the two are neighbours in
// one block, with a line break between them.
bool follows(std::string_view a, std::string_view b) {
  if (a.data() == nullptr || b.data() == nullptr) return false;
  const char* end = a.data() + a.size();
  return b.data() == end + 1 || b.data() == end + 2;
}

}  // namespace

CandidateLines::CandidateLines(const Pattern& pattern, const core::LineSource& text, std::int64_t first,
                               std::int64_t last, Direction direction)
    : pattern_(pattern), source_(text), forward_(direction == Direction::Forward) {
  first_ = std::max<std::int64_t>(first, 0);
  last_ = std::min(last, text.LineCount() - 1);
  next_ = forward_ ? first_ : last_ + 1;
}

CandidateLines::Pass CandidateLines::firstCandidate(std::int64_t from, std::int64_t to,
                                                   std::int64_t limit) const {
  const std::size_t need = pattern_.RequiredSize();
  Pass pass{from, false, 0};
  if (from >= to) return pass;
  if (need == 0) {
    pass.Found = true;
    return pass;
  }
  const auto at = [this](std::int64_t i) { return batch_[static_cast<std::size_t>(i)]; };
  const auto isLong = [&](std::int64_t i) { return static_cast<std::int64_t>(at(i).size()) > kLongLine; };
  // Runs start short and double each time one holds no hit, so a call
  // looks at no more than about twice the lines it passes over: a text
  // where every other line matches costs a few lines a call, not a batch.
  std::int64_t runLines = 8;
  for (std::int64_t i = from; i < to && (i == from || pass.Skipped < limit);
       runLines = std::min(runLines * 2, to - from)) {
    if (isLong(i)) return Pass{i, true, pass.Skipped};
    // The run of neighbouring lines from i on, searched as one block.
    std::int64_t end = i + 1;
    std::int64_t bytes = cost(at(i));
    while (end < to && end - i < runLines && pass.Skipped + bytes < limit && !isLong(end) &&
           follows(at(end - 1), at(end))) {
      bytes += cost(at(end));
      ++end;
    }
    if (end == i + 1) {
      if (at(i).size() >= need && pattern_.FindRequired(at(i), 0) != std::string_view::npos) {
        return Pass{i, true, pass.Skipped};
      }
      pass.Skipped += bytes;
      i = pass.Stop = end;
      continue;
    }
    const char* base = at(i).data();
    const std::string_view block(base, static_cast<std::size_t>(at(end - 1).data() + at(end - 1).size() - base));
    std::int64_t line = i;
    for (std::size_t pos = 0;;) {
      const std::size_t hit = pattern_.FindRequired(block, pos);
      if (hit == std::string_view::npos) break;
      const char* p = base + hit;
      while (at(line).data() + at(line).size() <= p) ++line;  // the hit lies before the block's end
      if (p >= at(line).data() && p + need <= at(line).data() + at(line).size()) {
        for (std::int64_t k = i; k < line; ++k) pass.Skipped += cost(at(k));
        return Pass{line, true, pass.Skipped};
      }
      pos = hit + 1;  // over a line break: it counts for no line
    }
    pass.Skipped += bytes;
    i = pass.Stop = end;
  }
  return pass;
}

bool CandidateLines::give(std::int64_t index) {
  line_ = batchFirst_ + index;
  text_ = batch_[static_cast<std::size_t>(index)];
  return true;
}

CandidateLines::Status CandidateLines::Next() {
  skipped_ = 0;
  return forward_ ? nextForward() : nextBackward();
}

CandidateLines::Status CandidateLines::nextForward() {
  for (;;) {
    if (at_ == batchCount_) {
      if (next_ > last_) return Status::Done;
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kBatch, last_ - next_ + 1));
      batchFirst_ = next_;
      batchCount_ = source_.LineViews(next_, std::span<std::string_view>(batch_.data(), want));
      at_ = 0;
      if (batchCount_ <= 0) {
        next_ = last_ + 1;
        batchCount_ = 0;
        return Status::Done;
      }
      next_ += batchCount_;
    }
    if (skipped_ >= kScanPiece) return Status::Scanning;
    const Pass pass = firstCandidate(at_, batchCount_, kScanPiece - skipped_);
    skipped_ += pass.Skipped;
    if (pass.Found) {
      at_ = pass.Stop + 1;
      give(pass.Stop);
      return Status::Found;
    }
    at_ = pass.Stop;
  }
}

CandidateLines::Status CandidateLines::nextBackward() {
  for (;;) {
    if (!candidates_.empty()) {
      give(candidates_.back());
      candidates_.pop_back();
      return Status::Found;
    }
    if (next_ <= first_) return Status::Done;
    if (skipped_ >= kScanPiece) return Status::Scanning;
    const std::int64_t start = std::max<std::int64_t>(first_, next_ - static_cast<std::int64_t>(kBatch));
    const std::int64_t n =
        source_.LineViews(start, std::span<std::string_view>(batch_.data(), static_cast<std::size_t>(next_ - start)));
    if (n <= 0) {
      next_ = first_;
      return Status::Done;
    }
    // The lines from the top of the batch down that fit in what is left
    // of this call's piece (one at least).
    std::int64_t from = n;
    std::int64_t bytes = 0;
    while (from > 0 && (from == n || skipped_ + bytes + cost(batch_[static_cast<std::size_t>(from - 1)]) <= kScanPiece)) {
      bytes += cost(batch_[static_cast<std::size_t>(from - 1)]);
      --from;
    }
    batchFirst_ = start;
    batchCount_ = n;
    next_ = start + from;
    for (std::int64_t i = from; i < n;) {
      const Pass pass = firstCandidate(i, n, INT64_MAX);
      skipped_ += pass.Skipped;
      if (!pass.Found) break;
      candidates_.push_back(pass.Stop);
      i = pass.Stop + 1;
    }
  }
}

}  // namespace vell::search
