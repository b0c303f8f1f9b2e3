// Text objects on the editor's text: iw, a(, i" and the others, after an
// operator and in the visual modes.
#pragma once

#include <optional>

#include "core/model.h"
#include "core/params.h"
#include "core/span.h"

namespace vell::motion {

// The span of the object whose key is p.Object (i when p.Inner, else a)
// at the cursor, with p.Count; nothing when there is no such object.
std::optional<core::Span> SelectObject(core::Model& m, const core::Params& p);

// In a visual mode: the selection grown to the object (or made the object,
// from a selection of one character); false, with nothing changed, when
// there is no such object.
bool SelectObjectInVisual(core::Model& m, const core::Params& p);

}  // namespace vell::motion
