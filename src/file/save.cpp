#include "file/save.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "file/disk.h"
#include "file/path.h"
#include "file/text_writer.h"
#include "format/size_words.h"

namespace vell::file {

namespace {

SaveResult refused(const std::string& name, const std::string& reason) {
  SaveResult r;
  r.Message = Quoted(name) + ": " + reason;
  return r;
}

SaveResult written(const std::string& name, const TextSize& size, const struct stat& st) {
  SaveResult r;
  r.Ok = true;
  r.Bytes = size.Bytes;
  r.Lines = size.Lines;
  r.Identity = IdentityOf(st);
  r.Message = fmt::format("{} {}, {} written", Quoted(name), format::CountWords(size.Lines, "line", "lines"),
                          format::CountWords(size.Bytes, "byte", "bytes"));
  return r;
}

// A name for the temporary file that is plainly one (hidden, marked as
// vell's, random), beside the file it will replace. Kept within the
// length a name may have however long the file's own name is.
std::string tempName(const std::string& folder, const std::string& base) {
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      (static_cast<std::uint64_t>(::getpid()) << 32));
  std::string name = ".";
  name += base.substr(0, 200);
  name += ".vell-tmp-";
  for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof(kDigits) - 1)];
  return JoinPath(folder, name);
}

// The text written to a new file beside target, then renamed over it.
// old is the file being replaced, or null for a new file.
SaveResult replaceFile(const std::string& name, const std::string& target, const struct stat* old,
                       const core::LineSource& lines, const Format& format, const TextSize& size) {
  const std::string folder = FolderOf(target);
  const std::string base = BaseName(target);
  std::string temp;
  UniqueFd fd;
  for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
    temp = tempName(folder, base);
    int err = 0;
    // A new file gets the permissions new files get (0666 less the umask);
    // a replacement starts private and gets the old file's below.
    fd = OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, old ? 0600 : 0666, err);
    if (fd.Valid()) break;
    if (err == EEXIST) continue;
    if (err == EACCES || err == EPERM) {
      return refused(name, "permission denied: cannot create a file in folder " + Quoted(folder));
    }
    return refused(name, "cannot create a file in folder " + Quoted(folder) + ": " + ErrnoWords(err));
  }
  if (!fd.Valid()) return refused(name, "cannot create a temporary file in folder " + Quoted(folder));

  auto fail = [&](const std::string& reason) {
    fd.Close();
    ::unlink(temp.c_str());
    return refused(name, reason);
  };
  if (old != nullptr) {
    // Owner first: changing the owner clears set-user-ID bits, which the
    // mode set next restores.
    if (::fchown(fd.Get(), old->st_uid, old->st_gid) != 0) {
      // Not allowed to give the file away: keep at least the group.
      (void)::fchown(fd.Get(), static_cast<uid_t>(-1), old->st_gid);
    }
    if (::fchmod(fd.Get(), old->st_mode & 07777) != 0) return fail(ErrnoWords(errno));
  }
  if (int err = WriteText(fd.Get(), lines, format)) return fail(ErrnoWords(err));
  if (int err = SyncFile(fd.Get())) return fail(ErrnoWords(err));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return fail(ErrnoWords(errno));
  if (int err = fd.Close()) return fail(ErrnoWords(err));
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(ErrnoWords(errno));
  SyncFolder(folder);
  return written(name, size, st);
}

