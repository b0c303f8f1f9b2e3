// Keymap lookup and prefixes, the rows of the four real keymaps, and the
// real handler driving real motions on a real model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "action/cmdline_edit.h"
#include "action/insert.h"
#include "action/mode_entry.h"
#include "action/normal_change.h"
#include "action/put.h"
#include "editor/model.h"
#include "input/handler.h"
#include "command/completion.h"
#include "input/keymap.h"
#include "motion/basic.h"
#include "motion/cmdline_cursor.h"
#include "motion/jump.h"
#include "motion/word.h"
#include "operator/change.h"
#include "operator/delete.h"
#include "operator/yank.h"
#include "tui/notation.h"
#include "unit/type_keys.h"

namespace vell::input {
namespace {

using core::Position;

// The key sequence a notation means; notation that does not read, or that
// holds anything but keys, fails the test.
KeySeq seqOf(std::string_view notation) {
  // A notation that fails to read marks the test failed but does not stop it: whatever strokes
  // came back are still turned into a sequence, so later checks in the same test may fail as well.
  const tui::ParsedKeys parsed = tui::ParseKeys(notation);
  EXPECT_EQ(parsed.Error, "") << notation;
  KeySeq seq;
  // A stroke is a variant that can hold something other than a key. Such a stroke is reported and
  // left out of the sequence, and the null check keeps it from being dereferenced.
  for (const auto& s : parsed.Strokes) {
    const auto* k = std::get_if<tui::Key>(&s);
    EXPECT_NE(k, nullptr) << notation;
    if (k != nullptr) {
      // Push returns false once four keys are held, so a notation of five keys fails here instead
      // of being silently cut short.
      EXPECT_TRUE(seq.Push(*k)) << notation;
    }
  }
  return seq;
}

core::MaybeError first(core::Model&, const core::Params&) { return core::Error{"first"}; }
core::MaybeError second(core::Model&, const core::Params&) { return core::Error{"second"}; }
core::MaybeError third(core::Model&, const core::Params&) { return core::Error{"third"}; }

// Rows of a test's own, in the shapes the real tables use.
constexpr Row kFirstTable[] = {
    {"a", RowKind::Motion, first, nullptr, core::Linewise, true},
    {"gg", RowKind::Motion, first, nullptr, core::Linewise, false},
    {"zx", RowKind::Operator, nullptr, operator_::Delete, core::CharwiseExclusive, false},
    {"<ctrl+w>", RowKind::Action, second, nullptr, core::CharwiseExclusive, false},
};
// The "a" row repeats a key of kFirstTable on purpose, to provoke the duplicate check. "b" must
// stay at index 1, because the lookup test skips the first row to get a table that does not clash.
constexpr Row kSecondTable[] = {
    {"a", RowKind::Action, second, nullptr, core::CharwiseExclusive, false},
    {"b", RowKind::Action, third, nullptr, core::CharwiseExclusive, true},
};

// Lookup is checked by address: the pointer it returns must be the very element of the static
// table, not a copy. The tables a keymap is built from therefore have to outlive it.
TEST(KeymapLookup, ExactKeysAndEachSequenceOnce) {
  // Keys bound twice in one keymap would leave a row never reached: the
  // keymap refuses them when it is built.
  EXPECT_THROW(Keymap({kFirstTable, kSecondTable}), std::logic_error);
  // subspan(1) drops the repeated "a", so the two tables can be joined without a clash.
  const Keymap k{kFirstTable, std::span<const Row>(kSecondTable).subspan(1)};
  EXPECT_EQ(k.Lookup(seqOf("a")), &kFirstTable[0]);
  EXPECT_EQ(k.Lookup(seqOf("b")), &kSecondTable[1]);
  EXPECT_EQ(k.Lookup(seqOf("gg")), &kFirstTable[1]);
  // A special key such as ctrl+w counts as one key, however many characters its notation takes.
  // The plain "w" among the unbound keys below shows that the modifier is part of the match.
  EXPECT_EQ(k.Lookup(seqOf("<ctrl+w>")), &kFirstTable[3]);
  // Keys are exact: case, modifiers and length all count.
  for (const char* unbound : {"A", "<ctrl+a>", "w", "g", "ggg", "z", "x", "c"})
    EXPECT_EQ(k.Lookup(seqOf(unbound)), nullptr) << unbound;
  // A sequence with no keys matches nothing; it is not an error.
  EXPECT_EQ(k.Lookup(KeySeq{}), nullptr);
  // Four rows come from the first table and one from the second.
  EXPECT_EQ(k.Rows().size(), 5u);
}

// The answer is true only if some binding starts with the sequence and has more keys. "g"
// qualifies through "gg"; "gg" does not, since it equals its binding, and "ggg" is longer than
// anything bound. "G" shows that case counts here too.
TEST(KeymapHasPrefix, OnlyStrictlyLongerBindings) {
  const Keymap k{kFirstTable};
  struct {
    const char* seq;
    bool want;
  } cases[] = {{"g", true},   {"gg", false}, {"ggg", false}, {"z", true}, {"zx", false},
               {"a", false},  {"G", false},  {"x", false},   {"<ctrl+w>", false}};
  for (const auto& c : cases) EXPECT_EQ(k.HasPrefix(seqOf(c.seq)), c.want) << '"' << c.seq << '"';
  // A keymap built from no tables is valid and has no prefixes.
  EXPECT_FALSE(Keymap{}.HasPrefix(seqOf("g")));
}

// A row whose keys do not read is a fault of the table, found when the
// keymap is built.
TEST(KeymapBuild, RowsThatDoNotReadAreRefused) {
  // "abcde" is refused for its length, one key more than a KeySeq holds, while "<lt" lacks its
  // closing bracket. The empty string is refused because a row must have at least one key.
  for (const char* keys : {"", "<nosuch>", "<[pasted]>", "abcde", "<lt"}) {
    const Row bad[] = {{keys, RowKind::Action, first, nullptr, core::CharwiseExclusive, false}};
    // The exception type is the same one that duplicate keys raise, so any faulty table shows up
    // as std::logic_error.
    EXPECT_THROW((Keymap{bad}), std::logic_error) << '"' << keys << '"';
  }
}

// Four keys is the limit for one binding, so a table that needs a longer sequence needs a larger
// KeySeq first.
TEST(KeySeq, HoldsUpToFourKeys) {
  KeySeq s;
  for (char32_t c : {U'a', U'b', U'c', U'd'}) EXPECT_TRUE(s.Push(tui::Key(c)));
  // The refused fifth key must leave the sequence as it was; the comparison with "abcd" on the
  // next line would fail if it had been stored or had replaced another key.
  EXPECT_FALSE(s.Push(tui::Key(U'e')));
  EXPECT_EQ(s, seqOf("abcd"));
  // Equal sequences must hash alike, or a hashed lookup could miss a key that is bound. One
  // sequence is built by Push and the other from notation, so the hash may depend only on the keys
  // held.
  EXPECT_EQ(KeySeqHash{}(s), KeySeqHash{}(seqOf("abcd")));
  // Length takes part in equality: a sequence is not equal to its own first three keys.
  EXPECT_FALSE(s == seqOf("abc"));
}

// ---- the real rows ---------------------------------------------------------------

// A row as the README's key tables describe it: its keys, what it is and
// the function it runs.
struct WantRow {
  std::string keys;
  RowKind kind;
  // Null for operators and text objects. On a motion or action, null means that the row must have
  // some function but that this table cannot name it, as with the command line's enter.
  CommandFn run = nullptr;
  // Set for operators only. The test compares it for each kind, so a motion or action that carried
  // an operator function would fail.
  operator_::OperatorFn op = nullptr;
  core::MotionType type = core::CharwiseExclusive;  // for motions
};

// The type says what an operator would cover when combined with the motion, so it is part of the
// expectation and has no default here.
WantRow motionRow(std::string keys, CommandFn f, core::MotionType t) {
  return {std::move(keys), RowKind::Motion, f, nullptr, t};
}
WantRow actionRow(std::string keys, CommandFn f) { return {std::move(keys), RowKind::Action, f}; }
WantRow operatorRow(std::string keys, operator_::OperatorFn f) {
  // The fields are filled in order, so the null for run is needed to place f in op.
  return {std::move(keys), RowKind::Operator, nullptr, f};
}
// No function is named, so the test only asks that the row has a selector and waits for a further
// character.
WantRow objectRow(std::string keys) { return {std::move(keys), RowKind::TextObject}; }

// The motions of normal and the visual modes.
std::vector<WantRow> sharedMotionRows() {
  using namespace motion;
  using core::CharwiseExclusive;
  using core::CharwiseInclusive;
  using core::Linewise;
  // Normal and visual are both checked against this list, so a motion belongs here only if both
  // modes bind it to the same function with the same type. Of these, "$", "e" and "E" are
  // inclusive: the character they land on belongs to the range. "_" and "^" share one function.
  return {motionRow("j", MoveDown, Linewise),
          motionRow("k", MoveUp, Linewise),
          motionRow("h", MoveLeft, CharwiseExclusive),
          motionRow("l", MoveRight, CharwiseExclusive),
          motionRow("G", MoveToBottom, Linewise),
          motionRow("gg", MoveToTop, Linewise),
          motionRow("0", MoveToLineStart, CharwiseExclusive),
          motionRow("$", MoveToLineEnd, CharwiseInclusive),
          motionRow("_", MoveToLineContentStart, CharwiseExclusive),
          motionRow("^", MoveToLineContentStart, CharwiseExclusive),
          motionRow("|", MoveToColumn, CharwiseExclusive),
          motionRow("w", MoveForwardWord, CharwiseExclusive),
          motionRow("W", MoveForwardWORD, CharwiseExclusive),
          motionRow("e", MoveForwardWordEnd, CharwiseInclusive),
          motionRow("E", MoveForwardWORDEnd, CharwiseInclusive),
          motionRow("b", MoveBackwardWord, CharwiseExclusive)};
}

// The first list is taken by value, so the append changes a copy, and the rows of a come before
// those of b.
std::vector<WantRow> with(std::vector<WantRow> a, const std::vector<WantRow>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct KeymapCase {
  std::string name;
  // An accessor rather than a keymap, so listing the cases builds nothing; the test body calls it.
  const Keymap& (*keymap)();
  std::vector<WantRow> rows;
  // Keys that must find no row in this mode, including ones that another mode binds, such as
  // "<ctrl+u>" for visual.
  std::vector<std::string> unbound;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct.
void PrintTo(const KeymapCase& c, std::ostream* os) { *os << c.name; }

class KeymapRowsTest : public testing::TestWithParam<KeymapCase> {};

// Rows beyond the expected ones pass, since the final size check is only a lower bound. A key that
// must stay free in a mode therefore has to be listed in unbound.
TEST_P(KeymapRowsTest, BindsExactlyTheRows) {
  const KeymapCase& c = GetParam();
  const Keymap& k = c.keymap();
  for (const WantRow& w : c.rows) {
    const Row* r = k.Lookup(seqOf(w.keys));
    // ASSERT leaves the test here because r is dereferenced below. The remaining rows of this
    // keymap then go unchecked in that run.
    ASSERT_NE(r, nullptr) << w.keys;
    EXPECT_EQ(r->Kind, w.kind) << w.keys;
    // The kinds are told apart because each keeps its function in a different field: Select for
    // text objects, Operate for operators, Run for motions and actions.
    if (w.kind == RowKind::TextObject) {
      EXPECT_NE(r->Select, nullptr) << w.keys;
      EXPECT_TRUE(r->TakesChar) << w.keys;
    } else if (w.kind != RowKind::Operator && w.run == nullptr) {
      EXPECT_NE(r->Run, nullptr) << w.keys;
    } else {
      // This branch also takes operators, whose expected run is null, so an operator row that had
      // a Run function as well would fail.
      EXPECT_EQ(r->Run, w.run) << w.keys;
    }
    EXPECT_EQ(r->Operate, w.op) << w.keys;
    // The type is compared for motions alone; the other kinds leave the default in WantRow, which
    // says nothing about them.
    if (w.kind == RowKind::Motion) {
      EXPECT_EQ(r->Type, w.type) << w.keys;
    }
  }
  // A key that merely starts a longer binding counts as unbound too: "g" finds no row in normal
  // mode although "gg" does.
  for (const auto& key : c.unbound) EXPECT_EQ(k.Lookup(seqOf(key)), nullptr) << key;
  // The keymaps bind more than these base rows (search, the everyday
  // motions and commands, undo): their own tests cover those rows.
  EXPECT_GE(k.Rows().size(), c.rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keymaps, KeymapRowsTest,
    testing::Values(
        KeymapCase{"normal",
                   NormalKeymap,
                   with(sharedMotionRows(),
                        {motionRow("<ctrl+u>", motion::ScrollUpHalfPage, core::Linewise),
                         motionRow("<ctrl+d>", motion::ScrollDownHalfPage, core::Linewise),
                         operatorRow("d", operator_::Delete),
                         operatorRow("y", operator_::Yank),
                         operatorRow("c", operator_::Change),
                         actionRow("i", action::EnterInsert),
                         actionRow("a", action::EnterInsertAfter),
                         actionRow("I", action::EnterInsertLineStart),
                         actionRow("A", action::EnterInsertLineEnd),
                         actionRow("o", action::OpenLineBelow),
                         actionRow("O", action::OpenLineAbove),
                         actionRow(":", action::EnterCommandMode),
                         actionRow("v", action::EnterVisualMode),
                         actionRow("V", action::EnterVisualLineMode),
                         actionRow("<ctrl+v>", action::EnterVisualBlockMode),
                         actionRow("x", action::DeleteChar),
                         actionRow("D", action::DeleteToEndOfLine),
                         actionRow("C", action::ChangeToEndOfLine),
                         actionRow("s", action::SubstituteChar),
                         actionRow("S", action::SubstituteLine),
                         actionRow("p", action::Put),
                         actionRow("P", action::PutBefore)}),
                   {"g", "<esc>", "<up>", "<left>", "dd", "<ctrl+c>"}},
        KeymapCase{"visual",
                   VisualKeymap,
                   with(sharedMotionRows(),
                        {operatorRow("d", operator_::Delete),
                         operatorRow("x", operator_::Delete),
                         operatorRow("y", operator_::Yank),
                         operatorRow("c", operator_::Change),
                         actionRow("p", action::PutOverSelection),
                         objectRow("i"),
                         objectRow("a")}),
                   {"<ctrl+u>", "<ctrl+d>", "v", "V", "<ctrl+v>", "P", "<esc>"}},
        KeymapCase{"insert",
                   InsertKeymap,
                   {motionRow("<down>", motion::MoveDown, core::Linewise),
                    motionRow("<up>", motion::MoveUp, core::Linewise),
                    motionRow("<left>", motion::MoveLeft, core::CharwiseExclusive),
                    motionRow("<right>", motion::MoveRight, core::CharwiseExclusive),
                    actionRow("<enter>", action::InsertNewline),
                    actionRow("<backspace>", action::InsertBackspace),
                    actionRow("<delete>", action::InsertDelete),
                    actionRow("<tab>", action::InsertTab),
                    actionRow("<ctrl+w>", action::InsertDeletePreviousWord),
                    actionRow("<home>", action::InsertHome),
                    actionRow("<end>", action::InsertEnd)},
                   {"<esc>", "j", "a", "0", "gg", "d", "<pgup>", "<f1>", "<shift+tab>"}},
        KeymapCase{"command",
                   CommandKeymap,
                   {motionRow("<left>", motion::MoveCommandLeft, core::CharwiseExclusive),
                    motionRow("<right>", motion::MoveCommandRight, core::CharwiseExclusive),
                    actionRow("<esc>", action::ExitCommandMode),
                    // enter runs the line through the default commands: a
                    // function of the table's own, checked by what it does
                    // (CommandEnterRunsTheDefaultCommands).
                    actionRow("<enter>", nullptr),
                    actionRow("<backspace>", action::CommandBackspace),
                    actionRow("<delete>", action::CommandDelete),
                    actionRow("<ctrl+w>", action::CommandDeletePreviousWord),
                    actionRow("<ctrl+u>", action::CommandDeleteToStart),
                    actionRow("<tab>", command::CompleteNext),
                    actionRow("<shift+tab>", command::CompletePrevious),
                    motionRow("<home>", motion::MoveCommandStart, core::CharwiseExclusive),
                    motionRow("<ctrl+b>", motion::MoveCommandStart, core::CharwiseExclusive),
                    motionRow("<end>", motion::MoveCommandEnd, core::CharwiseExclusive),
                    motionRow("<ctrl+e>", motion::MoveCommandEnd, core::CharwiseExclusive)},
                   {"q", "j", "<pgup>", "<f5>"}}),
    [](const auto& info) { return info.param.name; });

struct NamedKeymap {
  const char* name;
  const Keymap& (*keymap)();
};
// The three tests below that walk each row take their keymaps from this list, so a keymap for a
// further mode gets those checks only once it is added here.
const NamedKeymap kAllKeymaps[] = {{"normal", NormalKeymap},
                                   {"visual", VisualKeymap},
                                   {"insert", InsertKeymap},
                                   {"command", CommandKeymap}};

// Every row's keys are written as the printer writes them, and its
// sequence is the one it is found under: a row written otherwise would be
// hard to find in the tables.
TEST(KeymapRows, KeysReadBackThroughTheNotation) {
  for (const auto& [name, keymap] : kAllKeymaps) {
    for (const auto& [seq, row] : keymap().Rows()) {
      // Only the first Size entries of Keys are in use, so the rest must not reach the printer.
      std::vector<tui::Key> keys(seq.Keys.begin(), seq.Keys.begin() + seq.Size);
      // Reading accepts a key in the spelling of the table, while printing gives one fixed
      // spelling. Comparing the two texts catches a row that works but is spelled differently.
      EXPECT_EQ(tui::PrintKeys(keys), row->Keys) << name;
      EXPECT_EQ(seqOf(row->Keys), seq) << name << " " << row->Keys;
      EXPECT_EQ(keymap().Lookup(seq), row) << name << " " << row->Keys;
    }
  }
}

// No row is unreachable: none is bound under keys that start a longer
// binding (the handler would run it before the longer one could be typed),
// and no two rows share a sequence.
TEST(KeymapRows, NoKeyBoundTwice) {
  for (const auto& [name, keymap] : kAllKeymaps) {
    // The map is made anew for each keymap, since the same key may well be bound in several modes.
    std::map<std::string, int> seen;
    for (const auto& [seq, row] : keymap().Rows()) {
      // With both "g" and "gg" bound, for example, the row for "g" would fail here.
      EXPECT_FALSE(keymap().HasPrefix(seq)) << name << " " << row->Keys;
      ++seen[std::string(row->Keys)];
    }
    for (const auto& [keys, n] : seen) EXPECT_EQ(n, 1) << name << " " << keys;
  }
}

// Each row is complete for its kind: a function to run, and for an
// operator the operator function.
TEST(KeymapRows, EveryRowHasItsFunction) {
  // This covers all rows of the keymaps, including those that the expected lists above leave out.
  for (const auto& [name, keymap] : kAllKeymaps) {
    for (const auto& [seq, row] : keymap().Rows()) {
      if (row->Kind == RowKind::Operator) {
        EXPECT_NE(row->Operate, nullptr) << name << " " << row->Keys;
      } else if (row->Kind == RowKind::TextObject) {
        EXPECT_NE(row->Select, nullptr) << name << " " << row->Keys;
      } else {
        EXPECT_NE(row->Run, nullptr) << name << " " << row->Keys;
      }
    }
  }
}

// Insert-mode and command-line rows run with no count: each step is one.
TEST(KeymapRows, InsertMotionsStepOnce) {
  for (const char* key : {"<up>", "<down>", "<left>", "<right>"}) {
    const Row* r = InsertKeymap().Lookup(seqOf(key));
    ASSERT_NE(r, nullptr) << key;
    // The cursor starts in the middle of a three by three text, so there is room for a step in
    // each direction and no edge can hide a wrong one.
    auto m = editor::NewModel({"abc", "abc", "abc"}, {1, 1});
    EXPECT_EQ(r->Run(*m, core::Params{}), std::nullopt);
    const Position p = m->GetCursorPosition();
    // Adding the line and column distances gives 1 only for a single step along one axis. "<up>"
    // ends at {0, 1}, which is 1 + 0; no movement would give 0 and a diagonal one 2.
    EXPECT_EQ(std::abs(p.Line - 1) + std::abs(p.Col - 1), 1) << key;
  }
}

// The command line's enter runs the text through the default commands and
// gives back their error.
TEST(KeymapRows, CommandEnterRunsTheDefaultCommands) {
  // The function behind enter is private to its table, so it is fetched through the keymap and
  // judged by its effects.
  const Row* enter = CommandKeymap().Lookup(seqOf("<enter>"));
  ASSERT_NE(enter, nullptr);
  auto m = editor::NewModel({"abc"}, {0, 0});
  m->SetMode(core::CommandMode);
  m->SetCommand("nosuch");
  EXPECT_EQ(enter->Run(*m, core::Params{}), (core::Error{"unknown command: nosuch"}));
  // A command that fails still leaves the command line, so the user is back in normal mode with
  // the error.
  EXPECT_EQ(m->Mode(), core::NormalMode);
  // The first run ended in normal mode, so command mode has to be set again before the second.
  m->SetMode(core::CommandMode);
  m->SetCommand("q");
  EXPECT_EQ(enter->Run(*m, core::Params{}), std::nullopt);
  // Quitting is only a request recorded in the model, which is why the test can run "q" and carry
  // on.
  EXPECT_TRUE(m->QuitRequested());
}

// ---- the real handler with the real motions --------------------------------------

struct RealCase {
  // Becomes part of the GoogleTest test name, so it must be unique in the suite and use only
  // letters, digits and underscores; hence "dollar" and "5bar" rather than the keys themselves.
  std::string name;
  std::vector<std::string> lines;
  Position start;
  std::string keys;  // in the key notation
  Position want;
  // The mode the case starts in and must also end in.
  core::Mode mode = core::NormalMode;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealHandlerTest : public testing::TestWithParam<RealCase> {};

// Each case sends its keys one at a time through a fresh handler, then checks the cursor and that
// nothing else has changed: mode, text, error and anchor.
TEST_P(RealHandlerTest, MotionKeysMoveTheCursor) {
  const RealCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.start);
  m->ActiveWindow().Height = 22;
  m->SetMode(c.mode);
  // The anchor is put at the start position in each mode, so that the checks at the end can tell
  // whether a motion dragged it along.
  m->SetAnchorY(c.start.Line);
  m->SetAnchorX(c.start.Col);
  auto h = NewHandler();
  // std::get throws if a stroke is not a key, which fails the case. The handler is kept across the
  // strokes because counts and prefixes build up from one key to the next.
  for (const auto& stroke : tui::ParseKeys(c.keys).Strokes) h->Handle(*m, std::get<tui::Key>(stroke));
  EXPECT_EQ(m->GetCursorPosition(), c.want);
  EXPECT_EQ(m->Mode(), c.mode);
  EXPECT_EQ(m->Text().ToVector(), c.lines);
  // Keys with no binding must not raise an error either, such as "<ctrl+d>" in visual mode.
  EXPECT_FALSE(m->CommandError().has_value());
  // Motions leave the anchor where the selection started.
  EXPECT_EQ(m->AnchorY(), c.start.Line);
  EXPECT_EQ(m->AnchorX(), c.start.Col);
  // No count or half-typed sequence may be left waiting once the last key is handled.
  EXPECT_EQ(h->State(), StateReady);
}

// Thirty digits are more than a 64-bit integer can hold, so these cases show that an oversized
// count still carries the motion as far as the text goes. Parentheses are needed: braces would
// make a string of two characters.
const std::string kThirtyNines(30, '9');
// Each line has two characters, so column 1 exists on all of them and vertical motions can be seen
// to keep it. In insert mode the cursor may also stand at column 2: the arrow case goes from {3,
// 1} through {1, 1}, {1, 2} and {2, 2} to {2, 0}.
const std::vector<std::string> kTen = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9"};
// Words of the first line start at columns 0, 3, 4 and 8, as the dot is a word of its own; "3w"
// from 0 thus ends at 8, where a single "W" goes directly. The second line's two leading blanks
// make "^" (column 2) differ from the line start.
const std::vector<std::string> kWords = {"foo.bar baz", "  two words"};

INSTANTIATE_TEST_SUITE_P(
    Keys, RealHandlerTest,
    testing::Values(
        RealCase{"j", kTen, {0, 0}, "j", {1, 0}},
        RealCase{"5j", kTen, {0, 0}, "5j", {5, 0}},
        RealCase{"huge_count_then_j", kTen, {0, 0}, kThirtyNines + "j", {9, 0}},
        RealCase{"huge_count_then_w", kWords, {0, 0}, kThirtyNines + "w", {1, 11}},
        RealCase{"huge_count_then_b", kWords, {1, 9}, kThirtyNines + "b", {0, 0}},
        RealCase{"3k", kTen, {5, 1}, "3k", {2, 1}},
        RealCase{"G", kTen, {2, 1}, "G", {9, 1}},
        RealCase{"count_G_goes_to_line", kTen, {2, 1}, "5G", {4, 1}},
        RealCase{"count_G_past_the_end_is_last", kTen, {2, 1}, "30G", {9, 1}},
        RealCase{"count_gg_goes_to_line", kTen, {7, 1}, "3gg", {2, 1}},
        RealCase{"gg", kTen, {7, 1}, "gg", {0, 1}},
        RealCase{"2gj", kTen, {0, 0}, "2gj", {2, 0}},
        RealCase{"g5_does_nothing", kTen, {0, 0}, "g5j", {1, 0}},
        RealCase{"zero", kWords, {0, 6}, "0", {0, 0}},
        RealCase{"dollar", kWords, {0, 2}, "$", {0, 11}},
        RealCase{"caret", kWords, {1, 8}, "^", {1, 2}},
        RealCase{"underscore", kWords, {1, 8}, "_", {1, 2}},
        RealCase{"bar_default", kWords, {0, 6}, "|", {0, 0}},
        RealCase{"5bar", kWords, {0, 0}, "5|", {0, 4}},
        RealCase{"3l", kWords, {0, 0}, "3l", {0, 3}},
        RealCase{"10h", kWords, {0, 6}, "10h", {0, 0}},
        RealCase{"3w", kWords, {0, 0}, "3w", {0, 8}},
        RealCase{"w_across_line", kWords, {0, 8}, "w", {1, 2}},
        RealCase{"2e", kWords, {0, 0}, "2e", {0, 3}},
        RealCase{"E", kWords, {0, 0}, "E", {0, 6}},
        RealCase{"W", kWords, {0, 0}, "W", {0, 8}},
        RealCase{"b_across_line", kWords, {1, 2}, "b", {0, 8}},
        RealCase{"ctrl_d", std::vector<std::string>(100, "x"), {0, 0}, "<ctrl+d>", {18, 0}},
        RealCase{"ctrl_d_ctrl_u", std::vector<std::string>(100, "x"), {0, 0},
                 "<ctrl+d><ctrl+u>", {8, 0}},
        RealCase{"visual_j", kTen, {1, 0}, "2j", {3, 0}, core::VisualMode},
        RealCase{"visual_gg", kTen, {4, 1}, "gg", {0, 1}, core::VisualLineMode},
        RealCase{"visual_w", kWords, {0, 0}, "w", {0, 3}, core::VisualBlockMode},
        RealCase{"visual_no_half_page", std::vector<std::string>(100, "x"), {0, 0}, "<ctrl+d>",
                 {0, 0}, core::VisualMode},
        RealCase{"insert_arrows", kTen, {3, 1}, "<up><up><right><down><left><left>", {2, 0},
                 core::InsertMode},
        // End is after the last character, where typing appends.
        RealCase{"insert_end", kWords, {0, 4}, "<end>", {0, 11}, core::InsertMode},
        RealCase{"insert_home", kWords, {1, 7}, "<home>", {1, 0}, core::InsertMode},
        RealCase{"insert_end_then_up_home", kWords, {0, 2}, "<down><end><up><home>", {0, 0},
                 core::InsertMode},
        RealCase{"command_line_arrows_leave_the_cursor", kTen, {3, 1}, "<left><right><left>",
                 {3, 1}, core::CommandMode}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::input
