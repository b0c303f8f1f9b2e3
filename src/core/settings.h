// The editor's options: a plain value, copied when read, replaced whole.
// Which option is which field, with its name, kind, default, rule and
// scope, is the option table (core/option_table.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vell::core {

struct Settings {
  bool Number = true;
  bool RelativeNumber = true;
  std::int64_t GutterSize = 5;
  std::int64_t TabSize = 2;
  std::int64_t ScrollOff = 8;
  // Searching: every match on screen highlighted, the view following the
  // pattern as it is typed, case ignored, and case kept again when the
  // pattern has an upper-case letter.
  bool HlSearch = true;
  bool IncSearch = true;
  bool IgnoreCase = false;
  bool SmartCase = false;
  // The columns > and < shift by (0: the tabstop); whether the tab key
  // and shifts write spaces only; whether a new line takes the
  // indentation of the line it was opened from.
  std::int64_t ShiftWidth = 8;
  bool ExpandTab = true;
  bool AutoIndent = false;
  // Tabs, trailing blanks and line ends drawn visibly, with which marks.
  bool List = false;
  std::string ListChars = "tab:> ,trail:-,eol:$";
  // The cursor's line drawn with a background of its own.
  bool CursorLine = false;
  // Typing past this column breaks the line at a blank (0: never).
  std::int64_t TextWidth = 0;
  // The columns tab and backspace in insert mode count as one step
  // (0: tab inserts tabstop columns, backspace takes one character).
  std::int64_t SoftTabStop = 0;
  // > and < round the indentation to a multiple of shiftwidth.
  bool ShiftRound = false;
  // Searches go on from the other end of the text.
  bool WrapScan = true;
  // Columns kept visible left and right of the cursor.
  std::int64_t SideScrollOff = 0;
  // Soft wrap: a line wider than the window goes on over the rows below
  // it; with LineBreak at a blank, with BreakIndent each continuation row
  // keeps the line's indent, ShowBreak shown at the start of each.
  bool Wrap = false;
  bool LineBreak = false;
  bool BreakIndent = false;
  std::string ShowBreak;
  // What <leader> in a mapping stands for, in the key notation.
  std::string MapLeader = "\\";
  // Buffers larger than this many megabytes are not highlighted.
  std::int64_t SyntaxMaxSize = 32;
  // The kind of text of the buffer in force (its Filetype, which grammar
  // colours it): read from and written to the buffer itself.
  std::string Filetype;

  bool operator==(const Settings&) const = default;
};

// Whether name can be a file type: letters, digits, "_", "-", "." and
// "+", at most 64 of them ("" is none).
bool ValidFiletypeName(std::string_view name);

Settings NewDefaultSettings();

// The record form: {Number:true RelativeNumber:true GutterSize:5 ...}:
// the options the record always held, in their order.
std::string PlusV(const Settings& s);

}  // namespace vell::core
