/*
 * Runs the journal folder's operations against real files, symbolic links, pipes and processes in
 * a scratch directory, and checks both what is refused and what the refusal says. Helpers cover
 * the two outcomes of opening a folder; the tests then create, read, replace and remove journals
 * by bare name and look at the result through the file system itself. Separate tests cover how the
 * default folder follows the environment and how a path becomes a journal name. Umask, environment
 * and working directory belong to the whole process, so a test that changes them puts them back.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "journal/store.h"
#include "journal_fixture.h"

using namespace vell::journal;
using journal_test::ModeOf;
using journal_test::ReadWhole;
using journal_test::WriteWhole;

namespace {

// The test that uses it runs as root, so the id just has to differ from root's. The expected
// refusal spells the same number out as text, so the two must change together.
constexpr uid_t kNobody = 65534;

class StoreTest : public journal_test::ScratchDir {
 protected:
  // Checks with EXPECT because gtest's ASSERT macros return nothing, which a function returning a
  // Store cannot do.
  Store open(const std::string& dir) {
    auto s = Store::Open(dir);
    EXPECT_TRUE(s) << s.Message();
    return s.Value();
  }
  // The text is looked for anywhere in the message, so the wording around it may change. A failed
  // ASSERT here leaves this helper, not the calling test.
  void expectRefused(const std::string& dir, const std::string& says) {
    auto s = Store::Open(dir);
    ASSERT_FALSE(s) << dir;
    EXPECT_NE(std::string::npos, s.Message().find(says)) << s.Message();
  }
};

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  // A null value removes the variable for the life of the object.
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change below, because setenv and unsetenv may invalidate
    // what getenv returned.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Not a copy: the name has to outlive the object, as a literal does.
  const char* name_;
  // Empty when the variable was not set at all, which is not the same as set to an empty text: the
  // destructor then unsets it.
  std::optional<std::string> old_;
};

}  // namespace

TEST_F(StoreTest, CreatesPrivateFoldersAndParents) {
  // With a umask of 0 nothing is masked off, so the 0700 checked below has to come from the store
  // and not from the caller's umask.
  mode_t old = ::umask(0);
  std::string dir = Sub("a/b/vell");
  Store s = open(dir);
  ::umask(old);
  EXPECT_EQ(dir, s.Dir());
  EXPECT_EQ(0700u, ModeOf(Sub("a")));
  EXPECT_EQ(0700u, ModeOf(Sub("a/b")));
  EXPECT_EQ(0700u, ModeOf(dir));
  open(dir);  // and again, now that it exists
}

TEST_F(StoreTest, RefusesFoldersThatAreNotPrivatelyOurs) {
  std::string shared = Sub("open");
  ASSERT_EQ(0, ::mkdir(shared.c_str(), 0700));
  // Set with chmod because the umask applies to mkdir: under 077 a folder asked for with 0750
  // would come out as 0700 and be accepted.
  ASSERT_EQ(0, ::chmod(shared.c_str(), 0750));
  expectRefused(shared, "open to other users (mode 0750)");
  EXPECT_EQ(0750u, ModeOf(shared)) << "not changed behind the user's back";

  // The target would pass by itself (our own, mode 0700), which leaves the link as the reason for
  // the refusal.
  std::string real = Sub("real");
  ASSERT_EQ(0, ::mkdir(real.c_str(), 0700));
  ASSERT_EQ(0, ::symlink(real.c_str(), Sub("link").c_str()));
  expectRefused(Sub("link"), "symbolic link");

  WriteWhole(Sub("file"), "x");
  expectRefused(Sub("file"), "journal folder");
  expectRefused(Sub("file/below"), "cannot create");
  expectRefused("", "no journal folder");
}

TEST_F(StoreTest, JournalsAreCreatedExclusivelyAndPrivate) {
  Store s = open(Sub("vell"));
  mode_t old = ::umask(0);
  auto fd = s.CreateExclusive("j");
  ::umask(old);
  ASSERT_TRUE(fd) << fd.Message();
  EXPECT_EQ(0600u, ModeOf(s.PathOf("j")));
  EXPECT_TRUE(s.Exists("j"));
  auto again = s.CreateExclusive("j");
  ASSERT_FALSE(again);
  EXPECT_NE(std::string::npos, again.Message().find("already exists")) << again.Message();
  ASSERT_TRUE(s.Remove("j"));
  EXPECT_FALSE(s.Exists("j"));
  EXPECT_TRUE(s.Remove("j")) << "already gone is fine";
}

// Someone who can plant a link in the folder must not get a journal
// written into, or read from, the file it points at.
TEST_F(StoreTest, APlantedSymlinkIsRefusedAndItsTargetUntouched) {
  Store s = open(Sub("vell"));
  std::string victim = Sub("victim");
  WriteWhole(victim, "precious");
  ASSERT_EQ(0, ::symlink(victim.c_str(), s.PathOf("j").c_str()));
  auto create = s.CreateExclusive("j");
  ASSERT_FALSE(create);
  EXPECT_NE(std::string::npos, create.Message().find("symbolic link")) << create.Message();
  auto read = s.OpenForReading("j");
  ASSERT_FALSE(read);
  EXPECT_NE(std::string::npos, read.Message().find("symbolic link")) << read.Message();
  EXPECT_EQ("precious", ReadWhole(victim));
  EXPECT_EQ(0u, ModeOf(victim) & 0100) << "target mode untouched";

  // A temporary name with a link planted: the link goes, the target stays.
  ASSERT_EQ(0, ::symlink(victim.c_str(), s.PathOf("t").c_str()));
  // CreateExclusive refuses a taken name, whereas CreateFresh clears it first. Had the link been
  // followed and truncated, the victim would now be empty.
  auto fresh = s.CreateFresh("t");
  ASSERT_TRUE(fresh) << fresh.Message();
  EXPECT_EQ("precious", ReadWhole(victim));
}

// Files and folders of another user (made with chown, so as root only).
TEST_F(StoreTest, ThingsOfAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  std::string foreign = Sub("foreign");
  ASSERT_EQ(0, ::mkdir(foreign.c_str(), 0700));
  ASSERT_EQ(0, ::chown(foreign.c_str(), kNobody, kNobody));
  expectRefused(foreign, "belongs to another user (uid 65534)");

  Store s = open(Sub("vell"));
  // The folder is ours and only the file in it is not, so this passes only if the file's own owner
  // is checked too.
  WriteWhole(s.PathOf("theirs"), "x");
  ASSERT_EQ(0, ::chown(s.PathOf("theirs").c_str(), kNobody, kNobody));
  auto theirs = s.OpenForReading("theirs");
  ASSERT_FALSE(theirs);
  EXPECT_NE(std::string::npos, theirs.Message().find("belongs to another user")) << theirs.Message();
}

TEST_F(StoreTest, OddJournalsAreNotRead) {
  Store s = open(Sub("vell"));
  // Opening a pipe that has no writer blocks unless the open is non-blocking, so a careless change
  // to OpenForReading can show up here as a hang and not as a failure.
  ASSERT_EQ(0, ::mkfifo(s.PathOf("fifo").c_str(), 0600));
  auto fifo = s.OpenForReading("fifo");
  ASSERT_FALSE(fifo);
  EXPECT_NE(std::string::npos, fifo.Message().find("not a regular file")) << fifo.Message();

  auto none = s.OpenForReading("none");
  ASSERT_FALSE(none);
  EXPECT_NE(std::string::npos, none.Message().find("no journal")) << none.Message();

  WriteWhole(s.PathOf("mine"), "x");
  EXPECT_TRUE(s.OpenForReading("mine"));
}

TEST_F(StoreTest, ReplaceIsOneRename) {
  Store s = open(Sub("vell"));
  WriteWhole(s.PathOf("old"), "old");
  WriteWhole(s.PathOf("new"), "new");
  ASSERT_TRUE(s.Replace("new", "old"));
  EXPECT_EQ("new", ReadWhole(s.PathOf("old")));
  EXPECT_FALSE(s.Exists("new"));
  // The source went with the first rename. A failed Replace must leave the target as it was.
  auto gone = s.Replace("new", "old");
  EXPECT_FALSE(gone);
  EXPECT_EQ("new", ReadWhole(s.PathOf("old")));
}

TEST(JournalDir, FollowsTheEnvironment) {
  {
    // The trailing slashes must not show up doubled in the result.
    EnvVar state("XDG_STATE_HOME", "/x/state//");
    EnvVar home("HOME", "/home/u");
    EXPECT_EQ("/x/state/vell", DefaultJournalDir());
  }
  {
    EnvVar state("XDG_STATE_HOME", "relative/ignored");
    EnvVar home("HOME", "/home/u");
    EXPECT_EQ("/home/u/.local/state/vell", DefaultJournalDir());
  }
  {
    EnvVar state("XDG_STATE_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    std::string dir = DefaultJournalDir();
    // From the password database: still an absolute home.
    EXPECT_TRUE(dir.empty() || (dir[0] == '/' && dir.ends_with("/.local/state/vell"))) << dir;
  }
}

TEST(JournalName, DifferentPathsNeverShareAName) {
  // The short paths differ in one character or in case, and several need escaping in a file name.
  // The literal with \xff is split because a following b would be read as a hex digit. The first
  // and third long paths are both 311 bytes (1+300+10 and 3+298+10) with the same tail, so neither
  // length nor tail can tell them apart.
  std::vector<std::string> paths = {
      "/a/b", "/a%b", "/a_b", "/a b", "/a\nb", "/a\xff" "b", "/a/b/", "/A/b", "/.a/b", "/_a/b",
      "/" + std::string(300, 'x') + "/same-tail", "/" + std::string(301, 'x') + "/same-tail",
      "/y/" + std::string(298, 'x') + "/same-tail",
  };
  std::set<std::string> names;
  for (const std::string& p : paths) {
    std::string n = JournalName(p);
    EXPECT_TRUE(names.insert(n).second) << "clash for " << p;
    // The suffix is counted in because name and suffix together must still fit the 255 bytes Linux
    // allows a file name.
    EXPECT_LE(n.size() + kSnapshotSuffix.size(), 255u) << p;
    EXPECT_EQ(std::string::npos, n.find('/')) << n;
    EXPECT_NE('.', n[0]) << n;
    for (unsigned char c : n) EXPECT_TRUE(c > 0x20 && c < 0x7f) << n;
  }
  EXPECT_EQ(JournalName("/a/b"), JournalName("/a/b")) << "stable";
  EXPECT_NE(std::string::npos, JournalName("/home/u/notes.txt").find("notes.txt")) << "readable";
  EXPECT_NE(std::string::npos, JournalName(paths[10]).find("same-tail")) << "tail kept";
}

TEST_F(StoreTest, CanonicalPathsNameOneFileOneWay) {
  std::string real = Sub("real");
  ASSERT_EQ(0, ::mkdir(real.c_str(), 0700));
  ASSERT_EQ(0, ::mkdir((real + "/sub").c_str(), 0700));
  WriteWhole(real + "/f", "x");
  ASSERT_EQ(0, ::symlink(real.c_str(), Sub("link").c_str()));
  ASSERT_EQ(0, ::symlink((real + "/sub").c_str(), Sub("deep").c_str()));
  char cwd[4096];
  ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, ::chdir(dir_.c_str()));
  std::string viaRelative = CanonicalPath("real/./f");
  std::string viaLink = CanonicalPath("link/f");
  // Striking out "deep/.." as text would give f in the scratch folder, which does not exist.
  // Following the link first gives real/sub/.., so real/f.
  std::string viaDotDot = CanonicalPath("deep/../f");  // the target's parent, as the system sees it
  // Nothing exists at link/new, so there is no link to follow there and the ".." just cancels it.
  std::string notYet = CanonicalPath("link/new/../g");
  ASSERT_EQ(0, ::chdir(cwd));
  // The expected path goes through CanonicalPath too, since the scratch folder may itself be
  // reached through a link.
  std::string want = CanonicalPath(real + "/f");
  EXPECT_EQ('/', want[0]);
  EXPECT_EQ(want, viaRelative);
  EXPECT_EQ(want, viaLink);
  EXPECT_EQ(want, viaDotDot);
  EXPECT_EQ(CanonicalPath(real) + "/g", notYet);
  EXPECT_EQ(CanonicalPath(real) + "/missing/h", CanonicalPath(Sub("link/missing/h")));
}

// A journal is held while the process that created it runs, and no
// longer once it has ended, reaped or not; a name with nothing at it, or
// a journal left unlocked, is not held.
TEST_F(StoreTest, HeldFollowsTheLifeOfTheProcessThatKeepsTheJournal) {
  auto store = Store::Open(Sub("vell"));
  ASSERT_TRUE(store) << store.Message();
  // One pipe tells the parent that the journal exists, the other tells the child to end, so no
  // step depends on timing.
  int toChild[2], fromChild[2];
  ASSERT_EQ(0, ::pipe(toChild));
  ASSERT_EQ(0, ::pipe(fromChild));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The descriptor stays open while the child blocks in read. The child leaves by _exit so that
    // it runs neither the fixture's cleanup nor the rest of the tests.
    auto fd = store->CreateExclusive("kept.journal");
    char c = fd ? 'y' : 'n';
    if (::write(fromChild[1], &c, 1) != 1) ::_exit(1);
    (void)!::read(toChild[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(1, ::read(fromChild[0], &c, 1));
  ASSERT_EQ('y', c);
  EXPECT_EQ(std::optional<bool>(true), store->Held("kept.journal")) << "its process runs";
  ASSERT_EQ(1, ::write(toChild[1], "q", 1));
  // In /proc/PID/stat the state letter follows the command name in parentheses; Z is a process
  // that has ended but has not been waited for.
  auto zombie = [&] {
    auto stat = journal_test::ReadWhole("/proc/" + std::to_string(child) + "/stat");
    return stat.find(") Z ") != std::string::npos;
  };
  for (int i = 0; i < 5000 && !zombie(); ++i) ::usleep(1000);
  ASSERT_TRUE(zombie());
  // The process id still exists at this point, so a check that merely looked for the process would
  // wrongly answer true.
  EXPECT_EQ(std::optional<bool>(false), store->Held("kept.journal")) << "ended, not yet reaped";
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(std::optional<bool>(false), store->Held("kept.journal")) << "reaped";
  EXPECT_EQ(std::nullopt, store->Held("nothing.journal"));
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
}
