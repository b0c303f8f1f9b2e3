// Writing a file: what is refused and why, with the file on disk as it
// was and no temporary file left; what is kept (links, permissions,
// owner); and what overriding with ! allows.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "file/disk.h"
#include "file/open.h"
#include "file/path.h"
#include "file/save.h"
#include "support.h"

namespace vell::file {
namespace {

using ::testing::HasSubstr;
using testing::Names;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteBytes;

constexpr std::int64_t kGiB = std::int64_t{1} << 30;
const Format kUnix{false, true};

class Save : public ::testing::Test {
 protected:
  // A file in the folder with old text, loaded: what :e gives the editor.
  LoadResult makeLoaded(const std::string& path, const std::string& bytes = "old\n") {
    WriteBytes(path, bytes);
    LoadResult l = Load(path, kGiB);
    EXPECT_EQ(LoadStatus::Loaded, l.Status) << l.Message;
    return l;
  }
  // Asserts a refusal with this message, the file as it was and nothing
  // else new in its folder.
  void expectRefusedUntouched(const SaveResult& r, const std::string& want, const std::string& path,
                              const std::optional<std::string>& bytes, const std::vector<std::string>& names) {
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(want, r.Message);
    EXPECT_TRUE(ReadBytes(path) == bytes) << path;
    EXPECT_EQ(names, Names(file::FolderOf(path)));
  }
  SaveResult save(const std::string& path, const std::vector<std::string>& lines,
                  std::optional<FileIdentity> expected, bool force = false) {
    core::VectorLines src(lines);
    return file::Save(path, src, kUnix, SaveOptions{force, expected, {}});
  }
  TempDir dir_;
};

TEST_F(Save, WritesAndGivesTheIdentityForTheNextWrite) {
  const std::string path = dir_ / "f";
  LoadResult l = makeLoaded(path);
  SaveResult first = save(path, {"new"}, l.Identity);
  ASSERT_TRUE(first.Ok) << first.Message;
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(IdentityOf(st), first.Identity);
  // The next write expects the file as this one left it.
  SaveResult second = save(path, {"newer"}, first.Identity);
  EXPECT_TRUE(second.Ok) << second.Message;
  EXPECT_TRUE(ReadBytes(path) == "newer\n");
  // ...and the identity from the load is stale now.
  SaveResult stale = save(path, {"x"}, l.Identity);
  EXPECT_FALSE(stale.Ok);
  EXPECT_EQ((std::vector<std::string>{"f"}), Names(dir_.Path()));
}

TEST_F(Save, RefusesAFileChangedOnDiskUnlessForced) {
  const std::string path = dir_ / "f";
  LoadResult l = makeLoaded(path, "old text\n");
  const std::string want = "\"" + path + "\": file changed since reading; :w! to overwrite";

  // Another program rewrote it with the same size in place: only the
  // modification time tells.
  WriteBytes(path, "OLD TEXT\n");
  timespec times[2] = {{0, UTIME_OMIT}, {l.Identity.MtimeSec + 5, 123}};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
  expectRefusedUntouched(save(path, {"mine"}, l.Identity), want, path, "OLD TEXT\n", {"f"});

  // Replaced by another file (another inode), or grown.
  WriteBytes(dir_ / "g", "old text\n");
  ASSERT_EQ(0, ::rename((dir_ / "g").c_str(), path.c_str()));
  expectRefusedUntouched(save(path, {"mine"}, l.Identity), want, path, "old text\n", {"f"});

  SaveResult forced = save(path, {"mine"}, l.Identity, true);
  EXPECT_TRUE(forced.Ok) << forced.Message;
  EXPECT_TRUE(ReadBytes(path) == "mine\n");
}

TEST_F(Save, RefusesToReplaceAFileNoneWasExpectedAtUnlessForced) {
  const std::string path = dir_ / "theirs";
  WriteBytes(path, "theirs\n");
  expectRefusedUntouched(save(path, {"mine"}, std::nullopt),
                         "\"" + path + "\": file exists (add ! to override)", path, "theirs\n", {"theirs"});
  EXPECT_TRUE(save(path, {"mine"}, std::nullopt, true).Ok);
  EXPECT_TRUE(ReadBytes(path) == "mine\n");
}

TEST_F(Save, RefusesAPathThatIsNoFileOrHasNoFolder) {
  const std::string folder = dir_ / "sub";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  SaveResult toFolder = save(folder, {"x"}, std::nullopt, true);
  EXPECT_FALSE(toFolder.Ok);
  EXPECT_EQ("\"" + folder + "\": is a folder", toFolder.Message);

  const std::string missing = dir_ / "missing/f";
  SaveResult noFolder = save(missing, {"x"}, std::nullopt, true);
  EXPECT_EQ("\"" + missing + "\": folder \"" + dir_.Path() + "/missing\" does not exist", noFolder.Message);
  EXPECT_FALSE(ReadBytes(missing));

  const std::string fifo = dir_ / "fifo";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
  EXPECT_EQ("\"" + fifo + "\": is not a regular file", save(fifo, {"x"}, std::nullopt, true).Message);
  EXPECT_EQ((std::vector<std::string>{"fifo", "sub"}), Names(dir_.Path()));
}

// A file without write permission that is the user's own: refused, and
// written with !, keeping its read-only mode. Checked as we are and, when
// root, as an ordinary user too.
TEST_F(Save, ReadOnlyFileNeedsForceAndStaysReadOnly) {
  for (bool asNobody : {false, true}) {
    if (asNobody && !testing::IsRoot()) continue;
    SCOPED_TRACE(asNobody ? "as nobody" : "as ourselves");
    const std::string path = dir_ / "ro";
    WriteBytes(path, "old\n");
    if (asNobody) {
      ASSERT_EQ(0, ::chown(path.c_str(), testing::kNobody, testing::kNoGroup));
    }
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    testing::ChildResult child = RunInChild(
        [&] {
          LoadResult l = Load(path, kGiB);
          const std::vector<std::string> text{"new"};
          core::VectorLines lines(text);
          SaveResult plain = file::Save(path, lines, kUnix, SaveOptions{false, l.Identity, {}});
          std::string out = plain.Message + "|" + ReadBytes(path).value_or("?");
          SaveResult forced = file::Save(path, lines, kUnix, SaveOptions{true, l.Identity, {}});
          return out + "|" + (forced.Ok ? "ok" : forced.Message);
        },
        asNobody);
    EXPECT_EQ("\"" + path + "\": read-only (add ! to override)|old\n|ok", child.Out);
    EXPECT_TRUE(ReadBytes(path) == "new\n");
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0444u, st.st_mode & 07777);
    EXPECT_EQ((std::vector<std::string>{"ro"}), Names(dir_.Path()));
    ::unlink(path.c_str());
  }
}

// No permission to write the file (someone else's), or to create a new
// file in a read-only folder: refused, even with !. A writable file in
// that folder is written over in place instead. Root may write
// anything, so this runs as nobody.
TEST_F(Save, NoPermissionOnTheFileOrItsFolder) {
  if (!testing::IsRoot()) GTEST_SKIP() << "needs root to set up files of another user";
  const std::string theirs = dir_ / "theirs";
  WriteBytes(theirs, "theirs\n");  // root's, 0644, in a folder open to all
  const std::string locked = dir_ / "locked";
  ASSERT_EQ(0, ::mkdir(locked.c_str(), 0755));  // root's, not writable by nobody
  const std::string mine = locked + "/mine";
  WriteBytes(mine, "mine\n");
  ASSERT_EQ(0, ::chown(mine.c_str(), testing::kNobody, testing::kNoGroup));
  const std::string fresh = locked + "/fresh";

  testing::ChildResult child = RunInChild(
      [&] {
        std::string out;
        for (const std::string& p : {theirs, mine, fresh}) {
          LoadResult l = Load(p, kGiB);
          std::optional<FileIdentity> expected;
          if (l.Status == LoadStatus::Loaded) expected = l.Identity;
          for (bool force : {false, true}) {
            const std::vector<std::string> text{force ? "forced" : "new"};
            core::VectorLines lines(text);
            SaveResult r = file::Save(p, lines, kUnix, SaveOptions{force, expected, [] { return std::string(); }});
            out += (r.Ok ? std::string("ok") : r.Message) + "\n";
            if (r.Ok) expected = r.Identity;
          }
        }
        return out;
      },
      true);
  const std::string deniedFile = "\"" + theirs + "\": permission denied: the file is not writable by you\n";
  const std::string deniedFolder = "\"" + fresh + "\": permission denied: cannot create a file in folder \"" + locked + "\"\n";
  EXPECT_EQ(deniedFile + deniedFile + "ok\nok\n" + deniedFolder + deniedFolder, child.Out);
  EXPECT_TRUE(ReadBytes(theirs) == "theirs\n");
  EXPECT_TRUE(ReadBytes(mine) == "forced\n");
  EXPECT_EQ((std::vector<std::string>{"mine"}), Names(locked));
}

// Where a new file cannot take the old one's place, the text goes over
// the file itself: the same inode, owner, group and mode, the other
// names seeing it. BeforeInPlace runs once, before; when it cannot make
// the text recoverable a recovery copy of the new text is kept while the
// file is written, and removed after. Cases that need another user run
// as nobody (as root), the file root's.
TEST_F(Save, WritesInPlaceWhereANewFileCannotReplaceTheOld) {
  struct Case {
    const char* Name;
    bool NeedsRoot;      // a file of another user than the one saving
    mode_t FolderMode;   // of the file's folder
    mode_t FileMode;
    bool HardLink;
  };
  const Case cases[] = {
      {"hard link", false, 0777, 0644, true},
      {"read-only folder", false, 0555, 0644, false},
      {"owned by another user", true, 0777, 0666, false},
      {"sticky folder, the file another user's", true, 01777, 0666, false},
  };
  for (const Case& c : cases) {
    for (bool hookSucceeds : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (hookSucceeds ? ", recoverable" : ", not recoverable"));
      if (c.NeedsRoot && !testing::IsRoot()) continue;  // no other user's file can be made
      TempDir dir;
      const std::string folder = dir / "d";
      ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
      const std::string path = folder + "/f";
      WriteBytes(path, "old text\n");
      ASSERT_EQ(0, ::chmod(path.c_str(), c.FileMode));
      if (c.HardLink) {
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/g").c_str()));
      }
      // The saver is nobody when root is needed for the setup or when
      // root would be let through a read-only folder anyway.
      const bool asNobody = testing::IsRoot();
      if (asNobody && !c.NeedsRoot) {
        ASSERT_EQ(0, ::chown(path.c_str(), testing::kNobody, testing::kNoGroup));
      }
      ASSERT_EQ(0, ::chmod(folder.c_str(), c.FolderMode));
      struct stat before {};
      ASSERT_EQ(0, ::stat(path.c_str(), &before));
      testing::ChildResult child = RunInChild(
          [&] {
            LoadResult l = Load(path, kGiB);
            const std::vector<std::string> text{"new", "text"};
            core::VectorLines lines(text);
            int calls = 0;
            SaveOptions options{false, l.Identity, [&] {
                                  ++calls;
                                  return hookSucceeds ? std::string() : std::string("no journal here");
                                }};
            SaveResult r = file::Save(path, lines, kUnix, options);
            return (r.Ok ? std::string("ok") : r.Message) + " calls " + std::to_string(calls);
          },
          asNobody);
      // A folder nobody may write to keeps no copy beside the file: it
      // goes to the current folder, $HOME or the temporary folder, and is
      // gone after the write either way.
      EXPECT_EQ("ok calls 1", child.Out);
      EXPECT_TRUE(ReadBytes(path) == "new\ntext\n");
      struct stat after {};
      ASSERT_EQ(0, ::stat(path.c_str(), &after));
      EXPECT_EQ(before.st_ino, after.st_ino);
      EXPECT_EQ(before.st_uid, after.st_uid);
      EXPECT_EQ(before.st_gid, after.st_gid);
      EXPECT_EQ(before.st_mode, after.st_mode);
      std::vector<std::string> want{"f"};
      if (c.HardLink) want.push_back("g");
      ::chmod(folder.c_str(), 0777);
      EXPECT_EQ(want, Names(folder));
    }
  }
}

