// The named faces of the screen and the one table that gives each its
// look. Everything the screen colours names a face; the providers of a
// row give faces, never styles, and the drawer asks this table.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/mode.h"
#include "tui/style.h"

namespace vell::editor {

enum class Face : std::uint8_t {
  Text,            // plain text
  Gutter,          // the line-number gutter
  GutterCurrent,   // the gutter of the cursor's line
  Cursor,          // the cursor's cell (underlined while typing text)
  Selection,       // the visual selection
  SelectionAnchor, // the cell where the selection began
  SearchMatch,     // a match of the search
  StatusActive,    // the status line of the active window
  StatusInactive,  // the status line of every other window
  Separator,       // the column between windows side by side
  Message,         // a message in the message area
  Error,           // an error there
  Prompt,          // "-- More --" and the prompt to continue
  CursorLine,      // the cursor's line, with the cursorline option
  ListMark,        // the marks of the list option
  // Syntax, for a highlighter's runs.
  SyntaxKeyword,
  SyntaxType,
  SyntaxFunction,
  SyntaxString,
  SyntaxNumber,
  SyntaxConstant,
  SyntaxComment,
  SyntaxOperator,
  SyntaxPunctuation,
  SyntaxVariable,
  SyntaxAttribute,
  SyntaxTag,
  SyntaxProperty,
  SyntaxLabel,
  SyntaxEscape,
  SyntaxHeading,
  SyntaxLink,
  SyntaxEmphasis,
};

constexpr std::size_t kFaceCount = static_cast<std::size_t>(Face::SyntaxEmphasis) + 1;

// The face's look in mode.
const tui::Style& FaceStyle(Face f, core::Mode mode);

// A face that marks one cell (the cursor, the anchor): over a tab it takes
// one of the tab's cells, the rest keep the face beneath.
inline bool IsPointFace(Face f) { return f == Face::Cursor || f == Face::SelectionAnchor; }

}  // namespace vell::editor
