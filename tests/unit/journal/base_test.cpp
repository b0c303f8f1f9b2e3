/*
 * Takes a description of a file on disk with ReadBase and later asks CheckBase whether the file
 * still matches it. The tests work in a scratch folder and alter a file step by step, restoring
 * the modification time where it would hide the difference under test. The message must name the
 * kind of change, not just report one.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "journal/base.h"
#include "journal/hash.h"
#include "journal_fixture.h"

using namespace vell::journal;
using journal_test::WriteWhole;

namespace {

class BaseTest : public journal_test::ScratchDir {
 protected:
  // Returns a value, so it cannot use ASSERT. A failed read is recorded and the test goes on with
  // an empty base.
  FileBase baseOf(const std::string& path) {
    auto b = ReadBase(path);
    EXPECT_TRUE(b) << b.Message();
    return b ? b.Value() : FileBase{};
  }
  void expectDiffers(const std::string& path, const FileBase& base, const std::string& says) {
    Status s = CheckBase(path, base);
    ASSERT_FALSE(s) << says;
    EXPECT_NE(std::string::npos, s.Message().find(says)) << s.Message();
  }
  // Sets the modification time back, so only the content tells.
  void setMtime(const std::string& path, const FileBase& b) {
    // UTIME_OMIT leaves the access time as it is. Seconds and nanoseconds are both set, since the
    // base records both.
    struct timespec times[2] = {{0, UTIME_OMIT}, {b.MtimeSec, b.MtimeNsec}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
  }
};

}  // namespace

TEST_F(BaseTest, DescribesTheFile) {
  std::string f = Sub("f");
  // The explicit length 2 keeps the NUL, where a plain C string would end. Size and hash must
  // cover it and the byte after it.
  std::string content = "line\n" + std::string(100000, 'x') + std::string("\0\xff", 2);
  WriteWhole(f, content);
  FileBase b = baseOf(f);
  struct stat st;
  ASSERT_EQ(0, ::stat(f.c_str(), &st));
  EXPECT_EQ(static_cast<std::int64_t>(content.size()), b.Size);
  EXPECT_EQ(st.st_ino, b.Inode);
  EXPECT_EQ(st.st_mtim.tv_sec, b.MtimeSec);
  EXPECT_EQ(st.st_mtim.tv_nsec, b.MtimeNsec);
  EXPECT_EQ(Hash64(content), b.Hash);
  EXPECT_TRUE(CheckBase(f, b));
}

TEST_F(BaseTest, EveryKindOfChangeIsNoticed) {
  std::string f = Sub("f");
  WriteWhole(f, "hello world\n");
  const FileBase b = baseOf(f);

  // The modification time is not set back here, so size has to be the reason given even when the
  // time may differ too.
  WriteWhole(f, "hello world, longer\n");
  expectDiffers(f, b, "its size differs");

  WriteWhole(f, "HELLO world\n");  // same size, rewritten in place
  setMtime(f, b);
  expectDiffers(f, b, "its content differs");

  WriteWhole(f, "hello world\n");
  setMtime(f, b);
  EXPECT_TRUE(CheckBase(f, b)) << "the same text again is the base";

  // Size, content and inode are as in the base by now, so five seconds on the clock are the only
  // difference.
  struct timespec later[2] = {{0, UTIME_OMIT}, {b.MtimeSec + 5, b.MtimeNsec}};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, f.c_str(), later, 0));
  expectDiffers(f, b, "its modification time differs");

  // The rename puts a different inode under the old name, with equal text and time, so only the
  // inode can tell.
  WriteWhole(Sub("g"), "hello world\n");
  setMtime(Sub("g"), b);
  ASSERT_EQ(0, ::rename(Sub("g").c_str(), f.c_str()));
  expectDiffers(f, b, "replaced by another file");

  ASSERT_EQ(0, ::unlink(f.c_str()));
  expectDiffers(f, b, "no longer exists");
}

TEST_F(BaseTest, OnlyRegularFilesHaveABase) {
  // A directory exists and can be opened, yet it has no base.
  EXPECT_FALSE(ReadBase(dir_));
  auto missing = ReadBase(Sub("missing"));
  ASSERT_FALSE(missing);
  EXPECT_NE(std::string::npos, missing.Message().find("no longer exists"));
}
