// The few disk calls the file layer makes, each retrying on EINTR and
// reporting failure as an errno value, and the one place where an errno
// value becomes words for the user.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vell::file {

// A descriptor closed when it goes out of scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();
  // Closes now; returns 0 or the errno of close (which on some file
  // systems is where a failed delayed write is reported).
  int Close();

 private:
  int fd_ = -1;
};

// What an errno value means, in words a user understands ("disk full",
// "permission denied"), lower case and without a full stop.
std::string ErrnoWords(int err);

// open(2) retrying on EINTR; sets err (errno) on failure.
UniqueFd OpenFile(const std::string& path, int flags, int mode, int& err);

// Writes all of data, through short writes and EINTR. 0 or errno.
int WriteAll(int fd, const char* data, std::size_t size);

// Reads into data until size bytes are in or the file ends; gives the
// number read, or -errno.
std::int64_t ReadFull(int fd, char* data, std::size_t size);

// The same from byte offset on (pread(2)), leaving the file's position.
std::int64_t ReadFullAt(int fd, char* data, std::size_t size, std::int64_t offset);

// fsync(2) retrying on EINTR. 0 or errno.
int SyncFile(int fd);

// Syncs a folder so that a rename in it survives a crash. Errors are not
// reported: by then the new text is in place under its name, and some file
// systems cannot sync folders at all.
void SyncFolder(const std::string& folder);

// Whether this process may write the file stat describes at path. For
// root, who may write anything, a file with no write bit at all counts as
// not writable, so that root is warned about read-only files like anyone.
// When not, why (if given) is set to EACCES or EROFS.
bool MayWrite(const std::string& path, const struct stat& st, int* why = nullptr);

// Whether this process owns the file (or is root), and so may change its
// permissions: what overriding a read-only file with ! relies on.
bool Owns(const struct stat& st);

// Writing past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which
// kills the process by default. The entry point calls this at start-up so
// that such a write fails with EFBIG instead and is reported like any
// other write error.
void IgnoreFileSizeSignal();

}  // namespace vell::file
