// Insert-mode editing: typed text, enter, backspace, delete, tab, ctrl+w,
// ctrl+u, home and end, ctrl+o, and pasted text.
#pragma once

#include <string>
#include <string_view>

#include "core/model.h"
#include "core/params.h"

namespace vell::action {

using namespace core;

bool IsWordChar(unsigned char c);
bool IsPunctuation(unsigned char c);

// Text typed at the cursor (a key's character, or a run of pasted text).
MaybeError InsertText(Model& m, std::string_view text);
MaybeError InsertNewline(Model& m, const Params& p);
// A line break as a paste brings it: the line split at the cursor, the
// new line with no indentation of its own whatever autoindent says.
MaybeError InsertLineBreak(Model& m);
MaybeError InsertBackspace(Model& m, const Params& p);
MaybeError InsertDelete(Model& m, const Params& p);
MaybeError InsertTab(Model& m, const Params& p);
MaybeError InsertDeletePreviousWord(Model& m, const Params& p);
// ctrl+u: the text before the cursor on its line goes; at the line's
// start the line joins the one above, as backspace does there.
MaybeError InsertDeleteToLineStart(Model& m, const Params& p);
// ctrl+o: the insert ends as esc ends it, without stepping back, and the
// key handler comes back to insert mode after one normal-mode command.
MaybeError InsertOneCommand(Model& m, const Params& p);

// What the tab key types: tabstop spaces with expandtab, else a tab.
std::string TabText(const Settings& s);
// What enter, o and O start a new line with: with autoindent, the
// leading blanks of line (at most the first limit bytes of it).
std::string_view AutoIndentOf(const Settings& s, std::string_view line, std::int64_t limit);
// The cursor to the start of its line, and to its end (after the last
// character, where typing appends).
MaybeError InsertHome(Model& m, const Params& p);
MaybeError InsertEnd(Model& m, const Params& p);

// The first piece of pasted text (text not empty): a line break "\n", a
// tab "\t", or the run of text up to the next of either.
std::string_view NextPastePiece(std::string_view text);

// Pasted text in insert mode, exactly as sent: a run goes in whole (its
// tabs as tabs, whatever expandtab says), a line break splits the line
// with no indentation added.
MaybeError InsertPastedText(Model& m, std::string_view text);

}  // namespace vell::action
