// Motions by character and line, and to places within the line.
#pragma once

#include "action/counted.h"

namespace vell::motion {

using core::Cmd;
using action::Counted;
using core::Model;
using core::Motion;
using core::MotionType;

struct MoveDown : Counted<MoveDown, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::Linewise; }
};
struct MoveUp : Counted<MoveUp, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::Linewise; }
};
struct MoveLeft : Counted<MoveLeft, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::CharwiseExclusive; }
};
struct MoveRight : Counted<MoveRight, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::CharwiseExclusive; }
};
struct MoveToLineStart : Motion {
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::CharwiseExclusive; }
};
struct MoveToLineEnd : Motion {
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::CharwiseInclusive; }
};
struct MoveToLineContentStart : Motion {
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::CharwiseExclusive; }
};
// Count is the 1-based column to go to.
struct MoveToColumn : Counted<MoveToColumn, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return core::CharwiseExclusive; }
};

}  // namespace vell::motion
