// Thin, retrying wrappers over the system calls the journal makes, and an
// owning file descriptor. Every failure comes back as a Status whose
// message names the file and the system's reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "journal/result.h"

namespace vell::journal {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.Release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) Reset(o.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The system's text for an errno value.
std::string ErrnoText(int err);

// Writes all of `data` at `offset`, retrying short writes and EINTR.
// `what` names the file in the message.
Status WriteAllAt(int fd, std::int64_t offset, std::string_view data, std::string_view what);
// Reads exactly `size` bytes at `offset` into `out`; fewer only at the end
// of the file (the count read is returned).
Result<std::int64_t> ReadAt(int fd, std::int64_t offset, char* out, std::int64_t size,
                            std::string_view what);
Status SyncData(int fd, std::string_view what);
// fsync of a folder, so a rename or a new name in it survives a power cut.
Status SyncFolder(int fd, std::string_view what);

}  // namespace vell::journal
