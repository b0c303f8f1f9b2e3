// The rows without a selection are written in runs rather than character
// by character; they must come out exactly as the character rule gives:
// each character shown safely (a tab as blanks to the next tab stop), the
// one holding the cursor column in the cursor style, a blank cell when the
// cursor stands just past the end.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/model.h"
#include "editor/view.h"

namespace vell::editor {
namespace {

// The row as the rule builds it, character by character: a tab is blanks
// up to the next multiple of the tab size (the cursor on the last of them,
// or the first while typing text), every other character shown safely.
std::string expectedRow(const Model& m, const std::string& line, std::int64_t cx) {
  std::string out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
  const auto size = static_cast<std::int64_t>(line.size());
  const std::int64_t tab = m.CurrentSettings().TabSize;
  std::int64_t cell = 0;
  for (std::int64_t pos = 0; pos < size;) {
    utf8proc_int32_t cp;
    utf8proc_ssize_t n = utf8proc_iterate(p + pos, size - pos, &cp);
    if (n <= 0) {
      n = 1;
      cp = -1;
    }
    const bool cursor = cx >= pos && cx < pos + n;
    if (cp == '\t') {
      const std::int64_t k = tab - cell % tab;
      const std::int64_t mark = !cursor ? -1 : m.CurrentMode() == core::InsertMode ? 0 : k - 1;
      for (std::int64_t c = 0; c < k; ++c) out += c == mark ? m.CursorStyle().Render(" ") : " ";
      cell += k;
    } else {
      std::string shown = SafeText(line.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(n)));
      out += cursor ? m.CursorStyle().Render(shown) : shown;
      cell += cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ? 1 : std::max(0, utf8proc_charwidth(cp));
    }
    pos += n;
  }
  if (cx == size) out += m.CursorStyle().Render(" ");
  return out;
}

std::string firstRowText(const std::string& screen, const Model& m) {
  std::string row = screen.substr(0, screen.find('\n'));
  // Drop the gutter, which the gutter tests cover.
  std::string g = m.GutterStyle(true).Render("   1 ");
  EXPECT_EQ(0u, row.find(g));
  return row.substr(g.size());
}

TEST(PlainRows, MatchTheCharacterRuleOnRandomText) {
  const std::vector<std::string> pieces = {"a", "Z", " ", "~", "\t", "\x1b", "\x7f", "\xc3\xa9",
                                           "\xe4\xb8\xad", "\xff", "\xc3", "\xc2\x9b", "\x01"};
  std::mt19937 rng(11);
  for (int trial = 0; trial < 300; ++trial) {
    std::string line;
    const int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) line += pieces[rng() % pieces.size()];
    const auto size = static_cast<std::int64_t>(line.size());
    for (std::int64_t cx = -1; cx <= size + 1; ++cx) {
      auto m = NewModel({line, "below"}, core::Position{0, cx});
      m->Update(tui::WindowSizeEvent{80, 6});
      m->ActiveWindow().Cursor.Col = cx;  // any column, also outside the line
      for (core::Mode mode : {core::NormalMode, core::InsertMode}) {
        m->SetMode(mode);
        auto set = m->Settings();
        set.TabSize = 1 + trial % 5;
        m->SetSettings(set);
        EXPECT_EQ(expectedRow(*m, line, cx), firstRowText(m->View(), *m))
            << "line '" << line << "' cursor " << cx << " mode " << mode;
      }
    }
  }
}

TEST(PlainRows, OtherLinesAreWrittenAsThemselves) {
  auto m = NewModel({"top", "a\x1b" "b\xc3\xa9", "end"}, core::Position{0, 0});
  m->Update(tui::WindowSizeEvent{80, 6});
  std::string screen = m->View();
  EXPECT_NE(std::string::npos, screen.find("a\xe2\x90\x9b" "b\xc3\xa9")) << screen;
}

// A selection is written in styled runs too: selecting a long line must not
// multiply the screen's size by the length of a style's control sequences.
TEST(SelectedRows, ALongSelectedLineCostsAboutItsBytes) {
  const std::string line(200000, 'a');
  for (core::Mode mode : {core::VisualMode, core::VisualLineMode, core::VisualBlockMode}) {
    auto m = NewModel({line, line}, core::Position{0, 0});
    m->Update(tui::WindowSizeEvent{80, 6});
    m->SetMode(mode);
    m->SetAnchorX(3);
    m->SetCursorY(1);
    m->SetCursorX(static_cast<std::int64_t>(line.size()) - 5);
    EXPECT_LT(m->View().size(), 2 * line.size() + 1000) << "mode " << mode;
  }
}

}  // namespace
}  // namespace vell::editor
