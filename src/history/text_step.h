// What one step of the undo history did to a buffer's lines, enough to
// revert it and apply it again.
#pragma once

#include <cstdint>
#include <vector>

#include "core/buffer.h"

namespace vell::history {

// One entry of a step: the lines First .. First+Before->size()-1 as they
// were were replaced by AfterCount lines. Before is held for the step's whole
// life (by reference: the very lines a register got when the step cut
// them); the lines the step made are in the buffer while it is applied and
// held in After only while it is undone, so the step never keeps a second
// copy of text the buffer holds.
struct TextPiece {
  std::int64_t First = 0;
  core::SharedLines Before;  // never null
  std::int64_t AfterCount = 0;
  // Which side is out of the buffer changes as the step is undone and
  // redone; the tree only keeps the step, it never reads it, so this one
  // field stays writable behind the tree's const view.
  mutable core::SharedLines After;
  // Instead of the above (Before empty, AfterCount 0), for lines edited
  // in place (Buffer::Rewrite): the texts of those lines on the side that
  // is not in the buffer. Undoing and redoing both exchange them with the
  // buffer's, so the step and the buffer never hold one text twice.
  std::shared_ptr<core::LineEdits> Edits;
};

// A step: the entries of the buffer's change log, in the order made (a
// step whose edits lay far apart has several); undone last first.
struct TextStep {
  std::vector<TextPiece> Pieces;
};

}  // namespace vell::history
