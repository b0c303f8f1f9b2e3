// Where journals live and how they are opened safely. One private folder,
// $XDG_STATE_HOME/vell (else ~/.local/state/vell), mode 0700 and ours;
// inside it one journal per edited file, mode 0600, created exclusively and
// never opened through a symbolic link. Anything else found there (a link,
// a file of another user, a folder others can enter) is refused with a
// message, and the editor goes on without a journal, saying so.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "journal/file_io.h"
#include "journal/result.h"

namespace vell::journal {

// The journal folder from the environment: $XDG_STATE_HOME/vell when that
// is an absolute path, else $HOME/.local/state/vell, with the home folder
// from the password database when $HOME is unset. Empty when neither gives
// a home.
std::string DefaultJournalDir();

// The path journals are keyed by: absolute, with symbolic links resolved
// as far as the path exists, so two names of one file share a journal.
std::string CanonicalPath(std::string_view path);

// The journal's file name for a canonical path: a readable form of the
// path (its tail, when long) followed by a hash of the whole path, at most
// 225 bytes (room for kSnapshotSuffix within NAME_MAX), never starting
// with '.', without '/'. Different paths give
// different names even when their readable forms agree.
std::string JournalName(std::string_view canonicalPath);

// Names of the files a journal is rewritten into before they replace it.
inline constexpr std::string_view kSnapshotSuffix = ".snapshot.tmp";
inline constexpr std::string_view kClearSuffix = ".clear.tmp";
inline constexpr std::string_view kSaveSuffix = ".save.tmp";

class Store {
 public:
  // Creates `dir` (and missing parents) with mode 0700 and checks it is a
  // real folder, owned by this user, with no permissions for anyone else.
  static Result<Store> Open(const std::string& dir);

  const std::string& Dir() const { return dir_; }
  std::string PathOf(std::string_view name) const;
  int DirFd() const { return dirFd_->Get(); }

  // Whether anything at all (a journal, a link, ...) has that name.
  bool Exists(std::string_view name) const;
  // Creates a new, empty journal file, mode 0600; fails when the name is
  // taken (a journal to recover, or something planted there). The file is
  // locked (flock) through the descriptor for as long as it stays open,
  // so others can tell that a live process keeps it.

  Result<UniqueFd> CreateExclusive(std::string_view name) const;
  // Creates a new file `name` (a temporary one) after removing whatever
  // had that name; removing a planted link removes the link, never its
  // target.
  Result<UniqueFd> CreateFresh(std::string_view name) const;
  // Opens an existing journal for reading, refusing links, anything but a
  // regular file, and files of another user.
  Result<UniqueFd> OpenForReading(std::string_view name) const;
  // Puts `from` in place of `to` in one rename, then makes it durable.
  Status Replace(std::string_view from, std::string_view to) const;
  // Whether a live process keeps the journal `name` open: its lock is
  // held. The kernel drops the lock when the process ends, even one not
  // yet reaped, and a reused process id cannot hold it. nullopt when it
  // cannot be told (no such file, a file system without locks).
  std::optional<bool> Held(std::string_view name) const;
  // Removes the journal `name` and any temporary file of it; a journal
  // already gone is not an error.
  Status Remove(std::string_view name) const;
  Status SyncDir() const;

 private:
  Store(std::string dir, UniqueFd fd);
  std::string dir_;
  std::shared_ptr<UniqueFd> dirFd_;
};

}  // namespace vell::journal
