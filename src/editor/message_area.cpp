#include "editor/message_area.h"

#include <algorithm>

#include "editor/line_cells.h"
#include "editor/view.h"

namespace vell::editor {

namespace {

// Wraps one line (already safe to show: no controls) into rows of width
// cells.
void wrapLine(std::string_view line, std::int64_t width, std::vector<std::string>& out) {
  const auto size = static_cast<std::int64_t>(line.size());
  std::int64_t start = 0;
  if (size == 0) {
    out.emplace_back();
    return;
  }
  while (start < size) {
    std::int64_t cells = 0, pos = start, lastBlank = -1;
    while (pos < size) {
      const Glyph g = GlyphAt(line, pos);
      const std::int64_t w = GlyphCells(g, cells, 1);
      if (cells + w > width && pos > start) break;
      cells += w;
      pos = g.Last + 1;
      if (g.Cp == ' ' && g.First > start) lastBlank = pos;
    }
    // Break after the row's last blank when the line goes on and the blank
    // is not the row's first character.
    std::int64_t end = pos;
    if (pos < size && lastBlank > start && lastBlank < pos) end = lastBlank;
    out.emplace_back(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    start = end;
  }
}

}  // namespace

std::vector<std::string> WrapMessage(std::string_view text, std::int64_t width) {
  std::vector<std::string> rows;
  width = std::max<std::int64_t>(width, 1);
  text = text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                            static_cast<std::int64_t>(text.size()), kMaxMessageBytes)));
  // A message ending in a line break has no empty row after it.
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::size_t from = 0;
  while (true) {
    const std::size_t nl = text.find('\n', from);
    const std::string_view line = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
    wrapLine(SafeText(line), width, rows);
    if (nl == std::string_view::npos) break;
    from = nl + 1;
  }
  return rows;
}

AreaKey MessageAreaKey(const tui::Key& key, std::int64_t rows, std::int64_t page, std::int64_t& top) {
  page = std::max<std::int64_t>(page, 1);
  const std::int64_t last = std::max<std::int64_t>(0, rows - page);  // the top of the last page
  top = std::clamp<std::int64_t>(top, 0, last);
  const bool text = key.IsText();
  const char32_t c = key.Code();
  if (top < last) {
    // "-- More --": the paging keys; any other key waits for one of them.
    if ((text && (c == U' ' || c == U'f')) || key.Is(tui::NamedKey::PageDown)) {
      top = std::min(last, top + page);
    } else if ((text && c == U'j') || key.Is(tui::NamedKey::Enter) || key.Is(tui::NamedKey::Down)) {
      top = std::min(last, top + 1);
    } else if ((text && c == U'b') || key.Is(tui::NamedKey::PageUp)) {
      top = std::max<std::int64_t>(0, top - page);
    } else if ((text && c == U'k') || key.Is(tui::NamedKey::Up)) {
      top = std::max<std::int64_t>(0, top - 1);
    } else if (text && c == U'G') {
      top = last;
    } else if ((text && c == U'q') || key.Is(tui::NamedKey::Esc)) {
      return AreaKey::Close;
    } else if (text && c == U':') {
      return AreaKey::Command;  // a command line at once
    }
    return AreaKey::Stay;
  }
  // The end of a listing that paged: back is still back.
  if (rows > page && ((text && (c == U'b' || c == U'k')) || key.Is(tui::NamedKey::Up) ||
                      key.Is(tui::NamedKey::PageUp))) {
    top = std::max<std::int64_t>(0, top - (c == U'b' || key.Is(tui::NamedKey::PageUp) ? page : 1));
    return AreaKey::Stay;
  }
  // The whole end is shown: a key closes the area, and any but these three
  // is then a command.
  if (key.Is(tui::NamedKey::Enter) || key.Is(tui::NamedKey::Esc) || (text && c == U' ')) {
    return AreaKey::Close;
  }
  return AreaKey::Command;
}

}  // namespace vell::editor
