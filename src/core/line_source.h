// Read access to a sequence of lines, for code that only reads text
// (searches, text objects, motions) and so can be tested on plain lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vell::core {

class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::int64_t LineCount() const = 0;
  // 0 <= i < LineCount(); the view is valid until the text next changes.
  virtual std::string_view Line(std::int64_t i) const = 0;
};

// A LineSource over a list of lines it refers to (for tests and small uses).
class VectorLines final : public LineSource {
 public:
  explicit VectorLines(const std::vector<std::string>& lines) : lines_(lines) {}
  std::int64_t LineCount() const override { return static_cast<std::int64_t>(lines_.size()); }
  std::string_view Line(std::int64_t i) const override {
    return lines_[static_cast<std::size_t>(i)];
  }

 private:
  const std::vector<std::string>& lines_;
};

}  // namespace vell::core
