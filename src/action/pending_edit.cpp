/*
 * Defines Execute for the command classes that enter the insert, command and visual modes and for
 * those that edit text in the first two. Each body is only VELL_PENDING(), so the macro itself has
 * to satisfy the action::Cmd return type. The model parameter is unnamed, so a body that uses the
 * model must name it first.
 */
#include "pending/pending.h"
#include "action/misc.h"
#include "action/insert.h"
#include "action/command.h"
namespace vell::action {
// Shares its name with the free function in mode_entry.cpp, which does not call it.
action::Cmd EnterInsert::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd EnterInsertAfter::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd EnterInsertLineStart::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd EnterInsertLineEnd::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd OpenLineBelow::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd OpenLineAbove::Execute(action::Model&) const { VELL_PENDING(); }
// The single m belongs to the class name, and the definition has to match the declaration.
action::Cmd EnterComandMode::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd EnterVisualMode::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd EnterVisualLineMode::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd EnterVisualBlockMode::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertChar::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertNewline::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertBackspace::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertDelete::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertTab::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertDeletePreviousWord::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd InsertCommandChar::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd ExitCommandMode::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd CommandBackspace::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd CommandDelete::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd CommandDeletePreviousWord::Execute(action::Model&) const { VELL_PENDING(); }
action::Cmd CommandExecute::Execute(action::Model&) const { VELL_PENDING(); }
}
