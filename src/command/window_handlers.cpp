/*
 * Checks what a window command needs, then hands it to the core::Windows of the model; a null one
 * means there is just one window. The commands that open a window share split and differ in its
 * two flags.
 */
#include "command/window_handlers.h"

#include "core/windows.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

constexpr const char* kOneWindow = "This editor has one window only";

MaybeError split(Model& m, const FileArgs& args, bool sideBySide, bool empty) {
  core::Windows* w = m.WindowCommands();
  if (w == nullptr) return Error{kOneWindow};
  if (args.size() > 1) return Error{"Only one file name is allowed"};
  return w->Split(sideBySide, args.empty() ? std::string() : args.front(), empty, 0);
}

}  // namespace

MaybeError cmdSplit(Model& m, const FileArgs& args, bool) { return split(m, args, false, false); }
MaybeError cmdVsplit(Model& m, const FileArgs& args, bool) { return split(m, args, true, false); }
MaybeError cmdNew(Model& m, const FileArgs& args, bool) { return split(m, args, false, true); }
MaybeError cmdVnew(Model& m, const FileArgs& args, bool) { return split(m, args, true, true); }

MaybeError cmdOnly(Model& m, const FileArgs&, bool) {
  core::Windows* w = m.WindowCommands();
  // Without window commands there are no others to close, so this succeeds.
  return w == nullptr ? std::nullopt : w->Only();
}

MaybeError cmdClose(Model& m, const FileArgs&, bool) {
  core::Windows* w = m.WindowCommands();
  // A null w counts as one window, and is tested first so that Count is not called on it.
  if (w == nullptr || w->Count() <= 1) return Error{"Cannot close last window"};
  return w->Close();
}

}  // namespace vell::command
