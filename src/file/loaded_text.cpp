#include "file/loaded_text.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vell::file {

std::int64_t LoadedText::CountLineBreaks(const char* data, std::size_t size) {
  // std::count over bytes compiles to a vectorised loop; memchr per line
  // would cost a call for each short line.
  std::int64_t n = 0;
  // Chunks keep the counter of the vectorised loop from being widened on
  // every byte.
  constexpr std::size_t kChunk = 1 << 16;
  for (std::size_t at = 0; at < size; at += kChunk) {
    std::size_t len = std::min(kChunk, size - at);
    n += std::count(data + at, data + at + len, '\n');
  }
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
  text->endLow_.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(text->count_)]);
  if (!text->endLow_) return nullptr;

  std::uint32_t* low = text->endLow_.get();
  std::uint64_t high = 0;
  std::int64_t line = 0;
  std::int64_t crlf = 0;
  const char* at = data;
  const char* end = data + size;
  while (at < end) {
    const char* nl = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (nl == nullptr) break;
    std::uint64_t offset = static_cast<std::uint64_t>(nl - data);
    if ((offset >> 32) != high) {
      high = offset >> 32;
      text->endHigh_.emplace_back(line, high);
    }
    low[line++] = static_cast<std::uint32_t>(offset);
    if (nl > data && nl[-1] == '\r') ++crlf;
    at = nl + 1;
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
  MallocBlock block(static_cast<char*>(std::malloc(bytes.empty() ? 1 : bytes.size())));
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
