/*
 * Builds the starting register table from three groups of names, 7 special, 26 letters and 10
 * digits. The groups do not overlap, so the map ends with 43 entries, each charwise and without
 * lines.
 */
#include "action/register.h"

namespace vell::action {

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

RegisterTable DefaultRegisters() {
  RegisterTable t;
  addSpecialRegisters(t);
  addNamedRegisters(t);
  addNumberedRegisters(t);
  return t;
}

}  // namespace vell::action
