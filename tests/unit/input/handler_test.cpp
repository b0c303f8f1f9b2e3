// The key handler's state table: key sequences in, calls on the bound
// objects and the model out, with hand-built keymaps of recording fakes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "input/handler.h"
#include "fakes.h"

namespace vell::input {
namespace {

using namespace testing_fakes;
using core::CharwiseExclusive;
using core::CharwiseInclusive;
using core::Linewise;

template <class T, class... A>
std::shared_ptr<const T> mk(A&&... a) {
  return std::make_shared<const T>(std::forward<A>(a)...);
}

std::shared_ptr<const CountedMotion> countedMotion(Log l, std::string n, MotionType t,
                                                   std::int64_t count = 1, Cmd r = Cmd::None) {
  auto mo = std::make_shared<CountedMotion>(std::move(l), std::move(n), t, r);
  mo->Count = count;
  return mo;
}

// The fakes' keymaps, shaped like the real ones: "gg" is the only
// sequence, "0" is a motion, operators wait in normal mode and act at once
// in visual mode.
std::unique_ptr<Handler> fakeHandler(const Log& log) {
  Keymap normal;
  normal.motions["j"] = countedMotion(log, "j", Linewise);
  normal.motions["w"] = countedMotion(log, "w", CharwiseExclusive);
  normal.motions["e"] = countedMotion(log, "e", CharwiseInclusive);
  normal.motions["K"] = countedMotion(log, "K", CharwiseExclusive, 1, Cmd::Quit);
  normal.motions["0"] = mk<PlainMotion>(log, "0", CharwiseExclusive, Position{0, 0});
  normal.motions["gg"] = mk<PlainMotion>(log, "gg", Linewise, Position{0, 0});
  normal.operators["d"] = mk<DoubleOperator>(log, "d");
  normal.operators["y"] = mk<DoubleOperator>(log, "y");
  normal.operators["q"] = mk<DoubleOperator>(log, "q", std::nullopt, Cmd::Quit);
  normal.operators["z"] = mk<PlainOperator>(log, "z");
  normal.actions["x"] = mk<CountedAction>(log, "x");
  normal.actions["i"] = mk<CountedAction>(log, "i", core::InsertMode);
  normal.actions["v"] = mk<PlainAction>(log, "v", core::VisualMode);
  normal.actions[":"] = mk<PlainAction>(log, ":", core::CommandMode);
  normal.actions["Q"] = mk<PlainAction>(log, "Q", std::nullopt, Cmd::Quit);

  Keymap visual;
  visual.motions["j"] = normal.motions["j"];
  visual.motions["w"] = normal.motions["w"];
  visual.motions["gg"] = normal.motions["gg"];
  visual.operators["d"] = mk<DoubleOperator>(log, "vd");
  visual.operators["x"] = mk<DoubleOperator>(log, "vx");
  visual.operators["c"] = mk<PlainOperator>(log, "vc", core::InsertMode);
  visual.operators["q"] = mk<PlainOperator>(log, "vq", std::nullopt, Cmd::Quit);
  visual.actions["p"] = mk<PlainAction>(log, "vp");

  // Insert and command-line bindings run with the count stored in the row.
  Keymap insert;
  insert.motions["<left>"] = countedMotion(log, "ileft", CharwiseExclusive, 7);
  insert.actions["<enter>"] = mk<PlainAction>(log, "ienter");
  insert.actions["<tab>"] = mk<CountedAction>(log, "itab");

  Keymap command;
  command.motions["<left>"] = countedMotion(log, "cleft", CharwiseExclusive, 5);
  command.actions["<esc>"] = mk<PlainAction>(log, "cesc", action::NormalMode);
  command.actions["<enter>"] = mk<PlainAction>(log, "center", std::nullopt, Cmd::Quit);

  return std::make_unique<Handler>(std::move(normal), std::move(visual), std::move(insert),
                                   std::move(command));
}

struct KeyCase {
  std::string name;
  std::vector<std::string> keys;
  std::vector<std::string> wantLog;
  Mode mode = core::NormalMode;
  Position cursor{};
  Position anchor{};
  Mode wantMode = core::NormalMode;
  InputState wantState = StateReady;
  std::int64_t wantCount1 = 0;
  std::int64_t wantCount2 = 0;
  std::string wantPending = {};
  Cmd wantLast = Cmd::None;  // what Handle gave for the last key
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class HandlerTableTest : public testing::TestWithParam<KeyCase> {};

TEST_P(HandlerTableTest, KeysCauseCalls) {
  const KeyCase& c = GetParam();
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {"line zero", "line one", "line two", "line three", "line four"});
  m.mode = c.mode;
  m.win.Cursor = c.cursor;
  m.win.Anchor = c.anchor;
  auto h = fakeHandler(log);
  Cmd last = Cmd::None;
  for (const auto& k : c.keys) last = h->Handle(m, Named(k));
  EXPECT_EQ(*log, c.wantLog);
  EXPECT_EQ(m.mode, c.wantMode);
  EXPECT_EQ(h->State(), c.wantState);
  EXPECT_EQ(h->Count1(), c.wantCount1);
  EXPECT_EQ(h->Count2(), c.wantCount2);
  EXPECT_EQ(h->Pending(), c.wantPending);
  EXPECT_EQ(last, c.wantLast);
}

const std::vector<std::string> k20nines(20, "9");

std::vector<std::string> cat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "motion_without_count_gets_one", .keys = {"j"}, .wantLog = {"j(1)"}},
        KeyCase{.name = "10j", .keys = {"1", "0", "j"}, .wantLog = {"j(10)"}},
        KeyCase{.name = "100_is_a_count",
                .keys = {"1", "0", "0"},
                .wantLog = {},
                .wantState = StateCount,
                .wantCount1 = 100,
                .wantPending = "100"},
        KeyCase{.name = "zero_alone_is_a_motion", .keys = {"0"}, .wantLog = {"0"}},
        KeyCase{.name = "counted_action", .keys = {"3", "x"}, .wantLog = {"x(3)"}},
        KeyCase{.name = "plain_action_drops_count",
                .keys = {"5", "v"},
                .wantLog = {"v"},
                .wantMode = core::VisualMode},
        KeyCase{.name = "plain_motion_drops_count", .keys = {"2", "g", "g"}, .wantLog = {"gg"}},
        KeyCase{.name = "count_saturates",
                .keys = cat({k20nines, {"j"}}),
                .wantLog = {"j(999999999)"}},
        KeyCase{.name = "typed_count_saturates",
                .keys = k20nines,
                .wantLog = {},
                .wantState = StateCount,
                .wantCount1 = kMaxCount,
                .wantPending = std::string(20, '9')},
        KeyCase{.name = "product_saturates",
                .keys = {"9", "9", "9", "9", "9", "d", "9", "9", "9", "9", "9", "w"},
                .wantLog = {"w(999999999)", "d (0,0)-(0,999999999) t0 m0"}},
        KeyCase{.name = "both_counts_saturate_in_double_press",
                .keys = cat({k20nines, {"d"}, k20nines, {"d"}}),
                .wantLog = {"dd(999999999)"}},
        KeyCase{.name = "2d3w_counts_multiply",
                .keys = {"2", "d", "3", "w"},
                .wantLog = {"w(6)", "d (0,0)-(0,6) t0 m0"}},
        KeyCase{.name = "d10w_second_count",
                .keys = {"d", "1", "0", "w"},
                .wantLog = {"w(10)", "d (0,0)-(0,10) t0 m0"}},
        KeyCase{.name = "d0_zero_is_the_motion",
                .keys = {"d", "0"},
                .wantLog = {"0", "d (0,5)-(0,0) t0 m0"},
                .cursor = {0, 5}},
        KeyCase{.name = "d_motion_count_state",
                .keys = {"2", "d", "3"},
                .wantLog = {},
                .wantState = StateMotionCount,
                .wantCount1 = 2,
                .wantCount2 = 3,
                .wantPending = "2d3"},
        KeyCase{.name = "3dd", .keys = {"3", "d", "d"}, .wantLog = {"dd(3)"}},
        KeyCase{.name = "d3d", .keys = {"d", "3", "d"}, .wantLog = {"dd(3)"}},
        KeyCase{.name = "2d3d", .keys = {"2", "d", "3", "d"}, .wantLog = {"dd(6)"}},
        KeyCase{.name = "inclusive_motion_type",
                .keys = {"d", "e"},
                .wantLog = {"e(1)", "d (0,0)-(0,1) t1 m0"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Sequences, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "g_waits", .keys = {"g"}, .wantLog = {}, .wantPending = "g"},
        KeyCase{.name = "count_then_g_waits",
                .keys = {"2", "g"},
                .wantLog = {},
                .wantState = StateCount,
                .wantCount1 = 2,
                .wantPending = "2g"},
        KeyCase{.name = "gg", .keys = {"g", "g"}, .wantLog = {"gg"}, .cursor = {3, 2}},
        KeyCase{.name = "gj_falls_back_to_j", .keys = {"g", "j"}, .wantLog = {"j(1)"}},
        KeyCase{.name = "2gj_keeps_count", .keys = {"2", "g", "j"}, .wantLog = {"j(2)"}},
        KeyCase{.name = "g5_cancels", .keys = {"g", "5"}, .wantLog = {}},
        KeyCase{.name = "2g5_cancels_count", .keys = {"2", "g", "5"}, .wantLog = {}},
        // While "g" waits, "0" is a key, not a digit; alone it is bound.
        KeyCase{.name = "g0_runs_zero_motion", .keys = {"g", "0"}, .wantLog = {"0"}},
        KeyCase{.name = "g_then_unbound_cancels", .keys = {"g", "%"}, .wantLog = {}},
        KeyCase{.name = "g_then_action", .keys = {"3", "g", "x"}, .wantLog = {"x(3)"}},
        KeyCase{.name = "count_after_failed_g",
                .keys = {"g", "j", "4", "j"},
                .wantLog = {"j(1)", "j(4)"}},
        KeyCase{.name = "dgg_backward_linewise",
                .keys = {"d", "g", "g"},
                .wantLog = {"gg", "d (3,2)-(0,0) t2 m0"},
                .cursor = {3, 2}},
        KeyCase{.name = "d_g_pending_keeps_operator",
                .keys = {"d", "g"},
                .wantLog = {},
                .wantState = StateOperatorPending,
                .wantPending = "dg"},
        KeyCase{.name = "dgj_operates_over_j",
                .keys = {"d", "g", "j"},
                .wantLog = {"j(1)", "d (1,0)-(1,1) t2 m0"},
                .cursor = {1, 0}},
        KeyCase{.name = "dg_then_operator_key_double_presses",
                .keys = {"2", "d", "g", "d"},
                .wantLog = {"dd(2)"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    OperatorPending, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "d_waits",
                .keys = {"d"},
                .wantLog = {},
                .wantState = StateOperatorPending,
                .wantPending = "d"},
        KeyCase{.name = "count_d_waits",
                .keys = {"4", "d"},
                .wantLog = {},
                .wantState = StateOperatorPending,
                .wantCount1 = 4,
                .wantPending = "4d"},
        KeyCase{.name = "dd", .keys = {"d", "d"}, .wantLog = {"dd(1)"}},
        KeyCase{.name = "dy_does_nothing", .keys = {"d", "y"}, .wantLog = {}},
        KeyCase{.name = "dx_does_nothing", .keys = {"d", "x"}, .wantLog = {}},
        KeyCase{.name = "dv_does_nothing", .keys = {"d", "v"}, .wantLog = {}},
        KeyCase{.name = "d_unbound_resets", .keys = {"2", "d", "3", "%"}, .wantLog = {}},
        KeyCase{.name = "no_double_press_does_nothing", .keys = {"z", "z"}, .wantLog = {}},
        KeyCase{.name = "plain_operator_with_motion",
                .keys = {"z", "w"},
                .wantLog = {"w(1)", "z (0,0)-(0,1) t0 m0"}},
        KeyCase{.name = "after_reset_keys_work_again",
                .keys = {"d", "y", "j"},
                .wantLog = {"j(1)"}},
        KeyCase{.name = "double_press_result_is_given",
                .keys = {"q", "q"},
                .wantLog = {"qq(1)"},
                .wantLast = Cmd::Quit},
        KeyCase{.name = "operate_result_is_given",
                .keys = {"q", "w"},
                .wantLog = {"w(1)", "q (0,0)-(0,1) t0 m0"},
                .wantLast = Cmd::Quit},
        // The motion's own result is dropped when it serves an operator.
        KeyCase{.name = "motion_result_dropped_under_operator",
                .keys = {"d", "K"},
                .wantLog = {"K(1)", "d (0,0)-(0,1) t0 m0"}},
        KeyCase{.name = "motion_result_given_alone",
                .keys = {"K"},
                .wantLog = {"K(1)"},
                .wantLast = Cmd::Quit},
        KeyCase{.name = "action_result_given", .keys = {"Q"}, .wantLog = {"Q"},
                .wantLast = Cmd::Quit}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Escape, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "normal", .keys = {"esc"}, .wantLog = {"SetMode(0)"}},
        KeyCase{.name = "after_count", .keys = {"5", "esc", "j"}, .wantLog = {"SetMode(0)", "j(1)"}},
        KeyCase{.name = "after_2d", .keys = {"2", "d", "esc"}, .wantLog = {"SetMode(0)"}},
        KeyCase{.name = "after_d3", .keys = {"d", "3", "esc", "w"},
                .wantLog = {"SetMode(0)", "w(1)"}},
        KeyCase{.name = "after_g", .keys = {"g", "esc", "j"}, .wantLog = {"SetMode(0)", "j(1)"}},
        // Leaving visual mode changes nothing but the mode.
        KeyCase{.name = "visual",
                .keys = {"esc"},
                .wantLog = {"SetMode(0)"},
                .mode = core::VisualLineMode,
                .cursor = {1, 2},
                .anchor = {3, 4}},
        KeyCase{.name = "visual_after_count",
                .keys = {"3", "esc"},
                .wantLog = {"SetMode(0)"},
                .mode = core::VisualMode},
        KeyCase{.name = "insert",
                .keys = {"esc"},
                .wantLog = {"ExitInsertMode"},
                .mode = core::InsertMode},
        KeyCase{.name = "command_uses_binding",
                .keys = {"esc"},
                .wantLog = {"cesc"},
                .mode = core::CommandMode},
        KeyCase{.name = "insert_entered_with_count",
                .keys = {"3", "i", "esc"},
                .wantLog = {"i(3)", "ExitInsertMode"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Visual, HandlerTableTest,
    testing::Values(
        KeyCase{.name = "anchor_after_cursor_same_line",
                .keys = {"d"},
                .wantLog = {"vd (2,1)-(2,5) t1 m3", "SetMode(0)"},
                .mode = core::VisualMode,
                .cursor = {2, 1},
                .anchor = {2, 5}},
        KeyCase{.name = "anchor_on_later_line",
                .keys = {"d"},
                .wantLog = {"vd (1,9)-(4,0) t1 m3", "SetMode(0)"},
                .mode = core::VisualMode,
                .cursor = {1, 9},
                .anchor = {4, 0}},
        KeyCase{.name = "anchor_first",
                .keys = {"d"},
                .wantLog = {"vd (1,2)-(1,6) t1 m3", "SetMode(0)"},
                .mode = core::VisualMode,
                .cursor = {1, 6},
                .anchor = {1, 2}},
        KeyCase{.name = "anchor_on_earlier_line_later_column",
                .keys = {"d"},
                .wantLog = {"vd (0,9)-(2,1) t1 m3", "SetMode(0)"},
                .mode = core::VisualMode,
                .cursor = {2, 1},
                .anchor = {0, 9}},
        KeyCase{.name = "linewise_in_v_line",
                .keys = {"d"},
                .wantLog = {"vd (0,3)-(2,0) t2 m4", "SetMode(0)"},
                .mode = core::VisualLineMode,
                .cursor = {2, 0},
                .anchor = {0, 3}},
        KeyCase{.name = "block_is_charwise_inclusive_and_mode_visible",
                .keys = {"x"},
                .wantLog = {"vx (1,1)-(3,4) t1 m5", "SetMode(0)"},
                .mode = core::VisualBlockMode,
                .cursor = {3, 4},
                .anchor = {1, 1}},
        KeyCase{.name = "count_ignored",
                .keys = {"3", "d"},
                .wantLog = {"vd (0,0)-(0,0) t1 m3", "SetMode(0)"},
                .mode = core::VisualMode},
        KeyCase{.name = "change_stays_in_insert",
                .keys = {"c"},
                .wantLog = {"vc (0,0)-(0,2) t1 m3"},
                .mode = core::VisualMode,
                .cursor = {0, 2},
                .wantMode = core::InsertMode},
        KeyCase{.name = "operate_result_given",
                .keys = {"q"},
                .wantLog = {"vq (0,0)-(0,0) t1 m3", "SetMode(0)"},
                .mode = core::VisualMode,
                .wantLast = Cmd::Quit},
        // The operator acts at once and normal mode is back, so a second
        // "d" starts a normal-mode operator rather than a double press.
        KeyCase{.name = "operator_key_twice_starts_normal_operator",
                .keys = {"d", "d"},
                .wantLog = {"vd (0,0)-(0,0) t1 m5", "SetMode(0)"},
                .mode = core::VisualBlockMode,
                .wantState = StateOperatorPending,
                .wantPending = "d"},
        KeyCase{.name = "motion_with_count_stays_visual",
                .keys = {"2", "j"},
                .wantLog = {"j(2)"},
                .mode = core::VisualMode,
                .wantMode = core::VisualMode},
        KeyCase{.name = "gg_in_visual",
                .keys = {"g", "g"},
                .wantLog = {"gg"},
                .mode = core::VisualLineMode,
                .wantMode = core::VisualLineMode},
        KeyCase{.name = "v_unbound_in_visual_only_resets",
                .keys = {"2", "v"},
                .wantLog = {},
                .mode = core::VisualMode,
                .wantMode = core::VisualMode},
        KeyCase{.name = "visual_action", .keys = {"p"}, .wantLog = {"vp"},
                .mode = core::VisualMode, .wantMode = core::VisualMode},
        // An action's mode change picks the keymap for the next key.
        KeyCase{.name = "mode_change_takes_effect_next_key",
                .keys = {"v", "d"},
                .wantLog = {"v", "vd (0,0)-(0,0) t1 m3", "SetMode(0)"}},
        KeyCase{.name = "leaving_visual_switches_keymap_back",
                .keys = {"d", "j"},
                .wantLog = {"vd (0,0)-(0,0) t1 m3", "SetMode(0)", "j(1)"},
                .mode = core::VisualMode}),
    [](const auto& info) { return info.param.name; });

// ---- insert mode and the command line ------------------------------------------

TEST(HandlerInsert, RecordsEveryKeyAndInsertsOnlyText) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {""});
  m.mode = core::InsertMode;
  auto h = fakeHandler(log);
  const std::vector<std::string> names = {"a", " ", "3", "f1", "enter", "home", "ctrl+a",
                                          "shift+tab", "alt+x", "<"};
  std::vector<action::InsertInput> want;
  for (const auto& k : names) {
    EXPECT_EQ(h->Handle(m, Named(k)), Cmd::None);
    want.emplace_back(Named(k));
  }
  EXPECT_EQ(m.insertKeys, want);
  // The bound "enter" ran; the characters went in as text, digits too,
  // and the named and modified keys that nothing binds did nothing.
  EXPECT_EQ(*log, (std::vector<std::string>{"ienter"}));
  EXPECT_EQ(m.buf.Line(0), "a 3<");
  EXPECT_EQ(m.win.Cursor.Col, 4);
  EXPECT_EQ(h->State(), StateReady);
  EXPECT_EQ(h->Count1(), 0);
  EXPECT_EQ(m.mode, core::InsertMode);
}

TEST(HandlerInsert, RecordingAppendsToExistingKeys) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {""});
  m.mode = action::InsertMode;
  m.insertKeys = {Named("x"), Named("y")};
  auto h = fakeHandler(log);
  h->Handle(m, Named("tab"));
  EXPECT_EQ(m.insertKeys, (std::vector<action::InsertInput>{Named("x"), Named("y"), Named("tab")}));
}

