// The options that belong to a buffer follow it in and out of the
// window; those that belong to a window stay with the window.
#include "core/option_table.h"
#include "editor/model.h"

#include <vector>

namespace vell::editor {

// settings_ holds the live values. All of them are stored under the id being left, but only the
// buffer-scope ones are read back; an id with no entry takes the global values.
void Model::SwapBufferSettings(std::int64_t leaving, std::int64_t entering) {
  if (leaving == entering) return;
  bufferSettings_[leaving] = settings_;
  auto it = bufferSettings_.find(entering);
  const core::Settings& from = it == bufferSettings_.end() ? globalSettings_ : it->second;
  for (const core::Option& o : core::Options()) {
    if (o.Scope == core::OptionScope::Buffer) o.Put(settings_, o.Get(from));
  }
  // Erased only now, because from may refer to this entry. From here on settings_ alone holds the
  // entered buffer's values.
  if (it != bufferSettings_.end()) bufferSettings_.erase(it);
}

// The same exchange for window-scope options; those of buffer scope stay in settings_ untouched.
void Model::swapWindowSettings(std::int64_t leaving, std::int64_t entering) {
  if (leaving == entering) return;
  windowSettings_[leaving] = settings_;
  auto it = windowSettings_.find(entering);
  const core::Settings& from = it == windowSettings_.end() ? globalSettings_ : it->second;
  for (const core::Option& o : core::Options()) {
    if (o.Scope == core::OptionScope::Window) o.Put(settings_, o.Get(from));
  }
  if (it != windowSettings_.end()) windowSettings_.erase(it);
}

namespace {

// The options of one scope, found once.
const std::vector<const core::Option*>& optionsOf(core::OptionScope scope) {
  static const auto rows = [] {
    // Indexed by the scope's numeric value, which must stay below 3. The pointers lead into
    // core::Options(), so its entries must stay in place.
    std::vector<std::vector<const core::Option*>> byScope(3);
    for (const core::Option& o : core::Options()) byScope[static_cast<std::size_t>(o.Scope)].push_back(&o);
    return byScope;
  }();
  return rows[static_cast<std::size_t>(scope)];
}

}  // namespace

core::Settings Model::SettingsOf(const core::Window& w) const {
  if (w.Id == activeWindow_) return settings_;
  core::Settings s = settings_;
  auto own = windowSettings_.find(w.Id);
  const core::Settings& mine = own == windowSettings_.end() ? globalSettings_ : own->second;
  const core::Buffer* shown = ActiveWindowView().Buffer;
  // Pointing at settings_ means the window shows the active window's buffer, whose live values s
  // already has. Another buffer uses its stored entry, or the global values when it has none or
  // the window has no buffer.
  const core::Settings* buffer = &settings_;
  if (w.Buffer != shown) {
    auto b = w.Buffer == nullptr ? bufferSettings_.end() : bufferSettings_.find(w.Buffer->Id);
    buffer = b == bufferSettings_.end() ? &globalSettings_ : &b->second;
  }
  for (const core::Option* o : optionsOf(core::OptionScope::Window)) o->Put(s, o->Get(mine));
  if (buffer != &settings_) {
    for (const core::Option* o : optionsOf(core::OptionScope::Buffer)) o->Put(s, o->Get(*buffer));
  }
  // Comes after the copying above, so the buffer's own file type wins over a stored one.
  if (w.Buffer != nullptr) s.Filetype = w.Buffer->Filetype;
  return s;
}

}  // namespace vell::editor
