// An editor driven through Update as the terminal drives it: a start text
// with a "|" cursor marker, keys in the key notation, and what the user
// sees afterwards (the text, the cursor, the command bar).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/position.h"
#include "editor/model.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace undo_test {

using vell::core::Position;

class Session {
 public:
  // Lines separated by '\n'; the cursor where the "|" stands (the start
  // without one).
  explicit Session(std::string_view start) {
    std::vector<std::string> lines{""};
    Position cursor;
    for (char c : start) {
      if (c == '\n') {
        lines.emplace_back();
      } else if (c == '|') {
        cursor = {static_cast<std::int64_t>(lines.size()) - 1, static_cast<std::int64_t>(lines.back().size())};
      } else {
        lines.back() += c;
      }
    }
    m_ = vell::editor::NewModel(std::move(lines), cursor);
    m_->Update(vell::tui::WindowSizeEvent{80, 24});
  }

  vell::editor::Model& Model() { return *m_; }

  void Type(std::string_view keys) {
    const vell::tui::ParsedKeys parsed = vell::tui::ParseKeys(keys);
    ASSERT_EQ(parsed.Error, "") << keys;
    for (const auto& st : parsed.Strokes) {
      if (auto ev = vell::tui::EventOf(st)) m_->Update(*ev);
    }
  }

  // The lines joined with '\n'.
  std::string Text() {
    std::string s;
    for (std::int64_t i = 0; i < m_->LineCount(); ++i) {
      if (i > 0) s += '\n';
      s += m_->Line(i);
    }
    return s;
  }

  Position Cursor() { return m_->GetCursorPosition(); }

  // The command bar's message: the error when there is one, else the output.
  std::string Bar() {
    if (const auto& e = m_->CommandError()) return e->message;
    return m_->CommandOutput();
  }

 private:
  std::unique_ptr<vell::editor::Model> m_;
};

}  // namespace undo_test
