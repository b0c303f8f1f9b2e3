// The register store: 44 registers whose content is shared and never
// changed in place, and the one rotation of the numbered registers.
#include <memory>
#include <utility>

#include "editor/model.h"
#include "tui/clipboard.h"

namespace vell::editor {

std::pair<core::Register, bool> Model::GetRegister(char32_t name) {
  auto it = registers_.find(name);
  if (it == registers_.end()) return {core::Register{}, false};
  core::Register r{it->second.Type, {}};
  if (it->second.Content != nullptr) r.Content = *it->second.Content;
  return {std::move(r), true};
}

core::RegisterTable Model::Registers() const {
  core::RegisterTable table;
  for (const auto& [name, reg] : registers_) {
    core::Register& r = table[name];
    r.Type = reg.Type;
    if (reg.Content != nullptr) r.Content = *reg.Content;
  }
  return table;
}

MaybeError Model::SetRegister(char32_t name, core::RegisterType t,
                              std::vector<std::string> cnt) {
  auto it = registers_.find(name);
  if (it == registers_.end()) {
    return core::Error{"Register '" + core::NameText(name) + "' does not exist."};
  }
  it->second.Type = t;
  it->second.Content = std::make_shared<const std::vector<std::string>>(std::move(cnt));
  return std::nullopt;
}

void Model::UpdateDefaultRegister(core::RegisterType t, core::SharedLines shared) {
  // One rotation: 9 takes 8, ..., 1 takes 0. Moving is as good as copying
  // here, since each source is overwritten right after.
  for (char32_t n = U'9'; n >= U'1'; --n) registers_[n] = std::move(registers_[n - 1]);
  // 0 and the unnamed register get the same lines: one copy serves both.
  registers_[U'0'] = StoredRegister{t, shared};
  registers_[U'"'] = StoredRegister{t, std::move(shared)};
}

void Model::StoreRegister(char32_t name, core::RegisterType t, core::SharedLines cnt) {
  if (name == U'_') return;  // kept nowhere, and nothing rotates
  if (!core::IsNameable(name) || name == U'"') {
    UpdateDefaultRegister(t, std::move(cnt));
    return;
  }
  const char32_t target = core::ReadName(name);
  StoredRegister& slot = registers_[target];
  if (name != target) {
    core::Register old{slot.Type, {}};
    if (slot.Content != nullptr) old.Content = *slot.Content;
    core::Register joined = core::Appended(old, t, cnt != nullptr ? *cnt : std::vector<std::string>{});
    slot = StoredRegister{joined.Type, std::make_shared<const std::vector<std::string>>(
                                           std::move(joined.Content))};
  } else {
    slot = StoredRegister{t, std::move(cnt)};
  }
  // The unnamed register shares the lines; the numbered ones stay.
  registers_[U'"'] = slot;
  if (target == U'+' || target == U'*') sendToClipboard(target, slot.Type, slot.Content);
}

void Model::sendToClipboard(char32_t name, core::RegisterType t, const core::SharedLines& lines) {
  // Measured before anything is copied: a yank of a million lines is
  // refused here without building its text.
  std::size_t size = 0;
  if (lines != nullptr) {
    for (const auto& l : *lines) {
      size += l.size() + 1;
      if (size > tui::kMaxClipboardBytes + 1) break;
    }
  }
  if (size > tui::kMaxClipboardBytes + 1) {
    bar_.Error = core::Error{"Kept in register " + core::NameText(name) +
                               ", but too large (over 1 MiB) to send to the terminal's clipboard."};
    return;
  }
  const std::string text = core::RegisterText(core::Register{t, lines != nullptr ? *lines : std::vector<std::string>{}});
  terminalWrites_ += tui::ClipboardSequence(
      name == U'+' ? tui::Selection::Clipboard : tui::Selection::Primary, text);
}

}  // namespace vell::editor
