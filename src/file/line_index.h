// Where each line of a text ends, found while the text's bytes come in:
// the reader hands each part to Scan right after reading it, while it is
// still in the processor's cache, so a file is split into lines without a
// second pass over memory.
//
// An end is the offset of a '\n', kept as its low 32 bits (4 bytes a
// line) plus the rare change of the high bits, so a text past 4 GiB costs
// a few bytes more, not 4 more a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "file/memory_block.h"

namespace vell::file {

class LineIndex {
 public:
  LineIndex() = default;
  LineIndex(LineIndex&&) noexcept = default;
  LineIndex& operator=(LineIndex&&) noexcept = default;

  // Records the line breaks in data[Scanned() .. size) in whole steps of
  // 64 bytes, leaving less than one step for the next call. data is the
  // text so far from its start (it may have moved since the last call,
  // the bytes scanned before must not have changed). False when out of
  // memory for the index (the index is then of no further use).
  bool Scan(const char* data, std::size_t size);
  // Records the rest, up to size, the end of the text; no Scan after it.
  bool Finish(const char* data, std::size_t size);
  // Adds one end by hand (a last line that has no break ends at the
  // text's size). False when out of memory.
  bool Add(std::uint64_t end);

  // How far the text has been scanned.
  std::size_t Scanned() const { return scanned_; }
  // Ends recorded: the '\n' found, plus those added.
  std::int64_t Count() const { return count_; }
  // Every '\n' found came right after a '\r' (true while none was found).
  bool AllCrLf() const { return !lone_; }
  // 0 <= i < Count(). O(1).
  std::uint64_t End(std::int64_t i) const {
    const auto u = static_cast<std::uint64_t>(i);
    const int k = segmentOf(u);
    const std::uint64_t high = endHigh_.empty() ? 0 : highAt(i);
    return (high << 32) | segments_[static_cast<std::size_t>(k)].get()[u - segmentStart(k)];
  }
  // Bytes the ends take.
  std::int64_t MemoryBytes() const;

 private:
  // The ends are kept in segments that double in size, segment k holding
  // kFirst << k of them: the index grows without ever moving or copying
  // what it holds (so its peak memory is what it holds), and room set
  // aside but not reached costs nothing, its pages never touched.
  static constexpr int kFirstBits = 12;
  static constexpr int kSegments = 64 - kFirstBits;
  static int segmentOf(std::uint64_t i) { return 63 - __builtin_clzll((i >> kFirstBits) + 1); }
  static std::uint64_t segmentStart(int k) { return ((std::uint64_t{1} << k) - 1) << kFirstBits; }

  // A new segment, when the last one is full. False when out of memory.
  bool nextSegment();
  void record(std::uint64_t end);
  std::uint64_t highAt(std::int64_t i) const;

  std::unique_ptr<std::uint32_t[], FreeDeleter> segments_[kSegments];
  int used_ = 0;  // segments allocated
  // Where the next end goes in the last segment, and how many more fit.
  std::uint32_t* out_ = nullptr;
  std::int64_t room_ = 0;
  std::int64_t count_ = 0;
  std::size_t scanned_ = 0;
  // A '\n' without a '\r' before it was found: the text is not dos, and
  // the scan stops looking for '\r'.
  bool lone_ = false;
  // Until then: the last byte scanned was '\r' (for a "\r\n" split
  // between steps).
  bool afterCr_ = false;
  // The high bits of the ends, as (first line, high bits) from where they
  // change: empty for a text under 4 GiB.
  std::vector<std::pair<std::int64_t, std::uint64_t>> endHigh_;
  std::uint64_t high_ = 0;
};

}  // namespace vell::file
