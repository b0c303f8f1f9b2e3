#include "motion/mark_jump.h"

#include <algorithm>
#include <optional>

#include "core/character.h"
#include "core/mark_table.h"
#include "core/offsets.h"
#include "core/register.h"

namespace vell::motion {

using core::Model;

namespace {

// The mark's place inside the buffer, or the error that says why there
// is none.
core::MaybeError find(Model& m, char32_t name, core::Position& at) {
  if (!core::MarkTable::IsMark(name)) {
    return core::Error{"Unknown mark '" + core::NameText(name) + "'."};
  }
  const std::optional<core::Position> mark = m.Mark(name);
  if (!mark) return core::Error{"Mark not set"};
  // Only the line is brought into the buffer; the column is as stored, so callers must clamp it or
  // choose another.
  at = *mark;
  at.Line = core::ClampLine(m, at.Line);
  return std::nullopt;
}

}  // namespace

core::MaybeError GoToMarkLine(Model& m, const core::Params& p) {
  core::Position at;
  if (auto err = find(m, p.Char, at)) return err;
  const std::string_view line = m.Line(at.Line);
  std::int64_t x = 0;
  while (x < core::Len(line) && (line[static_cast<std::size_t>(x)] == ' ' || line[static_cast<std::size_t>(x)] == '\t')) ++x;
  m.SetCursorY(at.Line);
  // The first non-blank, or on a line of blanks the last; always the start
  // of the character there (a blank may carry a combining mark).
  m.SetCursorX(core::CharStartAt(line, std::min(x, std::max<std::int64_t>(0, core::Len(line) - 1))));
  return std::nullopt;
}

core::MaybeError GoToMark(Model& m, const core::Params& p) {
  core::Position at;
  if (auto err = find(m, p.Char, at)) return err;
  m.SetCursorY(at.Line);
  m.SetCursorX(at.Col);
  m.ClampCursorX();
  return std::nullopt;
}

}  // namespace vell::motion
