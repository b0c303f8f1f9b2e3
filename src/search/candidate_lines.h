// The lines of a text that may hold a match of a pattern, found without
// asking the regular-expression engine about the others.
//
// A pattern with bytes every match contains (Pattern::RequiredSize) skips
// each line that lacks them. Lines are read in batches (LineSource::LineViews);
// lines that follow each other in memory with one or two bytes between them
// (the line breaks of a file as read) are searched as one block, a hit that
// runs over the end of a line counting for no line. Other lines are
// searched one at a time. A line longer than kLongLine is always given: the
// caller searches it in pieces under its own budget. A pattern without such
// bytes gives every line.
//
// Each call looks at about kScanPiece bytes at most before it returns, so
// a caller with a deadline can look at the clock between calls.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/line_source.h"
#include "search/find.h"
#include "search/pattern.h"

namespace vell::search {

class CandidateLines {
 public:
  static constexpr std::int64_t kScanPiece = std::int64_t{1} << 18;
  static constexpr std::int64_t kLongLine = std::int64_t{1} << 20;

  // Lines first .. last of text (clamped to it), visited from first up
  // (Forward) or from last down (Backward). The pattern and the text must
  // outlive this object, and the text must not change while it is used.
  CandidateLines(const Pattern& pattern, const core::LineSource& text, std::int64_t first,
                 std::int64_t last, Direction direction);

  enum class Status {
    Found,     // Line() and Text() are the next line that may match
    Scanning,  // a piece was looked at, nothing yet: call again
    Done,      // no more lines
  };
  Status Next();

  std::int64_t Line() const { return line_; }
  std::string_view Text() const { return text_; }
  // The bytes the last call passed over (each line's length and one for
  // its break), not counting a line it gave.
  std::int64_t Skipped() const { return skipped_; }

 private:
  static constexpr std::size_t kBatch = 512;

  const Pattern& pattern_;
  const core::LineSource& source_;
  std::int64_t first_ = 0;
  std::int64_t last_ = -1;
  bool forward_ = true;
  // Forward: the first line not read yet; backward: one past the lowest
  // line read so far.
  std::int64_t next_ = 0;
  std::array<std::string_view, kBatch> batch_{};
  std::int64_t batchFirst_ = 0;  // the line batch_[0] is
  std::int64_t batchCount_ = 0;
  std::int64_t at_ = 0;                  // forward: the next index of batch_ to look at
  std::vector<std::int64_t> candidates_;  // backward: indexes of batch_ still to give, lowest first
  std::int64_t line_ = -1;
  std::string_view text_;
  std::int64_t skipped_ = 0;

  // Looks through batch_[from, to) for a line that may hold a match,
  // passing over lines until about `limit` bytes are passed (one line at
  // least is looked at). Found: Stop is that line; else Stop is the first
  // line not looked at. Skipped: the bytes passed over.
  struct Pass {
    std::int64_t Stop = 0;
    bool Found = false;
    std::int64_t Skipped = 0;
  };
  Pass firstCandidate(std::int64_t from, std::int64_t to, std::int64_t limit) const;
  bool give(std::int64_t index);
  Status nextForward();
  Status nextBackward();
};

}  // namespace vell::search
