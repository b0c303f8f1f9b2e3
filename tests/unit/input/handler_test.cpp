// The key handler's state table over the real keymaps: keys typed into a
// real editor model, and what they did to the text, the cursor, the mode
// and the handler's own state (counts, operator pending).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/span_text.h"
#include "editor/model.h"
#include "input/handler.h"
#include "tui/notation.h"
#include "unit/forwarding_model.h"
#include "unit/type_keys.h"

namespace vell::input {
namespace {

using core::Mode;
using core::Position;
using Lines = std::vector<std::string>;

constexpr Mode N = core::NormalMode;
constexpr Mode I = core::InsertMode;
constexpr Mode V = core::VisualMode;
constexpr Mode VL = core::VisualLineMode;
constexpr Mode VB = core::VisualBlockMode;
constexpr Mode C = core::CommandMode;

// Line i of the text every case starts from: "07 a b c d e f g h i j".
// The words start at columns 0, 3, 5, 7, ... 21; a line is 22 bytes.
std::string lineOf(int i) {
  std::string s = std::to_string(i);
  if (s.size() < 2) s = "0" + s;
  return s + " a b c d e f g h i j";
}

Lines text() {
  Lines l;
  for (int i = 0; i < 30; ++i) l.push_back(lineOf(i));
  return l;
}

// The text with n lines from first on removed.
Lines cut(std::int64_t first, std::int64_t n) {
  Lines l = text();
  l.erase(l.begin() + first, l.begin() + first + n);
  return l;
}

// The text with line i replaced.
Lines with(std::int64_t i, std::string line) {
  Lines l = text();
  l[static_cast<std::size_t>(i)] = std::move(line);
  return l;
}

// The tail of line i from byte col on.
std::string tail(int i, std::size_t col) { return lineOf(i).substr(col); }

// The keys of notation, fed to a handler as the model's Update feeds its
// own: a key to Handle, a paste to HandlePaste.
void feed(Handler& h, core::Model& m, std::string_view notation) {
  for (const auto& stroke : tui::ParseKeys(notation).Strokes) {
    if (const auto* k = std::get_if<tui::Key>(&stroke)) h.Handle(m, *k);
    if (const auto* p = std::get_if<tui::PasteEvent>(&stroke)) h.HandlePaste(m, p->Text);
  }
}

// A model in the case's starting state.
std::unique_ptr<editor::Model> startModel(const Lines& lines, Position cursor, Mode mode,
                                          Position anchor) {
  auto m = editor::NewModel(lines, cursor);
  m->Update(tui::WindowSizeEvent{80, 24});
  m->SetMode(mode);
  m->SetAnchorY(anchor.Line);
  m->SetAnchorX(anchor.Col);
  return m;
}

// In insert mode as a counted insert (3i) leaves it: the handler keeps
// the keys typed, which esc plays again (an insert without a count keeps
// none).
std::unique_ptr<editor::Model> startCountedInsert(const Lines& lines, Position cursor) {
  auto m = startModel(lines, cursor, I, {});
  m->SetInsertRecording(2, core::InsertEntry::Before);
  return m;
}

struct KeyCase {
  std::string name;
  std::string keys;  // in the key notation
  Mode mode = N;
  Position cursor{};
  Position anchor{};
  Lines lines = text();
  Lines wantLines = text();
  Position wantCursor{};
  Mode wantMode = N;
  InputState wantState = StateReady;
  std::int64_t wantCount1 = 0;
  std::int64_t wantCount2 = 0;
  std::string wantError = {};  // the command bar's error, empty for none
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class HandlerTableTest : public testing::TestWithParam<KeyCase> {};

// The keys go to a model through Update, which owns its handler; the same
// keys go to a handler of the test's own on a second model, whose state
// can be read.
TEST_P(HandlerTableTest, KeysDoWhatTheyShould) {
  const KeyCase& c = GetParam();
  auto m = startModel(c.lines, c.cursor, c.mode, c.anchor);
  EXPECT_EQ(testsupport::TypeKeys(*m, c.keys), tui::Cmd::None);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), c.wantMode);
  if (c.wantError.empty()) {
    EXPECT_FALSE(m->CommandError().has_value()) << m->CommandError()->message;
  } else {
    ASSERT_TRUE(m->CommandError().has_value());
    EXPECT_EQ(m->CommandError()->message, c.wantError);
  }

