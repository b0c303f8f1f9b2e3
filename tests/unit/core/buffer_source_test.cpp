// A buffer made from a file as read: its lines are the file's, edits
// reach the file through Save (the buffer is a LineSource), and the text
// as read lives exactly as long as something shows a line of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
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
  };
  file::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto text = file::LoadedText::FromBytes(c.Before);
    ASSERT_NE(text, nullptr);
    Buffer b(text);
    c.Edit(b);
    const std::string path = dir / "out";
    file::SaveResult r = file::Save(path, b, text->Format(), file::SaveOptions{.Force = true, .Expected = {}});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(file::testing::ReadBytes(path), c.After);
    EXPECT_EQ(r.Lines, b.LineCount());
  }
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
  text.reset();
  const core::SharedLines removed = c.Replace(0, 2, moved({"z"}));
  EXPECT_TRUE(watch.expired()) << "no line of the file is shown any more";
  EXPECT_EQ(*removed, (Lines{"x", "y"}));
  auto log = c.TakeChanges();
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
