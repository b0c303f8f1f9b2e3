// The binding tables of one mode: motions, operators and actions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/model.h"

namespace vell::input {

struct Binding {
  std::string_view kind;  // "motion", "operator", "action", or "" for none
  std::shared_ptr<const core::Motion> motion;
  std::shared_ptr<const core::Operator> operator_;
  std::shared_ptr<const core::Action> action;
};

struct Keymap {
  std::unordered_map<std::string, std::shared_ptr<const core::Motion>> motions;
  std::unordered_map<std::string, std::shared_ptr<const core::Operator>> operators;
  std::unordered_map<std::string, std::shared_ptr<const core::Action>> actions;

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
