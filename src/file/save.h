// Writing a text to its file so that nothing is ever lost: the text goes
// to a new file in the same folder, is synced, and is renamed over the
// old one, so a crash at any moment leaves the old file or the new one,
// whole. Every refusal leaves the file on disk as it was and no temporary
// file behind.
//
// A symbolic link is followed: the file it points to is replaced and the
// link stays. A file with other hard links is written in place instead,
// so that every name sees the new text (that write cannot be atomic; it
// reserves the space first so a full disk refuses before anything is
// overwritten). Permissions are kept, and owner and group where the user
// may set them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/line_source.h"
#include "file/format.h"
#include "file/identity.h"

namespace vell::file {

struct SaveOptions {
  // Written with ! : overrides the refusals a user may override (a file
  // changed on disk, a file that exists though none was expected, a
  // read-only file the user owns).
  bool Force = false;
  // The file as vell last read or wrote it (LoadResult::Identity or the
  // last SaveResult::Identity). None for a buffer that has no file yet:
  // then a file already at path is refused unless forced.
  std::optional<FileIdentity> Expected;
};

struct SaveResult {
  bool Ok = false;
  std::int64_t Bytes = 0;
  std::int64_t Lines = 0;
  // The file as written: the Expected of the next write.
  FileIdentity Identity;
  // Success: "NAME" N lines, M bytes written. Refusal: "NAME": reason,
  // e.g. "notes": read-only (add ! to override). NAME is path as given.
  std::string Message;
};

SaveResult Save(const std::string& path, const core::LineSource& lines, const Format& format,
                const SaveOptions& options);

// The file a path names once symbolic links are followed (the path itself
// when it is not a link; possibly a file that does not exist yet, for a
// link pointing nowhere). err is set on failure (ELOOP for a cycle).
std::string FollowLinks(const std::string& path, int& err);

}  // namespace vell::file