  auto shadow = startModel(c.lines, c.cursor, c.mode, c.anchor);
  Handler h;
  feed(h, *shadow, c.keys);
  EXPECT_EQ(h.State(), c.wantState);
  EXPECT_EQ(h.Count1(), c.wantCount1);
  EXPECT_EQ(h.Count2(), c.wantCount2);
  EXPECT_EQ(shadow->Text().ToVector(), c.wantLines);
  EXPECT_EQ(shadow->GetCursorPosition(), c.wantCursor);
}

std::string nines(int n) { return std::string(static_cast<std::size_t>(n), '9'); }

INSTANTIATE_TEST_SUITE_P(
    Counts, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "motion_without_count_moves_once", .keys = "j", .wantCursor = {1, 0}},
        KeyCase{.name = "10j", .keys = "10j", .wantCursor = {10, 0}},
        KeyCase{.name = "100_is_a_count",
                .keys = "100",
                .wantState = StateCount,
                .wantCount1 = 100},
        KeyCase{.name = "zero_alone_is_a_motion",
                .keys = "0",
                .cursor = {0, 5},
                .wantCursor = {0, 0}},
        KeyCase{.name = "counted_action", .keys = "3x", .wantLines = with(0, tail(0, 3))},
        // v takes no count: the count is dropped, not kept for the next key.
        KeyCase{.name = "uncounted_action_drops_count",
                .keys = "5vj",
                .wantCursor = {1, 0},
                .wantMode = V},
        KeyCase{.name = "uncounted_motion_drops_count",
                .keys = "2$",
                .cursor = {5, 0},
                .wantCursor = {5, 22}},
        KeyCase{.name = "count_saturates", .keys = nines(20) + "j", .wantCursor = {29, 0}},
        KeyCase{.name = "typed_count_saturates",
                .keys = nines(20),
                .wantState = StateCount,
                .wantCount1 = kMaxCount},
        KeyCase{.name = "product_saturates",
                .keys = "99999d99999w",
                .wantLines = {""}},
        KeyCase{.name = "both_counts_saturate_in_double_press",
                .keys = nines(20) + "d" + nines(20) + "d",
                .wantLines = {""}},
        KeyCase{.name = "2d3w_counts_multiply",
                .keys = "2d3w",
                .wantLines = with(0, tail(0, 13))},
        KeyCase{.name = "d10w_second_count",
                .keys = "d10w",
                .wantLines = with(0, tail(0, 21))},
        KeyCase{.name = "d0_zero_is_the_motion",
                .keys = "d0",
                .cursor = {0, 5},
                .wantLines = with(0, tail(0, 5))},
        KeyCase{.name = "d_motion_count_state",
                .keys = "2d3",
                .wantState = StateMotionCount,
                .wantCount1 = 2,
                .wantCount2 = 3},
        KeyCase{.name = "3dd", .keys = "3dd", .wantLines = cut(0, 3)},
        KeyCase{.name = "d3d", .keys = "d3d", .wantLines = cut(0, 3)},
        KeyCase{.name = "2d3d", .keys = "2d3d", .wantLines = cut(0, 6)},
        KeyCase{.name = "inclusive_motion_takes_its_end",
                .keys = "de",
                .wantLines = with(0, tail(0, 2))}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Sequences, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "g_waits", .keys = "g", .cursor = {5, 3}, .wantCursor = {5, 3}},
        KeyCase{.name = "count_then_g_waits",
                .keys = "2g",
                .wantState = StateCount,
                .wantCount1 = 2},
        KeyCase{.name = "gg", .keys = "gg", .cursor = {5, 3}, .wantCursor = {0, 3}},
        KeyCase{.name = "gj_falls_back_to_j", .keys = "gj", .wantCursor = {1, 0}},
        KeyCase{.name = "2gj_keeps_count", .keys = "2gj", .wantCursor = {2, 0}},
        KeyCase{.name = "g5_cancels", .keys = "g5"},
        KeyCase{.name = "g5_starts_no_count", .keys = "g5j", .wantCursor = {1, 0}},
        KeyCase{.name = "2g5_cancels_count", .keys = "2g5j", .wantCursor = {1, 0}},
        // While "g" waits, "0" is a key, not a digit; alone it is bound.
        KeyCase{.name = "g0_runs_zero_motion",
                .keys = "g0",
                .cursor = {0, 5},
                .wantCursor = {0, 0}},
        KeyCase{.name = "g_then_unbound_cancels", .keys = "g%", .cursor = {2, 2},
                .wantCursor = {2, 2}},
        KeyCase{.name = "g_then_action", .keys = "3gx", .wantLines = with(0, tail(0, 3))},
        KeyCase{.name = "count_after_failed_g", .keys = "gj4j", .wantCursor = {5, 0}},
        KeyCase{.name = "dgg_backward_linewise",
                .keys = "dgg",
                .cursor = {3, 2},
                .wantLines = cut(0, 4),
                .wantCursor = {0, 2}},
        KeyCase{.name = "d_g_pending_keeps_operator",
                .keys = "dg",
                .wantState = StateOperatorPending},
        // gj is the screen-row motion, charwise exclusive: without wrap
        // to the same cell of the next line.
        KeyCase{.name = "dgj_charwise_to_the_next_row",
                .keys = "dgj",
                .cursor = {1, 0},
                .wantLines = cut(1, 1),
                .wantCursor = {1, 0}},
        KeyCase{.name = "dg_then_operator_key_is_doubled",
                .keys = "2dgd",
                .wantLines = cut(0, 2)}),
    [](const auto& info) { return info.param.name; });


