// Word motions: w, W, e, E, b, crossing line ends.
#pragma once

#include <utility>

#include "action/counted.h"

namespace vell::motion {

// Byte classes of the word motions.
bool isBlank(unsigned char c);
bool isWordChar(unsigned char c);
bool isWordPunctuation(unsigned char c);

// Step functions: (x, y) in, the next (x, y) out; they only read the buffer.
std::pair<std::int64_t, std::int64_t> nextWordStart(action::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWORDStart(action::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWordEnd(action::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWORDEnd(action::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> prevWordStart(action::Model& m, std::int64_t x, std::int64_t y);

struct MoveForwardWord : action::Counted<MoveForwardWord, action::Motion> {
  using Counted::Counted;
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseExclusive; }
};
struct MoveForwardWORD : action::Counted<MoveForwardWORD, action::Motion> {
  using Counted::Counted;
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseExclusive; }
};
struct MoveForwardWordEnd : action::Counted<MoveForwardWordEnd, action::Motion> {
  using Counted::Counted;
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseInclusive; }
};
struct MoveForwardWORDEnd : action::Counted<MoveForwardWORDEnd, action::Motion> {
  using Counted::Counted;
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseInclusive; }
};
struct MoveBackwardWord : action::Counted<MoveBackwardWord, action::Motion> {
  using Counted::Counted;
  action::Cmd Execute(action::Model& m) const override;
  action::MotionType Type() const override { return action::CharwiseExclusive; }
};

}  // namespace vell::motion