TEST(HandlerInsert, BoundValuesRunAsStoredWithoutCount) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {"abc"});
  auto h = fakeHandler(log);
  h->Handle(m, Named("5"));  // a count in normal mode...
  m.mode = action::InsertMode;
  h->Handle(m, Named("left"));
  h->Handle(m, Named("tab"));
  // ...does not reach insert mode, whose rows keep their stored counts.
  EXPECT_EQ(*log, (std::vector<std::string>{"ileft(7)", "itab(1)"}));
  EXPECT_EQ(m.insertKeys, (std::vector<action::InsertInput>{Named("left"), Named("tab")}));
}

TEST(HandlerInsert, EscIsNotRecorded) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {""});
  m.mode = core::InsertMode;
  auto h = fakeHandler(log);
  h->Handle(m, Named("a"));
  h->Handle(m, Named("esc"));
  EXPECT_EQ(*log, (std::vector<std::string>{"ExitInsertMode"}));
  // The fake's ExitInsertMode leaves the recorded list alone.
  EXPECT_EQ(m.insertKeys, (std::vector<action::InsertInput>{Named("a")}));
}

TEST(HandlerCommandLine, BoundKeysRunTextGoesInOtherKeysDoNothing) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {"text"});
  m.mode = core::CommandMode;
  auto h = fakeHandler(log);
  for (const char* k : {"q", "5", "home", "g", "f12", "ctrl+x", "x"})
    EXPECT_EQ(h->Handle(m, Named(k)), Cmd::None);
  EXPECT_EQ(m.command, "q5gx");
  EXPECT_EQ(m.commandCursor, 4);
  h->Handle(m, Named("left"));
  EXPECT_EQ(h->Handle(m, Named("enter")), Cmd::Quit);
  EXPECT_EQ(*log, (std::vector<std::string>{"cleft(5)", "center"}));
  // Nothing is recorded, the text of the buffer is untouched, and the
  // handler's state never moved.
  EXPECT_TRUE(m.insertKeys.empty());
  EXPECT_EQ(m.buf.Line(0), "text");
  EXPECT_EQ(h->State(), StateReady);
  EXPECT_EQ(h->Pending(), "");
}