INSTANTIATE_TEST_SUITE_P(
    OperatorPending, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "d_waits", .keys = "d", .wantState = StateOperatorPending},
        KeyCase{.name = "count_d_waits",
                .keys = "4d",
                .wantState = StateOperatorPending,
                .wantCount1 = 4},
        KeyCase{.name = "dd", .keys = "dd", .wantLines = cut(0, 1)},
        // Another operator or an action after an operator: nothing runs.
        KeyCase{.name = "dy_does_nothing", .keys = "dy"},
        KeyCase{.name = "dc_does_nothing", .keys = "dc"},
        KeyCase{.name = "dx_does_nothing", .keys = "dx"},
        KeyCase{.name = "dv_does_nothing", .keys = "dv"},
        KeyCase{.name = "di_waits_for_its_object", .keys = "di", .wantState = StateOperatorPending},
        KeyCase{.name = "di_and_no_object_does_nothing", .keys = "diz"},
        KeyCase{.name = "dp_does_nothing", .keys = "dp"},
        KeyCase{.name = "d_unbound_resets", .keys = "2d3<f5>"},
        KeyCase{.name = "after_reset_keys_work_again", .keys = "dyj", .wantCursor = {1, 0}},
        // The motion's refusal is what the command bar shows, and the
        // operator does nothing.
        KeyCase{.name = "motion_error_is_shown",
                .keys = "d'a",
                .cursor = {0, 3},
                .lines = {"abcd", "ef"},
                .wantLines = {"abcd", "ef"},
                .wantCursor = {0, 3},
                .wantError = "Mark not set"},
        KeyCase{.name = "action_error_is_shown",
                .keys = "J",
                .lines = {"only"},
                .wantLines = {"only"},
                .wantError = "Cannot join: there is no line below to join."}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Escape, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "normal", .keys = "<esc>"},
        KeyCase{.name = "after_count", .keys = "5<esc>j", .wantCursor = {1, 0}},
        KeyCase{.name = "after_2d", .keys = "2d<esc>"},
        KeyCase{.name = "after_2d_then_j", .keys = "2d<esc>j", .wantCursor = {1, 0}},
        KeyCase{.name = "after_d3", .keys = "d3<esc>w", .wantCursor = {0, 3}},
        KeyCase{.name = "after_g", .keys = "g<esc>j", .wantCursor = {1, 0}},
        // Leaving visual mode changes nothing but the mode.
        KeyCase{.name = "visual",
                .keys = "<esc>",
                .mode = VL,
                .cursor = {1, 2},
                .anchor = {3, 4},
                .wantCursor = {1, 2}},
        KeyCase{.name = "visual_after_count", .keys = "3<esc>", .mode = V},
        KeyCase{.name = "insert", .keys = "<esc>", .mode = I, .cursor = {0, 5},
                .wantCursor = {0, 4}},
        KeyCase{.name = "command_line", .keys = "<esc>", .mode = C},
        KeyCase{.name = "insert_entered_with_count", .keys = "3i<esc>"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Visual, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "anchor_after_cursor_same_line",
                .keys = "d",
                .mode = V,
                .cursor = {2, 1},
                .anchor = {2, 5},
                .wantLines = with(2, "0" + tail(2, 6)),
                .wantCursor = {2, 1}},
        KeyCase{.name = "anchor_on_later_line",
                .keys = "d",
                .mode = V,
                .cursor = {1, 9},
                .anchor = {4, 0},
                .wantLines = [] {
                  Lines l = cut(2, 3);
                  l[1] = lineOf(1).substr(0, 9) + tail(4, 1);
                  return l;
                }(),
                .wantCursor = {1, 9}},
        KeyCase{.name = "anchor_first",
                .keys = "d",
                .mode = V,
                .cursor = {1, 6},
                .anchor = {1, 2},
                .wantLines = with(1, "01" + tail(1, 7)),
                .wantCursor = {1, 2}},
        KeyCase{.name = "anchor_on_earlier_line_later_column",
                .keys = "d",
                .mode = V,
                .cursor = {2, 1},
                .anchor = {0, 9},
                .wantLines = [] {
                  Lines l = cut(1, 2);
                  l[0] = lineOf(0).substr(0, 9) + tail(2, 2);
                  return l;
                }(),
                .wantCursor = {0, 9}},
        KeyCase{.name = "linewise_in_v_line",
                .keys = "d",
                .mode = VL,
                .cursor = {2, 0},
                .anchor = {0, 3},
                .wantLines = cut(0, 3)},
        KeyCase{.name = "block_x",
                .keys = "x",
                .mode = VB,
                .cursor = {3, 4},
                .anchor = {1, 1},
                .wantLines = [] {
                  Lines l = text();
                  for (int i = 1; i <= 3; ++i) l[static_cast<std::size_t>(i)] = "0" + tail(i, 5);
                  return l;
                }(),
                .wantCursor = {1, 1}},
        KeyCase{.name = "count_ignored",
                .keys = "3d",
                .mode = V,
                .wantLines = with(0, tail(0, 1))},
        KeyCase{.name = "change_stays_in_insert",
                .keys = "c",
                .mode = V,
                .cursor = {0, 2},
                .wantLines = with(0, tail(0, 3)),
                .wantMode = I},
        // The operator acts at once and normal mode is back, so a second
        // "d" starts a normal-mode operator rather than a doubled key.
        KeyCase{.name = "operator_key_twice_starts_normal_operator",
                .keys = "dd",
                .mode = VB,
                .wantLines = with(0, tail(0, 1)),
                .wantState = StateOperatorPending},
        KeyCase{.name = "motion_with_count_stays_visual",
                .keys = "2j",
                .mode = V,
                .wantCursor = {2, 0},
                .wantMode = V},
        KeyCase{.name = "gg_in_visual",
                .keys = "gg",
                .mode = VL,
                .cursor = {4, 1},
                .wantCursor = {0, 1},
                .wantMode = VL},
        KeyCase{.name = "v_unbound_in_visual_only_resets", .keys = "2v", .mode = V,
                .wantMode = V},
        KeyCase{.name = "visual_action",
                .keys = "p",
                .mode = V,
                .cursor = {0, 1},
                .wantLines = with(0, tail(0, 2))},
        // An action's mode change picks the keymap for the next key.
        KeyCase{.name = "mode_change_takes_effect_next_key",
                .keys = "vd",
                .wantLines = with(0, tail(0, 1))},
        KeyCase{.name = "leaving_visual_switches_keymap_back",
                .keys = "dj",
                .mode = V,
                .wantLines = with(0, tail(0, 1)),
                .wantCursor = {1, 0}}),
    [](const auto& info) { return info.param.name; });

