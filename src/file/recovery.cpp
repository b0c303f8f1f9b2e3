#include "file/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <cstdlib>

#include "file/disk.h"
#include "file/path.h"
#include "file/text_writer.h"

namespace vell::file {

namespace {

constexpr const char* kSuffix = ".vell-recovery";
constexpr int kMaxNumbered = 1000;

// Tries to write the copy in folder; 0 and the path, or the errno that
// stopped it (the copy removed again).
// The copy written to an unnamed file in folder first and given its name
// only once it is whole and synced, so a kill while it is written leaves
// nothing behind. ENOTSUP and the like when the file system has no
// unnamed files; then the copy is written under its name.
int writeUnnamed(const std::string& folder, const std::string& base, const core::LineSource& lines,
                 const Format& format, std::string& pathOut) {
  int err = 0;
  UniqueFd fd = OpenFile(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600, err);
  if (!fd.Valid()) return err;
  err = ::fchmod(fd.Get(), 0600) != 0 ? errno : 0;
  if (err == 0) err = WriteText(fd.Get(), lines, format);
  if (err == 0) err = SyncFile(fd.Get());
  if (err != 0) return err;
  const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
  for (int n = 1; n <= kMaxNumbered; ++n) {
    std::string path = JoinPath(folder, base + kSuffix + (n == 1 ? "" : "-" + std::to_string(n)));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      SyncFolder(folder);
      pathOut = path;
      return fd.Close();
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int writeIn(const std::string& folder, const std::string& base, const core::LineSource& lines,
            const Format& format, std::string& pathOut) {
  const int unnamed = writeUnnamed(folder, base, lines, format, pathOut);
  if (unnamed == 0) return 0;
  if (unnamed != EOPNOTSUPP && unnamed != EISDIR && unnamed != EINVAL && unnamed != ENOENT) return unnamed;
  int lastErr = EEXIST;
  for (int n = 1; n <= kMaxNumbered; ++n) {
    std::string path = JoinPath(folder, base + kSuffix + (n == 1 ? "" : "-" + std::to_string(n)));
    int err = 0;
    UniqueFd fd =
        OpenFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600, err);
    if (!fd.Valid()) {
      if (err == EEXIST) continue;
      return err;
    }
    // 0600 whatever the umask: the text may be private.
    err = ::fchmod(fd.Get(), 0600) != 0 ? errno : 0;
    if (err == 0) err = WriteText(fd.Get(), lines, format);
    if (err == 0) err = SyncFile(fd.Get());
    if (err == 0) err = fd.Close();
    if (err != 0) {
      fd.Close();
      ::unlink(path.c_str());
      return err;
    }
    pathOut = path;
    return 0;
  }
  return lastErr;
}

}  // namespace

std::vector<std::string> RecoveryFolders(const std::string& path) {
  std::vector<std::string> folders;
  // Folders are compared as text, so "." and the current folder's full name can both be listed.
  auto add = [&](const std::string& f) {
    if (f.empty()) return;
    for (const std::string& have : folders) {
      if (have == f) return;
    }
    folders.push_back(f);
  };
  if (!path.empty()) add(FolderOf(path));
  // The current folder by its full name, so the message says plainly where.
  std::string cwd(4096, '\0');
  add(::getcwd(cwd.data(), cwd.size()) != nullptr ? std::string(cwd.c_str()) : std::string("."));
  if (const char* home = std::getenv("HOME")) add(home);
  const char* tmp = std::getenv("TMPDIR");
  add(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
  return folders;
}

RecoveryResult WriteRecoveryCopy(const std::string& path, const core::LineSource& lines,
                                 const Format& format) {
  // 200 bytes, the suffix's 14 and at most 5 for "-1000" make 219, within the usual 255-byte limit
  // on a name.
  const std::string base = path.empty() ? "unnamed" : BaseName(path).substr(0, 200);
  const std::string what = path.empty() ? "the unnamed buffer" : Quoted(path);
  RecoveryResult r;
  int firstErr = 0;
  for (const std::string& folder : RecoveryFolders(path)) {
    int err = writeIn(folder, base, lines, format, r.Path);
    if (err == 0) {
      r.Ok = true;
      r.Message = "vell: unsaved changes to " + what + " saved in " + Quoted(r.Path);
      return r;
    }
    // The first error is the one reported, as it comes from the most preferred folder.
    if (firstErr == 0) firstErr = err;
  }
  r.Message = "vell: unsaved changes to " + what + " could not be saved anywhere: " + ErrnoWords(firstErr);
  return r;
}

}  // namespace vell::file
