// The real editor model seen through the contract alone: every call goes to
// it, except that a change of many lines is made one line at a time.
// Running a step on both shows the buffer's bulk edits change nothing
// anyone can see.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"
#include "unit/forwarding_model.h"

namespace vell::testsupport {

class LineByLine final : public ForwardingModel {
 public:
  using ForwardingModel::ForwardingModel;

  core::SharedLines Replace(std::int64_t first, std::int64_t n, core::NewLines l) override {
    const std::int64_t count = m_.LineCount();
    first = std::clamp<std::int64_t>(first, 0, count);
    n = std::clamp<std::int64_t>(n, 0, count - first);
    std::vector<std::string> removed;
    for (std::int64_t k = 0; k < n; ++k) {
      removed.emplace_back(m_.Line(first));
      m_.Replace(first, 1, {});
    }
    std::int64_t at = first;
    auto one = [&](std::string s) {
      core::NewLines single;
      single.Moved.push_back(std::move(s));
      m_.Replace(at++, 0, std::move(single));
    };
    for (auto& s : l.Moved) one(std::move(s));
    if (l.Copies != nullptr) {
      for (std::int64_t t = 0; t < l.Times; ++t) {
        for (const auto& s : *l.Copies) one(s);
      }
    }
    return std::make_shared<const std::vector<std::string>>(std::move(removed));
  }
};

}  // namespace vell::testsupport
