// r and a character: replacing characters in place.
#pragma once

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

// p.Count characters from the cursor become p.Char (enter: the line
// breaks there instead). Fails quietly, changing nothing, when fewer than
// p.Count characters remain on the line.
core::MaybeError ReplaceChar(core::Model& m, const core::Params& p);

// Every character of the visual selection becomes p.Char, back in normal
// mode with the cursor at the selection's start. Enter is refused quietly
// (a selection is not broken into lines).
core::MaybeError ReplaceSelection(core::Model& m, const core::Params& p);

}  // namespace vell::action
