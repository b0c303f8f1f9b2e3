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
#include <memory>
#include <string_view>

#include "core/line_source.h"
#include "file/format.h"
#include "file/line_index.h"
#include "file/memory_block.h"

namespace vell::file {

class LoadedText final : public core::LineSource {
 public:
  // Splits the bytes of a file into lines: lines end at '\n'; if every
  // line break is "\r\n" the text is dos and lines are given without the
  // '\r'; a last line without a break is kept and remembered. An empty
  // text is one empty line without a final break.
  //
  // Takes the block (size bytes) and the index of its line breaks, built
  // while it was read (LineIndex::Finish done over all of it). Returns
  // null only when memory for the index runs out.
  static std::shared_ptr<const LoadedText> Adopt(MallocBlock block, std::size_t size, LineIndex index);
  // The same, the index built here.
  static std::shared_ptr<const LoadedText> Adopt(MallocBlock block, std::size_t size);
  // The same over a copy of bytes (for small texts and tests).
  static std::shared_ptr<const LoadedText> FromBytes(std::string_view bytes);

  std::int64_t LineCount() const override { return count_; }
  // 0 <= i < LineCount(). O(1); a view into the block, valid for as long
  // as this object lives.
  std::string_view Line(std::int64_t i) const override;
  // Every line with its line break is kept as read: the block's bytes
  // themselves (all but a last line without a break).
  core::StoredLines Stored(std::int64_t first, std::int64_t most) const override;

  const file::Format& Format() const { return format_; }
  // The file's bytes, exactly as read.
  std::string_view Bytes() const { return {block_.get(), size_}; }
  // Bytes held: the block plus the index.
  std::int64_t MemoryBytes() const;

  LoadedText(const LoadedText&) = delete;
  LoadedText& operator=(const LoadedText&) = delete;

 private:
  LoadedText() = default;
  MallocBlock block_;
  std::size_t size_ = 0;
  std::int64_t count_ = 0;
  file::Format format_;
  // Where each line ends: the offset of its '\n', or the block size for a
  // last line without one.
  LineIndex ends_;
};

}  // namespace vell::file
