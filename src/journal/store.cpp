/*
 * Works out where journals live and what they are called, and opens them under strict checks.
 * CanonicalPath and JournalName turn an edited file's path into a journal name; Store::Open
 * creates and checks the folder and keeps a descriptor to it. The file operations then work
 * relative to that descriptor, so they stay in the folder that was checked even if its path comes
 * to mean something else. A flock taken at creation lets Held tell whether a journal is in use.
 */
#include "journal/store.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "journal/hash.h"

namespace vell::journal {
namespace {

// A full name is at most 200 + 1 + 16 + 8 = 225 bytes: the readable part, a dot, 16 hash digits
// and ".journal". The 13 bytes of ".snapshot.tmp" bring it to 238, within the usual NAME_MAX of
// 255.
constexpr std::size_t kReadableMax = 200;

// A relative $HOME is passed over in favour of the password database, since the result must be
// absolute. Empty means neither source gave an absolute path.
std::string homeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buf(16384);
  struct passwd pw;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string currentDir() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
    if (errno != ERANGE) return "/";
    // ERANGE means the path is longer than the buffer, so retry with twice the room; other errors
    // fall back to "/" above.
    buf.resize(buf.size() * 2);
  }
}

std::string realPath(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (r == nullptr) return {};
  std::string out = r;
  std::free(r);
  return out;
}

// "/a/./b//c/../d" as "/a/b/d", without looking at the disk.
std::string lexicallyNormal(std::string_view abs) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < abs.size()) {
    while (i < abs.size() && abs[i] == '/') ++i;
    std::size_t start = i;
    while (i < abs.size() && abs[i] != '/') ++i;
    std::string_view part = abs.substr(start, i - start);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root ".." has nothing to drop, so "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (auto p : parts) out.append("/").append(p);
  return out.empty() ? "/" : out;
}

std::string describeMode(mode_t mode) { return fmt::format("{:04o}", mode & 07777); }

// Checks the open descriptor rather than the path, so the folder examined is the one later calls
// use, even if the path is swapped in between.
Status checkOwnFolder(int fd, const std::string& dir) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return Status::Failure(fmt::format("cannot use the journal folder {}: {}", dir, ErrnoText(errno)));
  if (!S_ISDIR(st.st_mode))
    return Status::Failure(fmt::format("the journal folder {} is not a folder", dir));
  if (st.st_uid != ::geteuid())
    return Status::Failure(fmt::format(
        "the journal folder {} belongs to another user (uid {}); not using it", dir, st.st_uid));
  // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
  if ((st.st_mode & 077) != 0)
    return Status::Failure(fmt::format(
        "the journal folder {} is open to other users (mode {}); it must be private (chmod 700)",
        dir, describeMode(st.st_mode)));
  return {};
}

}  // namespace

std::string DefaultJournalDir() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return lexicallyNormal(state) + "/vell";
  std::string home = homeDir();
  if (home.empty()) return {};
  return lexicallyNormal(home) + "/.local/state/vell";
}

std::string CanonicalPath(std::string_view path) {
  std::string abs(path);
  if (abs.empty() || abs[0] != '/') abs = currentDir() + "/" + abs;
  // The system resolves ".." after a link as the link's target's parent;
  // only a path that does not exist yet is tidied by its text.
  std::string whole = realPath(abs);
  if (!whole.empty()) return whole;
  abs = lexicallyNormal(abs);
  // A file not created yet: resolve the deepest folder that exists, and
  // keep the rest as written.
  std::string tail;
  std::string head = abs;
  // Moves one component at a time from head to tail until head resolves. If /p/link points to
  // /data, "/p/link/new/f" fails at "/p/link/new", then "/p/link" gives "/data" and the result is
  // "/data/new/f".
  while (head != "/") {
    auto slash = head.rfind('/');
    tail = head.substr(slash) + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
    std::string resolved = realPath(head);
    if (!resolved.empty()) return lexicallyNormal(resolved + tail);
  }
  return abs;
}

