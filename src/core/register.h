// Registers: named slots of saved text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/mode.h"

namespace vell::core {

struct Register {
  RegisterType Type = CharwiseRegister;
  std::vector<std::string> Content;  // one element per line, no terminators

  bool operator==(const Register&) const = default;
};

// Register names are code points; ordered so listings are stable.
using RegisterTable = std::map<char32_t, Register>;

// A register name as UTF-8 text, for messages that show it; a value that
// is no code point shows as U+FFFD.
std::string NameText(char32_t name);

// The 43 empty registers: " _ * . % : #, a to z, 0 to 9.
RegisterTable DefaultRegisters();

}  // namespace vell::core
