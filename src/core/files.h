// What the colon commands may do with the editor's files and its list of
// buffers: write, open, walk and close them, and ask whether quitting
// would lose changes. The editor implements it; a model without files
// (tests, fuzz targets) gives none, and the commands then behave as they
// did before files existed.
#pragma once

#include <cstdint>
#include <string>

#include "core/model.h"

namespace vell::core {

class Files {
 public:
  virtual ~Files() = default;

  // :w [NAME] and :w!. Writes the current buffer to its own file, or to
  // name (which names a buffer that has none). On success the command
  // bar tells what was written; a refusal leaves the buffer as it was.
  virtual MaybeError Write(const std::string& name, bool force) = 0;
  // :x and ZZ: writes the current buffer only when it has unsaved changes.
  virtual MaybeError WriteIfModified(bool force) = 0;
  // :wa: every modified buffer that has a file.
  virtual MaybeError WriteAll(bool force) = 0;

  // :e NAME, :e! NAME: shows that file's buffer (opened now if need be);
  // :e, :e!: reads the current buffer's file again.
  virtual MaybeError Edit(const std::string& name, bool force) = 0;

  // :ls, as one line for the command bar.
  virtual std::string Listing() = 0;
  // :bn and :bp (count times, wrapping), :b N.
  virtual MaybeError NextBuffer(std::int64_t count) = 0;
  virtual MaybeError PreviousBuffer(std::int64_t count) = 0;
  virtual MaybeError ShowBuffer(std::int64_t id) = 0;
  // :bd [N], :bd!: closes the buffer (0: the current one).
  virtual MaybeError DeleteBuffer(std::int64_t id, bool force) = 0;

  // Whether the run may end without losing changes: with all, any
  // modified buffer refuses; without, the current one or any other.
  virtual MaybeError MayQuit(bool all) = 0;
};

// The refusal of a quit, an :e or a :bd over unsaved changes.
inline constexpr const char* kNoWriteMessage = "No write since last change (add ! to override)";

}  // namespace vell::core
