// Turns the bytes a terminal sends into key events and paste events.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tui/event.h"

namespace vell::tui {

// Text as the keys its characters are when each is typed on its own, no
// byte starting an escape sequence: a control byte is its control key
// (ESC the esc key, CR enter, TAB tab, DEL backspace), a character its
// key, a byte that is no valid UTF-8 (or a C1 control) U+FFFD. The keys
// of `:normal`, whose text may hold control bytes typed with ctrl+v.
std::vector<Key> LiteralKeys(std::string_view text);

class KeyDecoder {
 public:
  // Decodes as much of the input as forms whole keys; an incomplete
  // sequence at the end waits for the next Feed (or for Flush). Gives
  // KeyEvents and PasteEvents: a bracketed paste is one PasteEvent,
  // delivered when its end marker arrives.
  std::vector<Event> Feed(std::string_view bytes);
  // Called when no byte followed within the escape delay: a lone ESC
  // becomes the esc key, any other unfinished input is resolved, and text
  // pasted so far is delivered (the paste goes on).
  std::vector<Event> Flush();
  // Whether bytes are held waiting for more (the caller then waits at most
  // the escape delay before calling Flush).
  bool Pending() const;

 private:
  // Decodes buf_ from the start; with final set nothing more is coming, so
  // every incomplete sequence is resolved instead of kept.
  void decode(bool final, std::vector<Event>& out);
  // One step outside a paste: consumes bytes from buf_ at pos_ and emits
  // at most a few keys. Returns false when the bytes at pos_ are an
  // incomplete sequence that has to wait.
  bool stepKey(bool final, std::vector<Event>& out);
  bool stepEscape(bool final, std::vector<Event>& out);
  bool stepCsi(bool final, std::vector<Event>& out);
  // One step inside a paste.
  bool stepPaste(bool final, std::vector<Event>& out);
  void endPaste(std::vector<Event>& out);

  std::string buf_;       // bytes received and not yet decoded
  std::size_t pos_ = 0;   // decoding position in buf_ during decode()
  bool inPaste_ = false;  // between the paste start and end markers
  std::string paste_;     // the text pasted so far, line breaks as '\n'
  bool pasteCr_ = false;  // the last pasted byte was CR (a LF after it is part of it)
  // Discarding an overlong control sequence up to its end, in its
  // parameters or already in its intermediate bytes.
  enum class Skip { None, Params, Intermediates };
  Skip skip_ = Skip::None;
};

}  // namespace vell::tui
