/*
 * Gives the delete, yank and change operators bodies that print a notice to stderr and abort the
 * process, so calling one of them ends the program.
 */
#include "pending/pending.h"
#include "operator/delete.h"
#include "operator/yank.h"
#include "operator/change.h"
namespace vell::operator_ {
// No return statement is needed in these bodies: the macro's last call is std::abort, which does
// not come back.
action::Cmd DeleteOperator::Operate(action::Model&, action::Position, action::Position, action::MotionType) const { VELL_PENDING(); }
action::Cmd DeleteOperator::DoublePress(action::Model&, std::int64_t) const { VELL_PENDING(); }
action::Cmd YankOperator::Operate(action::Model&, action::Position, action::Position, action::MotionType) const { VELL_PENDING(); }
action::Cmd YankOperator::DoublePress(action::Model&, std::int64_t) const { VELL_PENDING(); }
action::Cmd ChangeOperator::Operate(action::Model&, action::Position, action::Position, action::MotionType) const { VELL_PENDING(); }
action::Cmd ChangeOperator::DoublePress(action::Model&, std::int64_t) const { VELL_PENDING(); }
}