tui::Key named(std::string_view name) {
  const auto k = tui::ParseKeyName(name);
  if (!k) ADD_FAILURE() << "no key is called " << name;
  return k.value_or(tui::Key());
}

// ---- insert mode and the command line ------------------------------------------

// Every key of a counted insert is recorded; the keys that only type
// their character are kept as the text they typed, a run of them as one
// piece (a long insert costs its text's bytes), and any other key as the
// key.
TEST(HandlerInsert, RecordsEveryKeyAndInsertsOnlyText) {
  auto m = startCountedInsert({""}, {0, 0});
  const std::vector<std::string> names = {"a", " ", "3", "f1", "enter", "home", "ctrl+a",
                                          "shift+tab", "alt+x", "<", "é"};
  for (const auto& k : names) EXPECT_EQ(m->Update(tui::KeyEvent{named(k)}), tui::Cmd::None);
  const std::vector<input::InsertInput> want{tui::PasteEvent{"a 3"}, named("f1"),   named("enter"),
                                            named("home"),          named("ctrl+a"), named("shift+tab"),
                                            named("alt+x"),         tui::PasteEvent{"<é"}};
  EXPECT_EQ(m->InsertKeys(), want);
  // The bound enter split the line and home went to its start; the
  // characters went in as text, digits too, and the named and modified
  // keys that nothing binds did nothing.
  EXPECT_EQ(m->Text().ToVector(), (Lines{"a 3", "<é"}));
  EXPECT_EQ(m->GetCursorPosition(), (Position{1, 3}));
  EXPECT_EQ(m->Mode(), I);
}

