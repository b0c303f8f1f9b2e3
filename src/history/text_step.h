// What one step of the undo history did to a buffer's lines, enough to
// revert it and apply it again.
#pragma once

#include <cstdint>

#include "core/buffer.h"

namespace vell::history {

// The lines First .. First+Before->size()-1 as they were before the step
// were replaced by AfterCount lines. Before is held for the step's whole
// life (by reference: the very lines a register got when the step cut
// them); the lines the step made are in the buffer while it is applied and
// held in After only while it is undone, so the step never keeps a second
// copy of text the buffer holds.
struct TextStep {
  std::int64_t First = 0;
  core::SharedLines Before;  // never null
  std::int64_t AfterCount = 0;
  // Which side is out of the buffer changes as the step is undone and
  // redone; the tree only keeps the step, it never reads it, so this one
  // field stays writable behind the tree's const view.
  mutable core::SharedLines After;
};

}  // namespace vell::history
