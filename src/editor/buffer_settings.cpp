// The options that belong to a buffer follow it in and out of the window.
#include "core/option_table.h"
#include "editor/model.h"

namespace vell::editor {

void Model::SwapBufferSettings(std::int64_t leaving, std::int64_t entering) {
  if (leaving == entering) return;
  bufferSettings_[leaving] = settings_;
  auto it = bufferSettings_.find(entering);
  const core::Settings& from = it == bufferSettings_.end() ? globalSettings_ : it->second;
  for (const core::Option& o : core::Options()) {
    if (o.Scope == core::OptionScope::Buffer) o.Put(settings_, o.Get(from));
  }
  if (it != bufferSettings_.end()) bufferSettings_.erase(it);
}

}  // namespace vell::editor
