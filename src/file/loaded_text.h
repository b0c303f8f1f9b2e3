// The text of a file as read: one block holding the file's bytes exactly,
// and an index of where each line ends. Immutable once built, and shared
// (std::shared_ptr<const LoadedText>) so that buffers, registers and
// history may keep views into it for as long as they hold the pointer.
//
// Memory is the file's size plus 4 bytes per line (and a few bytes for
// each 4 GiB of text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/line_source.h"
#include "file/format.h"

namespace vell::file {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// A block from std::malloc (so it can be grown with realloc while read).
using MallocBlock = std::unique_ptr<char, FreeDeleter>;

// A block of size bytes (at least 1) from std::malloc, its pages left
// untouched and, when large, advised to be huge pages: filling hundreds of
// megabytes a 4 KiB page fault at a time costs more than reading them.
// Null when memory is short.
MallocBlock AllocateBlock(std::size_t size);

class LoadedText final : public core::LineSource {
 public:
  // Splits the bytes of a file into lines: lines end at '\n'; if every
  // line break is "\r\n" the text is dos and lines are given without the
  // '\r'; a last line without a break is kept and remembered. An empty
  // text is one empty line without a final break.
  //
  // Takes the block (size bytes). lineBreaks is the number of '\n' bytes in
  // it when the caller counted them while reading, or -1 to count here.
  // Returns null only when the index cannot be allocated.
  static std::shared_ptr<const LoadedText> Adopt(MallocBlock block, std::size_t size,
                                                 std::int64_t lineBreaks = -1);
  // The same over a copy of bytes (for small texts and tests).
  static std::shared_ptr<const LoadedText> FromBytes(std::string_view bytes);

  std::int64_t LineCount() const override { return count_; }
  // 0 <= i < LineCount(). O(1); a view into the block, valid for as long
  // as this object lives.
  std::string_view Line(std::int64_t i) const override;

  const file::Format& Format() const { return format_; }
  // The file's bytes, exactly as read.
  std::string_view Bytes() const { return {block_.get(), size_}; }
  // Bytes held: the block plus the index.
  std::int64_t MemoryBytes() const;

  // Counts '\n' in data (at memory speed).
  static std::int64_t CountLineBreaks(const char* data, std::size_t size);

  LoadedText(const LoadedText&) = delete;
  LoadedText& operator=(const LoadedText&) = delete;

 private:
  LoadedText() = default;
  // Where line i ends: the offset of its '\n', or the block size for a
  // last line without one.
  std::uint64_t endOf(std::int64_t i) const;

  MallocBlock block_;
  std::size_t size_ = 0;
  std::int64_t count_ = 0;
  file::Format format_;
  // The low 32 bits of each line's end...
  std::unique_ptr<std::uint32_t[], FreeDeleter> endLow_;
  // ...and the high bits, as (first line, high bits) from where they
  // change: empty for a text under 4 GiB.
  std::vector<std::pair<std::int64_t, std::uint64_t>> endHigh_;
};

}  // namespace vell::file
