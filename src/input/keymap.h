// The binding tables of one mode: motions, operators and actions, each
// keyed by its key sequence in the key notation (tui/notation.h) as the
// printer writes it: "j", "gg", "<ctrl+d>", "<enter>".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "action/interface.h"

namespace vell::input {

struct Binding {
  std::string_view kind;  // "motion", "operator", "action", or "" for none
  std::shared_ptr<const action::Motion> motion;
  std::shared_ptr<const action::Operator> operator_;
  std::shared_ptr<const action::Action> action;
};

struct Keymap {
  std::unordered_map<std::string, std::shared_ptr<const action::Motion>> motions;
  std::unordered_map<std::string, std::shared_ptr<const action::Operator>> operators;
  std::unordered_map<std::string, std::shared_ptr<const action::Action>> actions;

  // Looks in motions, then operators, then actions.
  Binding Lookup(const std::string& seq) const;
  // True when a bound sequence is strictly longer than seq and starts with it.
  bool HasPrefix(const std::string& seq) const;
};

Keymap NewNormalKeymap();
Keymap NewVisualKeymap();
Keymap NewInsertKeymap();
Keymap NewCommandKeymap();

}  // namespace vell::input
