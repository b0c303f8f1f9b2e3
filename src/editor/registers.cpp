// The register store: 43 registers whose content is shared and never
// changed in place, and the one rotation of the numbered registers.
#include <memory>
#include <utility>

#include "editor/model.h"

namespace vell::editor {

std::pair<core::Register, bool> Model::GetRegister(char32_t name) {
  auto it = registers.find(name);
  if (it == registers.end()) return {core::Register{}, false};
  core::Register r{it->second.Type, {}};
  if (it->second.Content != nullptr) r.Content = *it->second.Content;
  return {std::move(r), true};
}

core::RegisterTable Model::Registers() const {
  core::RegisterTable table;
  for (const auto& [name, reg] : registers) {
    core::Register& r = table[name];
    r.Type = reg.Type;
    if (reg.Content != nullptr) r.Content = *reg.Content;
  }
  return table;
}

MaybeError Model::SetRegister(char32_t name, core::RegisterType t,
                              std::vector<std::string> cnt) {
  auto it = registers.find(name);
  if (it == registers.end()) {
    return core::Error{"Register '" + core::NameText(name) + "' does not exist."};
  }
  it->second.Type = t;
  it->second.Content = std::make_shared<const std::vector<std::string>>(std::move(cnt));
  return std::nullopt;
}

void Model::UpdateDefaultRegister(core::RegisterType t, std::vector<std::string> cnt) {
  UpdateDefaultRegister(t, std::make_shared<const std::vector<std::string>>(std::move(cnt)));
}

void Model::UpdateDefaultRegister(core::RegisterType t, core::SharedLines shared) {
  // One rotation: 9 takes 8, ..., 1 takes 0. Moving is as good as copying
  // here, since each source is overwritten right after.
  for (char32_t n = U'9'; n >= U'1'; --n) registers[n] = std::move(registers[n - 1]);
  // 0 and the unnamed register get the same lines: one copy serves both.
  registers[U'0'] = StoredRegister{t, shared};
  registers[U'"'] = StoredRegister{t, std::move(shared)};
}

}  // namespace vell::editor
