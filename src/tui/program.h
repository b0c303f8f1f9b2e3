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
  int signal = 0;                    // SIGTERM/SIGHUP/SIGQUIT that ended it, or 0
};

class Program {
 public:
  Program(ProgramModel& model, ProgramOptions opts);
  // Loops until the model returns Cmd::Quit, input ends, or a terminating
  // signal arrives. The terminal is restored before this returns.
  RunResult Run();

 private:
  ProgramModel& model_;
  ProgramOptions opts_;
};

// Restores the terminal (modes, cursor, main screen) if a program has
// changed it; idempotent, and safe to call from any path before exiting.
void RestoreTerminal();

}  // namespace vell::tui
