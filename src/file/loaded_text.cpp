#include "file/loaded_text.h"

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>

namespace vell::file {

MallocBlock AllocateBlock(std::size_t size) {
  MallocBlock block(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (block && size >= 4 * kHuge) {
    // The whole huge pages inside the block; the advice is only advice,
    // so its failure changes nothing.
    auto begin = (reinterpret_cast<std::uintptr_t>(block.get()) + kHuge - 1) & ~(kHuge - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(block.get()) + size) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  return block;
}

std::int64_t LoadedText::CountLineBreaks(const char* data, std::size_t size) {
  // Sixteen bytes at a time: each comparison gives -1 in every lane that
  // holds '\n', subtracted into per-lane byte counters that are summed
  // before they can overflow. The compilers' plain loops over bytes are
  // not vectorised at the optimisation level the editor is built with.
  typedef unsigned char Bytes16 __attribute__((vector_size(16)));
  constexpr std::size_t kLanes = 16;
  constexpr std::size_t kRounds = 255;
  const Bytes16 newline = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                           '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
  std::int64_t n = 0;
  std::size_t at = 0;
  while (size - at >= kLanes) {
    Bytes16 counts = {};
    std::size_t rounds = std::min(kRounds, (size - at) / kLanes);
    for (std::size_t r = 0; r < rounds; ++r, at += kLanes) {
      Bytes16 v;
      std::memcpy(&v, data + at, kLanes);
      counts -= (Bytes16)(v == newline);
    }
    for (std::size_t lane = 0; lane < kLanes; ++lane) n += counts[lane];
  }
  for (; at < size; ++at) n += data[at] == '\n';
  return n;
}

std::shared_ptr<const LoadedText> LoadedText::Adopt(MallocBlock block, std::size_t size,
                                                    std::int64_t lineBreaks) {
  const char* data = block.get();
  if (lineBreaks < 0) lineBreaks = size == 0 ? 0 : CountLineBreaks(data, size);

  std::shared_ptr<LoadedText> text(new (std::nothrow) LoadedText());
  if (!text) return nullptr;
  const bool finalNewline = size > 0 && data[size - 1] == '\n';
  text->count_ = finalNewline ? lineBreaks : lineBreaks + 1;
  text->endLow_.reset(reinterpret_cast<std::uint32_t*>(
      AllocateBlock(static_cast<std::size_t>(text->count_) * sizeof(std::uint32_t)).release()));
  if (!text->endLow_) return nullptr;

  std::uint32_t* low = text->endLow_.get();
  std::uint64_t high = 0;
  std::int64_t line = 0;
  std::int64_t crlf = 0;
  auto record = [&](std::uint64_t offset) {
    if ((offset >> 32) != high) {
      high = offset >> 32;
      text->endHigh_.emplace_back(line, high);
    }
    low[line++] = static_cast<std::uint32_t>(offset);
    crlf += offset > 0 && data[offset - 1] == '\r';
  };
  std::size_t at = 0;
#if defined(__SSE2__)
  // Sixty-four bytes a step, the line breaks among them as bits of a
  // mask: short lines cost no call each, as memchr would.
  const __m128i newline = _mm_set1_epi8('\n');
  for (; size - at >= 64; at += 64) {
    auto maskAt = [&](std::size_t k) -> std::uint64_t {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + k));
      return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)));
    };
    std::uint64_t mask = maskAt(0) | maskAt(16) << 16 | maskAt(32) << 32 | maskAt(48) << 48;
    while (mask != 0) {
      record(at + static_cast<std::uint64_t>(__builtin_ctzll(mask)));
      mask &= mask - 1;
    }
  }
#endif
  while (at < size) {
    const void* nl = std::memchr(data + at, '\n', size - at);
    if (nl == nullptr) break;
    std::size_t offset = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
    record(offset);
    at = offset + 1;
  }
  if (!finalNewline) {
    std::uint64_t offset = size;
    if ((offset >> 32) != high) text->endHigh_.emplace_back(line, offset >> 32);
    low[line++] = static_cast<std::uint32_t>(offset);
  }
  text->format_.FinalNewline = finalNewline;
  text->format_.Dos = lineBreaks > 0 && crlf == lineBreaks;
  text->block_ = std::move(block);
  text->size_ = size;
  return text;
}

std::shared_ptr<const LoadedText> LoadedText::FromBytes(std::string_view bytes) {
  MallocBlock block = AllocateBlock(bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
  return Adopt(std::move(block), bytes.size());
}

std::uint64_t LoadedText::endOf(std::int64_t i) const {
  std::uint64_t high = 0;
  if (!endHigh_.empty()) {
    // The last change at or before line i (a handful of entries at most).
    auto it = std::upper_bound(endHigh_.begin(), endHigh_.end(), i,
                               [](std::int64_t line, const auto& e) { return line < e.first; });
    if (it != endHigh_.begin()) high = std::prev(it)->second;
  }
  return (high << 32) | endLow_[static_cast<std::size_t>(i)];
}

std::string_view LoadedText::Line(std::int64_t i) const {
  std::uint64_t begin = i == 0 ? 0 : endOf(i - 1) + 1;
  std::uint64_t end = endOf(i);
  // In a dos text every line break is "\r\n"; a last line without a break
  // keeps a '\r' it may end with, since no '\n' follows it.
  const bool broken = i + 1 < count_ || format_.FinalNewline;
  if (format_.Dos && broken) --end;
  return {block_.get() + begin, static_cast<std::size_t>(end - begin)};
}

std::int64_t LoadedText::MemoryBytes() const {
  return static_cast<std::int64_t>(size_) + count_ * static_cast<std::int64_t>(sizeof(std::uint32_t)) +
         static_cast<std::int64_t>(endHigh_.size() * sizeof(endHigh_[0]));
}

}  // namespace vell::file
