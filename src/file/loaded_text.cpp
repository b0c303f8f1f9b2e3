/*
 * Builds a text from a block of bytes and answers line queries by arithmetic on the offsets in the
 * index. FromBytes copies its input and passes through both Adopt overloads; the one given an
 * index fills in the object. Line and Stored then return views into the block, without copying.
 */
#include "file/loaded_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace vell::file {

std::shared_ptr<const LoadedText> LoadedText::Adopt(MallocBlock block, std::size_t size, LineIndex index) {
  std::shared_ptr<LoadedText> text(new (std::nothrow) LoadedText());
  if (!text) return nullptr;
  const bool finalNewline = size > 0 && block.get()[size - 1] == '\n';
  // Taken before Add below, whose end is not a line break: an empty text gets one line but zero
  // breaks, and so is not dos.
  const std::int64_t lineBreaks = index.Count();
  // A last line without a break ends where the text does.
  if (!finalNewline && !index.Add(size)) return nullptr;
  text->count_ = index.Count();
  text->format_.FinalNewline = finalNewline;
  text->format_.Dos = lineBreaks > 0 && index.AllCrLf();
  text->ends_ = std::move(index);
  text->block_ = std::move(block);
  text->size_ = size;
  return text;
}

std::shared_ptr<const LoadedText> LoadedText::Adopt(MallocBlock block, std::size_t size) {
  LineIndex index;
  if (!index.Finish(block.get(), size)) return nullptr;
  return Adopt(std::move(block), size, std::move(index));
}

std::shared_ptr<const LoadedText> LoadedText::FromBytes(std::string_view bytes) {
  MallocBlock block = AllocateBlock(bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
  return Adopt(std::move(block), bytes.size());
}

std::string_view LoadedText::Line(std::int64_t i) const {
  std::uint64_t begin = i == 0 ? 0 : ends_.End(i - 1) + 1;
  std::uint64_t end = ends_.End(i);
  // In a dos text every line break is "\r\n"; a last line without a break
  // keeps a '\r' it may end with, since no '\n' follows it.
  const bool broken = i + 1 < count_ || format_.FinalNewline;
  // The end is the offset of the '\n', so one less also drops the '\r': for "a\r\n" it goes from 2
  // to 1, leaving "a".
  if (format_.Dos && broken) --end;
  return {block_.get() + begin, static_cast<std::size_t>(end - begin)};
}

core::StoredLines LoadedText::Stored(std::int64_t first, std::int64_t most) const {
  const std::int64_t broken = format_.FinalNewline ? count_ : count_ - 1;
  const std::int64_t n = std::min(most, broken - first);
  if (n <= 0) return {{}, 0, false, most};
  const std::uint64_t begin = first == 0 ? 0 : ends_.End(first - 1) + 1;
  const std::uint64_t end = ends_.End(first + n - 1) + 1;
  return {{block_.get() + begin, static_cast<std::size_t>(end - begin)}, n, format_.Dos, 0};
}

std::int64_t LoadedText::MemoryBytes() const { return static_cast<std::int64_t>(size_) + ends_.MemoryBytes(); }

}  // namespace vell::file
