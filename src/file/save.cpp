#include "file/save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "file/disk.h"
#include "file/path.h"
#include "file/recovery.h"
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

constexpr std::string_view kTempMark = ".vell-tmp-";
constexpr std::size_t kTempRandom = 8;

std::string tempPrefix(const std::string& base) { return "." + base.substr(0, 200) + std::string(kTempMark); }

// A name for the temporary file that is plainly one (hidden, marked as
// vell's, random), beside the file it will replace. Kept within the
// length a name may have however long the file's own name is.
std::string tempName(const std::string& folder, const std::string& base) {
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      (static_cast<std::uint64_t>(::getpid()) << 32));
  std::string name = tempPrefix(base);
  for (std::size_t i = 0; i < kTempRandom; ++i) name += kDigits[random() % (sizeof(kDigits) - 1)];
  return JoinPath(folder, name);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether fd is the file at path (not removed or replaced meanwhile).
bool stillNamed(int fd, const std::string& path) {
  struct stat byFd {}, byName {};
  return ::fstat(fd, &byFd) == 0 && ::lstat(path.c_str(), &byName) == 0 && sameFile(byFd, byName);
}

// Why a new file cannot take the old one's place, so the text goes over
// the file itself; empty when it can.
struct ReplaceOutcome {
  std::optional<SaveResult> Done;  // written, or refused
  std::string InPlaceBecause;      // else: why it must be written in place
};

// The text written to a new file beside target, then renamed over it.
// old is the file being replaced, or null for a new file.
ReplaceOutcome replaceFile(const std::string& name, const std::string& target, const struct stat* old,
                           const core::LineSource& lines, const Format& format, const TextSize& size) {
  const std::string folder = FolderOf(target);
  const std::string base = BaseName(target);
  auto done = [](SaveResult r) { return ReplaceOutcome{std::move(r), {}}; };
  std::string temp;
  UniqueFd fd;
  for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
    temp = tempName(folder, base);
    int err = 0;
    // A new file gets the permissions new files get (0666 less the umask);
    // a replacement starts private and gets the old file's below.
    fd = OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, old ? 0600 : 0666, err);
    if (fd.Valid()) {
      // Locked while this save runs, so a later save or load can tell it
      // from one a killed save left. A stale-file sweep may have removed
      // it between the create and the lock: then another name.
      // (A file system without locks: the file goes unlocked.)
      const bool locked = ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
      if ((locked || errno != EWOULDBLOCK) && stillNamed(fd.Get(), temp)) break;
      fd.Close();
      continue;
    }
    if (err == EEXIST) continue;
    if (err == EACCES || err == EPERM) {
      if (old != nullptr) return {std::nullopt, "the folder " + Quoted(folder) + " does not let you create files in it"};
      return done(refused(name, "permission denied: cannot create a file in folder " + Quoted(folder)));
    }
    return done(refused(name, "cannot create a file in folder " + Quoted(folder) + ": " + ErrnoWords(err)));
  }
  if (!fd.Valid()) return done(refused(name, "cannot create a temporary file in folder " + Quoted(folder)));

  auto drop = [&] {
    fd.Close();
    ::unlink(temp.c_str());
  };
  auto fail = [&](const std::string& reason) {
    drop();
    return done(refused(name, reason));
  };
  if (old != nullptr) {
    // Owner first: changing the owner clears set-user-ID bits, which the
    // mode set next restores.
    if (::fchown(fd.Get(), old->st_uid, old->st_gid) != 0) {
      // Not allowed to give the file away: keep at least the group.
      (void)::fchown(fd.Get(), static_cast<uid_t>(-1), old->st_gid);
    }
    struct stat now {};
    if (::fstat(fd.Get(), &now) != 0) return fail(ErrnoWords(errno));
    if (now.st_uid != old->st_uid || now.st_gid != old->st_gid) {
      // A new file would change who owns the file: it is written over
      // instead, and keeps both.
      drop();
      return {std::nullopt, now.st_uid != old->st_uid ? "a new file would not keep its owner"
                                                      : "a new file would not keep its group"};
    }
    if (::fchmod(fd.Get(), old->st_mode & 07777) != 0) return fail(ErrnoWords(errno));
  }
  if (int err = WriteText(fd.Get(), lines, format)) return fail(ErrnoWords(err));
  if (int err = SyncFile(fd.Get())) return fail(ErrnoWords(err));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return fail(ErrnoWords(errno));
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    if (old != nullptr && (err == EPERM || err == EACCES)) {
      // A sticky folder lets only a file's owner replace it.
      drop();
      return {std::nullopt, "the folder " + Quoted(folder) + " lets only the file's owner replace it"};
    }
    return fail(ErrnoWords(err));
  }
  // The lock goes with the close, after the rename: the name is the
  // file's own by then.
  if (int err = fd.Close()) return done(refused(name, ErrnoWords(err)));
  SyncFolder(folder);
  return done(written(name, size, st));
}

