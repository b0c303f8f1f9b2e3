// A buffer made from a file as read: its lines are the file's, edits
// reach the file through Save (the buffer is a LineSource), and the text
// as read lives exactly as long as something shows a line of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/change_log.h"
#include "file/loaded_text.h"
#include "file/save.h"
#include "unit/file/support.h"

namespace vell {
namespace {

using core::Buffer;
using core::NewLines;
using Lines = std::vector<std::string>;

NewLines moved(Lines lines) {
  NewLines l;
  l.Moved = std::move(lines);
  return l;
}

NewLines copies(Lines lines, std::int64_t times) {
  NewLines l;
  l.Copies = std::make_shared<const Lines>(std::move(lines));
  l.Times = times;
  return l;
}

// Each file loaded into a buffer, edited through Replace, and saved from
// the buffer: the bytes on disk are the edited text in the file's own
// line ends.
TEST(BufferFromFile, EditsAreSavedFromTheBuffer) {
  struct Case {
    const char* Name;
    std::string Before;
    std::function<void(Buffer&)> Edit;
    std::string After;
  };
  const std::vector<Case> cases = {
      {"unchanged", "one\ntwo\nthree\n", [](Buffer&) {}, "one\ntwo\nthree\n"},
      {"unchanged, no final line break", "one\ntwo", [](Buffer&) {}, "one\ntwo"},
      {"one line changed", "one\ntwo\nthree\n", [](Buffer& b) { b.Replace(1, 1, moved({"TWO"})); },
       "one\nTWO\nthree\n"},
      {"lines deleted and put back lower down", "a\nb\nc\nd\n",
       [](Buffer& b) {
         const core::SharedLines gone = b.Replace(0, 2, {});
         b.Replace(2, 0, copies(*gone, 2));
       },
       "c\nd\na\nb\na\nb\n"},
      {"every line deleted", "a\nb\n", [](Buffer& b) { b.Replace(0, 2, moved({""})); }, "\n"},
      {"dos line ends kept for new lines", "a\r\nb\r\n", [](Buffer& b) { b.Replace(1, 0, moved({"new"})); },
       "a\r\nnew\r\nb\r\n"},
      // Unchanged runs are written as the bytes read; the lines around
      // them keep the file's line ends and its missing final break.
      {"dos, a middle line changed", "a\r\nb\r\nc\r\nd\r\n", [](Buffer& b) { b.Replace(2, 1, moved({"C"})); },
       "a\r\nb\r\nC\r\nd\r\n"},
      {"dos without a final break, unchanged", "a\r\nb", [](Buffer&) {}, "a\r\nb"},
      {"dos without a final break, a line put after the last", "a\r\nb",
       [](Buffer& b) { b.Replace(2, 0, moved({"c"})); }, "a\r\nb\r\nc"},
      {"no final break, the last line changed", "one\ntwo", [](Buffer& b) { b.Replace(1, 1, moved({"2"})); },
       "one\n2"},
      {"no final break, the first line deleted", "one\ntwo\nthree", [](Buffer& b) { b.Replace(0, 1, {}); },
       "two\nthree"},
      {"mixed line ends stay text", "a\r\nb\nc\r\n", [](Buffer& b) { b.Replace(1, 1, moved({"B"})); },
       "a\r\nB\nc\r\n"},
      {"lines moved up past others", "1\n2\n3\n4\n5\n",
       [](Buffer& b) {
         const core::SharedLines gone = b.Replace(3, 2, {});
         b.Replace(1, 0, copies(*gone, 1));
       },
       "1\n4\n5\n2\n3\n"},
  };
  file::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto text = file::LoadedText::FromBytes(c.Before);
    ASSERT_NE(text, nullptr);
    Buffer b(text);
    c.Edit(b);
    const std::string path = dir / "out";
    file::SaveResult r = file::Save(path, b, text->Format(), file::SaveOptions{.Force = true, .Expected = {}, .BeforeInPlace = {}});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(file::testing::ReadBytes(path), c.After);
    EXPECT_EQ(r.Lines, b.LineCount());
  }
}

std::string numberedLines(int from, int to, const char* lineBreak) {
  std::string out;
  for (int i = from; i < to; ++i) out += "line " + std::to_string(i) + lineBreak;
  return out;
}

// Runs longer than the writer's buffer go straight from the text as read;
// what surrounds them must still come out in order.
TEST(BufferFromFile, LongUnchangedRunsAroundAnEditAreWrittenWhole) {
  file::testing::TempDir dir;
  for (const char* lineBreak : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineBreak[0] == '\r' ? "dos" : "unix");
    auto text = file::LoadedText::FromBytes(numberedLines(0, 200000, lineBreak));
    ASSERT_NE(text, nullptr);
    Buffer b(text);
    b.Replace(100000, 1, moved({"changed"}));
    b.Replace(150000, 10, {});
    const std::string path = dir / "out";
    file::SaveResult r = file::Save(path, b, text->Format(), file::SaveOptions{.Force = true, .Expected = {}, .BeforeInPlace = {}});
    ASSERT_TRUE(r.Ok) << r.Message;
    const std::string want = numberedLines(0, 100000, lineBreak) + "changed" + lineBreak +
                             numberedLines(100001, 150000, lineBreak) + numberedLines(150010, 200000, lineBreak);
    EXPECT_TRUE(file::testing::ReadBytes(path) == want);
    EXPECT_EQ(r.Bytes, static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(r.Lines, b.LineCount());
  }
}

// Lines kept with other line breaks than the file is written with are
// written line by line, with the file's.
TEST(BufferFromFile, AFormatOtherThanTheTextsIsWrittenLineByLine) {
  file::testing::TempDir dir;
  auto text = file::LoadedText::FromBytes("a\r\nb\r\n");
  Buffer b(text);
  const std::string path = dir / "out";
  file::SaveResult r = file::Save(path, b, file::Format{.Dos = false, .FinalNewline = false},
                                  file::SaveOptions{.Force = true, .Expected = {}, .BeforeInPlace = {}});
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(file::testing::ReadBytes(path), "a\nb");
  EXPECT_EQ(r.Bytes, 3);
}

// What a buffer says it keeps as the file holds it is exactly its lines
// with their breaks, for every place and length asked about; an unchanged
// buffer keeps all its broken lines as one run.
TEST(BufferFromFile, StoredLinesAreTheLinesWithTheirBreaks) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::function<void(Buffer&)> Edit;
  } cases[] = {
      {"unix", "a\nbb\n\nccc\n", [](Buffer&) {}},
      {"dos", "a\r\nbb\r\n\r\nccc\r\n", [](Buffer&) {}},
      {"no final break", "a\nbb\nccc", [](Buffer&) {}},
      {"mixed", "a\r\nb\nc\r\n", [](Buffer&) {}},
      {"edited", "0\n1\n2\n3\n4\n5\n",
       [](Buffer& b) {
         b.Replace(1, 1, moved({"one"}));
         b.Replace(3, 1, {});
         b.Replace(4, 0, moved({"new", "new2"}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto text = file::LoadedText::FromBytes(c.Bytes);
    Buffer b(text);
    c.Edit(b);
    const std::string lineBreak = text->Format().Dos ? "\r\n" : "\n";
    const std::int64_t count = b.LineCount();
    for (std::int64_t first = 0; first < count; ++first) {
      for (std::int64_t most = 1; first + most <= count; ++most) {
        const core::StoredLines s = b.Stored(first, most);
        ASSERT_LE(s.Count, most);
        if (s.Count == 0) {
          EXPECT_GE(s.Other, 1);
          EXPECT_LE(s.Other, most);
          continue;
        }
        EXPECT_EQ(s.CrLf, text->Format().Dos);
        std::string want;
        for (std::int64_t k = first; k < first + s.Count; ++k) want += std::string(b.Line(k)) + lineBreak;
        EXPECT_EQ(s.Bytes, want) << first << " " << most;
      }
    }
  }
  auto text = file::LoadedText::FromBytes("x\ny\nz\n");
  Buffer unchanged(text);
  EXPECT_EQ(unchanged.Stored(0, 3).Count, 3);
  EXPECT_EQ(unchanged.Stored(0, 3).Bytes.data(), text->Bytes().data());
  auto open = file::LoadedText::FromBytes("x\ny\nz");
  EXPECT_EQ(Buffer(open).Stored(0, 3).Count, 2) << "the last line has no break to keep";
}

// The text as read stays alive while any buffer or removed line refers
// to it, and goes once none does; copies of a buffer share it.
TEST(BufferFromFile, TheTextAsReadLivesAsLongAsABufferShowsIt) {
  std::shared_ptr<const file::LoadedText> text = file::LoadedText::FromBytes("a\nb\nc\n");
  std::weak_ptr<const file::LoadedText> watch = text;
  auto b = std::make_unique<Buffer>(text);
  text.reset();
  const std::string_view viewOfC = b->Line(2);
  {
    const Buffer copy = *b;
    b.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy.ToVector(), (Lines{"a", "b", "c"}));
    EXPECT_EQ(copy.Line(2).data(), viewOfC.data()) << "a copy shows the same bytes";
  }
  EXPECT_TRUE(watch.expired());

  // Lines a change removed are copies: the log and registers keep them
  // after the text they came from is gone.
  text = file::LoadedText::FromBytes("x\ny\n");
  watch = text;
  Buffer c(text);
  core::ChangeLog changes(c);
  text.reset();
  const core::SharedLines removed = c.Replace(0, 2, moved({"z"}));
  EXPECT_TRUE(watch.expired()) << "no line of the file is shown any more";
  EXPECT_EQ(*removed, (Lines{"x", "y"}));
  auto log = changes.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(*log[0].Removed, (Lines{"x", "y"}));
}

TEST(BufferFromFile, NullOrEmptySourceIsNoLines) {
  Buffer none(std::shared_ptr<const core::LineSource>{});
  EXPECT_EQ(none.LineCount(), 0);
  EXPECT_EQ(none.Bytes(), 0);
  none.Replace(0, 0, moved({"first"}));
  EXPECT_EQ(none.ToVector(), (Lines{"first"}));

  Buffer empty(file::LoadedText::FromBytes(""));
  EXPECT_EQ(empty.ToVector(), (Lines{""}));
  EXPECT_EQ(empty.Bytes(), 0);
}

}  // namespace
}  // namespace vell
