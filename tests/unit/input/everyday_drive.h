// Drives the real editor model with keys, starting from a text with a
// cursor marker, and shows the result the same way: the lines joined by
// newlines with "|" where the cursor is. Every key is followed by the
// invariants check.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/invariants.h"
#include "editor/model.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace vell::everyday {

// "ab|c\nd": the lines and the cursor's place.
inline std::unique_ptr<editor::Model> Start(const std::string& marked, std::int64_t w = 80, std::int64_t h = 24) {
  std::vector<std::string> lines(1);
  core::Position cursor;
  for (char c : marked) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '|') {
      cursor = {static_cast<std::int64_t>(lines.size()) - 1, static_cast<std::int64_t>(lines.back().size())};
    } else {
      lines.back() += c;
    }
  }
  auto m = editor::NewModel(std::move(lines), cursor);
  m->Update(tui::WindowSizeEvent{w, h});
  return m;
}

// Types keys in the key notation; a broken invariant fails the test.
inline void Type(editor::Model& m, const std::string& keys) {
  const tui::ParsedKeys parsed = tui::ParseKeys(keys);
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  for (const auto& stroke : parsed.Strokes) {
    const auto ev = tui::EventOf(stroke);
    ASSERT_TRUE(ev.has_value());
    m.Update(*ev);
    const auto broken = editor::CheckInvariants(m);
    ASSERT_FALSE(broken.has_value()) << *broken << " after " << keys;
  }
}

// The text with the cursor marker, as Start reads it.
inline std::string Shown(editor::Model& m) {
  std::string out;
  const core::Position c = m.GetCursorPosition();
  for (std::int64_t y = 0; y < m.LineCount(); ++y) {
    if (y > 0) out += '\n';
    std::string line(m.Line(y));
    if (y == c.Line) line.insert(static_cast<std::size_t>(std::clamp<std::int64_t>(c.Col, 0, static_cast<std::int64_t>(line.size()))), "|");
    out += line;
  }
  return out;
}

// The unnamed register's lines joined by newlines.
inline std::string Unnamed(editor::Model& m) {
  const auto [reg, found] = m.GetRegister(U'"');
  std::string out;
  for (std::size_t i = 0; i < reg.Content.size(); ++i) {
    if (i > 0) out += '\n';
    out += reg.Content[i];
  }
  return out;
}

// One row of a table: the start, the keys, the text and cursor after.
struct KeysCase {
  const char* Name;
  const char* Start;
  const char* Keys;
  const char* Want;
};

inline void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.Name; }

inline std::string CaseName(const testing::TestParamInfo<KeysCase>& info) { return info.param.Name; }

}  // namespace vell::everyday
