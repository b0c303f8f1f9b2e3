// Keymap lookup and prefixes, the rows of the four real keymaps, and the
// real handler driving real motions on a real model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "action/change.h"
#include "action/cmdline_edit.h"
#include "action/delete.h"
#include "action/insert.h"
#include "action/mode_entry.h"
#include "action/put.h"
#include "editor/model.h"
#include "input/handler.h"
#include "input/keymap.h"
#include "motion/basic.h"
#include "motion/cmdline_cursor.h"
#include "motion/jump.h"
#include "motion/word.h"
#include "operator/change.h"
#include "operator/delete.h"
#include "operator/yank.h"
#include "tui/notation.h"

namespace vell::input {
namespace {

using core::Position;

tui::Key named(const std::string& name) {
  const auto k = tui::ParseKeyName(name);
  if (!k) ADD_FAILURE() << "no key is called " << name;
  return k.value_or(tui::Key());
}

TEST(KeymapLookup, MotionsThenOperatorsThenActions) {
  Keymap k;
  auto mo = std::make_shared<const motion::MoveDown>(1);
  auto op = std::make_shared<const operator_::DeleteOperator>();
  auto ac = std::make_shared<const action::DeleteChar>(1);
  k.motions["a"] = mo;
  k.operators["a"] = op;
  k.actions["a"] = ac;
  k.operators["b"] = op;
  k.actions["b"] = ac;
  k.actions["c"] = ac;

  Binding b = k.Lookup("a");
  EXPECT_EQ(b.kind, "motion");
  EXPECT_EQ(b.motion, mo);
  b = k.Lookup("b");
  EXPECT_EQ(b.kind, "operator");
  EXPECT_EQ(b.operator_, op);
  b = k.Lookup("c");
  EXPECT_EQ(b.kind, "action");
  EXPECT_EQ(b.action, ac);
  b = k.Lookup("d");
  EXPECT_EQ(b.kind, "");
  EXPECT_EQ(b.motion, nullptr);
  EXPECT_EQ(b.operator_, nullptr);
  EXPECT_EQ(b.action, nullptr);
  // Keys are exact, case-sensitive texts.
  EXPECT_EQ(k.Lookup("A").kind, "");
}

TEST(KeymapHasPrefix, OnlyStrictlyLongerBindings) {
  Keymap k;
  k.motions["gg"] = std::make_shared<const motion::MoveToTop>();
  k.operators["zx"] = std::make_shared<const operator_::DeleteOperator>();
  k.actions["q"] = std::make_shared<const action::DeleteChar>(1);
  struct {
    const char* seq;
    bool want;
  } cases[] = {{"g", true},   {"gg", false}, {"ggg", false}, {"z", true},
               {"zx", false}, {"q", false},  {"G", false},   {"", true}};
  for (const auto& c : cases) EXPECT_EQ(k.HasPrefix(c.seq), c.want) << '"' << c.seq << '"';
  EXPECT_FALSE(Keymap{}.HasPrefix(""));
}

// ---- the real rows ---------------------------------------------------------------

struct Row {
  std::string key;
  std::string kind;
  std::type_index type;
};

template <class T>
Row row(std::string key, std::string kind) {
  return Row{std::move(key), std::move(kind), std::type_index(typeid(T))};
}

std::type_index boundType(const Binding& b) {
  if (const core::Motion* p = b.motion.get()) return typeid(*p);
  if (const core::Operator* p = b.operator_.get()) return typeid(*p);
  if (const core::Action* p = b.action.get()) return typeid(*p);
  return typeid(void);
}

std::vector<Row> sharedMotionRows() {
  using namespace motion;
  return {row<MoveDown>("j", "motion"),
          row<MoveUp>("k", "motion"),
          row<MoveLeft>("h", "motion"),
          row<MoveRight>("l", "motion"),
          row<MoveToBottom>("G", "motion"),
          row<MoveToTop>("gg", "motion"),
          row<MoveToLineStart>("0", "motion"),
          row<MoveToLineEnd>("$", "motion"),
          row<MoveToLineContentStart>("_", "motion"),
          row<MoveToLineContentStart>("^", "motion"),
          row<MoveToColumn>("|", "motion"),
          row<MoveForwardWord>("w", "motion"),
          row<MoveForwardWORD>("W", "motion"),
          row<MoveForwardWordEnd>("e", "motion"),
          row<MoveForwardWORDEnd>("E", "motion"),
          row<MoveBackwardWord>("b", "motion")};
}

struct KeymapCase {
  std::string name;
  Keymap (*build)();
  std::vector<Row> rows;
  std::vector<std::string> unbound;
  std::size_t motions, operators, actions;  // table sizes: no stray rows
};

void PrintTo(const KeymapCase& c, std::ostream* os) { *os << c.name; }

class KeymapRowsTest : public testing::TestWithParam<KeymapCase> {};

TEST_P(KeymapRowsTest, BindsExactlyTheRows) {
  const KeymapCase& c = GetParam();
  const Keymap k = c.build();
  for (const Row& r : c.rows) {
    const Binding b = k.Lookup(r.key);
    EXPECT_EQ(b.kind, r.kind) << r.key;
    EXPECT_EQ(boundType(b), r.type) << r.key;
  }
  for (const auto& key : c.unbound) EXPECT_EQ(k.Lookup(key).kind, "") << key;
  EXPECT_EQ(k.motions.size(), c.motions);
  EXPECT_EQ(k.operators.size(), c.operators);
  EXPECT_EQ(k.actions.size(), c.actions);
}

std::vector<Row> with(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Keymaps, KeymapRowsTest,
    testing::Values(
        KeymapCase{"normal",
                   NewNormalKeymap,
                   with(sharedMotionRows(),
                        {row<motion::ScrollUpHalfPage>("<ctrl+u>", "motion"),
                         row<motion::ScrollDownHalfPage>("<ctrl+d>", "motion"),
                         row<operator_::DeleteOperator>("d", "operator"),
                         row<operator_::YankOperator>("y", "operator"),
                         row<operator_::ChangeOperator>("c", "operator"),
                         row<action::EnterInsert>("i", "action"),
                         row<action::EnterInsertAfter>("a", "action"),
                         row<action::EnterInsertLineStart>("I", "action"),
                         row<action::EnterInsertLineEnd>("A", "action"),
                         row<action::OpenLineBelow>("o", "action"),
                         row<action::OpenLineAbove>("O", "action"),
                         row<action::EnterComandMode>(":", "action"),
                         row<action::EnterVisualMode>("v", "action"),
                         row<action::EnterVisualLineMode>("V", "action"),
                         row<action::EnterVisualBlockMode>("<ctrl+v>", "action"),
                         row<action::DeleteChar>("x", "action"),
                         row<action::DeleteToEndOfLine>("D", "action"),
                         row<action::ChangeToEndOfLine>("C", "action"),
                         row<action::SubstituteChar>("s", "action"),
                         row<action::SubstituteLine>("S", "action"),
                         row<action::Paste>("p", "action"),
                         row<action::PasteBefore>("P", "action")}),
                   {"g", "<esc>", "<enter>", "<up>", "<left>", "J", "<ctrl+w>"},
                   18,
                   3,
                   17},
        KeymapCase{"visual",
                   NewVisualKeymap,
                   with(sharedMotionRows(),
                        {row<operator_::DeleteOperator>("d", "operator"),
                         row<operator_::DeleteOperator>("x", "operator"),
                         row<operator_::YankOperator>("y", "operator"),
                         row<operator_::ChangeOperator>("c", "operator"),
                         row<action::VisualPaste>("p", "action")}),
                   {"<ctrl+u>", "<ctrl+d>", "v", "V", "<ctrl+v>", "i", "P", ":", "<esc>"},
                   16,
                   4,
                   1},
        KeymapCase{"insert",
                   NewInsertKeymap,
                   {row<motion::MoveDown>("<down>", "motion"),
                    row<motion::MoveUp>("<up>", "motion"),
                    row<motion::MoveLeft>("<left>", "motion"),
                    row<motion::MoveRight>("<right>", "motion"),
                    row<action::InsertNewline>("<enter>", "action"),
                    row<action::InsertBackspace>("<backspace>", "action"),
                    row<action::InsertDelete>("<delete>", "action"),
                    row<action::InsertTab>("<tab>", "action"),
                    row<action::InsertDeletePreviousWord>("<ctrl+w>", "action"),
                    row<action::InsertHome>("<home>", "action"),
                    row<action::InsertEnd>("<end>", "action")},
                   {"<esc>", "j", "a", "0", "gg", "d", "<pgup>", "<f1>", "<shift+tab>"},
                   4,
                   0,
                   7},
        KeymapCase{"command",
                   NewCommandKeymap,
                   {row<motion::MoveCommandLeft>("<left>", "motion"),
                    row<motion::MoveCommandRight>("<right>", "motion"),
                    row<action::ExitCommandMode>("<esc>", "action"),
                    row<action::CommandExecute>("<enter>", "action"),
                    row<action::CommandBackspace>("<backspace>", "action"),
                    row<action::CommandDelete>("<delete>", "action"),
                    row<action::CommandDeletePreviousWord>("<ctrl+w>", "action")},
                   {"<tab>", "<up>", "<down>", "q", "j", "<home>", "<end>"},
                   2,
                   0,
                   5}),
    [](const auto& info) { return info.param.name; });

// Every row's keys are written as the printer writes them, which is how the
// handler looks them up: a row written otherwise could never be reached.
TEST(KeymapRows, KeysAreWrittenAsTheNotationPrintsThem) {
  for (Keymap (*build)() : {NewNormalKeymap, NewVisualKeymap, NewInsertKeymap, NewCommandKeymap}) {
    const Keymap k = build();
    std::vector<std::string> keys;
    for (const auto& [key, v] : k.motions) keys.push_back(key);
    for (const auto& [key, v] : k.operators) keys.push_back(key);
    for (const auto& [key, v] : k.actions) keys.push_back(key);
    for (const auto& key : keys) {
      const tui::ParsedKeys parsed = tui::ParseKeys(key);
      EXPECT_EQ(parsed.Error, "") << key;
      EXPECT_EQ(tui::PrintKeys(parsed.Strokes), key);
    }
  }
}

// In insert mode rows run with their stored count, so each must be 1.
TEST(KeymapRows, InsertMotionsStepOnce) {
  const Keymap k = NewInsertKeymap();
  for (const char* key : {"<up>", "<down>", "<left>", "<right>"}) {
    const auto* r = dynamic_cast<const action::Repeatable*>(k.Lookup(key).motion.get());
    ASSERT_NE(r, nullptr) << key;
    auto m = editor::NewModel({"abc", "abc", "abc"}, {1, 1});
    k.Lookup(key).motion->Execute(*m);
    const Position p = m->GetCursorPosition();
    EXPECT_EQ(std::abs(p.Line - 1) + std::abs(p.Col - 1), 1) << key;
  }
}

// ---- the real handler with the real motions --------------------------------------

struct RealCase {
  std::string name;
  std::vector<std::string> lines;
  Position start;
  std::vector<std::string> keys;
  Position want;
  core::Mode mode = core::NormalMode;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealHandlerTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealHandlerTest, MotionKeysMoveTheCursor) {
  const RealCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.start);
  m->ActiveWindow().Height = 22;
  m->SetMode(c.mode);
  m->SetAnchorY(c.start.Line);
  m->SetAnchorX(c.start.Col);
  auto h = NewHandler();
  for (const auto& k : c.keys) EXPECT_EQ(h->Handle(*m, named(k)), action::Cmd::None) << k;
  EXPECT_EQ(m->GetCursorPosition(), c.want);
  EXPECT_EQ(m->Mode(), c.mode);
  EXPECT_EQ(m->Text().ToVector(), c.lines);
  // Motions leave the anchor where the selection started.
  EXPECT_EQ(m->AnchorY(), c.start.Line);
  EXPECT_EQ(m->AnchorX(), c.start.Col);
  EXPECT_EQ(h->State(), StateReady);
}

std::vector<std::string> thirtyNinesThen(const std::string& key) {
  std::vector<std::string> keys(30, "9");
  keys.push_back(key);
  return keys;
}

const std::vector<std::string> kTen = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9"};
const std::vector<std::string> kWords = {"foo.bar baz", "  two words"};

INSTANTIATE_TEST_SUITE_P(
    Keys, RealHandlerTest,
    testing::Values(
        RealCase{"j", kTen, {0, 0}, {"j"}, {1, 0}},
        RealCase{"5j", kTen, {0, 0}, {"5", "j"}, {5, 0}},
        RealCase{"huge_count_then_j", kTen, {0, 0}, thirtyNinesThen("j"), {9, 0}},
        RealCase{"huge_count_then_w", kWords, {0, 0}, thirtyNinesThen("w"), {1, 11}},
        RealCase{"huge_count_then_b", kWords, {1, 9}, thirtyNinesThen("b"), {0, 0}},
        RealCase{"3k", kTen, {5, 1}, {"3", "k"}, {2, 1}},
        RealCase{"G", kTen, {2, 1}, {"G"}, {9, 1}},
        RealCase{"count_G_still_last", kTen, {2, 1}, {"3", "G"}, {9, 1}},
        RealCase{"gg", kTen, {7, 1}, {"g", "g"}, {0, 1}},
        RealCase{"2gj", kTen, {0, 0}, {"2", "g", "j"}, {2, 0}},
        RealCase{"g5_does_nothing", kTen, {0, 0}, {"g", "5", "j"}, {1, 0}},
        RealCase{"zero", kWords, {0, 6}, {"0"}, {0, 0}},
        RealCase{"dollar", kWords, {0, 2}, {"$"}, {0, 11}},
        RealCase{"caret", kWords, {1, 8}, {"^"}, {1, 2}},
        RealCase{"underscore", kWords, {1, 8}, {"_"}, {1, 2}},
        RealCase{"bar_default", kWords, {0, 6}, {"|"}, {0, 0}},
        RealCase{"5bar", kWords, {0, 0}, {"5", "|"}, {0, 4}},
        RealCase{"3l", kWords, {0, 0}, {"3", "l"}, {0, 3}},
        RealCase{"10h", kWords, {0, 6}, {"1", "0", "h"}, {0, 0}},
        RealCase{"3w", kWords, {0, 0}, {"3", "w"}, {0, 8}},
        RealCase{"w_across_line", kWords, {0, 8}, {"w"}, {1, 2}},
        RealCase{"2e", kWords, {0, 0}, {"2", "e"}, {0, 3}},
        RealCase{"E", kWords, {0, 0}, {"E"}, {0, 6}},
        RealCase{"W", kWords, {0, 0}, {"W"}, {0, 8}},
        RealCase{"b_across_line", kWords, {1, 2}, {"b"}, {0, 8}},
        RealCase{"ctrl_d", std::vector<std::string>(100, "x"), {0, 0}, {"ctrl+d"}, {18, 0}},
        RealCase{"ctrl_d_ctrl_u", std::vector<std::string>(100, "x"), {0, 0},
                 {"ctrl+d", "ctrl+u"}, {8, 0}},
        RealCase{"visual_j", kTen, {1, 0}, {"2", "j"}, {3, 0}, core::VisualMode},
        RealCase{"visual_gg", kTen, {4, 1}, {"g", "g"}, {0, 1}, core::VisualLineMode},
        RealCase{"visual_w", kWords, {0, 0}, {"w"}, {0, 3}, core::VisualBlockMode},
        RealCase{"visual_no_half_page", std::vector<std::string>(100, "x"), {0, 0}, {"ctrl+d"},
                 {0, 0}, core::VisualMode},
        RealCase{"insert_arrows", kTen, {3, 1}, {"up", "up", "right", "down", "left", "left"},
                 {2, 0}, action::InsertMode},
        // End is after the last character, where typing appends.
        RealCase{"insert_end", kWords, {0, 4}, {"end"}, {0, 11}, action::InsertMode},
        RealCase{"insert_home", kWords, {1, 7}, {"home"}, {1, 0}, action::InsertMode},
        RealCase{"insert_end_then_up_home", kWords, {0, 2}, {"down", "end", "up", "home"}, {0, 0},
                 action::InsertMode}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vell::input
