#include "file/line_index.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <iterator>

namespace vell::file {

namespace {

constexpr std::size_t kStep = 64;

// The bytes of data[0 .. 64) equal to c, as the bits of a mask.
inline std::uint64_t maskOf(const char* data, char c) {
#if defined(__SSE2__)
  const __m128i want = _mm_set1_epi8(c);
  auto part = [&](int k) -> std::uint64_t {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
  };
  return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
#else
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < kStep; ++k) mask |= static_cast<std::uint64_t>(data[k] == c) << k;
  return mask;
#endif
}

}  // namespace

bool LineIndex::nextSegment() {
  if (used_ == kSegments) return false;
  const std::size_t entries = std::size_t{1} << (kFirstBits + used_);
  MallocBlock block = AllocateBlock(entries * sizeof(std::uint32_t));
  if (!block) return false;
  out_ = reinterpret_cast<std::uint32_t*>(block.get());
  segments_[used_++].reset(reinterpret_cast<std::uint32_t*>(block.release()));
  room_ = static_cast<std::int64_t>(entries);
  return true;
}

void LineIndex::record(std::uint64_t end) {
  if ((end >> 32) != high_) {
    high_ = end >> 32;
    endHigh_.emplace_back(count_, high_);
  }
  *out_++ = static_cast<std::uint32_t>(end);
  --room_;
  ++count_;
}

bool LineIndex::Add(std::uint64_t end) {
  if (room_ == 0 && !nextSegment()) return false;
  record(end);
  return true;
}

bool LineIndex::Scan(const char* data, std::size_t size) {
  // Steps start at multiples of 64 from the text's start, so a 4 GiB mark
  // (a multiple of 64) never falls inside one: the high bits are looked
  // at once a step, and each end is the step's low bits plus its place.
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  std::size_t at = scanned_;
  // The segment's state in locals while the loop runs (stored back
  // before anything else may look at it).
  std::uint32_t* out = out_;
  std::uint32_t* roomEnd = out_ + room_;
  auto sync = [&] {
    const std::int64_t found = out - out_;
    count_ += found;
    room_ -= found;
    out_ = out;
  };
  for (; at < size && size - at >= kStep; at += kStep) {
    std::uint64_t newlines = maskOf(data + at, '\n');
    if (!lone_) {
      // Until a break without '\r' before it is seen, the text may be dos.
      const std::uint64_t returns = maskOf(data + at, '\r');
      lone_ = (newlines & ~(returns << 1 | (afterCr_ ? 1 : 0))) != 0;
      afterCr_ = (returns & kTop) != 0;
    }
    if (newlines == 0) continue;
    if ((at >> 32) != high_) {
      sync();
      high_ = at >> 32;
      endHigh_.emplace_back(count_, high_);
    }
    if (roomEnd - out <= static_cast<std::ptrdiff_t>(kStep)) {
      // The segment may fill inside this step: one end at a time.
      sync();
      do {
        if (room_ == 0 && !nextSegment()) return false;
        record(at + static_cast<std::uint64_t>(__builtin_ctzll(newlines)));
        newlines &= newlines - 1;
      } while (newlines != 0);
      out = out_;
      roomEnd = out_ + room_;
      continue;
    }
    // The first four ends without a branch each (a step of short lines
    // has one or two, and a branch per end would be mispredicted once a
    // step): each is written, and kept only if there was one.
    const auto base = static_cast<std::uint32_t>(at);
    for (int k = 0; k < 4; ++k) {
      *out = base + static_cast<std::uint32_t>(__builtin_ctzll(newlines | kTop));
      out += newlines != 0;
      newlines &= newlines - 1;
    }
    while (newlines != 0) {
      *out++ = base + static_cast<std::uint32_t>(__builtin_ctzll(newlines));
      newlines &= newlines - 1;
    }
  }
  sync();
  scanned_ = at;
  return true;
}

bool LineIndex::Finish(const char* data, std::size_t size) {
  if (!Scan(data, size)) return false;
  for (std::size_t at = scanned_; at < size; ++at) {
    if (data[at] == '\n') {
      if (room_ == 0 && !nextSegment()) return false;
      lone_ = lone_ || !afterCr_;
      record(at);
    }
    afterCr_ = data[at] == '\r';
    scanned_ = at + 1;
  }
  return true;
}

std::uint64_t LineIndex::highAt(std::int64_t i) const {
  // The last change at or before line i (a handful of entries at most).
  auto it = std::upper_bound(endHigh_.begin(), endHigh_.end(), i,
                             [](std::int64_t line, const auto& e) { return line < e.first; });
  return it == endHigh_.begin() ? 0 : std::prev(it)->second;
}

std::int64_t LineIndex::MemoryBytes() const {
  // The ends written; the pages of a segment past them are never touched.
  return count_ * static_cast<std::int64_t>(sizeof(std::uint32_t)) +
         static_cast<std::int64_t>(endHigh_.size() * sizeof(endHigh_[0]));
}

}  // namespace vell::file