// Without a count nothing is played again at esc, and nothing is kept:
// a long stay in insert mode holds its text once (in the repeat's keys),
// not twice.
TEST(HandlerInsert, AnInsertWithoutACountKeepsNoKeys) {
  auto m = startModel({""}, {0, 0}, N, {});
  testsupport::TypeKeys(*m, "iab<enter>c");
  EXPECT_EQ(m->InsertKeys(), std::vector<input::InsertInput>{});
  testsupport::TypeKeys(*m, "<esc>2Ode<esc>");
  EXPECT_EQ(m->Text().ToVector(), (Lines{"ab", "de", "de", "c"}));
}

TEST(HandlerInsert, RecordingAppendsToExistingKeys) {
  auto m = startCountedInsert({""}, {0, 0});
  m->InsertKeys() = {named("x"), named("y")};
  m->Update(tui::KeyEvent{named("tab")});
  EXPECT_EQ(m->InsertKeys(), (std::vector<input::InsertInput>{named("x"), named("y"), named("tab")}));
}

// A count typed in normal mode does not reach insert mode, whose rows run
// once.
TEST(HandlerInsert, BoundKeysRunWithoutCount) {
  auto m = startModel({"abcdef"}, {0, 4}, N, {});
  Handler h;
  h.Handle(*m, named("5"));
  m->SetMode(I);
  m->SetInsertRecording(2, core::InsertEntry::Before);
  h.Handle(*m, named("left"));
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 3}));
  h.Handle(*m, named("tab"));
  EXPECT_EQ(m->Text().ToVector(), Lines{"abc  def"});
  h.Handle(*m, named("backspace"));
  EXPECT_EQ(m->Text().ToVector(), Lines{"abc def"});
  EXPECT_EQ(h.InsertKeys(), (std::vector<input::InsertInput>{named("left"), named("tab"), named("backspace")}));
}

// The model as the contract shows it, noting the keys the handler has
// recorded when insert mode ends.
class SeesExit final : public testsupport::ForwardingModel {
 public:
  using ForwardingModel::ForwardingModel;
  Handler* handler = nullptr;
  std::optional<std::vector<input::InsertInput>> keysAtExit;
  void ExitInsertMode() override {
    keysAtExit = handler->InsertKeys();
    ForwardingModel::ExitInsertMode();
  }
};

TEST(HandlerInsert, EscIsNotRecorded) {
  auto real = startCountedInsert({""}, {0, 0});
  SeesExit m(*real);
  Handler h;
  m.handler = &h;
  h.Handle(m, named("a"));
  h.Handle(m, named("esc"));
  ASSERT_TRUE(m.keysAtExit.has_value());
  EXPECT_EQ(*m.keysAtExit, (std::vector<input::InsertInput>{tui::PasteEvent{"a"}}));
  EXPECT_EQ(real->Mode(), N);
}

