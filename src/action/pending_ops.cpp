/*
 * Defines Execute for the paste, delete, change and substitute command classes, each with
 * VELL_PENDING() as its whole body.
 */
#include "pending/pending.h"
#include "action/paste.h"
#include "action/delete.h"
#include "action/change.h"
namespace vell::action {
action::Cmd Paste::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd PasteBefore::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd VisualPaste::Execute(action::Model&) const { VELL_PENDING(); }
// From here on the class names match free functions in normal_change.cpp, which do not go through
// Execute.
action::Cmd DeleteChar::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd DeleteToEndOfLine::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd ChangeToEndOfLine::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd SubstituteChar::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd SubstituteLine::Execute(action::Model&) const { VELL_PENDING(); }
}
