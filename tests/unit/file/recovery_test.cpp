// The recovery copy written when vell must exit with unsaved changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "file/recovery.h"
#include "support.h"

namespace vell::file {
namespace {

using testing::Names;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteBytes;

const std::vector<std::string> kText = {"unsaved", "work"};

TEST(Recovery, BesideTheFilePrivateAndNeverOverAnExistingFile) {
  TempDir dir;
  const std::string path = dir / "notes.txt";
  WriteBytes(path, "on disk\n");
  WriteBytes(dir / "notes.txt.vell-recovery-2", "someone's\n");
  core::VectorLines lines(kText);

  RecoveryResult first = WriteRecoveryCopy(path, lines, Format{true, false});
  ASSERT_TRUE(first.Ok) << first.Message;
  EXPECT_EQ(dir / "notes.txt.vell-recovery", first.Path);
  EXPECT_EQ("vell: unsaved changes to \"" + path + "\" saved in \"" + first.Path + "\"", first.Message);
  EXPECT_TRUE(ReadBytes(first.Path) == "unsaved\r\nwork");
  struct stat st {};
  ASSERT_EQ(0, ::stat(first.Path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);

  // Taken names are skipped, whatever they hold.
  RecoveryResult second = WriteRecoveryCopy(path, lines, Format{});
  ASSERT_TRUE(second.Ok) << second.Message;
  EXPECT_EQ(dir / "notes.txt.vell-recovery-3", second.Path);
  EXPECT_TRUE(ReadBytes(path) == "on disk\n");
  EXPECT_TRUE(ReadBytes(dir / "notes.txt.vell-recovery-2") == "someone's\n");
  EXPECT_TRUE(ReadBytes(first.Path) == "unsaved\r\nwork");

  // A link planted under the next name is not followed.
  ASSERT_EQ(0, ::symlink("elsewhere", (dir / "notes.txt.vell-recovery-4").c_str()));
  RecoveryResult third = WriteRecoveryCopy(path, lines, Format{});
  EXPECT_EQ(dir / "notes.txt.vell-recovery-5", third.Path);
  EXPECT_FALSE(ReadBytes(dir / "elsewhere"));
}

// Where the file's folder cannot take the copy (or there is no file), the
// current folder does, then $HOME. Runs in a child, which changes folder
// and environment (and, as root, drops to nobody so permissions bite).
TEST(Recovery, FallsBackToTheCurrentFolderThenHome) {
  TempDir dir;
  const std::string locked = dir / "locked";
  ASSERT_EQ(0, ::mkdir(locked.c_str(), 0555));
  const std::string work = dir / "work";
  const std::string home = dir / "home";
  const std::string tmp = dir / "tmp";
  for (const std::string& d : {work, home, tmp}) {
    ASSERT_EQ(0, ::mkdir(d.c_str(), 0777));
    ASSERT_EQ(0, ::chmod(d.c_str(), 0777));
  }
  const std::string readOnlyWork = dir / "ro-work";
  ASSERT_EQ(0, ::mkdir(readOnlyWork.c_str(), 0555));

  testing::ChildResult child = RunInChild(
      [&] {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        core::VectorLines lines(kText);
        std::string out;
        if (::chdir(work.c_str()) != 0) return std::string("chdir failed");
        out += WriteRecoveryCopy(locked + "/f", lines, Format{}).Path + "\n";
        out += WriteRecoveryCopy("", lines, Format{}).Path + "\n";
        out += WriteRecoveryCopy(dir / "missing/f", lines, Format{}).Path + "\n";
        if (::chdir(readOnlyWork.c_str()) != 0) return std::string("chdir failed");
        out += WriteRecoveryCopy(locked + "/f", lines, Format{}).Path + "\n";
        return out;
      },
      true);
  EXPECT_EQ(work + "/f.vell-recovery\n" + work + "/unnamed.vell-recovery\n" + work + "/f.vell-recovery-2\n" + home +
                "/f.vell-recovery\n",
            child.Out);
  EXPECT_EQ((std::vector<std::string>{"f.vell-recovery", "f.vell-recovery-2", "unnamed.vell-recovery"}),
            Names(work));
  EXPECT_TRUE(ReadBytes(home + "/f.vell-recovery") == "unsaved\nwork\n");
  EXPECT_TRUE(Names(locked).empty());
}

}  // namespace
}  // namespace vell::file
