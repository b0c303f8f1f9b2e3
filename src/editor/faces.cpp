#include "editor/faces.h"

#include <array>

#include "syntax/faces.h"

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
  // The syntax faces: the default scheme, in 16 colours when the
  // terminal says it has no more.
  const syntax::Scheme& scheme = syntax::DefaultScheme(syntax::DepthOfEnvironment());
  auto syn = [&](Face f, syntax::Face from) { set(f, scheme[static_cast<std::size_t>(from)]); };
  syn(Face::SyntaxKeyword, syntax::Face::Keyword);
  syn(Face::SyntaxType, syntax::Face::Type);
  syn(Face::SyntaxFunction, syntax::Face::Function);
  syn(Face::SyntaxString, syntax::Face::String);
  syn(Face::SyntaxNumber, syntax::Face::Number);
  syn(Face::SyntaxConstant, syntax::Face::Constant);
  syn(Face::SyntaxComment, syntax::Face::Comment);
  syn(Face::SyntaxOperator, syntax::Face::Operator);
  syn(Face::SyntaxPunctuation, syntax::Face::Punctuation);
  syn(Face::SyntaxVariable, syntax::Face::Variable);
  syn(Face::SyntaxAttribute, syntax::Face::Attribute);
  syn(Face::SyntaxTag, syntax::Face::Tag);
  syn(Face::SyntaxProperty, syntax::Face::Property);
  syn(Face::SyntaxLabel, syntax::Face::Label);
  syn(Face::SyntaxEscape, syntax::Face::Escape);
  syn(Face::SyntaxHeading, syntax::Face::Heading);
  syn(Face::SyntaxLink, syntax::Face::Link);
  syn(Face::SyntaxEmphasis, syntax::Face::Emphasis);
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
