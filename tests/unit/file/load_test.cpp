// What opening a path gives besides a loaded text: a new file, or a
// refusal naming the file and the reason, with nothing read and nothing
// changed.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file/open.h"
#include "support.h"

namespace vell::file {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::RunInChild;
using testing::TempDir;
using testing::WriteBytes;

constexpr std::int64_t kGiB = std::int64_t{1} << 30;

class Load : public ::testing::Test {
 protected:
  TempDir dir_;
};

// Each kind of path that is not a file to edit, refused by its kind. Run
// in a child with an alarm: a fifo opened for reading would block here.
TEST_F(Load, RefusesWhatIsNotARegularFile) {
  const std::string fifo = dir_ / "fifo";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
  const std::string sock = dir_ / "sock";
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  std::copy(sock.begin(), sock.end(), addr.sun_path);
  ASSERT_EQ(0, ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  const std::string folder = dir_ / "sub";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  const std::string link = dir_ / "link-to-fifo";
  ASSERT_EQ(0, ::symlink(fifo.c_str(), link.c_str()));

  struct Row {
    std::string Path;
    std::string Want;
  };
  const std::vector<Row> rows = {
      {folder, "\"" + folder + "\" is a folder"},
      {folder + "/", "\"" + folder + "/\" is a folder"},
      {fifo, "\"" + fifo + "\" is a fifo, not a file"},
      {link, "\"" + link + "\" is a fifo, not a file"},
      {"/dev/null", "\"/dev/null\" is a device, not a file"},
      {sock, "\"" + sock + "\" is a socket, not a file"},
  };
  for (const Row& r : rows) {
    testing::ChildResult child = RunInChild(
        [&] {
          LoadResult l = file::Load(r.Path, kGiB);
          return (l.Status == LoadStatus::Refused ? "refused " : "not refused ") + l.Message;
        },
        false, 5);
    EXPECT_EQ(0, child.Signal) << r.Path << " (14 = SIGALRM: the open blocked)";
    EXPECT_EQ("refused " + r.Want, child.Out);
  }
  ::close(s);
}

TEST_F(Load, RefusesAFileOverTheBudgetWithTheLimitInWords) {
  // Sparse: a file of several GiB that costs no disk, refused from its
  // size alone before any byte is read.
  const std::string huge = dir_ / "huge";
  WriteBytes(huge, "");
  ASSERT_EQ(0, ::truncate(huge.c_str(), 7 * kGiB + kGiB / 2));
  LoadResult l = file::Load(huge, 6 * kGiB);
  EXPECT_EQ(LoadStatus::Refused, l.Status);
  EXPECT_EQ("\"" + huge + "\" is 7.5 GiB, over the 6 GiB buffer limit", l.Message);
  EXPECT_EQ(LoadStatus::Refused, file::Load(huge, kGiB).Status);
  EXPECT_THAT(file::Load(huge, kGiB).Message, HasSubstr("over the 1 GiB buffer limit"));

  // One byte over and exactly at the limit.
  const std::string small = dir_ / "small";
  WriteBytes(small, std::string(100, 'a'));
  EXPECT_EQ("\"" + small + "\" is 100 bytes, over the 99 bytes buffer limit", file::Load(small, 99).Message);
  EXPECT_EQ(LoadStatus::Loaded, file::Load(small, 100).Status);

  // Counted as the buffer counts it: bytes plus a cost for each line, so
  // a file of many empty lines is refused too.
  const std::string lines = dir_ / "lines";
  WriteBytes(lines, std::string(10, '\n'));
  LoadResult many = file::Load(lines, 100, 32);
  EXPECT_EQ(LoadStatus::Refused, many.Status);
  EXPECT_EQ("\"" + lines + "\" has too many lines for the 100 bytes buffer limit", many.Message);
  EXPECT_EQ(LoadStatus::Loaded, file::Load(lines, 10 + 10 * 32, 32).Status);
  // The last line without a break costs a line as well.
  WriteBytes(lines, "a\nb");
  EXPECT_EQ(LoadStatus::Refused, file::Load(lines, 3 + 2 * 32 - 1, 32).Status);
  EXPECT_EQ(LoadStatus::Loaded, file::Load(lines, 3 + 2 * 32, 32).Status);
}

// Root reads everything, so the check runs as nobody when we are root.
TEST_F(Load, RefusesAnUnreadableFileSayingPermissionDenied) {
  const std::string secret = dir_ / "secret";
  WriteBytes(secret, "private\n");
  ASSERT_EQ(0, ::chmod(secret.c_str(), testing::IsRoot() ? 0600 : 0000));
  testing::ChildResult child = RunInChild([&] { return file::Load(secret, kGiB).Message; }, true);
  EXPECT_EQ("\"" + secret + "\" cannot be read: permission denied", child.Out);
  ::chmod(secret.c_str(), 0600);
  EXPECT_TRUE(ReadBytes(secret) == "private\n");
}

TEST_F(Load, APathThatDoesNotExistIsANewFile) {
  LoadResult here = file::Load(dir_ / "new.txt", kGiB);
  EXPECT_EQ(LoadStatus::New, here.Status);
  EXPECT_TRUE(here.FolderExists);
  EXPECT_FALSE(here.Text);

  LoadResult nowhere = file::Load(dir_ / "missing/new.txt", kGiB);
  EXPECT_EQ(LoadStatus::New, nowhere.Status);
  EXPECT_FALSE(nowhere.FolderExists);

  // A link pointing nowhere yet: the first write creates its target.
  const std::string link = dir_ / "dangling";
  ASSERT_EQ(0, ::symlink("target", link.c_str()));
  EXPECT_EQ(LoadStatus::New, file::Load(link, kGiB).Status);

  // Under a file rather than a folder: not something a write could create.
  WriteBytes(dir_ / "plain", "x");
  LoadResult under = file::Load(dir_ / "plain/new.txt", kGiB);
  EXPECT_EQ(LoadStatus::Refused, under.Status);
  EXPECT_THAT(under.Message, HasSubstr("a part of the path is not a folder"));

  EXPECT_EQ(LoadStatus::Refused, file::Load(dir_ / "gone/", kGiB).Status);
}

TEST_F(Load, GivesTheIdentityAndWhetherWeMayWrite) {
  const std::string path = dir_ / "f";
  WriteBytes(path, "abc\n");
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  LoadResult l = file::Load(path, kGiB);
  ASSERT_EQ(LoadStatus::Loaded, l.Status);
  EXPECT_EQ(IdentityOf(st), l.Identity);
  EXPECT_EQ(4, l.Identity.Size);
  EXPECT_TRUE(l.Writable);

  // Read-only for anyone, root included (root is warned like anyone).
  ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
  EXPECT_FALSE(file::Load(path, kGiB).Writable);
  // Someone else's file we can only read.
  if (testing::IsRoot()) {
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    testing::ChildResult child =
        RunInChild([&] { return std::string(file::Load(path, kGiB).Writable ? "writable" : "read-only"); }, true);
    EXPECT_EQ("read-only", child.Out);
  }
}

// The text is a copy: whatever another program does to the file later,
// what was loaded stays as it was.
TEST_F(Load, TextStaysAsReadWhenTheFileIsTruncatedOrRewritten) {
  const std::string path = dir_ / "f";
  WriteBytes(path, "one\ntwo\nthree\n");
  LoadResult l = file::Load(path, kGiB);
  ASSERT_EQ(LoadStatus::Loaded, l.Status);
  ASSERT_EQ(0, ::truncate(path.c_str(), 0));
  WriteBytes(path, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
  EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), testing::LinesOf(*l.Text));
}

// A large file is read in parts by several threads at once: whatever
// falls on the parts' edges (a line break, a CR LF pair, a line longer
// than a part), the text is the file byte for byte, its lines and its
// line-break format as a read in one piece finds them.
TEST_F(Load, ALargeFileReadInPartsIsTheFileByteForByte) {
  constexpr std::size_t kSize = std::size_t{70} << 20;  // past the size read in parts
  constexpr std::size_t kPart = std::size_t{4} << 20;
  struct Row {
    const char* Name;
    std::string Bytes;
    std::int64_t Lines;
    bool Dos;
  };
  auto lines = [](const char* end, std::size_t size, bool finalBreak) {
    std::string s;
    s.reserve(size + 256);
    std::uint32_t seed = 7;
    while (s.size() < size) {
      seed = seed * 1103515245u + 12345u;
      s.append(1 + (seed >> 16) % 200, static_cast<char>('a' + seed % 26));
      s += end;
    }
    if (!finalBreak) s += "tail";
    return s;
  };
  auto count = [](const std::string& s, bool finalBreak) {
    return static_cast<std::int64_t>(std::count(s.begin(), s.end(), '\n')) + (finalBreak ? 0 : 1);
  };
  std::vector<Row> rows;
  rows.push_back({"lf", lines("\n", kSize, true), 0, false});
  rows.push_back({"lf_no_final_break", lines("\n", kSize, false), 0, false});
  rows.push_back({"crlf", lines("\r\n", kSize, true), 0, true});
  // A CR LF pair cut by a part's edge, in a text that is dos throughout.
  std::string cut = lines("\r\n", kPart - 1, true);
  cut.resize(kPart - 1, 'x');
  cut += "\r\n";
  cut += lines("\r\n", kSize, true);
  rows.push_back({"crlf_on_the_edge", cut, 0, true});
  // One line longer than several parts, and a size that is a whole number
  // of parts.
  std::string one(kSize - 1, 'y');
  one += '\n';
  rows.push_back({"one_long_line", one, 1, false});
  for (Row& r : rows) {
    if (r.Lines == 0) r.Lines = count(r.Bytes, r.Bytes.back() == '\n');
    const std::string path = dir_ / r.Name;
    WriteBytes(path, r.Bytes);
    LoadResult l = file::Load(path, kGiB);
    ASSERT_EQ(LoadStatus::Loaded, l.Status) << r.Name << ": " << l.Message;
    EXPECT_TRUE(l.Text->Bytes() == r.Bytes) << r.Name;
    EXPECT_EQ(r.Lines, l.Text->LineCount()) << r.Name;
    EXPECT_EQ(r.Dos, l.Format.Dos) << r.Name;
    EXPECT_EQ(r.Bytes.back() == '\n', l.Format.FinalNewline) << r.Name;
    ::unlink(path.c_str());
  }
}

// Files whose stated size is not what they hold (kernel files give 0)
// are read to their end.
TEST_F(Load, ReadsAFileWhoseSizeSaysZero) {
  LoadResult l = file::Load("/proc/self/status", kGiB);
  ASSERT_EQ(LoadStatus::Loaded, l.Status) << l.Message;
  EXPECT_GT(l.Text->LineCount(), 5);
  EXPECT_EQ(0, l.Text->Line(0).rfind("Name:", 0));
}

}  // namespace
}  // namespace vell::file