// The text written over the file itself. Space is reserved first so that
// a full disk, a quota or the file-size limit refuses before the old text
// is touched; then the new text is made recoverable, then written.
SaveResult writeInPlace(const std::string& name, const std::string& target, const struct stat& old,
                        const SaveOptions& options, const std::string& because,
                        const core::LineSource& lines, const Format& format, const TextSize& size) {
  auto cannot = [&](const std::string& why) {
    return refused(name, "cannot be written: " + because + ", and " + why);
  };
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<std::uint64_t>(size.Bytes) > limit.rlim_cur) {
    return refused(name, ErrnoWords(EFBIG));
  }
  int err = 0;
  UniqueFd fd = OpenFile(target, O_WRONLY | O_CLOEXEC | O_NOCTTY, 0, err);
  if (!fd.Valid() && err == EACCES && options.Force && Owns(old)) {
    // A read-only file of the user's, overridden: writable just long
    // enough to open it, its mode restored before anything is written.
    if (::chmod(target.c_str(), (old.st_mode & 07777) | S_IWUSR) == 0) {
      fd = OpenFile(target, O_WRONLY | O_CLOEXEC | O_NOCTTY, 0, err);
      ::chmod(target.c_str(), old.st_mode & 07777);
    }
  }
  if (!fd.Valid()) {
    if (err == EACCES || err == EPERM) return cannot("the file itself cannot be opened for writing");
    return cannot("the file itself cannot be opened for writing (" + ErrnoWords(err) + ")");
  }
  if (size.Bytes > old.st_size) {
    if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, size.Bytes) != 0) {
      int e = errno;
      if (e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO) return refused(name, ErrnoWords(e));
      // Not supported by this file system: write without the reservation.
    }
  }
  // The new text, recoverable before the first byte of the old is lost.
  std::string copy;
  std::string whyNot = options.BeforeInPlace ? options.BeforeInPlace() : "no journal is kept for it";
  if (!whyNot.empty()) {
    RecoveryResult r = WriteRecoveryCopy(target, lines, format);
    if (!r.Ok) {
      return cannot("writing over it could not be made safe: " + whyNot +
                    ", and no copy of the new text could be kept (" + r.Message + ")");
    }
    copy = r.Path;
  }
  const std::string damaged =
      "; the file was being written in place (" + because + ") and may now be incomplete; " +
      (copy.empty() ? std::string("the new text is in the journal") : "the new text is in " + Quoted(copy));
  if (int e = WriteText(fd.Get(), lines, format)) return refused(name, ErrnoWords(e) + damaged);
  if (::ftruncate(fd.Get(), size.Bytes) != 0) return refused(name, ErrnoWords(errno) + damaged);
  if (int e = SyncFile(fd.Get())) return refused(name, ErrnoWords(e) + damaged);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return refused(name, ErrnoWords(errno) + damaged);
  if (int e = fd.Close()) return refused(name, ErrnoWords(e) + damaged);
  if (!copy.empty()) ::unlink(copy.c_str());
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
    RemoveStaleTemporaries(target);
    return *replaceFile(name, target, nullptr, lines, format, size).Done;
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
  RemoveStaleTemporaries(target);
  if (st.st_nlink > 1) {
    return writeInPlace(name, target, st, options, "it has other hard links", lines, format, size);
  }
  ReplaceOutcome r = replaceFile(name, target, &st, lines, format, size);
  if (r.Done) return *r.Done;
  return writeInPlace(name, target, st, options, r.InPlaceBecause, lines, format, size);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = tempPrefix(BaseName(target));
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n.size() == prefix.size() + kTempRandom && n.starts_with(prefix)) stale.emplace_back(n);
  }
  ::closedir(d);
  for (const std::string& n : stale) {
    const std::string path = JoinPath(folder, n);
    int err = 0;
    UniqueFd fd = OpenFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0, err);
    if (!fd.Valid()) continue;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // Held: its save is still running (in this process or another).
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (stillNamed(fd.Get(), path)) ::unlink(path.c_str());
  }
}

}  // namespace vell::file
