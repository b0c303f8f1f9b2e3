// A real editor model driven key by key, the invariants checked after
// every event, for the hostile-input tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editor/invariants.h"
#include "editor/model.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace vell::hostile {

// The events of keys in the key notation (tui/notation.h): one UTF-8
// character is one key, "<name>" a named key ("<esc>", "<enter>",
// "<ctrl+d>"), "<lt>" is "<", "<[text]>" a paste. Notation that does not
// read fails the test.
inline std::vector<tui::Event> SplitKeys(std::string_view notation) {
  const tui::ParsedKeys parsed = tui::ParseKeys(notation);
  EXPECT_EQ(parsed.Error, "") << notation;
  std::vector<tui::Event> events;
  for (const auto& st : parsed.Strokes) {
    if (auto ev = tui::EventOf(st)) events.push_back(std::move(*ev));
  }
  return events;
}

// An event as the key notation writes it, for messages.
inline std::string Shown(const tui::Event& ev) {
  if (const auto* k = std::get_if<tui::KeyEvent>(&ev)) return tui::PrintKeys(std::vector{k->Key});
  if (const auto* p = std::get_if<tui::PasteEvent>(&ev)) {
    return p->Text.size() <= 40 ? "<[" + p->Text + "]>" : "a paste of " + std::to_string(p->Text.size()) + " bytes";
  }
  return "a resize";
}

class Driven {
 public:
  explicit Driven(std::vector<std::string> lines, std::int64_t w = 80, std::int64_t h = 24)
      : m_(editor::NewModel(std::move(lines), core::Position{0, 0})) {
    Resize(w, h);
  }

  editor::Model& M() { return *m_; }

  void Resize(std::int64_t w, std::int64_t h) {
    m_->Update(tui::WindowSizeEvent{w, h});
    check("resize");
  }
  // One event as the terminal layer would deliver it.
  tui::Cmd Send(const tui::Event& ev) {
    const tui::Cmd c = m_->Update(ev);
    check(Shown(ev));
    return c;
  }
  tui::Cmd Key(tui::Key k) { return Send(tui::KeyEvent{k}); }
  tui::Cmd Paste(std::string text) { return Send(tui::PasteEvent{std::move(text)}); }
  tui::Cmd Keys(std::string_view notation) {
    tui::Cmd c = tui::Cmd::None;
    for (const auto& ev : SplitKeys(notation)) c = Send(ev);
    return c;
  }

 private:
  void check(const std::string& after) {
    if (auto broken = editor::CheckInvariants(*m_)) ADD_FAILURE() << "after " << after << ": " << *broken;
  }
  std::unique_ptr<editor::Model> m_;
};

// Whether text is valid UTF-8 throughout.
inline bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    unsigned char lo = 0x80, hi = 0xbf;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xc2 && b <= 0xdf) {
      len = 2;
    } else if (b >= 0xe0 && b <= 0xef) {
      len = 3;
      if (b == 0xe0) lo = 0xa0;
      if (b == 0xed) hi = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
      len = 4;
      if (b == 0xf0) lo = 0x90;
      if (b == 0xf4) hi = 0x8f;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xbf)) return false;
    }
    i += len;
  }
  return true;
}

// The screen without its SGR sequences; any other escape stays, so it can
// be seen.
inline std::string Unstyled(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == ':')) ++j;
      if (j < s.size() && s[j] == 'm') {
        i = j;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The screen's rows, styles removed.
inline std::vector<std::string> ScreenRows(const editor::Model& m) {
  const std::string s = Unstyled(m.View());
  std::vector<std::string> rows;
  std::size_t a = 0;
  while (true) {
    const auto nl = s.find('\n', a);
    rows.push_back(s.substr(a, nl == std::string::npos ? std::string::npos : nl - a));
    if (nl == std::string::npos) return rows;
    a = nl + 1;
  }
}

}  // namespace vell::hostile