TEST(HandlerCommandLine, BoundKeysRunTextGoesInOtherKeysDoNothing) {
  auto m = startModel({"text"}, {0, 0}, N, {});
  Handler h;
  feed(h, *m, ":");
  ASSERT_EQ(m->Mode(), C);
  for (const char* k : {"w", "5", "f5", "g", "f12", "ctrl+x", "q", "f6", "pgup"})
    h.Handle(*m, named(k));
  EXPECT_EQ(m->Command(), "w5gq");
  EXPECT_EQ(m->CommandCursor(), 4);
  h.Handle(*m, named("left"));
  EXPECT_EQ(m->CommandCursor(), 3);
  h.Handle(*m, named("backspace"));
  h.Handle(*m, named("backspace"));
  EXPECT_EQ(m->Command(), "wq");
  EXPECT_EQ(m->CommandCursor(), 1);
  // Nothing is recorded, the text of the buffer is untouched, and the
  // handler's state never moved.
  EXPECT_TRUE(m->InsertKeys().empty());
  EXPECT_EQ(h.State(), StateReady);
  EXPECT_EQ(h.Count1(), 0);
  EXPECT_FALSE(m->QuitRequested());
  h.Handle(*m, named("enter"));
  EXPECT_TRUE(m->QuitRequested());
  EXPECT_EQ(m->Mode(), N);
  EXPECT_EQ(m->Text().ToVector(), Lines{"text"});
}

// ---- pastes ------------------------------------------------------------------------

struct PasteCase {
  const char* name;
  Mode mode;
  std::string before;  // keys typed before the paste, in the key notation
  std::string text;
  std::string after;  // keys typed after it
  Lines wantLines;
  Position wantCursor;
  Mode wantMode = N;
  std::string wantCommand = {};
  std::vector<input::InsertInput> wantRecorded = {};
  tui::Cmd wantCmd = tui::Cmd::None;  // what the paste's Update gave
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class HandlerPasteTest : public testing::TestWithParam<PasteCase> {};

TEST_P(HandlerPasteTest, PasteGoesWherePastedTextGoes) {
  const PasteCase& c = GetParam();
  // An insert mode to begin with is that of a counted insert, which
  // records what is typed.
  auto m = c.mode == I ? startCountedInsert(text(), {0, 0}) : startModel(text(), {0, 0}, c.mode, {});
  testsupport::TypeKeys(*m, c.before);
  EXPECT_EQ(m->Update(tui::PasteEvent{c.text}), c.wantCmd);
  testsupport::TypeKeys(*m, c.after);
  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), c.wantMode);
  EXPECT_EQ(m->Command(), c.wantCommand);
  EXPECT_EQ(m->InsertKeys(), c.wantRecorded);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, HandlerPasteTest,
    testing::Values(
        // In normal mode a run of one character is that key, a count too.
        PasteCase{"one_char_is_its_key", N, "", "j", "", text(), {1, 0}},
        PasteCase{"one_digit_is_a_count", N, "", "3", "j", text(), {3, 0}},
        // A longer run is one key: only a binding of exactly its keys.
        PasteCase{"run_of_a_sequence", N, "5j", "gg", "", text(), {0, 0}},
        PasteCase{"run_of_two_keys_is_neither", N, "", "jj", "", text(), {0, 0}},
        PasteCase{"run_resets_a_count", N, "3", "jj", "j", text(), {1, 0}},
        PasteCase{"run_does_not_enter_insert", N, "", "iab", "", text(), {0, 0}},
        // enter moves to the next line's first non-blank, then j goes on.
        PasteCase{"line_break_is_enter", N, "", "x\nj", "", with(0, tail(0, 1)), {2, 0}},
        // What quits ends the paste: the j after it is not typed.
        PasteCase{"quit_stops_the_paste", N, ":", "q\nj", "", text(), {0, 0}, N, "q", {},
                  tui::Cmd::Quit},
        // A key that enters insert mode: the rest is typed there, as one
        // paste, and recorded (for the count).
        PasteCase{"rest_typed_in_insert_mode", N, "2", "i\nab", "",
                  [] {
                    Lines l = text();
                    l[0] = "ab" + lineOf(0);
                    l.insert(l.begin(), "");
                    return l;
                  }(),
                  {1, 2}, I, "", {tui::PasteEvent{"\nab"}}},
        // Insert mode: inserted whole, line breaks splitting the line, one
        // recorded input, never a binding.
        PasteCase{"insert_whole", I, "", "a\nb", "",
                  [] {
                    Lines l = text();
                    l[0] = "b" + lineOf(0);
                    l.insert(l.begin(), "a");
                    return l;
                  }(),
                  {1, 1}, I, "", {tui::PasteEvent{"a\nb"}}},
        PasteCase{"insert_names_are_text", I, "", "enter", "", with(0, "enter" + lineOf(0)),
                  {0, 5}, I, "", {tui::PasteEvent{"enter"}}},
        // The command line: text whole, a tab as a tab character.
        PasteCase{"command_text", C, "", "set\tx enter", "", text(), {0, 0}, C, "set\tx enter"},
        PasteCase{"command_line_break_runs_it", C, "", "set nonu\nj", "", text(), {1, 0}, N,
                  "set nonu"}),
    [](const auto& info) { return std::string(info.param.name); });