// The text written over the file itself, for a file with other hard
// links. Space is reserved first so that a full disk, a quota or the
// file-size limit refuses before the old text is touched.
SaveResult writeInPlace(const std::string& name, const std::string& target, const struct stat& old,
                        bool force, const core::LineSource& lines, const Format& format,
                        const TextSize& size) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<std::uint64_t>(size.Bytes) > limit.rlim_cur) {
    return refused(name, ErrnoWords(EFBIG));
  }
  int err = 0;
  UniqueFd fd = OpenFile(target, O_WRONLY | O_CLOEXEC | O_NOCTTY, 0, err);
  if (!fd.Valid() && err == EACCES && force && Owns(old)) {
    // A read-only file of the user's, overridden: writable just long
    // enough to open it, its mode restored before anything is written.
    if (::chmod(target.c_str(), (old.st_mode & 07777) | S_IWUSR) == 0) {
      fd = OpenFile(target, O_WRONLY | O_CLOEXEC | O_NOCTTY, 0, err);
      ::chmod(target.c_str(), old.st_mode & 07777);
    }
  }
  if (!fd.Valid()) {
    if (err == EACCES || err == EPERM) return refused(name, "permission denied: cannot write the file");
    return refused(name, "cannot be written: " + ErrnoWords(err));
  }
  if (size.Bytes > old.st_size) {
    if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, size.Bytes) != 0) {
      int e = errno;
      if (e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO) return refused(name, ErrnoWords(e));
      // Not supported by this file system: write without the reservation.
    }
  }
  const std::string damaged =
      "; the file has other hard links, so it was being written in place and may now be incomplete";
  if (int e = WriteText(fd.Get(), lines, format)) return refused(name, ErrnoWords(e) + damaged);
  if (::ftruncate(fd.Get(), size.Bytes) != 0) return refused(name, ErrnoWords(errno) + damaged);
  if (int e = SyncFile(fd.Get())) return refused(name, ErrnoWords(e) + damaged);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return refused(name, ErrnoWords(errno) + damaged);
  if (int e = fd.Close()) return refused(name, ErrnoWords(e) + damaged);
  return written(name, size, st);
}

}  // namespace

std::string FollowLinks(const std::string& path, int& err) {
  err = 0;
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      // A name that does not exist yet (or a link to one) is where the
      // file will be created; anything else is an error of the path.
      if (errno != ENOENT) err = errno;
      return at;
    }
    if (!S_ISLNK(st.st_mode)) return at;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
    if (n < 0) {
      err = errno;
      return at;
    }
    if (static_cast<std::size_t>(n) == buf.size()) {
      // The link grew between lstat and readlink: look again.
      continue;
    }
    std::string link(buf.data(), static_cast<std::size_t>(n));
    at = !link.empty() && link[0] == '/' ? link : JoinPath(FolderOf(at), link);
  }
  err = ELOOP;
  return at;
}

SaveResult Save(const std::string& path, const core::LineSource& lines, const Format& format,
                const SaveOptions& options) {
  const std::string& name = path;
  if (path.empty()) return refused(name, "no file name");
  int err = 0;
  const std::string target = FollowLinks(path, err);
  if (err != 0) return refused(name, "cannot be written: " + ErrnoWords(err));
  const TextSize size = MeasureText(lines, format);

  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return refused(name, "cannot be written: " + ErrnoWords(errno));
    // A new file. One that was read and has since been removed is written
    // again without asking: nothing on disk can be lost by that.
    const std::string folder = FolderOf(target);
    struct stat fs {};
    if (::stat(folder.c_str(), &fs) != 0 || !S_ISDIR(fs.st_mode)) {
      return refused(name, "folder " + Quoted(folder) + " does not exist");
    }
    return replaceFile(name, target, nullptr, lines, format, size);
  }

  if (S_ISDIR(st.st_mode)) return refused(name, "is a folder");
  if (!S_ISREG(st.st_mode)) return refused(name, "is not a regular file");
  if (!options.Force) {
    if (options.Expected && IdentityOf(st) != *options.Expected) {
      return refused(name, "file changed since reading; :w! to overwrite");
    }
    if (!options.Expected) return refused(name, "file exists (add ! to override)");
  }
  int why = 0;
  if (!MayWrite(target, st, &why)) {
    if (why == EROFS) return refused(name, "cannot be written: " + ErrnoWords(EROFS));
    if (!Owns(st)) return refused(name, "permission denied: the file is not writable by you");
    if (!options.Force) return refused(name, "read-only (add ! to override)");
  }
  if (st.st_nlink > 1) return writeInPlace(name, target, st, options.Force, lines, format, size);
  return replaceFile(name, target, &st, lines, format, size);
}

}  // namespace vell::file
