// Insert-mode editing: typed text, enter, backspace, delete, tab, ctrl+w.
#pragma once

#include <string>

#include "core/model.h"

namespace vell::action {

using namespace core;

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

}  // namespace vell::action
