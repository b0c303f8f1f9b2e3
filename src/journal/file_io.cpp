/*
 * Turns partial and interrupted system calls into whole results: reads and writes loop until
 * finished, and syncs repeat after EINTR. Reads and writes take explicit offsets, so the
 * descriptor's own file position is neither used nor moved.
 */
#include "journal/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace vell::journal {

// The held descriptor is closed first, so fd must not be that same one.
void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

std::string ErrnoText(int err) { return std::strerror(err); }

Status WriteAllAt(int fd, std::int64_t offset, std::string_view data, std::string_view what) {
  while (!data.empty()) {
    ssize_t n = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Failure(fmt::format("cannot write {}: {}", what, ErrnoText(errno)));
    }
    // Going round again on 0 could spin forever, as data would not shrink.
    if (n == 0) return Status::Failure(fmt::format("cannot write {}: nothing was written", what));
    // If 6 of 10 bytes at offset 100 were taken, the next round writes the last 4 at 106.
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return {};
}

Result<std::int64_t> ReadAt(int fd, std::int64_t offset, char* out, std::int64_t size,
                            std::string_view what) {
  std::int64_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, out + done, static_cast<std::size_t>(size - done),
                        static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Result<std::int64_t>::Failure(
          fmt::format("cannot read {}: {}", what, ErrnoText(errno)));
    }
    // End of file: the count so far is returned, which is 0 when offset is already at or past the
    // end. ReadBase stops on that 0.
    if (n == 0) break;
    done += n;
  }
  return done;
}

Status SyncData(int fd, std::string_view what) {
  while (::fdatasync(fd) != 0) {
    if (errno == EINTR) continue;
    return Status::Failure(fmt::format("cannot save {} to disk: {}", what, ErrnoText(errno)));
  }
  return {};
}

Status SyncFolder(int fd, std::string_view what) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot sync a folder; nothing is at risk then.
    if (errno == EINVAL || errno == EROFS) return {};
    return Status::Failure(fmt::format("cannot save {} to disk: {}", what, ErrnoText(errno)));
  }
  return {};
}

}  // namespace vell::journal