std::string JournalName(std::string_view canonicalPath) {
  std::string readable;
  readable.reserve(canonicalPath.size());
  for (unsigned char ch : canonicalPath) {
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                 ch == '.' || ch == '-' || ch == '_';
    // "/home/a b.c" reads "%home%a_b.c". Different paths can share this form, so it is the hash of
    // the whole path that tells them apart.
    readable.push_back(ch == '/' ? '%' : plain ? static_cast<char>(ch) : '_');
  }
  // Keeps the end of a long path, because the file's own name is there.
  if (readable.size() > kReadableMax) readable = readable.substr(readable.size() - kReadableMax);
  while (!readable.empty() && readable[0] == '.') readable[0] = '_';
  return fmt::format("{}.{:016x}.journal", readable, Hash64(canonicalPath));
}

// Copies of a Store, such as the one each Writer holds, share one folder descriptor, which closes
// with the last of them.
Store::Store(std::string dir, UniqueFd fd)
    : dir_(std::move(dir)), dirFd_(std::make_shared<UniqueFd>(std::move(fd))) {}

Result<Store> Store::Open(const std::string& dir) {
  if (dir.empty() || dir[0] != '/')
    return Result<Store>::Failure("no journal folder: neither $XDG_STATE_HOME nor a home folder is set");
  std::string path = lexicallyNormal(dir);
  // Every missing folder on the way is made private too.
  bool createdLast = false;
  for (std::size_t slash = 1; slash != std::string::npos;) {
    // Takes ever longer prefixes: "/a/b" gives "/a", then "/a/b" once find returns npos.
    // createdLast is set only when the final folder was made here, so the mode of one that already
    // existed is not changed.
    slash = path.find('/', slash + 1);
    std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0) {
      createdLast = slash == std::string::npos;
    } else if (errno != EEXIST) {
      return Result<Store>::Failure(
          fmt::format("cannot create the journal folder {}: {}", part, ErrnoText(errno)));
    }
  }
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) {
    // Saved first, because the lstat below may overwrite errno. O_NOFOLLOW guards just the last
    // component; links higher up are followed.
    int err = errno;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return Result<Store>::Failure(
          fmt::format("the journal folder {} is a symbolic link; not following it", path));
    return Result<Store>::Failure(
        fmt::format("cannot open the journal folder {}: {}", path, ErrnoText(err)));
  }
  // A folder just made may have lost bits to the umask; it is ours to set.
  if (createdLast) ::fchmod(fd.Get(), 0700);
  if (Status s = checkOwnFolder(fd.Get(), path); !s) return s;
  return Store(path, std::move(fd));
}

std::string Store::PathOf(std::string_view name) const { return fmt::format("{}/{}", dir_, name); }

