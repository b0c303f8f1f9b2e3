// Which file was on disk, and in what state, when vell last read or wrote
// it: a later write compares it with the file now on disk to notice that
// another program changed it meanwhile.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace vell::file {

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t MtimeSec = 0;
  std::int64_t MtimeNsec = 0;

  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec),
                      static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace vell::file
