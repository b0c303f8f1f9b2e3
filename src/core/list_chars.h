// The marks of the list option, read from the listchars text: a comma
// list of "name:chars" items, tab taking two or three characters (the
// first cell, the fill, and an optional last cell) and the others one.
#pragma once

#include <string>
#include <string_view>

namespace vell::core {

struct ListMarks {
  // Each an UTF-8 character, empty when the item was not given (a tab is
  // then drawn as ^I, and the others are not marked).
  std::string TabFirst, TabFill, TabLast;
  std::string Trail;  // blanks at the end of a line
  std::string Eol;    // after the last character of each line
  std::string Space;  // every other blank
  std::string Nbsp;   // a no-break space
};

// The marks, or the rule the text breaks ("must be name:chars items, ...")
// in error; marks are only filled when error is left empty.
ListMarks ParseListChars(std::string_view text, std::string& error);

}  // namespace vell::core
