// The shape shared by every step that takes a count: a small value with a
// Count field whose WithCount gives a copy carrying the new count.
#pragma once

#include <cstdint>
#include <memory>

#include "core/model.h"

namespace vell::action {

using namespace core;

template <class Self, class Base = Action>
class Counted : public Base, public Repeatable {
 public:
  std::int64_t Count = 0;

  Counted() = default;
  explicit Counted(std::int64_t count) : Count(count) {}

  std::unique_ptr<Action> WithCount(std::int64_t n) const override {
    auto copy = std::make_unique<Self>(static_cast<const Self&>(*this));
    copy->Count = n;
    return copy;
  }
};

}  // namespace vell::action
