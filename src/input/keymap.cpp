#include "input/keymap.h"

#include "action/change.h"
#include "action/command.h"
#include "action/delete.h"
#include "action/insert.h"
#include "action/misc.h"
#include "action/paste.h"
#include "command/registry.h"
#include "motion/basic.h"
#include "motion/command.h"
#include "motion/jump.h"
#include "motion/word.h"
#include "operator/change.h"
#include "operator/delete.h"
#include "operator/yank.h"

namespace vell::input {

Binding Keymap::Lookup(const std::string& seq) const {
  if (auto it = motions.find(seq); it != motions.end()) {
    return Binding{"motion", it->second, nullptr, nullptr};
  }
  if (auto it = operators.find(seq); it != operators.end()) {
    return Binding{"operator", nullptr, it->second, nullptr};
  }
  if (auto it = actions.find(seq); it != actions.end()) {
    return Binding{"action", nullptr, nullptr, it->second};
  }
  return Binding{};
}

namespace {

template <class Table>
bool tableHasPrefix(const Table& t, const std::string& seq) {
  for (const auto& [k, v] : t) {
    if (k.size() > seq.size() && k.compare(0, seq.size(), seq) == 0) return true;
  }
  return false;
}

template <class T, class... A>
std::shared_ptr<const T> make(A&&... a) {
  return std::make_shared<const T>(std::forward<A>(a)...);
}

// The motions shared by normal and visual mode.
void addMotions(Keymap& k) {
  using namespace motion;
  k.motions["j"] = make<MoveDown>(1);
  k.motions["k"] = make<MoveUp>(1);
  k.motions["h"] = make<MoveLeft>(1);
  k.motions["l"] = make<MoveRight>(1);
  k.motions["G"] = make<MoveToBottom>();
  k.motions["gg"] = make<MoveToTop>();
  k.motions["0"] = make<MoveToLineStart>();
  k.motions["$"] = make<MoveToLineEnd>();
  k.motions["_"] = make<MoveToLineContentStart>();
  k.motions["^"] = make<MoveToLineContentStart>();
  k.motions["|"] = make<MoveToColumn>(0);
  k.motions["w"] = make<MoveForwardWord>(1);
  k.motions["W"] = make<MoveForwardWORD>(1);
  k.motions["e"] = make<MoveForwardWordEnd>(1);
  k.motions["E"] = make<MoveForwardWORDEnd>(1);
  k.motions["b"] = make<MoveBackwardWord>(1);
}

}  // namespace

bool Keymap::HasPrefix(const std::string& seq) const {
  return tableHasPrefix(motions, seq) || tableHasPrefix(operators, seq) ||
         tableHasPrefix(actions, seq);
}

Keymap NewNormalKeymap() {
  Keymap k;
  addMotions(k);
  k.motions["<ctrl+u>"] = make<motion::ScrollUpHalfPage>();
  k.motions["<ctrl+d>"] = make<motion::ScrollDownHalfPage>();

  k.operators["d"] = make<operator_::DeleteOperator>();
  k.operators["y"] = make<operator_::YankOperator>();
  k.operators["c"] = make<operator_::ChangeOperator>();

  using namespace action;
  k.actions["i"] = make<EnterInsert>(0);
  k.actions["a"] = make<EnterInsertAfter>(0);
  k.actions["I"] = make<EnterInsertLineStart>(0);
  k.actions["A"] = make<EnterInsertLineEnd>(0);
  k.actions["o"] = make<OpenLineBelow>(0);
  k.actions["O"] = make<OpenLineAbove>(0);
  k.actions[":"] = make<EnterComandMode>();
  k.actions["v"] = make<EnterVisualMode>();
  k.actions["V"] = make<EnterVisualLineMode>();
  k.actions["<ctrl+v>"] = make<EnterVisualBlockMode>();
  k.actions["x"] = make<DeleteChar>(1);
  k.actions["D"] = make<DeleteToEndOfLine>(1);
  k.actions["C"] = make<ChangeToEndOfLine>(1);
  k.actions["s"] = make<SubstituteChar>(1);
  k.actions["S"] = make<SubstituteLine>(1);
  k.actions["p"] = make<Paste>(1);
  k.actions["P"] = make<PasteBefore>(1);
  return k;
}

Keymap NewVisualKeymap() {
  Keymap k;
  addMotions(k);
  k.operators["d"] = make<operator_::DeleteOperator>();
  k.operators["x"] = make<operator_::DeleteOperator>();
  k.operators["y"] = make<operator_::YankOperator>();
  k.operators["c"] = make<operator_::ChangeOperator>();
  k.actions["p"] = make<action::VisualPaste>(1);
  return k;
}

Keymap NewInsertKeymap() {
  Keymap k;
  k.motions["<down>"] = make<motion::MoveDown>(1);
  k.motions["<up>"] = make<motion::MoveUp>(1);
  k.motions["<left>"] = make<motion::MoveLeft>(1);
  k.motions["<right>"] = make<motion::MoveRight>(1);
  k.actions["<enter>"] = make<action::InsertNewline>();
  k.actions["<backspace>"] = make<action::InsertBackspace>();
  k.actions["<delete>"] = make<action::InsertDelete>();
  k.actions["<tab>"] = make<action::InsertTab>();
  k.actions["<ctrl+w>"] = make<action::InsertDeletePreviousWord>();
  k.actions["<home>"] = make<action::InsertHome>();
  k.actions["<end>"] = make<action::InsertEnd>();
  return k;
}

Keymap NewCommandKeymap() {
  Keymap k;
  k.motions["<left>"] = make<motion::MoveCommandLeft>();
  k.motions["<right>"] = make<motion::MoveCommandRight>();
  k.actions["<esc>"] = make<action::ExitCommandMode>();
  k.actions["<enter>"] = make<action::CommandExecute>(&command::DefaultRegistry());
  k.actions["<backspace>"] = make<action::CommandBackspace>();
  k.actions["<delete>"] = make<action::CommandDelete>();
  k.actions["<ctrl+w>"] = make<action::CommandDeletePreviousWord>();
  return k;
}

}  // namespace vell::input
