// Edit scopes: the one thing that opens and closes an undo step. A key
// command, a macro run, a typed command line (each a key event), each
// command run at the start, and each stay in insert mode (from entering
// it to esc) are one; scopes nest, and the outermost closing makes what
// each buffer changed inside it one step of that buffer's history. A
// buffer switch inside a scope closes the step on the buffer left and
// opens one on the buffer entered.
#pragma once

#include <string>

#include "core/model.h"
#include "editor/model.h"

namespace vell::editor {

class EditScope {
 public:
  explicit EditScope(Model& m);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

 private:
  Model& m_;
};

// Runs one colon command in a scope of its own, as the entry point runs
// each of its -c commands.
core::MaybeError RunCommandLine(Model& m, const std::string& cmd);

}  // namespace vell::editor
