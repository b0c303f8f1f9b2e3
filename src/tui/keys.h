// Turns the bytes a terminal sends into key events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/event.h"

namespace vell::tui {

class KeyDecoder {
 public:
  // Decodes as much of the input as forms whole keys; an incomplete
  // sequence at the end waits for the next Feed (or for Flush).
  std::vector<KeyEvent> Feed(std::string_view bytes);
  // Called when no byte followed within the escape delay: a lone ESC
  // becomes "esc", and any other unfinished input is resolved.
  std::vector<KeyEvent> Flush();
  // Whether bytes are held waiting for more (the caller then waits at most
  // the escape delay before calling Flush).
  bool Pending() const;

 private:
  std::string buf_;
  bool inPaste_ = false;
  std::string paste_;
};

}  // namespace vell::tui
