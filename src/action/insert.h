// Insert-mode editing: typed text, enter, backspace, delete, tab, ctrl+w,
// home and end, and pasted text.
#pragma once

#include <string>
#include <string_view>

#include "action/interface.h"

namespace vell::action {

bool isWordChar(unsigned char c);
bool isPunctuation(unsigned char c);

struct InsertChar : Action {
  std::string Char;
  InsertChar() = default;
  explicit InsertChar(std::string c) : Char(std::move(c)) {}
  Cmd Execute(Model& m) const override;
};
struct InsertNewline : Action {
  Cmd Execute(Model& m) const override;
};
struct InsertBackspace : Action {
  Cmd Execute(Model& m) const override;
};
struct InsertDelete : Action {
  Cmd Execute(Model& m) const override;
};
struct InsertTab : Action {
  Cmd Execute(Model& m) const override;
};
struct InsertDeletePreviousWord : Action {
  Cmd Execute(Model& m) const override;
};
// The cursor to the start of its line, and to its end (after the last
// character, where typing appends).
struct InsertHome : Action {
  Cmd Execute(Model& m) const override;
};
struct InsertEnd : Action {
  Cmd Execute(Model& m) const override;
};

// The first piece of pasted text (text not empty): a line break "\n", a
// tab "\t", or the run of text up to the next of either.
std::string_view NextPastePiece(std::string_view text);

// Pasted text typed in insert mode, piece by piece: a run goes in whole,
// a line break splits the line as enter does, a tab is the tab key.
Cmd InsertPastedText(Model& m, std::string_view text);

}  // namespace vell::action
