#include "editor/view.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>

#include "core/budget.h"
#include "core/mode.h"
#include "editor/search_highlight.h"

namespace vell::editor {

using core::SatAdd;
using core::SatSub;

namespace {

// One character of a line: its byte range [first, last] and the text that
// stands for it on screen.
struct Glyph {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int32_t cp = -1;  // -1 for an invalid byte
  std::string_view raw;  // the character's own bytes
};

bool printableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// The character of text that starts at byte pos; an invalid byte is a
// character of its own.
Glyph glyphAt(std::string_view text, std::int64_t pos) {
  Glyph g;
  g.first = pos;
  const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(pos)]);
  std::int64_t len = 1;
  if (printableAscii(c)) {
    g.cp = c;
  } else {
    const auto* base = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_int32_t cp = -1;
    utf8proc_ssize_t n = utf8proc_iterate(base + pos, static_cast<utf8proc_ssize_t>(text.size()) - pos, &cp);
    if (n <= 0) {
      cp = -1;
    } else {
      len = n;
    }
    g.cp = cp;
  }
  g.last = pos + len - 1;
  g.raw = text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
  return g;
}

// Calls f(glyph) for each character of text.
template <typename F>
void forEachGlyph(std::string_view text, F&& f) {
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::int64_t pos = 0; pos < size;) {
    Glyph g = glyphAt(text, pos);
    f(g);
    pos = g.last + 1;
  }
}

void appendCodePoint(std::string& out, std::int32_t cp) {
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// The text written for one character: controls become their pictures (C0
// U+2400+c, DEL U+2421), C1 controls and invalid bytes U+FFFD, so that no
// text can drive the terminal and every character is one visible cell.
void appendShown(std::string& out, const Glyph& g, bool keepNewlines) {
  if (g.cp < 0) {
    appendCodePoint(out, 0xFFFD);
  } else if (g.cp == '\n' && keepNewlines) {
    out += '\n';
  } else if (g.cp < 0x20) {
    appendCodePoint(out, 0x2400 + g.cp);
  } else if (g.cp == 0x7F) {
    appendCodePoint(out, 0x2421);
  } else if (g.cp >= 0x80 && g.cp <= 0x9F) {
    appendCodePoint(out, 0xFFFD);
  } else {
    out += g.raw;
  }
}

std::string shown(const Glyph& g) {
  std::string s;
  appendShown(s, g, false);
  return s;
}

// Writes the characters of text from byte pos on that start before byte
// until, as appendShown writes them one by one; runs of printable ASCII,
// which show as themselves, are copied whole, so a long line costs little
// more than its bytes. Gives where it stopped: the start of the first
// character that holds or follows byte until.
std::int64_t appendPlain(std::string& out, std::string_view text, std::int64_t pos,
                         std::int64_t until, bool keepNewlines) {
  until = std::min(until, static_cast<std::int64_t>(text.size()));
  while (pos < until) {
    std::int64_t run = pos;
    while (run < until && printableAscii(static_cast<unsigned char>(text[static_cast<std::size_t>(run)]))) ++run;
    out.append(text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(run - pos)));
    pos = run;
    if (pos >= until) break;
    Glyph g = glyphAt(text, pos);
    if (g.last >= until) break;
    appendShown(out, g, keepNewlines);
    pos = g.last + 1;
  }
  return pos;
}

void appendPlain(std::string& out, std::string_view text, bool keepNewlines) {
  appendPlain(out, text, 0, static_cast<std::int64_t>(text.size()), keepNewlines);
}

// Unicode's White_Space property.
bool isWhiteSpace(std::int32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 ||
         cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

bool isBlank(std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::int64_t pos = 0; pos < size;) {
    const Glyph g = glyphAt(text, pos);
    if (!isWhiteSpace(g.cp)) return false;
    pos = g.last + 1;
  }
  return true;
}

// The part of a command-bar text that any terminal can show (see
// kMaxRowBytes): the bar is one row.
std::string_view rowPart(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(kMaxRowBytes));
}

// Whether a cell covering bytes [first, last] of line intersects the
// selection. Columns are byte offsets, so a character is selected when any
// of its bytes is; for ASCII this is the single column test.
bool rangeInsideSelection(const Model& m, std::int64_t first, std::int64_t last,
                          std::int64_t line) {
  const auto& w = m.activeWindowConst();
  const std::int64_t ay = w.Anchor.Line, ax = w.Anchor.Col;
  const std::int64_t cy = w.Cursor.Line, cx = w.Cursor.Col;
  switch (m.mode_()) {
    case core::VisualLineMode:
      return line >= std::min(ay, cy) && line <= std::max(ay, cy);
    case core::VisualMode: {
      core::Position start{ay, ax}, end{cy, cx};
      if (ay > cy || (ay == cy && ax > cx)) std::swap(start, end);
      bool afterStart = line > start.Line || (line == start.Line && last >= start.Col);
      bool beforeEnd = line < end.Line || (line == end.Line && first <= end.Col);
      return afterStart && beforeEnd;
    }
    case core::VisualBlockMode:
      return last >= std::min(ax, cx) && first <= std::max(ax, cx) &&
             line >= std::min(ay, cy) && line <= std::max(ay, cy);
    default:
      return false;
  }
}