// An operator needs nothing but the contract: the handler reads the
// cursor through it before and after the motion.
TEST(HandlerOperator, ServedThroughTheContractAlone) {
  auto real = startModel({"abc def"}, {0, 0}, N, {});
  testsupport::ForwardingModel m(*real);
  Handler h;
  feed(h, m, "dw");
  EXPECT_EQ(real->Text().ToVector(), Lines{"def"});
  feed(h, m, "ld0");
  EXPECT_EQ(real->Text().ToVector(), Lines{"ef"});
}

// A mode value that names none of the six, before any key chose a keymap,
// runs nothing: its keys only reset (digits still count, as they do
// before any keymap is looked at).
TEST(HandlerMode, UnknownModeBeforeAnyKeyRunsNothing) {
  auto m = startModel({"abc", "def"}, {0, 1}, static_cast<Mode>(9), {});
  Handler h;
  feed(h, *m, "jx3ddi<enter>:");
  EXPECT_EQ(h.State(), StateReady);
  EXPECT_EQ(h.Count1(), 0);
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 1}));
  EXPECT_EQ(m->Text().ToVector(), (Lines{"abc", "def"}));
  EXPECT_EQ(m->Mode(), static_cast<Mode>(9));
}

TEST(HandlerReset, ClearsStateButKeepsKeymaps) {
  auto m = startModel(text(), {0, 0}, N, {});
  Handler h;
  feed(h, *m, "2d3g");
  EXPECT_EQ(h.State(), StateMotionCount);
  EXPECT_EQ(h.Count1(), 2);
  EXPECT_EQ(h.Count2(), 3);
  h.Reset();
  EXPECT_EQ(h.State(), StateReady);
  EXPECT_EQ(h.Count1(), 0);
  EXPECT_EQ(h.Count2(), 0);
  // No operator waits any more, and no "g": "j" is a plain j.
  h.Handle(*m, named("j"));
  EXPECT_EQ(m->GetCursorPosition(), (Position{1, 0}));
  EXPECT_EQ(m->Text().ToVector(), text());
}

// The selection the visual operators act on: the earlier end first, the
// anchor first when they are one place, as the mode says.
TEST(VisualSpan, EarlierEndFirstKindByMode) {
  struct Case {
    Position anchor;
    Position cursor;
    Position wantFrom;
    Position wantTo;
  };
  const Case cases[] = {
      {{2, 5}, {2, 1}, {2, 1}, {2, 5}}, {{4, 0}, {1, 9}, {1, 9}, {4, 0}},
      {{1, 9}, {4, 0}, {1, 9}, {4, 0}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
      {{0, 2}, {0, 7}, {0, 2}, {0, 7}}, {{0, 0}, {0, -1}, {0, -1}, {0, 0}},
  };
  const std::pair<Mode, core::SpanKind> kinds[] = {
      {V, core::SpanKind::CharInclusive},
      {VL, core::SpanKind::Lines},
      {VB, core::SpanKind::Block},
  };
  for (const auto& [mode, kind] : kinds) {
    for (const auto& c : cases) {
      auto m = startModel(text(), c.cursor, mode, c.anchor);
      const core::Span s = core::VisualSpan(*m);
      EXPECT_EQ(s, (core::Span{kind, c.wantFrom, c.wantTo}))
          << "mode " << static_cast<int>(mode) << " anchor " << core::PlusV(c.anchor) << " cursor "
          << core::PlusV(c.cursor);
    }
  }
}

}  // namespace
}  // namespace vell::input