// Where neither a new file nor a safe write in place is possible, the
// refusal says why in words, and the file stays as it was: a read-only
// folder, no journal, and nowhere to keep a copy of the new text.
TEST_F(Save, SaysWhyWhenTheFileCannotBeWrittenSafely) {
  const std::string folder = dir_ / "d";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
  const std::string path = folder + "/f";
  WriteBytes(path, "old\n");
  if (testing::IsRoot()) {
    ASSERT_EQ(0, ::chown(path.c_str(), testing::kNobody, testing::kNoGroup));
  }
  ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
  testing::ChildResult child = RunInChild(
      [&] {
        // Every folder a recovery copy could go to is the read-only one.
        if (::chdir(folder.c_str()) != 0) return std::string("chdir");
        ::setenv("HOME", folder.c_str(), 1);
        ::setenv("TMPDIR", folder.c_str(), 1);
        LoadResult l = Load(path, kGiB);
        const std::vector<std::string> text{"new"};
        core::VectorLines lines(text);
        SaveOptions options{false, l.Identity, [] { return std::string("no journal is kept for it"); }};
        return file::Save(path, lines, kUnix, options).Message;
      },
      testing::IsRoot());
  EXPECT_THAT(child.Out, HasSubstr("\"" + path + "\": cannot be written: the folder \"" + folder +
                                   "\" does not let you create files in it, and writing over it could not be "
                                   "made safe: no journal is kept for it, and no copy of the new text could be kept"));
  EXPECT_TRUE(ReadBytes(path) == "old\n");
  ::chmod(folder.c_str(), 0777);
  EXPECT_EQ((std::vector<std::string>{"f"}), Names(folder));
}