std::int64_t clampPad(std::int64_t cells) { return std::clamp<std::int64_t>(cells, 0, kMaxPadCells); }

// The gutter of buffer line i with the cursor on line cy.
std::string gutter(const Model& m, std::int64_t i, std::int64_t cy) {
  const auto& s = m.settings_();
  std::int64_t n = 0;
  bool current = false;
  if (s.RelativeNumber) {
    if (i > cy) {
      n = SatSub(i, cy);
    } else if (i == cy) {
      n = s.Number ? SatAdd(i, 1) : 0;
      current = true;
    } else {
      n = SatSub(cy, i);
    }
  } else {
    n = SatAdd(i, 1);
    current = i == cy;
  }
  std::string text = fmt::format("{:>{}} ", n, clampPad(SatSub(s.GutterSize, 1)));
  return m.gutterStyle(current).Render(text);
}

// A row outside the visual modes with search matches on it: the matched
// bytes in the match colour, the cursor's cell (cx, -1 for none) reversed
// over it, each run of one kind written as one piece.
void appendWithMatches(const Model& m, std::string& out, std::string_view text,
                       const std::vector<std::pair<std::int64_t, std::int64_t>>& matches,
                       std::int64_t cx) {
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t pos = 0;
  auto plainUpTo = [&](std::int64_t until) {
    if (cx >= pos && cx < until && cx < size) {
      pos = appendPlain(out, text, pos, cx, false);
      const Glyph g = glyphAt(text, pos);
      out += m.cursorStyle().Render(shown(g));
      pos = g.last + 1;
    }
    if (pos < until) pos = appendPlain(out, text, pos, until, false);
  };
  for (const auto& [first, end] : matches) {
    if (first < pos) continue;
    plainUpTo(first);
    std::string run;
    while (pos < std::min(end, size)) {
      const Glyph g = glyphAt(text, pos);
      if (cx >= g.first && cx <= g.last) {
        if (!run.empty()) out += m.searchMatchStyle().Render(run);
        run.clear();
        out += m.cursorStyle().Render(shown(g));
      } else {
        appendShown(run, g, false);
      }
      pos = g.last + 1;
    }
    if (!run.empty()) out += m.searchMatchStyle().Render(run);
  }
  plainUpTo(size);
}

// One text row: the gutter, then each character with the cursor and the
// selection marked, then the line-break cell.
void drawLine(const Model& m, std::string& out, std::int64_t i) {
  const auto& w = m.activeWindowConst();
  const auto& s = m.settings_();
  const std::int64_t cy = w.Cursor.Line, cx = w.Cursor.Col;
  const std::int64_t ay = w.Anchor.Line, ax = w.Anchor.Col;
  const bool visual = core::IsVisualMode(m.mode_());
  const bool cursorLine = i == cy;
  if (s.Number || s.RelativeNumber) out += gutter(m, i, cy);

  const std::string_view line = w.Buffer->Line(i);
  // The line-break cell stands just past the whole line; the characters
  // drawn are those of its first kMaxRowBytes bytes.
  const auto size = static_cast<std::int64_t>(line.size());
  const std::string_view text = std::string_view(line).substr(0, static_cast<std::size_t>(kMaxRowBytes));
  const auto shownSize = static_cast<std::int64_t>(text.size());
  if (!visual) {
    const auto matches = SearchMatchesOnRow(m, i, shownSize);
    if (!matches.empty()) {
      appendWithMatches(m, out, text, matches, cursorLine ? cx : -1);
      if (cursorLine && cx == size) out += m.cursorStyle().Render(" ");
      return;
    }
    // At most one styled cell: the cursor's, on its line.
    if (cursorLine && cx >= 0 && cx < shownSize) {
      std::int64_t at = appendPlain(out, text, 0, cx, false);
      Glyph g = glyphAt(text, at);
      out += m.cursorStyle().Render(shown(g));
      appendPlain(out, text, g.last + 1, shownSize, false);
    } else {
      appendPlain(out, text, false);
    }
    if (cursorLine && cx == size) out += m.cursorStyle().Render(" ");
    return;
  }
  // Neighbouring characters of one kind (selected, or plain) are written
  // as one styled piece: a selected line then costs about its bytes, not
  // a style's control sequences for every character.
  enum class Kind { Plain, Highlight };
  Kind runKind = Kind::Plain;
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    out += runKind == Kind::Highlight ? m.visualHighlightStyle().Render(run) : run;
    run.clear();
  };
  auto addRun = [&](Kind k, const Glyph* g) {
    if (k != runKind) {
      flush();
      runKind = k;
    }
    if (g != nullptr) {
      appendShown(run, *g, false);
    } else {
      run += ' ';
    }
  };
  auto single = [&](const tui::Style& style, const std::string& cell) {
    flush();
    out += style.Render(cell);
  };
  forEachGlyph(text, [&](const Glyph& g) {
    if (cursorLine && cx >= g.first && cx <= g.last) {
      single(m.cursorStyle(), shown(g));
    } else if (i == ay && ax >= g.first && ax <= g.last) {
      single(m.visualAnchorStyle(), shown(g));
    } else {
      addRun(rangeInsideSelection(m, g.first, g.last, i) ? Kind::Highlight : Kind::Plain, &g);
    }
  });
  // The line-break position is the byte just past the line.
  if (cursorLine && cx == size) {
    single(m.cursorStyle(), " ");
  } else if (rangeInsideSelection(m, size, size, i)) {
    addRun(Kind::Highlight, nullptr);
  }
  flush();
}

}  // namespace

