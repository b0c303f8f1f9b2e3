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

// The 44 empty registers: " _ * + . % : #, a to z, 0 to 9.
RegisterTable DefaultRegisters();

// Whether name may be given with " before a command: a to z, A to Z (an
// append), 0 to 9, '"', '_' (keeps nothing) and the clipboard's '+' and '*'.
bool IsNameable(char32_t name);

// The register a put or an insert reads for name: none is '"', A to Z
// read a to z.
char32_t ReadName(char32_t name);

// The text of a register as typed or inserted: its lines joined by line
// breaks, and a linewise register's last line ended by one too.
std::string RegisterText(const Register& r);

// old with the lines add of type t appended: lines to or from a linewise
// register make a linewise one of all the lines; two characterwise texts
// join, the first of add continuing the last line of old; with a block,
// the lines follow as more lines of the block.
Register Appended(const Register& old, RegisterType t, const std::vector<std::string>& add);

}  // namespace vell::core