// A save killed while writing leaves its temporary file; the next save or
// load of that file removes it once no process holds its lock. One a live
// save holds stays, and so do those of other files.
TEST_F(Save, StaleTemporaryFilesGoAtTheNextSaveOrLoad) {
  const std::string path = dir_ / "f";
  LoadResult l = makeLoaded(path);
  for (bool bySave : {true, false}) {
    SCOPED_TRACE(bySave ? "save" : "load");
    const std::string stale = dir_ / ".f.vell-tmp-abcd1234";
    const std::string held = dir_ / ".f.vell-tmp-held0000";
    const std::string otherFile = dir_ / ".g.vell-tmp-abcd1234";
    const std::string notOurs = dir_ / ".f.vell-tmp-toolongname";
    for (const auto& p : {stale, held, otherFile, notOurs}) WriteBytes(p, "partial");
    int toChild[2], fromChild[2];
    ASSERT_EQ(0, ::pipe(toChild));
    ASSERT_EQ(0, ::pipe(fromChild));
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      int fd = ::open(held.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      char c = 'y';
      if (::write(fromChild[1], &c, 1) != 1) ::_exit(1);
      (void)!::read(toChild[0], &c, 1);
      ::_exit(0);
    }
    char c;
    ASSERT_EQ(1, ::read(fromChild[0], &c, 1));
    if (bySave) {
      SaveResult r = save(path, {"new"}, l.Identity);
      ASSERT_TRUE(r.Ok) << r.Message;
      l.Identity = r.Identity;
    } else {
      ASSERT_EQ(LoadStatus::Loaded, Load(path, kGiB).Status);
    }
    EXPECT_EQ((std::vector<std::string>{".f.vell-tmp-held0000", ".f.vell-tmp-toolongname", ".g.vell-tmp-abcd1234", "f"}),
              Names(dir_.Path()));
    // The holder ends but is not reaped yet: its lock is gone all the same.
    ASSERT_EQ(1, ::write(toChild[1], "q", 1));
    for (int i = 0; i < 1000 && ReadBytes("/proc/" + std::to_string(holder) + "/stat")->find(") Z") == std::string::npos; ++i)
      ::usleep(1000);
    if (bySave) {
      ASSERT_TRUE(save(path, {"newer"}, l.Identity).Ok);
    } else {
      ASSERT_EQ(LoadStatus::Loaded, Load(path, kGiB).Status);
    }
    EXPECT_EQ((std::vector<std::string>{".f.vell-tmp-toolongname", ".g.vell-tmp-abcd1234", "f"}), Names(dir_.Path()));
    ::waitpid(holder, nullptr, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
    for (const auto& p : {otherFile, notOurs}) ::unlink(p.c_str());
  }
}

// Writing past RLIMIT_FSIZE fails with EFBIG once SIGXFSZ is ignored (as
// the entry point does); the old file stays and the temporary file goes.
// In a child, since the limit is the process's.
TEST_F(Save, FileSizeLimitRefusesAndLeavesTheFile) {
  const std::string path = dir_ / "f";
  LoadResult l = makeLoaded(path);
  const std::string linked = dir_ / "linked";
  LoadResult ll = makeLoaded(linked);
  ASSERT_EQ(0, ::link(linked.c_str(), (dir_ / "linked2").c_str()));
  const std::vector<std::string> big(1000, std::string(1000, 'x'));
  testing::ChildResult child = RunInChild([&] {
    IgnoreFileSizeSignal();
    rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
    core::VectorLines lines(big);
    return file::Save(path, lines, kUnix, SaveOptions{false, l.Identity, {}}).Message + "\n" +
           file::Save(linked, lines, kUnix, SaveOptions{false, ll.Identity, {}}).Message;
  });
  EXPECT_EQ(0, child.Signal) << "killed by SIGXFSZ?";
  EXPECT_EQ("\"" + path + "\": file too large for the limit on file size\n\"" + linked +
                "\": file too large for the limit on file size",
            child.Out);
  EXPECT_TRUE(ReadBytes(path) == "old\n");
  EXPECT_TRUE(ReadBytes(linked) == "old\n");
  EXPECT_EQ((std::vector<std::string>{"f", "linked", "linked2"}), Names(dir_.Path()));
}

// A full disk, on a small file system of its own (needs root to mount;
// skipped otherwise). Both ways of writing refuse before the old text is
// touched.
TEST_F(Save, DiskFullRefusesAndLeavesTheFile) {
  const std::string mnt = dir_ / "small";
  ASSERT_EQ(0, ::mkdir(mnt.c_str(), 0755));
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  const std::string path = mnt + "/f";
  LoadResult l = makeLoaded(path);
  const std::string linked = mnt + "/linked";
  LoadResult ll = makeLoaded(linked);
  ASSERT_EQ(0, ::link(linked.c_str(), (mnt + "/linked2").c_str()));
  const std::vector<std::string> big(1000, std::string(1000, 'x'));
  SaveResult full = save(path, big, l.Identity);
  SaveResult fullLinked = save(linked, big, ll.Identity);
  EXPECT_EQ("\"" + path + "\": disk full", full.Message);
  EXPECT_EQ("\"" + linked + "\": disk full", fullLinked.Message);
  EXPECT_TRUE(ReadBytes(path) == "old\n");
  EXPECT_TRUE(ReadBytes(linked) == "old\n");
  EXPECT_EQ((std::vector<std::string>{"f", "linked", "linked2"}), Names(mnt));
  // And a text that fits is written.
  EXPECT_TRUE(save(path, {"fits"}, l.Identity).Ok);
  ::umount2(mnt.c_str(), MNT_DETACH);
}

TEST_F(Save, FollowsSymbolicLinksAndKeepsThem) {
  // dir/a/link -> ../b/hop -> target (relative at each step).
  ASSERT_EQ(0, ::mkdir((dir_ / "a").c_str(), 0755));
  ASSERT_EQ(0, ::mkdir((dir_ / "b").c_str(), 0755));
  const std::string target = dir_ / "b/target";
  const std::string link = dir_ / "a/link";
  ASSERT_EQ(0, ::symlink("target", (dir_ / "b/hop").c_str()));
  ASSERT_EQ(0, ::symlink("../b/hop", link.c_str()));
  LoadResult l = makeLoaded(target);
  LoadResult viaLink = Load(link, kGiB);
  EXPECT_EQ(l.Identity, viaLink.Identity);

  SaveResult r = save(link, {"new"}, viaLink.Identity);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ("\"" + link + "\" 1 line, 4 bytes written", r.Message);
  EXPECT_TRUE(ReadBytes(target) == "new\n");
  struct stat st {};
  ASSERT_EQ(0, ::lstat(link.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(0, ::lstat((dir_ / "b/hop").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ((std::vector<std::string>{"link"}), Names(dir_ / "a"));
  EXPECT_EQ((std::vector<std::string>{"hop", "target"}), Names(dir_ / "b"));

  // A link to nothing yet: the write creates the file it names.
  const std::string dangling = dir_ / "dangling";
  ASSERT_EQ(0, ::symlink("b/created", dangling.c_str()));
  EXPECT_TRUE(save(dangling, {"made"}, std::nullopt).Ok);
  EXPECT_TRUE(ReadBytes(dir_ / "b/created") == "made\n");
  ASSERT_EQ(0, ::lstat(dangling.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // A loop of links.
  ASSERT_EQ(0, ::symlink("loop2", (dir_ / "loop1").c_str()));
  ASSERT_EQ(0, ::symlink("loop1", (dir_ / "loop2").c_str()));
  EXPECT_THAT(save(dir_ / "loop1", {"x"}, std::nullopt, true).Message, HasSubstr("symbolic links"));
}

TEST_F(Save, WritesInPlaceForAFileWithOtherHardLinks) {
  const std::string a = dir_ / "a";
  const std::string b = dir_ / "b";
  LoadResult l = makeLoaded(a, "old text, longer than the new one\n");
  ASSERT_EQ(0, ::link(a.c_str(), b.c_str()));
  struct stat before {};
  ASSERT_EQ(0, ::stat(a.c_str(), &before));
  // The link changed the file's ctime only: the identity still matches.
  SaveResult r = save(a, {"new"}, l.Identity);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_TRUE(ReadBytes(a) == "new\n");
  EXPECT_TRUE(ReadBytes(b) == "new\n");
  struct stat after {};
  ASSERT_EQ(0, ::stat(b.c_str(), &after));
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(2u, after.st_nlink);
  EXPECT_EQ(IdentityOf(after), r.Identity);
  // Growing works as well as shrinking.
  EXPECT_TRUE(save(b, std::vector<std::string>(1000, "a longer text"), r.Identity).Ok);
  EXPECT_EQ(14000u, ReadBytes(a)->size());

  // Read-only and the user's: ! writes it, and the mode is restored.
  ASSERT_EQ(0, ::chmod(a.c_str(), 0444));
  testing::ChildResult child = RunInChild(
      [&] {
        LoadResult now = Load(a, kGiB);
        const std::vector<std::string> text{"forced"};
          core::VectorLines lines(text);
        std::string plain = file::Save(a, lines, kUnix, SaveOptions{false, now.Identity, {}}).Message;
        SaveResult forced = file::Save(a, lines, kUnix, SaveOptions{true, now.Identity, {}});
        return plain + "|" + (forced.Ok ? "ok" : forced.Message);
      },
      testing::IsRoot() && ::chown(a.c_str(), testing::kNobody, testing::kNoGroup) == 0);
  EXPECT_EQ("\"" + a + "\": read-only (add ! to override)|ok", child.Out);
  EXPECT_TRUE(ReadBytes(b) == "forced\n");
  ASSERT_EQ(0, ::stat(a.c_str(), &after));
  EXPECT_EQ(0444u, after.st_mode & 07777);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Names(dir_.Path()));
}

TEST_F(Save, KeepsPermissionsWhateverTheUmask) {
  for (mode_t mode : {0600u, 0640u, 0664u, 0755u, 02775u}) {
    SCOPED_TRACE(mode);
    const std::string path = dir_ / "f";
    LoadResult l = makeLoaded(path);
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
    l = Load(path, kGiB);
    mode_t old = ::umask(077);
    SaveResult r = save(path, {"new"}, l.Identity);
    ::umask(old);
    ASSERT_TRUE(r.Ok) << r.Message;
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(mode, st.st_mode & 07777);
    ::unlink(path.c_str());
  }
  // A new file gets what new files get: 0666 less the umask.
  mode_t old = ::umask(027);
  EXPECT_TRUE(save(dir_ / "new", {"x"}, std::nullopt).Ok);
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(0, ::stat((dir_ / "new").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
}

TEST_F(Save, KeepsOwnerAndGroupWhereAllowed) {
  if (!testing::IsRoot()) GTEST_SKIP() << "needs root to make a file of another owner";
  const std::string path = dir_ / "f";
  WriteBytes(path, "old\n");
  ASSERT_EQ(0, ::chown(path.c_str(), testing::kNobody, testing::kNoGroup));
  LoadResult l = Load(path, kGiB);
  ASSERT_TRUE(save(path, {"by root"}, l.Identity).Ok);
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(testing::kNobody, st.st_uid);
  EXPECT_EQ(testing::kNoGroup, st.st_gid);

  // nobody cannot give its file to root's group: the write still succeeds.
  ASSERT_EQ(0, ::chown(path.c_str(), testing::kNobody, 0));
  testing::ChildResult child = RunInChild(
      [&] {
        LoadResult mine = Load(path, kGiB);
        const std::vector<std::string> text{"by nobody"};
          core::VectorLines lines(text);
        SaveResult r = file::Save(path, lines, kUnix, SaveOptions{false, mine.Identity, {}});
        return r.Ok ? std::string("ok") : r.Message;
      },
      true);
  EXPECT_EQ("ok", child.Out);
  EXPECT_TRUE(ReadBytes(path) == "by nobody\n");
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(testing::kNobody, st.st_uid);
}

}  // namespace
}  // namespace vell::file
