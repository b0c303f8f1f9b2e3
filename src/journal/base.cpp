/*
 * Takes a fingerprint of a file and later tells whether the file on disk still matches it.
 * ReadBase opens the file, hashes its content in chunks and pairs the hash with stat data from the
 * same descriptor. CheckBase compares stat fields first and calls ReadBase only when they agree,
 * so a stat mismatch costs one system call while a match costs reading the whole file.
 */
#include "journal/base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <fmt/format.h>

#include "journal/file_io.h"
#include "journal/hash.h"

namespace vell::journal {
namespace {

// Hash stays 0 here; ReadBase sets it once the content is read, and CheckBase does not compare the
// one in its own stat result.
FileBase fromStat(const struct stat& st) {
  FileBase b;
  b.Size = st.st_size;
  b.MtimeSec = st.st_mtim.tv_sec;
  b.MtimeNsec = st.st_mtim.tv_nsec;
  b.Inode = st.st_ino;
  return b;
}

std::string openFailure(const std::string& path, int err) {
  if (err == ENOENT) return fmt::format("{} no longer exists", path);
  return fmt::format("cannot read {}: {}", path, ErrnoText(err));
}

}  // namespace

Result<FileBase> ReadBase(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO with no writer, which the S_ISREG test then
  // turns away.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) return Result<FileBase>::Failure(openFailure(path, errno));
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0)
    return Result<FileBase>::Failure(fmt::format("cannot read {}: {}", path, ErrnoText(errno)));
  if (!S_ISREG(st.st_mode))
    return Result<FileBase>::Failure(fmt::format("{} is not a regular file", path));
  Hasher hasher;
  std::vector<char> chunk(1 << 20);
  std::int64_t offset = 0;
  // A file of 3,000,000 bytes arrives as 1,048,576, 1,048,576 and 902,848 bytes; the next read
  // gives 0 and ends the loop.
  for (;;) {
    auto got = ReadAt(fd.Get(), offset, chunk.data(), static_cast<std::int64_t>(chunk.size()), path);
    if (!got) return got.AsStatus();
    if (got.Value() == 0) break;
    hasher.Update(std::string_view(chunk.data(), static_cast<std::size_t>(got.Value())));
    offset += got.Value();
  }
  // The description after the read, so a file rewritten while it was read
  // does not pass as the old one.
  if (::fstat(fd.Get(), &st) != 0)
    return Result<FileBase>::Failure(fmt::format("cannot read {}: {}", path, ErrnoText(errno)));
  FileBase b = fromStat(st);
  if (b.Size != offset)
    return Result<FileBase>::Failure(fmt::format("{} changed while it was being read", path));
  b.Hash = hasher.Digest();
  return b;
}

Status CheckBase(const std::string& path, const FileBase& base) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Status::Failure(openFailure(path, errno));
  FileBase now = fromStat(st);
  const char* what = nullptr;
  // The first difference found names the reason, so a file saved by renaming a new one over it is
  // reported as replaced even if its content is equal.
  if (now.Inode != base.Inode)
    what = "it was replaced by another file";
  else if (now.Size != base.Size)
    what = "its size differs";
  else if (now.MtimeSec != base.MtimeSec || now.MtimeNsec != base.MtimeNsec)
    what = "its modification time differs";
  if (what == nullptr) {
    auto read = ReadBase(path);
    if (!read) return read.AsStatus();
    if (read->Hash != base.Hash || read->Size != base.Size) what = "its content differs";
  }
  if (what == nullptr) return {};
  return Status::Failure(fmt::format("{} has changed since the journal began ({})", path, what));
}

}  // namespace vell::journal
