/*
 * Builds the starting table of empty registers and holds the rules for names and contents: which
 * names may be given, which slot a name reads, how lines become text and how an append merges two
 * types. These are free functions on values, so an append gives back a new register and leaves
 * storing it to the caller.
 */
#include "core/register.h"

#include <utf8proc.h>

namespace vell::core {

namespace {

Register emptyRegister() { return Register{CharwiseRegister, {}}; }

void addSpecialRegisters(RegisterTable& t) {
  for (char32_t c : {U'"', U'_', U'*', U'+', U'.', U'%', U':', U'#'}) t[c] = emptyRegister();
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

bool IsNameable(char32_t name) {
  return (name >= U'a' && name <= U'z') || (name >= U'A' && name <= U'Z') ||
         (name >= U'0' && name <= U'9') || name == U'"' || name == U'_' || name == U'+' ||
         name == U'*';
}

char32_t ReadName(char32_t name) {
  if (name == 0) return U'"';
  if (name >= U'A' && name <= U'Z') return name - U'A' + U'a';
  return name;
}

std::string RegisterText(const Register& r) {
  std::string out;
  for (std::size_t i = 0; i < r.Content.size(); ++i) {
    if (i > 0) out += '\n';
    out += r.Content[i];
  }
  // Linewise lines a and b give "a\nb\n", charwise ones "a\nb"; a linewise register holding one
  // empty line still gives "\n".
  if (r.Type == LinewiseRegister && !r.Content.empty()) out += '\n';
  return out;
}

Register Appended(const Register& old, RegisterType t, const std::vector<std::string>& add) {
  // Nothing to merge with, so the addition brings its own type; the call to back() further down
  // relies on old having a line.
  if (old.Content.empty()) return Register{t, add};
  Register out = old;
  if (old.Type == LinewiseRegister || t == LinewiseRegister) {
    out.Type = LinewiseRegister;
    out.Content.insert(out.Content.end(), add.begin(), add.end());
    return out;
  }
  if (old.Type == CharwiseRegister && t == CharwiseRegister) {
    // Guards front() and begin() + 1, which need at least one added line.
    if (add.empty()) return out;
    // Appending "d", "e" to "ab", "c" gives "ab", "cd", "e".
    out.Content.back() += add.front();
    out.Content.insert(out.Content.end(), add.begin() + 1, add.end());
    return out;
  }
  // Here at least one side is blockwise and neither is linewise.
  out.Type = BlockwiseRegister;
  out.Content.insert(out.Content.end(), add.begin(), add.end());
  return out;
}

}  // namespace vell::core
