// The recovery copy: when vell must exit with unsaved changes (SIGTERM,
// SIGHUP, SIGQUIT, or keys from a pipe ending), each modified buffer's
// text is written to a new file, so that nothing typed is lost.
//
// Call it from the main loop once the signal handler has set its flag,
// not from the handler itself (it allocates).
#pragma once

#include <string>
#include <vector>

#include "core/line_source.h"
#include "file/format.h"

namespace vell::file {

struct RecoveryResult {
  bool Ok = false;
  // The copy's path.
  std::string Path;
  // One line for stderr, e.g.
  //   vell: unsaved changes to "notes.txt" saved in "notes.txt.vell-recovery"
  std::string Message;
};

// Writes the lines, in format, to a new file that cannot clash with any
// existing one (created exclusively; the name gets -2, -3, ... until one
// is free), with permissions 0600, synced.
//
// The copy goes beside the buffer's file: "dir/notes.txt" gives
// "dir/notes.txt.vell-recovery". When that folder cannot take it (not
// writable, missing, full), or for a buffer without a name (path empty,
// the copy then being "unnamed.vell-recovery"), the current folder is
// tried, then $HOME, then the temporary folder ($TMPDIR or /tmp).
RecoveryResult WriteRecoveryCopy(const std::string& path, const core::LineSource& lines,
                                 const Format& format);

// The folders tried for path, in order (exposed for tests and messages).
std::vector<std::string> RecoveryFolders(const std::string& path);

}  // namespace vell::file
