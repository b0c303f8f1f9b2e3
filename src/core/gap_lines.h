// A gap buffer of lines held as their own strings: the edited and new
// lines of a LineList.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vell::core {

// Reads are constant time, and a run of inserts or removals at or next to
// one index costs constant amortised time per call, because only the gap
// moves (and moving a line moves its string, never copies it).
class GapLines {
 public:
  GapLines() = default;
  explicit GapLines(std::vector<std::string> lines);

  std::int64_t Size() const { return static_cast<std::int64_t>(store_.size()) - gapLen(); }

  // Unchecked: 0 <= i < Size().
  const std::string& At(std::int64_t i) const { return store_[static_cast<std::size_t>(phys(i))]; }
  std::string& At(std::int64_t i) { return store_[static_cast<std::size_t>(phys(i))]; }

  // Unchecked: 0 <= at <= Size(). The lines are moved in, the copies
  // copied times over; room is made once for all of them.
  void Insert(std::int64_t at, std::string line);
  void Insert(std::int64_t at, std::vector<std::string>&& lines);
  void InsertCopies(std::int64_t at, const std::vector<std::string>& lines, std::int64_t times);
  // Unchecked: 0 <= at, 0 <= n, at + n <= Size(). Removes lines at ..
  // at+n-1 and gives them back in order, moved out, not copied.
  std::vector<std::string> Take(std::int64_t at, std::int64_t n);
  // Room for n more lines, made now in one step (the gap stays where it is).
  void Reserve(std::int64_t n) { (void)openGap(gapStart_, n); }

 private:
  std::vector<std::string> store_;  // lines before the gap, the gap, lines after
  std::int64_t gapStart_ = 0;
  std::int64_t gapEnd_ = 0;

  std::int64_t gapLen() const { return gapEnd_ - gapStart_; }
  std::int64_t phys(std::int64_t i) const { return i < gapStart_ ? i : i + gapLen(); }
  void moveGap(std::int64_t to);
  // Puts the gap at index at, holding room for at least n lines. Given
  // copies (n lines in all), a regrowth writes them straight into the new
  // storage, times over, so every slot is written once; then it returns
  // true and the copies stand before the gap.
  bool openGap(std::int64_t at, std::int64_t n, const std::vector<std::string>* copies = nullptr,
               std::int64_t times = 0);
};

}  // namespace vell::core
