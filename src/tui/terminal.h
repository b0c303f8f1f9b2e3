// The terminal a program runs on: where keys come from, where the screen
// goes, raw mode, the signals that resize or stop a run, and the restore
// that every way out goes through. Internal to the terminal layer.
#pragma once

#include <cstdint>
#include <string_view>

namespace vell::tui::detail {

class Terminal {
 public:
  // Finds the input and the screen and installs the signal handlers; the
  // terminal itself is left alone until Start.
  Terminal();
  // Restores the terminal and puts the previous signal handlers back.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Raw mode, then the start sequences (alternate screen when asked).
  void Start(bool altScreen);

  // Where keys are read: standard input, whatever it is.
  int InputFd() const { return 0; }
  // Where the screen goes, or -1 when there is no terminal to paint on.
  int ScreenFd() const { return broken_ ? -1 : screenFd_; }
  // The read end of the self-pipe the signal handlers write to.
  int WakeFd() const;

  // The terminal's size in cells; false without a terminal.
  bool Size(std::int64_t& width, std::int64_t& height) const;
  // Writes to the screen; a screen that fails is painted no more.
  void Write(std::string_view bytes);

  // Empties the self-pipe. Returns the terminating signal that arrived (0
  // for none); resized is set when a SIGWINCH arrived.
  int TakeSignals(bool& resized);

 private:
  int screenFd_ = -1;
  int termFd_ = -1;      // the terminal whose modes are set (the screen's, or the input's)
  bool ownScreen_ = false;  // screenFd_ was opened here (/dev/tty)
  bool keysFromTerminal_ = false;
  bool broken_ = false;   // a write failed: painting has stopped
};

// Whether the terminal announces 24-bit colour (COLORTERM).
bool TrueColorTerminal();

}  // namespace vell::tui::detail
