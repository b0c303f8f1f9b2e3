#include "core/register.h"

#include <utf8proc.h>

namespace vell::core {

namespace {

Register emptyRegister() { return Register{CharwiseRegister, {}}; }

void addSpecialRegisters(RegisterTable& t) {
  for (char32_t c : {U'"', U'_', U'*', U'.', U'%', U':', U'#'}) t[c] = emptyRegister();
}

void addNamedRegisters(RegisterTable& t) {
  for (char32_t c = U'a'; c <= U'z'; ++c) t[c] = emptyRegister();
}

void addNumberedRegisters(RegisterTable& t) {
  for (char32_t c = U'0'; c <= U'9'; ++c) t[c] = emptyRegister();
}

}  // namespace

std::string NameText(char32_t name) {
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(name), buf);
  if (n <= 0) return "\xEF\xBF\xBD";
  return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

RegisterTable DefaultRegisters() {
  RegisterTable t;
  addSpecialRegisters(t);
  addNamedRegisters(t);
  addNumberedRegisters(t);
  return t;
}

}  // namespace vell::core
