/*
 * Compares each buffer's text with what the last look recorded, using the change count to skip
 * unchanged buffers. The first buffer that went from valid to invalid ends the check.
 */
#include "editor/text_validity.h"

#include <fmt/format.h>

#include "core/character.h"

namespace vell::editor {

namespace {

// The first line of b that is not valid UTF-8, or -1.
std::int64_t firstInvalidLine(const core::Buffer& b) {
  for (std::int64_t y = 0; y < b.LineCount(); ++y) {
    if (!core::IsValidUtf8(b.Line(y))) return y;
  }
  return -1;
}

}  // namespace

std::optional<std::string> TextValidity::Check(const Model& m) {
  const auto& list = m.BufferList();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const core::Buffer& b = *list.At(i).Buffer;
    auto it = seen_.find(b.Id);
    if (it != seen_.end() && it->second.changes == b.ChangeCount()) continue;
    const std::int64_t bad = firstInvalidLine(b);
    if (it == seen_.end()) {
      seen_[b.Id] = Seen{b.ChangeCount(), bad < 0};
      continue;
    }
    // Returns before the record is updated, so the next call reads this buffer again. The line
    // reported counts from 0.
    if (it->second.valid && bad >= 0) {
      return fmt::format("buffer {} was valid UTF-8 and its line {} no longer is", b.Id, bad);
    }
    it->second = Seen{b.ChangeCount(), bad < 0};
  }
  return std::nullopt;
}

}  // namespace vell::editor
