// Motions by character and line, and to places within the line.
#pragma once

#include "action/counted.h"

namespace vell::motion {

using action::Cmd;
using action::Counted;
using action::Model;
using action::Motion;
using action::MotionType;

struct MoveDown : Counted<MoveDown, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::Linewise; }
};
struct MoveUp : Counted<MoveUp, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::Linewise; }
};
struct MoveLeft : Counted<MoveLeft, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::CharwiseExclusive; }
};
struct MoveRight : Counted<MoveRight, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::CharwiseExclusive; }
};
struct MoveToLineStart : Motion {
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::CharwiseExclusive; }
};
struct MoveToLineEnd : Motion {
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::CharwiseInclusive; }
};
struct MoveToLineContentStart : Motion {
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::CharwiseExclusive; }
};
// Count is the 1-based column to go to.
struct MoveToColumn : Counted<MoveToColumn, Motion> {
  using Counted::Counted;
  Cmd Execute(Model& m) const override;
  MotionType Type() const override { return action::CharwiseExclusive; }
};

}  // namespace vell::motion
