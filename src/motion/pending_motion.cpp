/*
 * Gives the motion types of the basic, command, jump and word headers an Execute whose whole body
 * is VELL_PENDING. The model parameter is left unnamed, as no body here uses it.
 */
#include "pending/pending.h"
#include "motion/basic.h"
#include "motion/command.h"
#include "motion/jump.h"
#include "motion/word.h"
namespace vell::motion {
// A member function that is not inline may have one definition in a program, so a body here and a
// full one for the same type in another source cannot be linked together. That goes for each
// Execute below, and a new motion takes over by having its line here removed.
action::Cmd MoveDown::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveUp::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveLeft::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveRight::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveToLineStart::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveToLineEnd::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveToLineContentStart::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveToColumn::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveCommandLeft::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveCommandRight::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveToTop::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveToBottom::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd ScrollDownHalfPage::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd ScrollUpHalfPage::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveForwardWord::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveForwardWORD::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveForwardWordEnd::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveForwardWORDEnd::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd MoveBackwardWord::Execute(action::Model&) const { VELL_PENDING(); }
}
