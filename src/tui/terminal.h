// The terminal a program runs on: where keys come from, where the screen
// goes, raw mode, the signals that resize or stop a run, and the restore
// that every way out goes through. Internal to the terminal layer.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

  // What the signal handlers have noted since the last look.
  struct Signals {
    int stop = 0;          // the terminating signal that arrived, or 0
    bool resized = false;  // SIGWINCH
    bool suspend = false;  // SIGTSTP, not cancelled by a later SIGCONT
    bool resumed = false;  // SIGCONT: the process was stopped (by us or not)
  };
  // Empties the self-pipe, then takes the noted signals. A terminating
  // signal stays noted: every later look reports it too.
  Signals TakeSignals();

  // Restores the terminal as on exit (keys typed so far are kept for
  // later) and stops the process; returns once it is continued. The
  // continue is then noted, as if the SIGCONT arrived after the return.
  void Suspend();
  // After a stop of any kind: raw mode and the start sequences again
  // (the screen is cleared, so the caller repaints it whole).
  void Resume();

  // Runs argv in the foreground: the terminal restored as on exit (keys
  // typed so far kept), the program's standard input the terminal (or
  // /dev/null without one) and its output and errors the screen, while
  // ctrl+c and ctrl+\ reach only it and ctrl+z stops both; waits for it,
  // then takes raw mode again but stays on the main screen, so its output
  // can be read (Resume brings the screen back). Gives its exit status,
  // 128 + the signal that ended it, or 127 when it could not start.
  // `before` is written on the main screen first.
  int RunForeground(const std::vector<std::string>& argv, std::string_view before);
  // Text on the main screen after RunForeground, its '\n' as line breaks.
  void WriteText(std::string_view text);

 private:
  void applyModes();

  int screenFd_ = -1;
  int termFd_ = -1;      // the terminal whose modes are set (the screen's, or the input's)
  bool ownScreen_ = false;  // screenFd_ was opened here (/dev/tty)
  bool keysFromTerminal_ = false;
  bool broken_ = false;   // a write failed: painting has stopped
  bool haveModes_ = false;  // termFd_'s modes were read: raw_ is what to set
  termios raw_{};
  std::string init_;        // the start sequences
};

// Whether the terminal announces 24-bit colour (COLORTERM).
bool TrueColorTerminal();

}  // namespace vell::tui::detail
