// Shared pieces of the journal tests: a private scratch folder removed
// afterwards, files read and written whole, and a text that owns its lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "journal/format.h"
#include "journal/reader.h"

namespace journal_test {

// gtest builds a new fixture object for each test, so each gets a folder of its own and no files
// carry over.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vell-journal-test-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Sub(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates an existing file instead of replacing it, so the inode stays the same. The bytes are
// written out by the time this returns, as the stream closes at its end.
inline void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline mode_t ModeOf(const std::string& path) {
  struct stat st;
  // lstat looks at a symbolic link itself, not its target. The mask keeps the setuid, setgid and
  // sticky bits along with the permissions.
  EXPECT_EQ(0, ::lstat(path.c_str(), &st)) << path;
  return st.st_mode & 07777;
}

// Reads the journal file at `path` through the reader.
inline vell::journal::Result<vell::journal::Journal> ReadPath(const std::string& path) {
  // The descriptor is opened and closed here, so the returned Journal must not depend on it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return vell::journal::Result<vell::journal::Journal>::Failure("cannot open " + path);
  auto j = vell::journal::ReadJournal(fd, path);
  ::close(fd);
  return j;
}

// The views Line returns point into lines_ and hold only while this object lives. The index is not
// checked.
class OwnedLines final : public vell::core::LineSource {
 public:
  explicit OwnedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::int64_t LineCount() const override { return static_cast<std::int64_t>(lines_.size()); }
  std::string_view Line(std::int64_t i) const override { return lines_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::string> lines_;
};

inline std::shared_ptr<const vell::core::LineSource> Text(std::vector<std::string> lines) {
  return std::make_shared<OwnedLines>(std::move(lines));
}

// The numbers differ from each other and from zero, so a field lost or swapped in encoding shows
// up when headers are compared.
inline vell::journal::Header SomeHeader(std::string path = "/home/user/notes.txt") {
  vell::journal::Header h;
  h.Path = std::move(path);
  h.Base = vell::journal::FileBase{1234, 1700000000, 123456789, 42, 0xDEADBEEFCAFEF00DULL};
  h.Owner = vell::journal::ProcessIdentity{4321, "0f1e2d3c-aaaa-bbbb-cccc-0123456789ab", 987654};
  return h;
}

}  // namespace journal_test
