// A window on a buffer: cursor, selection anchor, scroll position, size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/position.h"

namespace vell::core {

using core::Position;

// "{Line:0 Col:4}"
std::string PlusV(const Position& p);

struct Window {
  std::int64_t Id = 0;
  std::int64_t Number = 1;
  core::Buffer* Buffer = nullptr;  // shown, not owned
  Position Cursor;
  Position Anchor;
  std::int64_t ScrollY = 0;
  // The first text column shown, in screen cells, when the cursor line is
  // wider than the window. Not in the record form.
  std::int64_t ScrollX = 0;
  // With soft wrap, the rows of line ScrollY above the view: only when
  // that line is the cursor's and is taller than the window. Not in the
  // record form.
  std::int64_t SkipRows = 0;
  std::int64_t Width = 0;
  // The text rows plus two: on a screen of one window, the terminal's
  // height (the status bar and the command bar below the text).
  std::int64_t Height = 0;
  // The top row and left column of the window on the screen. Not in the
  // record form.
  std::int64_t Top = 0;
  std::int64_t Left = 0;

  // With L the byte length of the cursor line: column 0 on an empty line,
  // L for a column at or past L; a column inside a character goes to its
  // start; other columns (negative ones too) stay.
  void ClampCursorX();
};

// A window and the buffer it shows, made together; the buffer takes its id
// from the buffer counter first, then the window from the window counter.
// The window refers to the buffer; the caller keeps both alive.
struct WindowAndBuffer {
  std::unique_ptr<Window> window;
  std::unique_ptr<Buffer> buffer;
};
WindowAndBuffer NewEmptyWindow(std::vector<std::string> lines, std::int64_t width,
                               std::int64_t height);

// The record form with the buffer as an address:
// "{Id:1000 Number:1 Buffer:0x... Cursor:{Line:0 Col:0} ...}"
std::string PlusV(const Window& w);

}  // namespace vell::core
