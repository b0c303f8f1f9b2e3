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
std::pair<std::int64_t, std::int64_t> nextWordStart(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWORDStart(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWordEnd(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWORDEnd(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> prevWordStart(core::Model& m, std::int64_t x, std::int64_t y);

struct MoveForwardWord : action::Counted<MoveForwardWord, core::Motion> {
  using Counted::Counted;
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseExclusive; }
};
struct MoveForwardWORD : action::Counted<MoveForwardWORD, core::Motion> {
  using Counted::Counted;
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseExclusive; }
};
struct MoveForwardWordEnd : action::Counted<MoveForwardWordEnd, core::Motion> {
  using Counted::Counted;
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseInclusive; }
};
struct MoveForwardWORDEnd : action::Counted<MoveForwardWORDEnd, core::Motion> {
  using Counted::Counted;
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseInclusive; }
};
struct MoveBackwardWord : action::Counted<MoveBackwardWord, core::Motion> {
  using Counted::Counted;
  core::Cmd Execute(core::Model& m) const override;
  core::MotionType Type() const override { return core::CharwiseExclusive; }
};

}  // namespace vell::motion
