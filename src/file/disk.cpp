/*
 * Wraps the POSIX calls for opening, reading, writing and syncing in loops that hide interruptions
 * and short transfers. OpenFile hands its descriptor over inside a UniqueFd; the read, write and
 * sync functions only borrow the raw number and leave it open. Failures travel as values: reads
 * fold them into the result as a negative number, so it must be negated before ErrnoWords can name
 * it.
 */
#include "file/disk.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace vell::file {

// Closes the descriptor held so far, dropping any error from that close. Without the self check,
// assigning an object to itself would close its own descriptor.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { Close(); }

int UniqueFd::Release() {
  int fd = fd_;
  // With -1 stored, the destructor's Close does nothing, so the caller now has to close the
  // descriptor.
  fd_ = -1;
  return fd;
}

int UniqueFd::Close() {
  if (fd_ < 0) return 0;
  // Never retried on EINTR: on Linux the descriptor is gone either way.
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 || errno == EINTR ? 0 : errno;
}

std::string ErrnoWords(int err) {
  switch (err) {
    case ENOSPC: return "disk full";
    case EDQUOT: return "disk quota exceeded";
    case EFBIG: return "file too large for the limit on file size";
    case EIO: return "input/output error";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR: return "is a folder";
    case ELOOP: return "too many levels of symbolic links";
    case ENAMETOOLONG: return "name too long";
    case ENOMEM: return "out of memory";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ETXTBSY: return "file busy (a running program)";
    case EBUSY: return "device or resource busy";
    case EXDEV: return "cannot move a file across file systems";
    case EINVAL: return "invalid argument";
    default: break;
  }
  std::string words = std::strerror(err);
  // tolower is undefined for negative values, hence the cast through unsigned char.
  if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

UniqueFd OpenFile(const std::string& path, int flags, int mode, int& err) {
  for (;;) {
    int fd = ::open(path.c_str(), flags, mode);
    if (fd >= 0) {
      err = 0;
      return UniqueFd(fd);
    }
    if (errno != EINTR) {
      err = errno;
      return UniqueFd();
    }
  }
}

int WriteAll(int fd, const char* data, std::size_t size) {
  // Linux moves at most this much per call; asking for less keeps each
  // call's result within ssize_t on every system.
  constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
  while (size > 0) {
    std::size_t want = size < kMaxChunk ? size : kMaxChunk;
    ssize_t n = ::write(fd, data, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // no progress and no error: treat as a failing device
    data += n;
    // A short write just shortens the rest: if 100 bytes are asked for and 60 go out, the next
    // pass asks for 40.
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

namespace {

// Reads until size bytes are in or the file ends, through short reads and
// EINTR: from offset on with pread, or from the file's position with read
// when offset is negative. The bytes read, or -errno.
std::int64_t readUntilFull(int fd, char* data, std::size_t size, std::int64_t offset) {
  constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
  std::size_t done = 0;
  while (done < size) {
    std::size_t want = size - done < kMaxChunk ? size - done : kMaxChunk;
    ssize_t n = offset < 0 ? ::read(fd, data + done, want)
                           : ::pread(fd, data + done, want, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error are not reported, though read has already moved the file's
      // position past them.
      return -errno;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace

std::int64_t ReadFull(int fd, char* data, std::size_t size) { return readUntilFull(fd, data, size, -1); }

std::int64_t ReadFullAt(int fd, char* data, std::size_t size, std::int64_t offset) {
  // A negative offset would select read in the helper and move the file's position, so it is
  // raised to 0.
  return readUntilFull(fd, data, size, std::max<std::int64_t>(offset, 0));
}

int SyncFile(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

void SyncFolder(const std::string& folder) {
  int err = 0;
  UniqueFd fd = OpenFile(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, err);
  if (fd.Valid()) SyncFile(fd.Get());
}

bool MayWrite(const std::string& path, const struct stat& st, int* why) {
  int err = 0;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    // Any failure other than EROFS, even a missing file, is reported as EACCES.
    err = errno == EROFS ? EROFS : EACCES;
  } else if (::geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    err = EACCES;
  }
  // On success this stores 0, overwriting what the caller had there.
  if (why != nullptr) *why = err;
  return err == 0;
}

bool Owns(const struct stat& st) { return ::geteuid() == 0 || ::geteuid() == st.st_uid; }

// The setting holds for the whole process and is inherited by programs it executes.
void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vell::file
