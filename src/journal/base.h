// The base of a journal: the file as it was when the buffer was read or
// last written. Records replay over exactly that text, so recovery without
// a snapshot must refuse when the file on disk is no longer it.
#pragma once

#include <cstdint>
#include <string>

#include "journal/result.h"

namespace vell::journal {

struct FileBase {
  std::int64_t Size = 0;
  std::int64_t MtimeSec = 0;
  std::int64_t MtimeNsec = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Hash = 0;  // Hash64 of the whole content

  bool operator==(const FileBase&) const = default;
};

// Reads the file at `path` whole and describes it. An editor that has just
// read the file itself can fill FileBase from its own fstat and
// Hash64(content) instead.
Result<FileBase> ReadBase(const std::string& path);

// Ok when the file at `path` is still `base` (size, modification time,
// inode, and the hash of its content); otherwise a message saying how it
// differs, e.g. "... has changed since the journal began (its size ...)".
Status CheckBase(const std::string& path, const FileBase& base);

}  // namespace vell::journal
