/*
 * Checks the editor model by building small buffers, driving them with events or setters, and
 * reading the resulting state back. Handling an event other than the interrupt key ends by
 * adjusting the scroll, so tests that need an off-screen cursor size the model first and set
 * scroll or cursor afterwards. The other tests cover the plain functions around the model: mode
 * names, the settings record, saturating arithmetic, the growth budget, control escapes and the
 * fatal exit. The id counters and the byte limit are shared by the whole process, so the tests
 * that touch them set or restore them explicitly.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/budget.h"
#include "core/mode.h"
#include "editor/model.h"
#include "format/record.h"

using vell::core::Position;
using vell::editor::NewModel;
namespace tui = vell::tui;

TEST(Vocabulary, ModeNamesAndVisualModes) {
  using namespace vell::core;
  EXPECT_EQ("NORMAL", ToString(NormalMode));
  EXPECT_EQ("V-BLOCK", ToString(VisualBlockMode));
  // Values outside the known modes, above or below, give a placeholder of five dashes, so a bad
  // cast can still be printed.
  EXPECT_EQ("-----", ToString(static_cast<Mode>(6)));
  EXPECT_EQ("-----", ToString(static_cast<Mode>(-1)));
  EXPECT_FALSE(IsVisualMode(static_cast<Mode>(2)));
  EXPECT_TRUE(IsVisualMode(VisualLineMode));
  EXPECT_TRUE(IsCharwise(CharwiseInclusive));
  EXPECT_FALSE(IsCharwise(Linewise));
}

// The text pins field names, their order and the default values at once, so adding, renaming or
// reordering a setting changes the expected string too.
TEST(Vocabulary, DefaultSettingsRecord) {
  EXPECT_EQ("{Number:true RelativeNumber:true GutterSize:5 TabSize:2 ScrollOff:8 HlSearch:true IncSearch:true IgnoreCase:false SmartCase:false ShiftWidth:8 ExpandTab:true AutoIndent:false}",
            vell::core::PlusV(vell::core::NewDefaultSettings()));
}

TEST(ModelStart, OneEmptyLineInNormalModeWithNoSize) {
  auto m = NewModel({""}, Position{0, 0});
  EXPECT_EQ(1, m->LineCount());
  EXPECT_EQ("", m->Line(0));
  EXPECT_EQ(0, m->CursorX());
  EXPECT_EQ(0, m->CursorY());
  EXPECT_EQ(vell::core::NormalMode, m->Mode());
  // Two rows of the height are not text rows, so before any size event the height of 0 gives 0 - 2
  // = -2. Code using this value must cope with a negative count.
  EXPECT_EQ(-2, m->ViewPortH());
  EXPECT_EQ(vell::tui::Cmd::None, m->Init());
}

// Position takes the line first and the column second, so {1, 2} becomes CursorY 1 and CursorX 2.
TEST(ModelStart, CursorStartsWhereAsked) {
  auto m = NewModel({"abc", "def"}, Position{1, 2});
  EXPECT_EQ(1, m->CursorY());
  EXPECT_EQ(2, m->CursorX());
}

TEST(ModelUpdate, WindowSizeReachesModelAndEveryWindow) {
  auto m = NewModel({""}, Position{0, 0});
  m->Update(tui::WindowSizeEvent{100, 30});
  EXPECT_EQ(100, m->WinW());
  EXPECT_EQ(30, m->WinH());
  // The window keeps the full height of 30; the two reserved rows come off when the viewport is
  // computed, 30 - 2 = 28.
  EXPECT_EQ(28, m->ViewPortH());
  EXPECT_EQ(100, m->ActiveWindow().Width);
  EXPECT_EQ(30, m->ActiveWindow().Height);
}

// Every event but ctrl+c ends with the viewport adjustment: a resize, a
// bound key, and a key that no keymap binds, in every mode.
TEST(ModelUpdate, EveryOtherEventAdjustsTheView) {
  struct Row {
    const char* name;
    vell::core::Mode mode;
    tui::Event ev;
  };
  const Row rows[] = {
      {"resize", vell::core::NormalMode, tui::WindowSizeEvent{80, 24}},
      {"unbound key in normal mode", vell::core::NormalMode, tui::KeyEvent{tui::Key(tui::NamedKey::F9)}},
      {"unbound key in a visual mode", vell::core::VisualMode, tui::KeyEvent{tui::Key(U'z')}},
      {"cancelling esc", vell::core::NormalMode, tui::KeyEvent{tui::Key(tui::NamedKey::Esc)}},
      {"key on the command line", vell::core::CommandMode, tui::KeyEvent{tui::Key(U'x')}},
      {"paste in normal mode", vell::core::NormalMode, tui::PasteEvent{"zz"}},
      {"paste on the command line", vell::core::CommandMode, tui::PasteEvent{"set"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::string> lines(100, "x");
    auto m = NewModel(lines, Position{0, 0});
    // Sizing comes before the scroll is set, because this Update adjusts the view as well and
    // would undo a scroll of 50 before the event under test arrives.
    m->Update(tui::WindowSizeEvent{80, 24});
    m->SetMode(r.mode);
    m->SetScrollY(50);  // the cursor on line 0 is far above the view
    m->Update(r.ev);
    EXPECT_EQ(0, m->ScrollY());
  }

  // A smaller terminal moves the view to keep the cursor inside the margin.
  std::vector<std::string> lines(100, "x");
  auto m = NewModel(lines, Position{30, 0});
  m->Update(tui::WindowSizeEvent{80, 24});
  EXPECT_EQ(17, m->ScrollY());  // 30 - 22 + 8 + 1
  m->Update(tui::WindowSizeEvent{80, 12});
  EXPECT_EQ(26, m->ScrollY());  // 30 - 10 + 5 + 1, the margin halved to 5
}

TEST(ModelUpdate, InterruptQuitsAtOnceLeavingStateAlone) {
  auto m = NewModel({"a", "b", "c"}, Position{0, 0});
  m->Update(tui::WindowSizeEvent{80, 3});  // one text row
  m->SetMode(vell::core::InsertMode);
  m->SetCursorY(2);
  // With one text row an adjustment would move the scroll to the cursor line, 2, so a scroll still
  // at 0 afterwards shows that none ran.
  m->SetScrollY(0);  // the cursor is off screen; no adjustment may follow
  EXPECT_EQ(tui::Cmd::Quit, m->Update(tui::KeyEvent{tui::kInterruptKey}));
  EXPECT_EQ(vell::core::InsertMode, m->Mode());
  EXPECT_EQ(0, m->ScrollY());
  EXPECT_EQ(2, m->CursorY());
}

TEST(ModelContract, SetCommandCursorKeepsWithinTheText) {
  auto m = NewModel({""}, Position{0, 0});
  m->SetCommand("abc");
  struct Row {
    std::int64_t in, want;
  };
  // The cursor may stand just past the last character, so 3 is accepted for "abc"; -1 is raised to
  // 0 and 10 lowered to 3.
  for (Row r : {Row{-1, 0}, Row{0, 0}, Row{2, 2}, Row{3, 3}, Row{10, 3}}) {
    m->SetCommandCursor(r.in);
    EXPECT_EQ(r.want, m->CommandCursor()) << r.in;
  }
}

TEST(ModelContract, SettersStoreAnyValue) {
  auto m = NewModel({"abc"}, Position{0, 0});
  m->SetCursorY(99);
  m->SetCursorX(-4);
  m->SetAnchorX(7);
  m->SetAnchorY(-1);
  EXPECT_EQ(99, m->CursorY());
  EXPECT_EQ(-4, m->CursorX());
  EXPECT_EQ(7, m->AnchorX());
  EXPECT_EQ(-1, m->AnchorY());
}

TEST(ModelContract, CursorPositionIsACopy) {
  auto m = NewModel({"abc", "def"}, Position{0, 1});
  Position before = m->GetCursorPosition();
  m->SetCursorY(1);
  m->SetCursorX(2);
  EXPECT_EQ((Position{0, 1}), before);
  EXPECT_EQ((Position{1, 2}), m->GetCursorPosition());
}

// Text() must refer to the very buffer the active window shows, hence the comparison of addresses.
// Inserting at index 1, equal to the line count, appends.
TEST(ModelContract, LinesAreTheActiveBuffersOwn) {
  auto m = NewModel({"a"}, Position{0, 0});
  m->InsertLine(1, "b");
  EXPECT_EQ(2, m->ActiveWindow().Buffer->LineCount());
  EXPECT_EQ(&m->Text(), m->ActiveWindow().Buffer);
}

// The viewport adjustment, with the default scroll-off of 8.
TEST(AdjustScroll, KeepsTheCursorInsideTheMargin) {
  struct Row {
    std::int64_t height, lines, scroll, cursor, scrollOff, want;
  };
  // The view has h = height - 2 rows and the margin is at most h / 2. A cursor above the margin
  // gives cursor - off, as in 55 - 8 = 47; one below it gives cursor - h + off + 1. The result is
  // then held between 0 and lines - h, so 99 - 22 + 8 + 1 = 86 ends at 100 - 22 = 78. The extreme
  // margins check that the arithmetic does not overflow.
  const Row rows[] = {
      {24, 100, 0, 13, 8, 0},   // still inside the margin
      {24, 100, 0, 14, 8, 1},   // 14 - 22 + 8 + 1
      {24, 100, 0, 99, 8, 78},  // lowered to the last full page
      {24, 100, 50, 0, 8, 0},   // -8 raised to 0
      {24, 100, 50, 55, 8, 47},
      {24, 10, 0, 9, 8, 0},     // shorter than the view
      {10, 100, 0, 5, 8, 2},    // off is h / 2 = 4: 5 - 8 + 4 + 1
      {3, 100, 0, 50, 8, 50},   // one row: the cursor line itself
      {3, 100, 0, 99, 8, 99},
      {24, 100, 90, 95, 8, 78}, // a scroll past the end comes back
      {24, 100, 10, 12, -2, 10},  // negative margin: may sit beyond the top row
      {24, 100, 10, 7, -2, 9},
      {24, 100, 0, 50, std::numeric_limits<std::int64_t>::max(), 40},  // off is h / 2
      {24, 100, 0, 50, std::numeric_limits<std::int64_t>::min(), 0},
  };
  for (const Row& r : rows) {
    std::vector<std::string> lines(static_cast<std::size_t>(r.lines), "x");
    auto m = NewModel(lines, Position{0, 0});
    // Height is written straight to the window rather than sent as an event, so the one adjustment
    // that runs is the explicit call below.
    m->ActiveWindow().Height = r.height;
    auto s = m->Settings();
    s.ScrollOff = r.scrollOff;
    m->SetSettings(s);
    m->SetScrollY(r.scroll);
    m->SetCursorY(r.cursor);
    m->AdjustScroll();
    EXPECT_EQ(r.want, m->ScrollY()) << "height " << r.height << " lines " << r.lines << " scroll "
                                    << r.scroll << " cursor " << r.cursor << " so " << r.scrollOff;
  }
}

// Heights 0, 1 and 2 leave -2, -1 and 0 text rows. The scroll then stays as it was, even at 5 in a
// buffer of two lines, instead of being clamped.
TEST(AdjustScroll, LeavesScrollAloneWithoutTextRows) {
  for (std::int64_t h : {0, 1, 2}) {
    auto m = NewModel({"a", "b"}, Position{1, 0});
    m->ActiveWindow().Height = h;
    m->SetScrollY(5);
    m->AdjustScroll();
    EXPECT_EQ(5, m->ScrollY()) << h;
  }
}

TEST(Dump, ThreeLinesWithDistinctAddresses) {
  // The counters are process-wide and earlier models may have advanced them; setting them here
  // makes the ids in the expected text, 1 and 1000, independent of test order.
  vell::core::CurrentBufferId = 1;
  vell::core::CurrentWindowId = 1000;
  auto m = NewModel({"hello"}, Position{0, 4});
  m->Update(tui::WindowSizeEvent{80, 24});
  // The match results hold iterators into this string, so it has to outlive them.
  std::string d = vell::editor::Dump(*m);
  std::smatch g;
  const std::regex re(
      "PRINTING WINDOWS: \\[(0x[0-9a-f]+)\\]\n"
      "PRINTING ACTIVE WINDOW: &\\{Id:1000 Number:1 Buffer:(0x[0-9a-f]+) Cursor:\\{Line:0 Col:4\\} "
      "Anchor:\\{Line:0 Col:0\\} ScrollY:0 Width:80 Height:24\\}\n"
      "\t\\{Id:1 Filename: Filetype: Lines:\\[hello\\] Modified:false Loaded:true Listed:true\\}\n");
  ASSERT_TRUE(std::regex_match(d, g, re)) << d;
  // The first address is the window's and the second its buffer's; equal values would mean the
  // dump printed one pointer twice.
  EXPECT_NE(g[1].str(), g[2].str());
}

TEST(Registers, StoreHas44EmptyRegistersAndRotatesOnEveryWrite) {
  auto m = NewModel({""}, Position{0, 0});
  EXPECT_EQ(44u, m->Registers().size());
  for (char32_t c : {U'A', U'~', U'-'}) EXPECT_FALSE(m->GetRegister(c).second);
  // Each write lands in both the unnamed register and 0, after 0 to 8 have moved up by one. After
  // eleven writes 0 holds t11, 1 holds t10 and 9 holds t2, while t1 has dropped off the end.
  for (int i = 1; i <= 11; ++i) {
    m->UpdateDefaultRegister(vell::core::CharwiseRegister, std::vector<std::string>{"t" + std::to_string(i)});
  }
  EXPECT_EQ(std::vector<std::string>{"t11"}, m->GetRegister(U'"').first.Content);
  EXPECT_EQ(std::vector<std::string>{"t11"}, m->GetRegister(U'0').first.Content);
  EXPECT_EQ(std::vector<std::string>{"t10"}, m->GetRegister(U'1').first.Content);
  EXPECT_EQ(std::vector<std::string>{"t2"}, m->GetRegister(U'9').first.Content);
  // An empty write rotates like any other: 0 becomes empty and t11 moves on to 1.
  m->UpdateDefaultRegister(vell::core::LinewiseRegister, std::vector<std::string>{});
  EXPECT_TRUE(m->GetRegister(U'0').first.Content.empty());
  EXPECT_EQ(vell::core::LinewiseRegister, m->GetRegister(U'"').first.Type);
  EXPECT_EQ(std::vector<std::string>{"t11"}, m->GetRegister(U'1').first.Content);
}

// Writing does not create a register: an unknown name returns an error, and success returns an
// empty optional. The register '_' keeps what is written to it, as the last check shows.
TEST(Registers, SetRegisterOnAMissingNameFails) {
  auto m = NewModel({""}, Position{0, 0});
  auto err = m->SetRegister(U'A', vell::core::CharwiseRegister, {"x"});
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ("Register 'A' does not exist.", err->message);
  EXPECT_FALSE(m->SetRegister(U'_', vell::core::CharwiseRegister, {"x"}).has_value());
  EXPECT_EQ(std::vector<std::string>{"x"}, m->GetRegister(U'_').first.Content);
}

TEST(Budget, SaturatingArithmeticNeverWraps) {
  using namespace vell::core;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(kMax, SatAdd(kMax, 1));
  EXPECT_EQ(kMin, SatAdd(kMin, -1));
  // Negating the minimum gives one more than the maximum can hold, so the result stops at the
  // maximum.
  EXPECT_EQ(kMax, SatSub(0, kMin));
  // The true product is about 10^21, beyond the 64-bit limit of about 9.2 * 10^18.
  EXPECT_EQ(kMax, SatMul(999999999, 999999999999));
  EXPECT_EQ(kMin, SatMul(-3, kMax));
  EXPECT_EQ(6, SatMul(2, 3));
}

TEST(Budget, CountsBytesAndLines) {
  auto m = NewModel({"abc"}, Position{0, 0});
  using namespace vell::core;
  EXPECT_TRUE(FitsBudget(*m, 1000, 1000));
  // The three bytes already in the buffer count, so growth by the whole budget is too much.
  EXPECT_FALSE(FitsBudget(*m, kBufferBudgetBytes, 0));
  // At one byte per line this would still fit in 1 GiB, 1073741824 bytes, so a line has to be
  // charged more than that.
  EXPECT_FALSE(FitsBudget(*m, 0, 999999999));  // a billion empty lines count too
  // A sum that wrapped to a negative number would seem to fit; it has to saturate instead.
  EXPECT_FALSE(FitsBudget(*m, std::numeric_limits<std::int64_t>::max(), 2));
}

// The refusal gives the budget in force: 1 GiB without files, a quarter
// of the memory with them.
TEST(Budget, RefusalNamesTheLimitInForce) {
  using namespace vell::core;
  EXPECT_EQ(BudgetMessage(), "Refused: the result would exceed the 1 GiB buffer limit.");
  // The 64-bit type is needed because 13 << 30 does not fit in an int; half of it is 6.5 GiB.
  SetBufferBudgetBytes((std::int64_t{13} << 30) / 2);
  EXPECT_EQ(BudgetMessage(), "Refused: the result would exceed the 6.5 GiB buffer limit.");
  // The limit is global, so it is put back for tests that run later in the same process.
  SetBufferBudgetBytes(kBufferBudgetBytes);
}

TEST(RecordFormat, EscapeControlsWritesEscapes) {
  // The literals are split because a hex escape takes in every hex digit after it, and the
  // following b would become part of \x1b.
  EXPECT_EQ("a\\x1bb\\x7f\\x09", vell::format::EscapeControls("a\x1b" "b\x7f\t"));
  // The two bytes encode the single control character U+009B, which is written as one four-digit
  // escape rather than byte by byte; printable multi-byte text passes unchanged.
  EXPECT_EQ("\\u009b", vell::format::EscapeControls("\xc2\x9b"));
  EXPECT_EQ("h\xc3\xa9", vell::format::EscapeControls("h\xc3\xa9"));
}

namespace {
// Writes to standard error because that is the stream EXPECT_EXIT matches, which lets the expected
// text prove the order of the two messages.
void markRestored() { std::fputs("restored\n", stderr); }
}  // namespace

// The one fatal stop: whatever restores the terminal runs first, then the
// message goes to standard error and the process exits with status 1.
TEST(FatalStop, RestoresFirstThenReportsAndExitsWithOne) {
  // The block runs in a child process, so neither the exit nor the hook assigned to beforeFatal
  // reaches the other tests.
  EXPECT_EXIT(
      {
        vell::editor::beforeFatal = markRestored;
        vell::editor::FatalNoWindow();
      },
      testing::ExitedWithCode(1), "restored\nCould not find window\n");
}
