// What the colon commands may do with the editor's files and its list of
// buffers: write, open, walk and close them, and ask whether quitting
// would lose changes. The editor implements it; a model without files
// (tests, fuzz targets) gives none, and the commands then behave as they
// did before files existed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

  // :b name, :bfirst, :blast and completion: every buffer in the list's
  // order, with its file name ("" for none).
  struct Named {
    std::int64_t Id = 0;
    std::string Name;
  };
  virtual std::vector<Named> Buffers() = 0;
  // The buffer the window showed before the one it shows (ctrl+^, :e #),
  // 0 when there is none; and the file names % and # stand for ("" when
  // the buffer has none).
  virtual std::int64_t AlternateBuffer() = 0;
  virtual std::string CurrentName() = 0;
  virtual std::string AlternateName() = 0;
  // :saveas NAME: writes the buffer to name, which becomes its file; the
  // file it had is left as it is.
  virtual MaybeError SaveAs(const std::string& name, bool force) = 0;
  // ctrl+g: the name, whether modified, the line count and where the
  // cursor is in it.
  virtual std::string FileInfo() = 0;

  // :help: the help buffer (made from lines the first time, read-only,
  // without a file) shown with line at the top.
  virtual MaybeError ShowHelp(const std::vector<std::string>& lines, std::int64_t line) = 0;

  // Whether the window may leave its buffer (refused over unsaved
  // changes to a file, as :e is).
  virtual MaybeError MayLeave() = 0;

  // Whether the run may end without losing changes: with all, any
  // modified buffer refuses; without, the current one or any other.
  virtual MaybeError MayQuit(bool all) = 0;
};

// The refusal of a quit, an :e or a :bd over unsaved changes.
inline constexpr const char* kNoWriteMessage = "No write since last change (add ! to override)";

}  // namespace vell::core
