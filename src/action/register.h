// Registers: named slots of saved text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "action/mode.h"

namespace vell::action {

struct Register {
  RegisterType Type = CharwiseRegister;
  std::vector<std::string> Content;  // one element per line, no terminators

  bool operator==(const Register&) const = default;
};

// Register names are code points; ordered so listings are stable.
using RegisterTable = std::map<char32_t, Register>;

// The 43 empty registers: " _ * . % : #, a to z, 0 to 9.
RegisterTable DefaultRegisters();

}  // namespace vell::action
