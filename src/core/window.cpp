/*
 * Makes a window together with the buffer it shows, keeps the cursor's column on a character
 * boundary of its line, and writes positions and windows in the record form.
 */
#include "core/window.h"

#include "core/character.h"
#include "format/record.h"

namespace vell::core {

std::string PlusV(const Position& p) {
  return format::Record().Field("Line", p.Line).Field("Col", p.Col).Str();
}

void Window::ClampCursorX() {
  if (Buffer == nullptr) return;
  const std::string_view line = Buffer->Line(Cursor.Line);
  auto len = static_cast<std::int64_t>(line.size());
  if (len == 0) {
    Cursor.Col = 0;
  } else if (Cursor.Col >= len) {
    // The length itself is allowed: on a line of 4 bytes column 9 becomes 4, just past the last
    // byte.
    Cursor.Col = len;
  } else if (Cursor.Col > 0) {
    // Never inside a character: onto the start of the one that holds it.
    Cursor.Col = CharStartAt(line, Cursor.Col);
  }
}

WindowAndBuffer NewEmptyWindow(std::vector<std::string> lines, std::int64_t width,
                               std::int64_t height) {
  WindowAndBuffer wb;
  wb.buffer = std::make_unique<core::Buffer>(NewEmptyBuffer(std::move(lines)));
  wb.window = std::make_unique<Window>();
  wb.window->Id = CurrentWindowId++;
  wb.window->Number = 1;
  // Moving wb moves only the owning pointers, not the buffer, so this address holds for as long as
  // the buffer lives.
  wb.window->Buffer = wb.buffer.get();
  wb.window->Width = width;
  wb.window->Height = height;
  return wb;
}

std::string PlusV(const Window& w) {
  return format::Record()
      .Field("Id", w.Id)
      .Field("Number", w.Number)
      .Raw("Buffer", format::Address(w.Buffer))
      .Raw("Cursor", PlusV(w.Cursor))
      .Raw("Anchor", PlusV(w.Anchor))
      .Field("ScrollY", w.ScrollY)
      .Field("Width", w.Width)
      .Field("Height", w.Height)
      .Str();
}

}  // namespace vell::core