// ---- pastes ------------------------------------------------------------------------

struct PasteCase {
  const char* name;
  Mode mode;
  std::vector<std::string> before;  // keys typed before the paste
  std::string text;
  std::vector<std::string> after;  // keys typed after it
  std::vector<std::string> wantLog;
  Cmd wantCmd = Cmd::None;  // what HandlePaste gave
  Mode wantMode = action::NormalMode;
  std::string wantCommand = {};
  std::vector<action::InsertInput> wantRecorded = {};
  std::string wantLine0 = "line zero";
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class HandlerPasteTest : public testing::TestWithParam<PasteCase> {};

TEST_P(HandlerPasteTest, PasteGoesWherePastedTextGoes) {
  const PasteCase& c = GetParam();
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {"line zero", "line one"});
  m.mode = c.mode;
  auto h = fakeHandler(log);
  for (const auto& k : c.before) h->Handle(m, Named(k));
  EXPECT_EQ(h->HandlePaste(m, c.text), c.wantCmd);
  for (const auto& k : c.after) h->Handle(m, Named(k));
  EXPECT_EQ(*log, c.wantLog);
  EXPECT_EQ(m.mode, c.wantMode);
  EXPECT_EQ(m.command, c.wantCommand);
  EXPECT_EQ(m.insertKeys, c.wantRecorded);
  EXPECT_EQ(m.buf.Line(0), c.wantLine0);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, HandlerPasteTest,
    testing::Values(
        // In normal mode a run of one character is that key, a count too.
        PasteCase{"one_char_is_its_key", action::NormalMode, {}, "j", {}, {"j(1)"}},
        PasteCase{"one_digit_is_a_count", action::NormalMode, {}, "3", {"j"}, {"j(3)"}},
        // A longer run is one key: only a binding of exactly its keys.
        PasteCase{"run_of_a_sequence", action::NormalMode, {}, "gg", {}, {"gg"}},
        PasteCase{"run_of_two_keys_is_neither", action::NormalMode, {}, "jj", {}, {}},
        PasteCase{"run_resets_a_count", action::NormalMode, {"3"}, "jj", {"j"}, {"j(1)"}},
        PasteCase{"run_does_not_enter_insert", action::NormalMode, {}, "iab", {}, {}},
        PasteCase{"line_break_is_enter", action::NormalMode, {}, "x\nj", {}, {"x(1)", "j(1)"}},
        PasteCase{"quit_stops_the_paste", action::NormalMode, {}, "Q\nj", {}, {"Q"}, Cmd::Quit},
        // A key that enters insert mode: the rest is typed there, as one
        // paste, and recorded.
        PasteCase{"rest_typed_in_insert_mode", action::NormalMode, {}, "i\nab", {}, {"i(1)"},
                  Cmd::None, action::InsertMode, "", {tui::PasteEvent{"\nab"}}, ""},
        // Insert mode: inserted whole, line breaks splitting the line, no
        // binding run (the fake's enter row would log), one recorded input.
        PasteCase{"insert_whole", action::InsertMode, {}, "a\nb", {}, {}, Cmd::None,
                  action::InsertMode, "", {tui::PasteEvent{"a\nb"}}, "a"},
        PasteCase{"insert_names_are_text", action::InsertMode, {}, "enter", {}, {}, Cmd::None,
                  action::InsertMode, "", {tui::PasteEvent{"enter"}}, "enterline zero"},
        // The command line: text whole, a tab as a tab character, a line
        // break runs the line; what quits ends the paste.
        PasteCase{"command_text", action::CommandMode, {}, "set\tx enter", {}, {}, Cmd::None,
                  action::CommandMode, "set\tx enter"},
        PasteCase{"command_line_break_runs_it", action::CommandMode, {}, "q\nj", {}, {"center"},
                  Cmd::Quit, action::CommandMode, "q"}),
    [](const auto& info) { return std::string(info.param.name); });

