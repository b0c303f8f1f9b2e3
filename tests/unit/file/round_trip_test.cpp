// Loading a file and writing it back unchanged gives the same bytes, for
// every kind of file, and the lines in between are what the user expects
// to see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/open.h"
#include "file/save.h"
#include "support.h"

namespace vell::file {
namespace {

using testing::LinesOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Puts a table of byte strings through load and save and demands the same bytes back. Each case is
// written to disk, loaded, compared with the lines and two format flags expected, then saved over
// itself with the identity the load gave. The expected lines then go through a second save, from
// an in-memory source, to a path that must be free. Two smaller tests pin down the counts in the
// saved message and the memory a loaded text reports.
struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Lines;
  // True only when each line break is CR LF. One plain LF makes it false, and the CRs then stay in
  // the lines: "one\r\ntwo\n" loads as "one\r" and "two".
  bool Dos;
  // Tells apart files whose lines are equal: no bytes at all and a single "\n" both load as one
  // empty line, and only this flag differs.
  bool FinalNewline;
};

std::string hundredMegabyteLine() { return std::string(100 << 20, 'x'); }

// The s suffix keeps what follows an embedded NUL; a plain literal converted to std::string would
// end there.
std::vector<Case> cases() {
  using namespace std::string_literals;
  // Both big cases hold this line in Bytes and again in Lines, about 400 MB in the finished table,
  // and the braced list is copied into the vector, so building it takes about twice that.
  const std::string big = hundredMegabyteLine();
  return {
      {"empty", "", {""}, false, false},
      {"only a line break", "\n", {""}, false, true},
      {"two line breaks", "\n\n", {"", ""}, false, true},
      {"one line without a break", "a", {"a"}, false, false},
      {"one line", "a\n", {"a"}, false, true},
      {"unix lines", "one\ntwo\n", {"one", "two"}, false, true},
      {"unix, no final break", "one\ntwo", {"one", "two"}, false, false},
      {"blank lines between", "a\n\n\nb\n", {"a", "", "", "b"}, false, true},
      {"dos lines", "one\r\ntwo\r\n", {"one", "two"}, true, true},
      {"dos, no final break", "one\r\ntwo", {"one", "two"}, true, false},
      {"dos, last line ends in a lone CR", "one\r\ntwo\r", {"one", "two\r"}, true, false},
      {"dos, only a line break", "\r\n", {""}, true, true},
      {"dos, empty lines", "\r\n\r\n", {"", ""}, true, true},
      {"dos, a CR inside a line", "a\rb\r\n", {"a\rb"}, true, true},
      {"mixed: CR stays text", "one\r\ntwo\n", {"one\r", "two"}, false, true},
      {"mixed the other way", "one\ntwo\r\n", {"one", "two\r"}, false, true},
      {"mixed, CR before the only plain break", "\r\n\n", {"\r", ""}, false, true},
      {"lone CR line ends are text", "a\rb\rc\r", {"a\rb\rc\r"}, false, false},
      {"only a CR", "\r", {"\r"}, false, false},
      {"CR CR LF", "a\r\r\n", {"a\r"}, true, true},
      {"invalid UTF-8", "\xff\xfe\x80ok\n\xc3\n\xed\xa0\x80"s, {"\xff\xfe\x80ok", "\xc3", "\xed\xa0\x80"}, false,
       false},
      {"NUL bytes", "a\0b\n\0\n"s, {"a\0b"s, "\0"s}, false, true},
      {"control bytes", "\x1b[2J\x07\t\x7f\n"s, {"\x1b[2J\x07\t\x7f"}, false, true},
      {"byte order mark", "\xef\xbb\xbfhello\r\nworld\r\n", {"\xef\xbb\xbfhello", "world"}, true, true},
      {"a 100 MB line", big + "\n", {big}, false, true},
      {"a 100 MB line between short ones, no final break", "a\n" + big + "\nb", {"a", big, "b"}, false, false},
  };
}

class RoundTrip : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(RoundTrip, LinesFormatAndBytesBack) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir_ / "file";
    WriteBytes(path, c.Bytes);

    LoadResult loaded = Load(path, std::int64_t{1} << 30);
    ASSERT_EQ(LoadStatus::Loaded, loaded.Status) << loaded.Message;
    EXPECT_EQ(c.Lines, LinesOf(*loaded.Text));
    EXPECT_EQ(c.Dos, loaded.Format.Dos);
    EXPECT_EQ(c.FinalNewline, loaded.Format.FinalNewline);
    EXPECT_EQ(c.Bytes, loaded.Text->Bytes());

    // Written back over itself, as :w does.
    SaveResult saved = Save(path, *loaded.Text, loaded.Format, SaveOptions{false, loaded.Identity, {}});
    ASSERT_TRUE(saved.Ok) << saved.Message;
    EXPECT_EQ(static_cast<std::int64_t>(c.Bytes.size()), saved.Bytes);
    EXPECT_TRUE(ReadBytes(path) == c.Bytes);

    // The same lines held by the editor in its own way give the same file
    // too (a new file this time).
    core::VectorLines copy(c.Lines);
    const std::string other = dir_ / "other";
    SaveResult fresh = Save(other, copy, loaded.Format, SaveOptions{});
    ASSERT_TRUE(fresh.Ok) << fresh.Message;
    EXPECT_TRUE(ReadBytes(other) == c.Bytes);
    ::unlink(other.c_str());
  }
}

// Line counts in the message count the lines the file holds, not a last
// empty line without a break; one of either is singular.
TEST_F(RoundTrip, WrittenMessageCountsLinesAndBytes) {
  struct Row {
    std::vector<std::string> Lines;
    Format Fmt;
    const char* Want;
  };
  const std::vector<Row> rows = {
      {{""}, {false, false}, "\"f\" 0 lines, 0 bytes written"},
      {{""}, {false, true}, "\"f\" 1 line, 1 byte written"},
      {{"abc"}, {false, true}, "\"f\" 1 line, 4 bytes written"},
      {{"a"}, {false, false}, "\"f\" 1 line, 1 byte written"},
      {{"a", "bc"}, {false, true}, "\"f\" 2 lines, 5 bytes written"},
      {{"a", "bc"}, {false, false}, "\"f\" 2 lines, 4 bytes written"},
      {{"a", "bc"}, {true, true}, "\"f\" 2 lines, 7 bytes written"},
      {{"a", ""}, {false, false}, "\"f\" 1 line, 2 bytes written"},
  };
  ASSERT_EQ(0, ::chdir(dir_.Path().c_str()));
  for (const Row& r : rows) {
    ::unlink("f");
    core::VectorLines lines(r.Lines);
    SaveResult s = Save("f", lines, r.Fmt, SaveOptions{});
    ASSERT_TRUE(s.Ok) << s.Message;
    EXPECT_EQ(r.Want, s.Message);
  }
  ASSERT_EQ(0, ::chdir("/"));
}

// Memory beyond the text itself is a few bytes a line.
TEST(LoadedText, IndexCostsFourBytesALine) {
  auto text = LoadedText::FromBytes("a\nbb\nccc\n");
  ASSERT_TRUE(text);
  // The text is 2 + 3 + 4 = 9 bytes with its breaks, and three lines at 4 bytes each add 12, so 21
  // in all.
  EXPECT_EQ(9 + 3 * 4, text->MemoryBytes());
}

}  // namespace
}  // namespace vell::file
