// The editor's side of a line range: the text, the current line, the
// marks '< and '> of the last visual selection, and the search pattern.
#pragma once

#include "core/model.h"
#include "core/model_lines.h"
#include "search/range.h"
#include "search/search_state.h"

namespace vell::command {

class ModelRangeContext final : public search::RangeContext {
 public:
  explicit ModelRangeContext(core::Model& m) : m_(m), lines_(m) {}

  const core::LineSource& Text() const override { return lines_; }
  std::int64_t CurrentLine() const override { return m_.CursorY(); }
  // Only '< and '> are set (by : in a visual mode); other marks are not kept.
  std::optional<std::int64_t> MarkLine(char name) const override;
  search::PatternOptions SearchOptions() const override;
  std::string LastPattern() const override { return m_.Search().LastPattern; }
  void UsedPattern(std::string_view pattern) override;

 private:
  core::Model& m_;
  core::ModelLines lines_;
};

}  // namespace vell::command