// A model that cannot report positions cannot serve an operator: the
// motion does not run and nothing is operated on.
TEST(HandlerOperator, ModelWithoutPositionsDoesNothing) {
  auto log = std::make_shared<std::vector<std::string>>();
  BasicFakeModel m(log, {"abc"});
  auto h = fakeHandler(log);
  h->Handle(m, Named("d"));
  EXPECT_EQ(h->Handle(m, Named("w")), Cmd::None);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(h->State(), StateReady);
  // Without an operator it still runs motions and double presses.
  h->Handle(m, Named("w"));
  h->Handle(m, Named("d"));
  h->Handle(m, Named("d"));
  EXPECT_EQ(*log, (std::vector<std::string>{"w(1)", "dd(1)"}));
}

// A mode value that names none of the six, before any key chose a keymap,
// only resets.
TEST(HandlerMode, UnknownModeBeforeAnyKeyResets) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {"abc"});
  m.mode = static_cast<Mode>(9);
  auto h = fakeHandler(log);
  EXPECT_EQ(h->Handle(m, Named("j")), Cmd::None);
  EXPECT_EQ(h->Handle(m, Named("3")), Cmd::None);
  EXPECT_TRUE(log->empty());
}

TEST(HandlerReset, ClearsStateButKeepsKeymaps) {
  auto log = std::make_shared<std::vector<std::string>>();
  FakeModel m(log, {"abc"});
  auto h = fakeHandler(log);
  for (const char* k : {"2", "d", "3", "g"}) h->Handle(m, Named(k));
  EXPECT_EQ(h->Pending(), "2d3g");
  h->Reset();
  EXPECT_EQ(h->State(), StateReady);
  EXPECT_EQ(h->Count1(), 0);
  EXPECT_EQ(h->Count2(), 0);
  EXPECT_EQ(h->Pending(), "");
  // No operator waits any more, and no "g": "g" then "j" is a plain j.
  h->Handle(m, Named("j"));
  EXPECT_EQ(*log, (std::vector<std::string>{"j(1)"}));
}

struct SelectionCase {
  Position anchor;
  Position cursor;
  Position wantStart;
  Position wantEnd;
};

TEST(NormalizeVisualSelection, EarlierEndFirst) {
  const SelectionCase cases[] = {
      {{2, 5}, {2, 1}, {2, 1}, {2, 5}}, {{4, 0}, {1, 9}, {1, 9}, {4, 0}},
      {{1, 9}, {4, 0}, {1, 9}, {4, 0}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
      {{0, 2}, {0, 7}, {0, 2}, {0, 7}}, {{0, 0}, {0, -1}, {0, -1}, {0, 0}},
  };
  for (const auto& c : cases) {
    auto log = std::make_shared<std::vector<std::string>>();
    FakeModel m(log);
    m.win.Anchor = c.anchor;
    m.win.Cursor = c.cursor;
    const auto [start, end] = normalizeVisualSelection(m);
    EXPECT_EQ(start, c.wantStart) << pos(c.anchor) << " " << pos(c.cursor);
    EXPECT_EQ(end, c.wantEnd) << pos(c.anchor) << " " << pos(c.cursor);
  }
}

}  // namespace
}  // namespace vell::input
