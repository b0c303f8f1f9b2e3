#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/window.h"

using vell::core::Buffer;
using vell::core::LineList;
using vell::core::NewEmptyBuffer;

namespace {

Buffer abc() { return NewEmptyBuffer({"a", "b", "c"}); }

}  // namespace

TEST(BufferBounds, ReadsOutOfRangeGiveEmptyText) {
  Buffer b = abc();
  EXPECT_EQ("", b.Line(-1));
  EXPECT_EQ("", b.Line(3));
  EXPECT_EQ("b", b.Line(1));
}

TEST(BufferBounds, WritesAndDeletesOutOfRangeDoNothing) {
  for (std::int64_t i : {-1, 3, 100}) {
    Buffer b = abc();
    b.SetLine(i, "x");
    b.DeleteLine(i);
    EXPECT_EQ(b.Lines, (std::vector<std::string>{"a", "b", "c"})) << i;
  }
}

TEST(BufferBounds, InsertClampsItsIndex) {
  struct Row {
    std::int64_t at;
    std::vector<std::string> want;
  };
  for (const Row& r : std::vector<Row>{{-5, {"x", "a", "b", "c"}},
                                       {0, {"x", "a", "b", "c"}},
                                       {2, {"a", "b", "x", "c"}},
                                       {3, {"a", "b", "c", "x"}},
                                       {99, {"a", "b", "c", "x"}}}) {
    Buffer b = abc();
    b.InsertLine(r.at, "x");
    EXPECT_EQ(b.Lines, r.want) << r.at;
  }
}

TEST(BufferBounds, DeletingTheOnlyLineLeavesNoLines) {
  Buffer b = NewEmptyBuffer({"only"});
  b.DeleteLine(0);
  EXPECT_EQ(0, b.LineCount());
  EXPECT_EQ("", b.Line(0));
}

// The gap buffer must behave exactly like a plain list under any mix of
// edits, and keep its byte total right.
TEST(LineListModel, MatchesAPlainListUnderRandomEdits) {
  std::mt19937 rng(7);
  LineList l;
  std::vector<std::string> ref;
  for (int step = 0; step < 20000; ++step) {
    int op = static_cast<int>(rng() % 4);
    auto n = static_cast<std::int64_t>(ref.size());
    std::string s(rng() % 5, static_cast<char>('a' + rng() % 26));
    if (op <= 1 || n == 0) {
      auto at = static_cast<std::int64_t>(rng() % (n + 1));
      l.insert(at, s);
      ref.insert(ref.begin() + at, s);
    } else if (op == 2) {
      auto at = static_cast<std::int64_t>(rng() % n);
      l.erase(at);
      ref.erase(ref.begin() + at);
    } else {
      auto at = static_cast<std::int64_t>(rng() % n);
      l.set(at, s);
      ref[static_cast<std::size_t>(at)] = s;
    }
    if (step % 997 == 0) {
      ASSERT_EQ(l, ref) << "step " << step;
      std::int64_t bytes = 0;
      for (const auto& r : ref) bytes += static_cast<std::int64_t>(r.size());
      ASSERT_EQ(bytes, l.bytes());
    }
  }
  EXPECT_EQ(l.ToVector(), ref);
}

TEST(Counters, BuffersAndWindowsAreNumberedInOrder) {
  vell::core::CurrentBufferId = 1;
  vell::core::CurrentWindowId = 1000;
  auto first = vell::core::NewEmptyWindow({""}, 0, 0);
  auto second = vell::core::NewEmptyWindow({""}, 0, 0);
  EXPECT_EQ(1, first.buffer->Id);
  EXPECT_EQ(1000, first.window->Id);
  EXPECT_EQ(2, second.buffer->Id);
  EXPECT_EQ(1001, second.window->Id);
  EXPECT_EQ(first.buffer.get(), first.window->Buffer);
}

TEST(ClampCursorX, KeepsTheColumnWithinTheLineOrOnePast) {
  struct Row {
    std::string line;
    std::int64_t col, want;
  };
  for (const Row& r : std::vector<Row>{{"", 0, 0},
                                       {"", -3, 0},
                                       {"", 5, 0},
                                       {"abc", 7, 3},
                                       {"abc", 3, 3},
                                       {"abc", 2, 2},
                                       {"abc", 0, 0},
                                       {"abc", -1, -1}}) {
    auto wb = vell::core::NewEmptyWindow({r.line}, 0, 0);
    wb.window->Cursor.Col = r.col;
    wb.window->ClampCursorX();
    EXPECT_EQ(r.want, wb.window->Cursor.Col) << "'" << r.line << "' col " << r.col;
  }
}

TEST(BufferRecord, PrintsFieldsInOrderAndLinesAsAList) {
  Buffer b = NewEmptyBuffer({"hello", "world"});
  b.Id = 1;
  EXPECT_EQ("{Id:1 Filename: Filetype: Lines:[hello world] Modified:false Loaded:true Listed:true}",
            vell::core::PlusV(b));
  Buffer empty = NewEmptyBuffer({""});
  empty.Id = 1;
  EXPECT_EQ("{Id:1 Filename: Filetype: Lines:[] Modified:false Loaded:true Listed:true}",
            vell::core::PlusV(empty));
}

TEST(BufferRecord, EscapesControlCharactersOnlyWhenAsked) {
  Buffer b = NewEmptyBuffer({"a\x1b[2Jb"});
  b.Id = 1;
  EXPECT_NE(std::string::npos, vell::core::PlusV(b).find("a\x1b[2Jb"));
  EXPECT_NE(std::string::npos, vell::core::PlusV(b, true).find("a\\x1b[2Jb"));
}
