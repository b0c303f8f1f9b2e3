// Moving whole runs of lines at once: the line list's bulk take and insert,
// the model's TakeLines and InsertLines, and the steps that use them, each
// against the line-by-line behaviour it stands for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "action/normal_change.h"
#include "action/put.h"
#include "editor/model.h"
#include "operator/change.h"
#include "operator/delete.h"
#include "unit/editor/line_by_line.h"
#include "unit/step.h"

namespace vell {
namespace {

using core::LineList;
using core::Model;
using core::Position;
using Lines = std::vector<std::string>;

// The target of a doubled operator key at the cursor, as the handler makes it.
operator_::Target doubledAt(Model& m, std::int64_t count) {
  // Reads the cursor at the moment of the call, so build the target right before the operator
  // runs. The position is passed on as it is, even outside the buffer, and a count of 0 stands for
  // no count typed.
  return operator_::Target::DoubledAt({m.CursorY(), m.CursorX()}, count);
}

// Counts the bytes of the lines alone, with nothing added for line ends: "a", "bb" and "ccc" give
// 6. The totals kept by the list and the model are held to this same measure.
std::int64_t byteCount(const Lines& v) {
  std::int64_t n = 0;
  for (const auto& s : v) n += static_cast<std::int64_t>(s.size());
  return n;
}

// Every mix of single and bulk edits leaves the same lines as a plain list,
// wherever the gap happens to be, and the byte total stays right.
TEST(LineListBulk, MatchesAPlainListUnderRandomEdits) {
  // The fixed seed makes a failing step number come back at the same step when the test is run
  // again.
  std::mt19937 rng(11);
  LineList l;
  Lines ref;
  // Gives 0 to 19 copies of one letter, so empty lines turn up among the others.
  auto text = [&rng] { return std::string(rng() % 20, static_cast<char>('a' + rng() % 26)); };
  for (int step = 0; step < 20000; ++step) {
    // The size comes from the plain list, so a wrong size in the list under test cannot steer
    // which edits are picked.
    const auto n = static_cast<std::int64_t>(ref.size());
    const int op = static_cast<int>(rng() % 6);
    // An empty list forces an insert: the single-line branches take a remainder by n, which would
    // divide by zero.
    if (op == 0 || n == 0) {
      // One more place than there are lines, so that inserting after the last line is covered too.
      const auto at = static_cast<std::int64_t>(rng() % (n + 1));
      const std::string s = text();
      l.insert(at, s);
      ref.insert(ref.begin() + at, s);
    } else if (op == 1) {
      const auto at = static_cast<std::int64_t>(rng() % n);
      l.erase(at);
      ref.erase(ref.begin() + at);
    } else if (op == 2) {
      const auto at = static_cast<std::int64_t>(rng() % n);
      const std::string s = text();
      l.set(at, s);
      ref[static_cast<std::size_t>(at)] = s;
    } else if (op == 3) {
      // Every line now and then, so the list also empties out whole.
      const auto at = rng() % 8 == 0 ? 0 : static_cast<std::int64_t>(rng() % n);
      const auto cnt = at == 0 && rng() % 2 == 0 ? n : static_cast<std::int64_t>(rng() % (n - at + 1));
      const Lines got = l.take(at, cnt);
      // Copied out before the erase below, which removes these very lines from the plain list.
      const Lines want(ref.begin() + at, ref.begin() + at + cnt);
      ASSERT_EQ(got, want) << "step " << step;
      ref.erase(ref.begin() + at, ref.begin() + at + cnt);
    } else {
      const auto at = static_cast<std::int64_t>(rng() % (n + 1));
      Lines piece(rng() % 3);
      for (auto& s : piece) s = text();
      // Operation 4 repeats the piece 0 to 3 times and operation 5 up to 39 times, so one edit
      // adds at most 78 lines. An empty piece or zero times must change nothing.
      const auto times = static_cast<std::int64_t>(rng() % (op == 4 ? 4 : 40));
      l.insertCopies(at, piece, times);
      Lines copies;
      for (std::int64_t t = 0; t < times; ++t) copies.insert(copies.end(), piece.begin(), piece.end());
      ref.insert(ref.begin() + at, copies.begin(), copies.end());
    }
    // A full comparison walks the whole list, so it is made only every 211 steps; in between, only
    // what take returns is checked. It asserts, because after a first difference the later steps
    // would tell nothing new.
    if (step % 211 == 0) {
      ASSERT_EQ(l, ref) << "step " << step;
      ASSERT_EQ(l.bytes(), byteCount(ref)) << "step " << step;
      const LineList copy = l;  // a copy holds the same lines, gap or not
      ASSERT_EQ(copy, ref) << "step " << step;
    }
  }
  // Covers the edits since the last full comparison, which falls on step 19834 of the 20000.
  EXPECT_EQ(l.ToVector(), ref);
  EXPECT_EQ(l.bytes(), byteCount(ref));
}

// A list emptied by taking every line takes new lines as before.
TEST(LineListBulk, TakingEverythingLeavesAWorkingEmptyList) {
  LineList l(Lines{"a", "bb", "ccc"});
  EXPECT_EQ(l.take(0, 3), (Lines{"a", "bb", "ccc"}));
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(l.bytes(), 0);
  l.insert(0, "x");
  // Position 1 is the size of the list at this point, so the copies go in at its end.
  l.insertCopies(1, {"y"}, 2);
  EXPECT_EQ(l, (Lines{"x", "y", "y"}));
  EXPECT_EQ(l.bytes(), 3);
}

// TakeLines and InsertLines through the editor model and made one line at
// a time: the same result for every argument.
TEST(ModelBulkLines, EditorAndLineByLineAgree) {
  struct Case {
    const char* name;
    std::function<Lines(Model&)> step;  // gives what TakeLines gave, if any
    Lines taken;
    Lines left;
  };
  const Lines abc{"a", "b", "c"};
  // The two calls treat a bad position differently: a take that starts before the first line gives
  // nothing, while an insert is clamped into the buffer. TakeLines is dereferenced even when it
  // takes nothing, so it must return a list and not null. Taking everything leaves no lines at
  // all, unlike dd, which leaves one empty line.
  const std::vector<Case> cases = {
      {"take before the first line", [](Model& m) { return *m.TakeLines(-1, 2); }, {}, abc},
      {"take at the line count", [](Model& m) { return *m.TakeLines(3, 1); }, {}, abc},
      {"take none", [](Model& m) { return *m.TakeLines(1, 0); }, {}, abc},
      {"take a negative count", [](Model& m) { return *m.TakeLines(1, -4); }, {}, abc},
      {"take more than there are", [](Model& m) { return *m.TakeLines(1, 99); }, {"b", "c"}, {"a"}},
      {"take everything", [](Model& m) { return *m.TakeLines(0, 3); }, abc, {}},
      {"take from the middle", [](Model& m) { return *m.TakeLines(1, 1); }, {"b"}, {"a", "c"}},
      {"insert before the first line",
       [](Model& m) {
         // Position -5 is treated as 0, and the piece repeats as a whole: x, y, x, y and not x, x,
         // y, y.
         m.InsertLines(-5, {"x", "y"}, 2);
         return Lines{};
       },
       {}, {"x", "y", "x", "y", "a", "b", "c"}},
      {"insert past the end",
       [](Model& m) {
         // Position 99 in a buffer of three lines is treated as 3, the place after the last line.
         m.InsertLines(99, {"x"}, 1);
         return Lines{};
       },
       {}, {"a", "b", "c", "x"}},
      {"insert no times",
       [](Model& m) {
         m.InsertLines(1, {"x"}, 0);
         return Lines{};
       },
       {}, abc},
      {"insert no lines",
       [](Model& m) {
         m.InsertLines(1, {}, 5);
         return Lines{};
       },
       {}, abc},
      {"insert in the middle",
       [](Model& m) {
         // The empty string counts as a line of its own, so two copies of this piece add four
         // lines before "c".
         m.InsertLines(2, {"x", ""}, 2);
         return Lines{};
       },
       {}, {"a", "b", "x", "", "x", "", "c"}},
  };
  for (const auto& c : cases) {
    for (bool lineByLine : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (lineByLine ? " (line by line)" : " (editor)"));
      // Built anew for each way of running, since the step changes the buffer.
      auto real = editor::NewModel(abc, {0, 0});
      testsupport::LineByLine wrapped(*real);
      // The cast gives both arms the common base type; the wrapper and the editor model are
      // different classes. Whichever is chosen, the edits land in real, which is what the checks
      // below read.
      Model& m = lineByLine ? static_cast<Model&>(wrapped) : *real;
      // The step runs inside this expectation, so the two checks after it depend on its having
      // come first.
      EXPECT_EQ(c.step(m), c.taken);
      EXPECT_EQ(real->Text().ToVector(), c.left);
      EXPECT_EQ(real->Bytes(), byteCount(c.left));
    }
  }
}

// dd deleting many lines at once still moves the column as deleting them
// one by one does: clamped against each line that moves up under the
// cursor, then against the line the cursor rests on.
TEST(ModelBulkLines, DdClampsTheColumnStepByStep) {
  struct Case {
    const char* name;
    Lines lines;
    Position cursor;
    std::int64_t count;
    Lines left;
    Position want;
  };
  const Lines ragged{"abcdefgh", "abcdefgh", "ab", "", "abcdefgh", "xyz"};
  const std::vector<Case> cases = {
      {"a short line passes under the cursor", {"abcdefgh", "ab", "abcdefgh"}, {0, 5}, 2, {"abcdefgh"}, {0, 2}},
      {"an empty line passes under the cursor", ragged, {1, 5}, 3, {"abcdefgh", "abcdefgh", "xyz"}, {1, 0}},
      {"to the end: the line above catches the cursor", ragged, {4, 2}, 99,
       {"abcdefgh", "abcdefgh", "ab", ""}, {3, 0}},
      {"to the end onto a shorter line", {"abc", "abcdef", "abcdef"}, {1, 5}, 5, {"abc"}, {0, 3}},
      {"everything", ragged, {0, 3}, 999999999, {""}, {0, 0}},
      {"long lines keep the column", {"abcdefgh", "abcdefgh", "abcdefgh"}, {0, 6}, 2, {"abcdefgh"}, {0, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = editor::NewModel(c.lines, c.cursor);
    EXPECT_EQ(operator_::Delete(*m, doubledAt(*m, c.count)), std::nullopt);
    EXPECT_EQ(m->Text().ToVector(), c.left);
    EXPECT_EQ(m->GetCursorPosition(), c.want);
  }
}

// The steps that move runs of lines leave the buffer, cursor, mode,
// registers and messages exactly as the same steps going line by line.
TEST(ModelBulkLines, StepsGiveWhatLineByLineGives) {
  struct Case {
    const char* name;
    Lines lines;
    Position cursor;
    core::Mode mode;
    Position anchor;
    std::function<core::MaybeError(Model&)> step;
  };
  const Lines ragged{"abcdefgh", "abcdefgh", "ab", "", "abcdefgh", "xyz"};
  const Lines six{"one", "two", "three", "four", "five", "six"};
  // Called inside a step, on the model that step was given, so each of the two runs fills its own
  // register. It replaces the charwise "old" text that the setup saved.
  const auto linewise = [](Model& m) { m.UpdateDefaultRegister(core::LinewiseRegister, std::vector<std::string>{"r1", "r2"}); };
  const std::vector<Case> cases = {
      {"dd 3 over shorter lines", ragged, {1, 5}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 3)); }},
      {"dd 2 through a short line onto a long one", {"abcdefgh", "ab", "abcdefgh"}, {0, 5},
       core::NormalMode, {}, [](Model& m) { return operator_::Delete(m, doubledAt(m, 2)); }},
      {"dd 2 lands on an empty line", ragged, {1, 5}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 2)); }},
      {"dd to the end from the middle", ragged, {4, 2}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 99)); }},
      {"dd of everything", ragged, {0, 3}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 999999999)); }},
      {"dd from column 0", ragged, {0, 0}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 4)); }},
      {"dd with no count", ragged, {2, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 0)); }},
      {"dd on a cursor line past the end", ragged, {9, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 3)); }},
      {"dd with the cursor above the first line", ragged, {-2, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, doubledAt(m, 3)); }},
      {"linewise delete upwards (dk)", six, {3, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Delete(m, operator_::Target::FromMotion(m.Mode(), {3, 1}, {1, 1}, core::Linewise)); }},
      {"visual line delete of the middle", six, {4, 0}, core::VisualLineMode, {1, 2},
       [](Model& m) { return operator_::Delete(m, operator_::Target::FromMotion(m.Mode(), {1, 2}, {4, 0}, core::Linewise)); }},
      {"visual line delete of everything", six, {5, 0}, core::VisualLineMode, {0, 0},
       [](Model& m) { return operator_::Delete(m, operator_::Target::FromMotion(m.Mode(), {0, 0}, {5, 0}, core::Linewise)); }},
      {"cc 2", six, {2, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Change(m, doubledAt(m, 2)); }},
      {"cc past the end", six, {4, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Change(m, doubledAt(m, 99)); }},
      {"cc with no count", six, {4, 1}, core::NormalMode, {},
       [](Model& m) { return operator_::Change(m, doubledAt(m, 0)); }},
      {"visual line change of everything", six, {0, 0}, core::VisualLineMode, {5, 0},
       [](Model& m) { return operator_::Change(m, operator_::Target::FromMotion(m.Mode(), {0, 0}, {5, 0}, core::Linewise)); }},
      {"S 2", six, {1, 1}, core::NormalMode, {}, [](Model& m) { return action::SubstituteLine(m, testsupport::CountParams(2)); }},
      {"S past the end", six, {3, 1}, core::NormalMode, {},
       [](Model& m) { return action::SubstituteLine(m, testsupport::CountParams(99)); }},
      {"3p linewise", six, {2, 1}, core::NormalMode, {},
       [&](Model& m) {
         linewise(m);
         return action::Put(m, testsupport::CountParams(3));
       }},
      {"p linewise on the last line", six, {5, 1}, core::NormalMode, {},
       [&](Model& m) {
         // The cursor is on the last line, so no line follows the place where the two register
         // lines are put twice.
         linewise(m);
         return action::Put(m, testsupport::CountParams(2));
       }},
      {"3P linewise on the first line", six, {0, 2}, core::NormalMode, {},
       [&](Model& m) {
         linewise(m);
         return action::PutBefore(m, testsupport::CountParams(3));
       }},
      {"visual line p of a linewise register", six, {3, 0}, core::VisualLineMode, {1, 0},
       [&](Model& m) {
         linewise(m);
         return action::PutOverSelection(m, testsupport::CountParams(1));
       }},
      {"visual line p of everything with an empty register", six, {5, 0}, core::VisualLineMode, {0, 0},
       [](Model& m) {
         // A register with no lines at all, put over a selection of the whole buffer: everything
         // is removed and nothing comes in its place.
         m.UpdateDefaultRegister(core::LinewiseRegister, std::vector<std::string>{});
         return action::PutOverSelection(m, testsupport::CountParams(1));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both runs must start from equal states, so both models come from here.
    auto make = [&c] {
      auto m = editor::NewModel(c.lines, c.cursor);
      m->SetMode(c.mode);
      m->SetAnchorY(c.anchor.Line);
      m->SetAnchorX(c.anchor.Col);
      // Gives the registers earlier content. A save moves it along, so a step that saved once in
      // one run and twice in the other would leave different tables.
      m->UpdateDefaultRegister(core::CharwiseRegister, std::vector<std::string>{"old"});
      return m;
    };
    auto bulk = make();
    auto slow = make();
    // Only a view over slow: it splits each change and forwards it, so the results are read from
    // slow itself.
    testsupport::LineByLine slowView(*slow);
    const core::MaybeError bulkErr = c.step(*bulk);
    const core::MaybeError slowErr = c.step(slowView);
    // An error is not a failure in itself; both runs just have to give the same one, or none.
    EXPECT_EQ(bulkErr, slowErr);
    EXPECT_EQ(bulk->Text().ToVector(), slow->Text().ToVector());
    EXPECT_EQ(bulk->Bytes(), slow->Bytes());
    EXPECT_EQ(bulk->GetCursorPosition(), slow->GetCursorPosition());
    EXPECT_EQ(bulk->Mode(), slow->Mode());
    // Compares the whole table and not just the default register, so a stray write to another
    // register shows too.
    EXPECT_EQ(bulk->Registers(), slow->Registers());
  }
}

}  // namespace
}  // namespace vell
