// A backing source for tests: lines it holds itself, immutable, shared the
// way a file's text as read is.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/line_source.h"

namespace vell::testsupport {

class StoredLines final : public core::LineSource {
 public:
  explicit StoredLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::int64_t LineCount() const override { return static_cast<std::int64_t>(lines_.size()); }
  std::string_view Line(std::int64_t i) const override { return lines_[static_cast<std::size_t>(i)]; }

 private:
  const std::vector<std::string> lines_;
};

inline std::shared_ptr<const StoredLines> Stored(std::vector<std::string> lines) {
  return std::make_shared<const StoredLines>(std::move(lines));
}

}  // namespace vell::testsupport