bool Store::Exists(std::string_view name) const {
  struct stat st;
  return ::fstatat(DirFd(), std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

Result<UniqueFd> Store::CreateExclusive(std::string_view name) const {
  std::string n(name);
  // O_EXCL makes the check for an existing name and the creation one step, so two processes cannot
  // both get the same journal.
  UniqueFd fd(::openat(DirFd(), n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Valid()) {
    int err = errno;
    struct stat st;
    if (err == EEXIST && ::fstatat(DirFd(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
      return Result<UniqueFd>::Failure(fmt::format(
          "a symbolic link was planted at {}; refusing to write a journal through it", PathOf(name)));
    if (err == EEXIST)
      return Result<UniqueFd>::Failure(fmt::format("a journal already exists at {}", PathOf(name)));
    return Result<UniqueFd>::Failure(
        fmt::format("cannot create the journal {}: {}", PathOf(name), ErrnoText(err)));
  }
  ::fchmod(fd.Get(), 0600);
  // A new file: nobody else can hold its lock yet. Where the file system
  // has no locks, liveness falls back to the owner's process id.
  (void)::flock(fd.Get(), LOCK_EX | LOCK_NB);
  return fd;
}

std::optional<bool> Store::Held(std::string_view name) const {
  const std::string n(name);
  // The writer swaps a journal for a new file (a snapshot) by a rename,
  // the new one locked first: a file that went while it was being looked
  // at is looked at again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // O_NONBLOCK keeps the open from hanging should the name be a FIFO.
    UniqueFd fd(::openat(DirFd(), n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) return std::nullopt;
    // A shared lock conflicts with the exclusive one the writer holds, so EWOULDBLOCK means it is
    // in use. A lock gained here goes when fd closes at the end of the round.
    if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return true;
      return std::nullopt;
    }
    // Gaining the lock proves only that this inode is free. If the name now leads to another
    // inode, a rename came between, and the new file must be tried.
    struct stat byFd, byName;
    if (::fstat(fd.Get(), &byFd) == 0 && ::fstatat(DirFd(), n.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
        byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino)
      return false;
  }
  return std::nullopt;
}

Result<UniqueFd> Store::CreateFresh(std::string_view name) const {
  if (::unlinkat(DirFd(), std::string(name).c_str(), 0) != 0 && errno != ENOENT)
    return Result<UniqueFd>::Failure(
        fmt::format("cannot remove the old {}: {}", PathOf(name), ErrnoText(errno)));
  return CreateExclusive(name);
}

Result<UniqueFd> Store::OpenForReading(std::string_view name) const {
  std::string n(name);
  UniqueFd fd(::openat(DirFd(), n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    int err = errno;
    if (err == ELOOP)
      return Result<UniqueFd>::Failure(fmt::format(
          "a symbolic link was planted at {}; refusing to read a journal through it", PathOf(name)));
    if (err == ENOENT) return Result<UniqueFd>::Failure(fmt::format("no journal at {}", PathOf(name)));
    return Result<UniqueFd>::Failure(
        fmt::format("cannot open the journal {}: {}", PathOf(name), ErrnoText(err)));
  }
  // The type and owner are read from the open file, so they describe what will be read even if the
  // name changes meanwhile.
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0)
    return Result<UniqueFd>::Failure(
        fmt::format("cannot open the journal {}: {}", PathOf(name), ErrnoText(errno)));
  if (!S_ISREG(st.st_mode))
    return Result<UniqueFd>::Failure(
        fmt::format("{} is not a regular file; not reading it as a journal", PathOf(name)));
  if (st.st_uid != ::geteuid())
    return Result<UniqueFd>::Failure(fmt::format(
        "the journal {} belongs to another user (uid {}); not reading it", PathOf(name), st.st_uid));
  return fd;
}

Status Store::Replace(std::string_view from, std::string_view to) const {
  // Readers see either the old file or the new one whole. If only the folder sync fails, the error
  // is returned with the new file already in place.
  if (::renameat(DirFd(), std::string(from).c_str(), DirFd(), std::string(to).c_str()) != 0)
    return Status::Failure(fmt::format("cannot put the new journal in place at {}: {}", PathOf(to),
                                       ErrnoText(errno)));
  return SyncDir();
}

Status Store::Remove(std::string_view name) const {
  std::string n(name);
  // Leftover temporary files are removed first, ignoring errors since they often do not exist;
  // only the journal's own removal decides the result.
  for (std::string_view suffix : {kSnapshotSuffix, kClearSuffix, kSaveSuffix})
    ::unlinkat(DirFd(), (n + std::string(suffix)).c_str(), 0);
  if (::unlinkat(DirFd(), n.c_str(), 0) != 0 && errno != ENOENT)
    return Status::Failure(fmt::format("cannot remove the journal {}: {}", PathOf(name), ErrnoText(errno)));
  return {};
}

Status Store::SyncDir() const { return SyncFolder(DirFd(), dir_); }

}  // namespace vell::journal
