// The active buffer's lines seen through the Model contract as a
// LineSource, for code that only reads text (text objects, searches).
#pragma once

#include "core/line_source.h"
#include "core/model.h"

namespace vell::core {

class ModelLines final : public LineSource {
 public:
  explicit ModelLines(Model& m) : m_(m) {}
  std::int64_t LineCount() const override { return m_.LineCount(); }
  std::string_view Line(std::int64_t i) const override { return m_.Line(i); }
  std::int64_t LineViews(std::int64_t first, std::span<std::string_view> out) const override {
    return m_.LineViews(first, out);
  }

 private:
  Model& m_;
};

}  // namespace vell::core
