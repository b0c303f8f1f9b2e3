// Writing a text to its file so that nothing is ever lost: the text goes
// to a new file in the same folder, is synced, and is renamed over the
// old one, so a crash at any moment leaves the old file or the new one,
// whole. Every refusal leaves the file on disk as it was and no temporary
// file behind.
//
// A symbolic link is followed: the file it points to is replaced and the
// link stays. Permissions, owner and group are kept. Where a new file
// cannot take the old one's place, the text is written over the file
// itself instead: a file with other hard links (every name must see the
// new text), a file whose owner or group a new file would not get, a file
// in a folder that does not let us create a file or replace this one (a
// read-only folder, a sticky folder and a file of another user). That
// write cannot be atomic, so before its first byte the new text is made
// recoverable (SaveOptions::BeforeInPlace, or else a recovery copy beside
// the file, removed once the write is done), and the space is reserved
// first so a full disk refuses before anything is overwritten.
//
// The temporary file is locked (flock) by the save writing it; one left
// by a save that was killed is removed by the next save or load of that
// file (RemoveStaleTemporaries).
#pragma once

#include <cstdint>
#include <functional>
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
  // Called just before the text is written over the file itself, with
  // every refusal already made: makes the new text recoverable if the
  // write is cut (the editor's journal takes a snapshot of it, durable).
  // Gives "" when it is, else why not; then a recovery copy is written
  // instead, and if that fails too the write is refused.
  std::function<std::string()> BeforeInPlace;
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

// Removes the temporary files of earlier saves of the file at target
// (".NAME.vell-tmp-..." beside it, ours) whose save has ended: no process
// holds their lock any more. A save in progress keeps its own.
void RemoveStaleTemporaries(const std::string& target);

// The file a path names once symbolic links are followed (the path itself
// when it is not a link; possibly a file that does not exist yet, for a
// link pointing nowhere). err is set on failure (ELOOP for a cycle).
std::string FollowLinks(const std::string& path, int& err);

}  // namespace vell::file
