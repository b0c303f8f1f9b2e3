// Helpers for reading screen texts: SGR sequences become readable tags, so
// "\x1b[7mx\x1b[0m" reads "{R|x}" and a gutter "{fg#d69d00 bg236|   1 }".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "editor/model.h"
#include "editor/view.h"

namespace vell::viewtest {

// Tags: R reverse, U underline, fg/bg with "#rrggbb" or a palette index.
// Any escape that is not an SGR sequence shows as "<ESC>" so that a raw
// escape leaking from the text is visible in the expectation.
inline std::string Annotate(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '\x1b') {
      out += s[i++];
      continue;
    }
    std::size_t end = s.find('m', i);
    if (i + 1 >= s.size() || s[i + 1] != '[' || end == std::string_view::npos) {
      out += "<ESC>";
      ++i;
      continue;
    }
    std::string_view params = s.substr(i + 2, end - i - 2);
    i = end + 1;
    if (params == "0") {
      out += "}";
      continue;
    }
    std::vector<int> p;
    std::size_t a = 0;
    while (a <= params.size()) {
      std::size_t b = params.find(';', a);
      if (b == std::string_view::npos) b = params.size();
      p.push_back(std::stoi(std::string(params.substr(a, b - a))));
      a = b + 1;
    }
    std::vector<std::string> tags;
    for (std::size_t k = 0; k < p.size(); ++k) {
      if (p[k] == 7) {
        tags.push_back("R");
      } else if (p[k] == 4) {
        tags.push_back("U");
      } else if ((p[k] == 38 || p[k] == 48) && k + 1 < p.size()) {
        std::string side = p[k] == 38 ? "fg" : "bg";
        if (p[k + 1] == 5 && k + 2 < p.size()) {
          tags.push_back(side + std::to_string(p[k + 2]));
          k += 2;
        } else if (p[k + 1] == 2 && k + 4 < p.size()) {
          tags.push_back(fmt::format("{}#{:02x}{:02x}{:02x}", side, p[k + 2], p[k + 3], p[k + 4]));
          k += 4;
        } else {
          tags.push_back("?");
        }
      } else {
        tags.push_back("?" + std::to_string(p[k]));
      }
    }
    out += "{" + fmt::format("{}", fmt::join(tags, " ")) + "|";
  }
  return out;
}

// The annotated screen cut at its line breaks.
inline std::vector<std::string> Rows(const editor::Model& m) {
  std::string s = Annotate(m.View());
  std::vector<std::string> rows;
  std::size_t a = 0;
  while (true) {
    std::size_t b = s.find('\n', a);
    if (b == std::string::npos) {
      rows.push_back(s.substr(a));
      return rows;
    }
    rows.push_back(s.substr(a, b - a));
    a = b + 1;
  }
}

// Pieces as they appear annotated.
inline std::string Cur(std::string_view t) { return fmt::format("{{R|{}}}", t); }
inline std::string Under(std::string_view t) { return fmt::format("{{U|{}}}", t); }
inline std::string Anc(std::string_view t) { return fmt::format("{{bg#a89020|{}}}", t); }
// A run of selected characters is styled as one piece.
inline std::string Hi(std::string_view t) { return fmt::format("{{bg#7a6a00|{}}}", t); }
inline std::string Gut(std::string_view t, bool current) {
  return fmt::format("{{fg{} bg236|{}}}", current ? "#d69d00" : "243", t);
}
inline std::string Err(std::string_view t) { return fmt::format("{{fg#e3203a|{}}}", t); }

// A sized model with both gutter options as given.
inline std::unique_ptr<editor::Model> Sized(std::vector<std::string> lines, core::Position cur,
                                            std::int64_t w, std::int64_t h) {
  auto m = editor::NewModel(std::move(lines), {0, 0});
  m->Update(tui::WindowSizeEvent{w, h});
  m->SetCursorY(cur.Line);
  m->SetCursorX(cur.Col);
  return m;
}

inline void SetGutter(editor::Model& m, bool number, bool relative) {
  auto s = m.Settings();
  s.Number = number;
  s.RelativeNumber = relative;
  m.SetSettings(s);
}

}  // namespace vell::viewtest
