// What an operator acts on, as the key handler resolves it: the span of a
// motion, a text object or a visual selection, or the lines of a doubled
// operator key (dd, yy, cc).
#pragma once

#include <cstdint>

#include "core/model.h"
#include "core/span.h"

namespace vell::operator_ {

struct Target {
  core::Span Span;        // ordered; a block only from a block selection
  core::Position Origin;  // the cursor before the motion (a selection: its start)
  bool Doubled = false;   // the operator key typed again: Count lines from the cursor
  std::int64_t Count = 1;
  // The register named before the command with ", or 0 for none.
  char32_t Register = 0;

  // A span from a motion's two ends and its type; in block visual mode a
  // characterwise span is the block.
  static Target FromMotion(core::Mode mode, core::Position start, core::Position end,
                           core::MotionType type);
  static Target DoubledAt(core::Position cursor, std::int64_t count);
};

// An exclusive characterwise span that ends at the start of a later line,
// or in its indentation, ends instead at the end of the line of the last
// word it moved over (lines of blanks hold none), inclusive: dw or y3w
// over the last word of a line takes neither the line break nor the next
// line's indentation. From an empty line over no word it ends at the
// next line's start: the empty line's break alone.
void EndBeforeLineStart(core::Model& m, Target& t);

// The same span from any other exclusive motion (a search, a mark, a
// paragraph): when it starts at or before the first non-blank of its line
// it takes the lines before the end's line whole (d} from a line's start
// deletes the paragraph's lines), otherwise it ends as EndBeforeLineStart
// says. Spans that do not end at the start of a later line stay.
void MotionEndAtLineStart(core::Model& m, Target& t);

using OperatorFn = core::MaybeError (*)(core::Model& m, const Target& t);

// Cuts a characterwise or block span (inclusive) and puts the cursor where
// it began (a block: its top line and left column), clamped to the line;
// gives back what was cut.
core::SharedLines CutAndStand(core::Model& m, const core::Span& s);

}  // namespace vell::operator_
