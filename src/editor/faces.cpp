#include "editor/faces.h"

#include <array>

namespace vell::editor {

namespace {

tui::Style fg(const char* c) {
  tui::Style s;
  s.Foreground(c);
  return s;
}

tui::Style bg(const char* c) {
  tui::Style s;
  s.Background(c);
  return s;
}

tui::Style both(const char* f, const char* b) {
  tui::Style s;
  s.Foreground(f).Background(b);
  return s;
}

tui::Style reversed() {
  tui::Style s;
  s.Reverse();
  return s;
}

tui::Style underlined() {
  tui::Style s;
  s.Underline();
  return s;
}

using Table = std::array<tui::Style, kFaceCount>;

Table makeTable() {
  Table t;
  auto set = [&t](Face f, tui::Style s) { t[static_cast<std::size_t>(f)] = std::move(s); };
  set(Face::Text, tui::Style());
  set(Face::Gutter, both("243", "236"));
  set(Face::GutterCurrent, both("#d69d00", "236"));
  set(Face::Cursor, reversed());
  set(Face::Selection, bg("#7a6a00"));
  set(Face::SelectionAnchor, bg("#a89020"));
  // Matches have a colour of their own, apart from the selection's.
  set(Face::SearchMatch, bg("#2a5f8f"));
  // The active window's status line is drawn as the base screen draws its
  // one status bar; the others are dimmed, so the active one stands out.
  set(Face::StatusActive, tui::Style());
  set(Face::StatusInactive, both("245", "236"));
  set(Face::Separator, both("243", "236"));
  set(Face::Message, tui::Style());
  set(Face::Error, fg("#e3203a"));
  set(Face::Prompt, fg("#5faf5f"));
  set(Face::CursorLine, bg("236"));
  set(Face::ListMark, fg("243"));
  set(Face::SyntaxKeyword, fg("#c678dd"));
  set(Face::SyntaxType, fg("#e5c07b"));
  set(Face::SyntaxFunction, fg("#61afef"));
  set(Face::SyntaxString, fg("#98c379"));
  set(Face::SyntaxNumber, fg("#d19a66"));
  set(Face::SyntaxConstant, fg("#d19a66"));
  set(Face::SyntaxComment, fg("#7f848e"));
  set(Face::SyntaxOperator, fg("#56b6c2"));
  set(Face::SyntaxPunctuation, fg("#abb2bf"));
  set(Face::SyntaxVariable, fg("#e06c75"));
  set(Face::SyntaxAttribute, fg("#d19a66"));
  set(Face::SyntaxTag, fg("#e06c75"));
  return t;
}

}  // namespace

const tui::Style& FaceStyle(Face f, core::Mode mode) {
  static const Table table = makeTable();
  // The cursor is underlined while typing text and reversed everywhere else.
  static const tui::Style insertCursor = underlined();
  if (f == Face::Cursor && mode == core::InsertMode) return insertCursor;
  return table[static_cast<std::size_t>(f)];
}

}  // namespace vell::editor
