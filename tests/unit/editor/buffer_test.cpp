/*
 * Exercises the line store behind the editor: access outside the text, the record of edits, the
 * list that holds the lines, and the ids, cursor limits and printed form built around it. The
 * change log tests attach a ChangeLog to a buffer, edit through Replace, take the entries and run
 * them backwards over the present lines, which must give the starting text again. They do so both
 * for lines the buffer owns and for lines viewed in a shared source. Ids come from global
 * counters, so a test that checks them sets the counters or the id first.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "core/buffer.h"
#include "core/change_log.h"
#include "core/window.h"
#include "editor/model.h"
#include "unit/core/stored_lines.h"

using vell::core::Buffer;
using vell::core::LineList;
using vell::core::NewEmptyBuffer;
using vell::core::NewLines;

namespace {

Buffer abc() { return NewEmptyBuffer({"a", "b", "c"}); }

}  // namespace

TEST(BufferBounds, ReadsOutOfRangeGiveEmptyText) {
  Buffer b = abc();
  EXPECT_EQ("", b.Line(-1));
  EXPECT_EQ("", b.Line(3));
  EXPECT_EQ("b", b.Line(1));
}

// Index 3 is one past the last line and already out of range here, although it is a valid place to
// insert. The change count must stay at 0 too, so a refused edit leaves no trace.
TEST(BufferBounds, WritesAndDeletesOutOfRangeDoNothing) {
  for (std::int64_t i : {-1, 3, 100}) {
    auto m = vell::editor::NewModel({"a", "b", "c"}, {0, 0});
    m->SetLine(i, "x");
    m->DeleteLine(i);
    EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"a", "b", "c"})) << i;
    EXPECT_EQ(0u, m->Text().ChangeCount()) << i;
  }
}

// Inserting never fails on a bad index: -5 becomes 0 and 99 becomes 3, the line count, which
// appends.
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
    auto m = vell::editor::NewModel({"a", "b", "c"}, {0, 0});
    m->InsertLine(r.at, "x");
    EXPECT_EQ(m->Text().ToVector(), r.want) << r.at;
  }
}

// The buffer is left with no lines at all, not with one empty line, so code that walks or indexes
// it has to cope with a count of 0. Line(0) is then out of range and reads as empty.
TEST(BufferBounds, DeletingTheOnlyLineLeavesNoLines) {
  Buffer b = NewEmptyBuffer({"only"});
  b.Replace(0, 1, {});
  EXPECT_EQ(0, b.LineCount());
  EXPECT_EQ("", b.Line(0));
}

namespace {

NewLines moved(std::vector<std::string> lines) {
  NewLines l;
  l.Moved = std::move(lines);
  return l;
}

// Undoes the logged changes on a copy of the lines as they are now, the
// last first: each entry's removed lines go back in place of the lines it
// inserted.
std::vector<std::string> revert(std::vector<std::string> now, const std::vector<vell::core::Change>& log) {
  // An entry's position holds for the text as it stood at that edit, so later entries must be
  // undone first. Say b is logged at 1 and then d at 2, leaving a c e: putting d back at 2 gives a
  // c d e, and b at 1 gives the start. The other way round would give a b d c e.
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    const vell::core::Change& c = *it;
    // The inserted lines must go before the old ones come back, since both start at First; in the
    // other order the erase would take away the restored lines.
    now.erase(now.begin() + c.First, now.begin() + c.First + c.Inserted);
    now.insert(now.begin() + c.First, c.Removed->begin(), c.Removed->end());
  }
  return now;
}

}  // namespace

// Whatever edits are made between two reads of the log, its entries
// turn the text as it is back into the text as it was, whether the lines
// are the buffer's own or views into a file as read.
TEST(ChangeLog, EntriesUndoEveryEditSinceTheLastRead) {
  struct Case {
    const char* name;
    std::function<void(Buffer&)> edits;
    std::size_t entries;  // edits that touch merge; edits apart do not
  };
  const std::vector<Case> cases = {
      {"one line set", [](Buffer& b) { b.Replace(1, 1, moved({"B"})); }, 1},
      {"the same line set twice", [](Buffer& b) { b.Replace(1, 1, moved({"x"})); b.Replace(1, 1, moved({"xy"})); }, 1},
      {"a line split", [](Buffer& b) { b.Replace(1, 1, moved({"b1"})); b.Replace(2, 0, moved({"b2"})); }, 1},
      {"a line joined upwards", [](Buffer& b) { b.Replace(1, 1, moved({"ab"})); b.Replace(0, 1, {}); }, 1},
      {"two lines far apart", [](Buffer& b) { b.Replace(0, 1, moved({"A"})); b.Replace(4, 1, moved({"E"})); }, 2},
      {"far apart, the later first", [](Buffer& b) { b.Replace(4, 1, moved({"E"})); b.Replace(0, 1, moved({"A"})); }, 2},
      {"lines deleted one by one", [](Buffer& b) { for (int i = 0; i < 3; ++i) b.Replace(1, 1, {}); }, 1},
      {"every other line deleted", [](Buffer& b) { for (int i = 0; i < 2; ++i) b.Replace(i + 1, 1, {}); }, 2},
      {"copies put then one of them edited", [](Buffer& b) {
         // Two lines three times over fill rows 2 to 7 as p q p q p q, so row 5 is the second q.
         // The edit falls inside the insert, which is why a single entry covers both.
         NewLines l;
         l.Copies = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"p", "q"});
         l.Times = 3;
         b.Replace(2, 0, std::move(l));
         b.Replace(5, 1, moved({"Q"}));
       }, 1},
      {"everything removed then a line put", [](Buffer& b) { b.Replace(0, 5, {}); b.Replace(0, 0, moved({""})); }, 1},
      {"an edit inside then around an insert", [](Buffer& b) {
         // The text goes from a b n1 n2 c d e to a b n1 N c d e, and then to a all d e. The one
         // merged entry has to give back b and c only, without n1 or N, which were never in the
         // starting text.
         b.Replace(2, 0, moved({"n1", "n2"}));
         b.Replace(3, 1, moved({"N"}));
         b.Replace(1, 4, moved({"all"}));
       }, 1},
  };
  const std::vector<std::string> start{"a", "b", "c", "d", "e"};
  for (bool backed : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (backed ? " (from a source)" : " (own lines)"));
      Buffer b = backed ? Buffer(vell::testsupport::Stored(start)) : Buffer(start);
      vell::core::ChangeLog changes(b);
      c.edits(b);
      const auto log = changes.Take();
      EXPECT_EQ(log.size(), c.entries);
      EXPECT_EQ(revert(b.ToVector(), log), start);
      EXPECT_TRUE(changes.Take().empty()) << "the log is empty once read";
    }
  }
}

// Editing one line many times keeps one old line, not one per edit, and a
// removal's lines are the very lines handed back (no copy).
TEST(ChangeLog, HoldsTheOldTextOnceAndSharesRemovedLines) {
  Buffer b({"start"});
  vell::core::ChangeLog changes(b);
  std::string line = "start";
  for (int i = 0; i < 1000; ++i) {
    line += "x";
    b.Replace(0, 1, moved({line}));
  }
  auto log = changes.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(*log[0].Removed, (std::vector<std::string>{"start"}));
  // The count goes up with each Replace even where the log merges the edits into one entry.
  EXPECT_EQ(1000u, b.ChangeCount());

  Buffer big(std::vector<std::string>(1000, "line"));
  vell::core::ChangeLog bigChanges(big);
  const vell::core::SharedLines removed = big.Replace(0, 1000, {});
  log = bigChanges.Take();
  ASSERT_EQ(log.size(), 1u);
  // Comparing addresses, not text, shows that the lines Replace handed back and the lines in the
  // log are one and the same vector.
  EXPECT_EQ(log[0].Removed.get(), removed.get());
}

// A shared block put in once is shown as it is and comes out whole as
// the same block; the log holds it by reference, copies it only to add
// old lines next to it, and turns every mix of edits around it back.
TEST(ChangeLog, ASharedBlockPutInOnceComesOutWholeAndIsNeverChanged) {
  using vell::core::SharedLines;
  // Derived from the sharing threshold, so the block stays above it if the constant changes.
  constexpr std::int64_t kN = LineList::kShareAtLeastLines + 6;
  std::vector<std::string> blockText;
  for (std::int64_t i = 0; i < kN; ++i) blockText.push_back("shared line number " + std::to_string(i));
  auto putBlock = [](const SharedLines& block) {
    NewLines l;
    l.Copies = block;
    l.Times = 1;
    return l;
  };
  struct Case {
    const char* name;
    // Edits on "a", "b", the block, "c", "d"; whether the first edit
    // gives back the block itself.
    std::function<SharedLines(Buffer&, const SharedLines&)> edits;
    // True when the first edit removes exactly the untouched block, so that Replace can return the
    // same pointer. An edited line in it, or a neighbour removed with it, needs a different list
    // of lines, because the block itself must not change.
    bool whole;
  };
  const std::vector<Case> cases = {
      {"the block removed", [](Buffer& b, const SharedLines&) { return b.Replace(2, kN, {}); }, true},
      {"removed, then the line below it", [](Buffer& b, const SharedLines&) {
         SharedLines got = b.Replace(2, kN, {});
         b.Replace(2, 1, {});
         return got;
       }, true},
      {"removed, then the line above it", [](Buffer& b, const SharedLines&) {
         SharedLines got = b.Replace(2, kN, {});
         b.Replace(1, 1, {});
         return got;
       }, true},
      {"replaced by a line, which is then edited", [](Buffer& b, const SharedLines&) {
         SharedLines got = b.Replace(2, kN, moved({"new"}));
         b.Replace(2, 1, moved({"newer"}));
         return got;
       }, true},
      {"removed and put back lower down", [&putBlock](Buffer& b, const SharedLines& block) {
         SharedLines got = b.Replace(2, kN, {});
         b.Replace(3, 0, putBlock(block));
         return got;
       }, true},
      {"a line of it edited, then it is removed", [](Buffer& b, const SharedLines&) {
         b.Replace(10, 1, moved({"edited"}));
         return b.Replace(2, kN, {});
       }, false},
      {"removed with the line after it", [](Buffer& b, const SharedLines&) { return b.Replace(2, kN + 1, {}); }, false},
  };
  for (bool backed : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (backed ? " (from a source)" : " (own lines)"));
      const std::vector<std::string> ends{"a", "b", "c", "d"};
      Buffer b = backed ? Buffer(vell::testsupport::Stored(ends)) : Buffer(ends);
      vell::core::ChangeLog changes(b);
      const auto block = std::make_shared<const std::vector<std::string>>(blockText);
      b.Replace(2, 0, putBlock(block));
      ASSERT_EQ(b.Line(2).data(), block->front().data()) << "the block is shown, not copied";
      (void)changes.Take();
      // Taken after the log was emptied of the insert, so undoing must lead back to the text with
      // the block in it, not to the four lines.
      const std::vector<std::string> start = b.ToVector();
      const SharedLines got = c.edits(b, block);
      EXPECT_EQ(got == block, c.whole);
      const auto log = changes.Take();
      EXPECT_EQ(revert(b.ToVector(), log), start);
      EXPECT_EQ(*block, blockText) << "the shared block was changed";
      // The total is compared with a fresh sum over the lines; line breaks are not counted.
      EXPECT_EQ(b.Bytes(), [&] {
        std::int64_t sum = 0;
        for (const auto& l : b.ToVector()) sum += static_cast<std::int64_t>(l.size());
        return sum;
      }());
    }
  }
}

// A change that changes nothing is no change.
TEST(ChangeLog, NothingReplacedByNothingIsNoChange) {
  Buffer b({"a"});
  vell::core::ChangeLog changes(b);
  b.Replace(0, 0, {});
  // The range lies wholly past the end of a one-line buffer, so nothing is removed and nothing is
  // counted.
  b.Replace(5, 3, {});
  EXPECT_EQ(0u, b.ChangeCount());
  EXPECT_TRUE(changes.Take().empty());
}

// The gap buffer must behave exactly like a plain list under any mix of
// edits, and keep its byte total right.
TEST(LineListModel, MatchesAPlainListUnderRandomEdits) {
  // A fixed seed, so a failing step comes up again when the same build is rerun.
  std::mt19937 rng(7);
  LineList l;
  std::vector<std::string> ref;
  for (int step = 0; step < 20000; ++step) {
    // Two of the four values insert and one deletes, so the list grows by about a line every four
    // steps, to around 5000 lines.
    int op = static_cast<int>(rng() % 4);
    auto n = static_cast<std::int64_t>(ref.size());
    std::string s(rng() % 5, static_cast<char>('a' + rng() % 26));
    // An empty list has to take an insert, since the other branches compute rng() % n and would
    // divide by zero. The n + 1 here lets a line land after the last one.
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
    // Comparing everything at each step would be slow, so it happens at step 0 and then every 997
    // steps, up to 19940; the check after the loop covers the contents for the steps that remain.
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
  // The counters are shared by the whole process and other tests move them on, so they are set
  // here before the first window is made. Each holds the next id to give out.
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

// A column past the end comes back to the line's length, so 7 on "abc" gives 3. A negative column
// is raised to 0 on an empty line only; on "abc", -1 stays as it is.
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
  // Set by hand because the id given out depends on how many buffers were made before.
  b.Id = 1;
  EXPECT_EQ("{Id:1 Filename: Filetype: Lines:[hello world] Modified:false Loaded:true Listed:true}",
            vell::core::PlusV(b));
  Buffer empty = NewEmptyBuffer({""});
  empty.Id = 1;
  EXPECT_EQ("{Id:1 Filename: Filetype: Lines:[] Modified:false Loaded:true Listed:true}",
            vell::core::PlusV(empty));
}

// With the flag the escape byte is printed as the four characters \x1b; without it the raw byte
// goes through, so output meant for a terminal needs the flag.
TEST(BufferRecord, EscapesControlCharactersOnlyWhenAsked) {
  Buffer b = NewEmptyBuffer({"a\x1b[2Jb"});
  b.Id = 1;
  EXPECT_NE(std::string::npos, vell::core::PlusV(b).find("a\x1b[2Jb"));
  EXPECT_NE(std::string::npos, vell::core::PlusV(b, true).find("a\\x1b[2Jb"));
}
