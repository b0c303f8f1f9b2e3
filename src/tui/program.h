// Runs a model full-screen: raw terminal, alternate screen, key and
// window-size events in, painted frames out.
#pragma once

#include <optional>
#include <string>

#include "tui/event.h"

namespace vell::tui {

struct ProgramOptions {
  bool altScreen = false;
};

struct RunResult {
  ProgramModel* model = nullptr;     // the final model (the one given)
  std::optional<std::string> error;  // why the run ended other than by Quit
  int signal = 0;                    // SIGTERM/SIGHUP/SIGQUIT/SIGINT that ended it, or 0
};

class Program {
 public:
  Program(ProgramModel& model, ProgramOptions opts);
  // Loops until the model returns Cmd::Quit, input ends, or a terminating
  // signal arrives. The terminal is restored before this returns.
  //
  // The screen goes to standard output when it is a terminal, else to
  // /dev/tty, else nowhere; keys are read from standard input, whatever it
  // is. The first event is the terminal's size (when there is one).
  // Crash signals restore the terminal, then end the process by the signal.
  // SIGTSTP restores the terminal and stops the process; on SIGCONT (after
  // that or any other stop) the terminal is taken back, the screen painted
  // whole and a changed size delivered. Keys typed while stopped are read
  // then.
  RunResult Run();

 private:
  ProgramModel& model_;
  ProgramOptions opts_;
};

// Restores the terminal (modes, cursor, main screen) if a program has
// changed it; idempotent, and safe to call from any path before exiting.
void RestoreTerminal();

}  // namespace vell::tui
