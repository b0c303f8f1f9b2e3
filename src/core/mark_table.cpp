/*
 * Keeps the marks in one fixed array, with slot as the single place that decides which names
 * count, so that testing, setting and reading agree.
 */
#include "core/mark_table.h"

#include "core/budget.h"

namespace vell::core {

std::optional<std::size_t> MarkTable::slot(char32_t name) {
  if (name >= U'a' && name <= U'z') return static_cast<std::size_t>(name - U'a');
  if (name == U'\'' || name == U'`') return kJump;
  return std::nullopt;
}

bool MarkTable::IsMark(char32_t name) { return slot(name).has_value(); }

void MarkTable::Set(char32_t name, Position at) {
  if (const auto i = slot(name)) marks_[*i] = at;
}

std::optional<Position> MarkTable::Get(char32_t name) const {
  const auto i = slot(name);
  return i ? marks_[*i] : std::nullopt;
}

void MarkTable::Follow(std::int64_t first, std::int64_t removed, std::int64_t inserted) {
  for (auto& mark : marks_) {
    if (!mark || mark->Line < first) continue;
    if (mark->Line >= SatAdd(first, removed)) {
      mark->Line = SatAdd(mark->Line, SatSub(inserted, removed));
    } else if (mark->Line - first >= inserted) {
      mark.reset();
    }
  }
}

}  // namespace vell::core
