// The dump printed at exit: the windows and the buffers they show.
#include <string>

#include "editor/model.h"
#include "format/record.h"

namespace vell::editor {

void WriteDump(const Model& m, bool escapeControls, const core::TextSink& out) {
  format::List wins;
  for (const auto& w : m.WindowList()) wins.Add(format::Address(w.get()));
  out("PRINTING WINDOWS: " + wins.Str() + "\n");
  out("PRINTING ACTIVE WINDOW: &" + core::PlusV(m.ActiveWindowView()) + "\n");
  for (const auto& w : m.WindowList()) {
    out("\t");
    core::WritePlusV(*w->Buffer, escapeControls, out);
    out("\n");
  }
}

std::string Dump(const Model& m, bool escapeControls) {
  std::string s;
  WriteDump(m, escapeControls, [&s](std::string_view p) { s += p; });
  return s;
}

}  // namespace vell::editor