std::string SafeText(std::string_view text, bool keepNewlines) {
  std::string out;
  out.reserve(text.size());
  appendPlain(out, text, keepNewlines);
  return out;
}

bool posInsideSelection(const Model& m, std::int64_t col, std::int64_t line) {
  return rangeInsideSelection(m, col, col, line);
}

bool posIsAnchor(const Model& m, std::int64_t col, std::int64_t line) {
  const auto& a = m.activeWindowConst().Anchor;
  return col == a.Col && line == a.Line;
}

std::string Model::View() const {
  const auto& w = activeWindowConst();
  const auto& s = settings;
  const std::int64_t lineCount = w.Buffer->LineCount();
  const std::int64_t rows = std::min(SatSub(w.Height, 2), kMaxScreenRows);
  std::string out;
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::int64_t i = SatAdd(w.ScrollY, r);
    if (i >= 0 && i < lineCount) {
      drawLine(*this, out, i);
    } else if (s.Number || s.RelativeNumber) {
      // A row with no line (past the end, or before the first line when
      // the scroll position is negative).
      out += fmt::format("{:<{}} ", "~", clampPad(SatSub(s.GutterSize, 1)));
    } else {
      out += "~";
    }
    out += "\n";
  }
  out += drawStatusBar(*this);
  out += "\n";
  out += drawCommandBar(*this);
  return out;
}

std::string leftBar(const Model& m) { return fmt::format(" {}", core::ToString(m.mode_())); }

std::string rightBar(const Model& m) {
  const auto& w = m.activeWindowConst();
  const std::int64_t cy = w.Cursor.Line, cx = w.Cursor.Col, ay = w.Anchor.Line;
  if (core::IsVisualMode(m.mode_())) {
    std::int64_t span = SatAdd(SatSub(std::max(ay, cy), std::min(ay, cy)), 1);
    return fmt::format("{}:{}  <{}>", cy, cx, span);
  }
  return fmt::format("{}:{} ", cy, cx);
}

std::string drawStatusBar(const Model& m) {
  std::string left = leftBar(m);
  std::string right = rightBar(m);
  auto used = static_cast<std::int64_t>(left.size() + right.size());
  std::int64_t gap = SatSub(m.winW(), used);
  if (gap <= 0) return "";
  return left + std::string(static_cast<std::size_t>(std::min(gap, kMaxPadCells)), ' ') + right;
}

std::string drawCommandBar(const Model& m) {
  const std::string& cmd = m.command_();
  if (m.mode_() == core::CommandMode) {
    const std::int64_t cur = m.commandCursor_();
    std::string out(1, m.searchState_().Prompt);
    forEachGlyph(rowPart(cmd), [&](const Glyph& g) {
      if (cur >= g.first && cur <= g.last) {
        out += m.cursorStyle().Render(shown(g));
      } else {
        appendShown(out, g, false);
      }
    });
    if (cur >= static_cast<std::int64_t>(cmd.size())) out += m.cursorStyle().Render(" ");
    if (!m.searchState_().IncrementalNote.empty()) out += "  " + m.searchState_().IncrementalNote;
    return out;
  }
  if (const auto& err = m.commandError_()) {
    return m.commandErrorStyle().Render(SafeText(rowPart(err->message)));
  }
  const std::string& output = m.commandOutput_();
  if (!isBlank(output)) return SafeText(rowPart(output), true);
  if (isBlank(cmd)) return "";
  return ":" + SafeText(rowPart(cmd));
}

}  // namespace vell::editor
