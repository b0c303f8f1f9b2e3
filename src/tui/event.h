// Events the terminal layer delivers and the commands a model hands back.
// This header is all the editor sees of the terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tui/key.h"

namespace vell::tui {

// What a model asks of the program after an event: nothing, or to stop.
enum class Cmd { None, Quit };

// A key pressed. ctrl+c (kInterruptKey) ends the program at once.
struct KeyEvent {
  tui::Key Key;
  bool operator==(const KeyEvent&) const = default;
};

// Text pasted, which is text whatever it spells or holds. From the
// terminal its line breaks are '\n' (whatever the terminal sent), its bytes
// that were no valid UTF-8 are U+FFFD, and every other byte, controls and
// ESC included, is as it was sent.
struct PasteEvent {
  std::string Text;
  bool operator==(const PasteEvent&) const = default;
};

struct WindowSizeEvent {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  bool operator==(const WindowSizeEvent&) const = default;
};

using Event = std::variant<KeyEvent, PasteEvent, WindowSizeEvent>;

// A program the model asks to run in the foreground with the terminal
// handed over to it: the screen and modes restored as on exit, its
// standard input, output and error on the terminal.
struct ForegroundRun {
  std::vector<std::string> Argv;  // Argv[0] is the program's path
  std::string Before;             // shown on the terminal first (line breaks as '\n')
};

// A program runs a model: Init once, then Update for every event, and View
// whenever the screen is to be painted. All three on one thread.
class ProgramModel {
 public:
  virtual ~ProgramModel() = default;
  virtual Cmd Init() = 0;
  virtual Cmd Update(const Event& ev) = 0;
  virtual std::string View() const = 0;
  // Bytes the terminal is to get with the next paint, before the screen,
  // taken once (a clipboard sequence). The model makes them safe to send.
  virtual std::string TakeTerminalWrites() { return {}; }
  // After the events of one read of input (a burst: every key that was
  // waiting) have been delivered.
  virtual void InputDone() {}
  // When the model next wants Tick while no input comes, if ever.
  virtual std::optional<std::chrono::steady_clock::time_point> Deadline() const { return std::nullopt; }
  // Work due at the deadline; true when the screen may show something new
  // (the program paints only then, so idle work does not repaint for
  // nothing).
  virtual bool Tick() { return false; }
  // While the program runs: a question the model may ask during Tick's
  // work, true when input (or a signal) is waiting, so long work can stop
  // for it. Empty outside the run.
  virtual void SetInputWaiting(std::function<bool()> waiting) { (void)waiting; }
  // A run the model asks for, taken once; asked after every event, so
  // the events after the one that asked wait for it to end.
  virtual std::optional<ForegroundRun> TakeForegroundRun() { return std::nullopt; }
  // After that run: its exit status (128 + the signal that ended it, 127
  // when it could not be started). Gives the text shown on the terminal
  // under the run's own output (line breaks as '\n') before the screen
  // is painted again, at the next key.
  virtual std::string ForegroundDone(int status) {
    (void)status;
    return {};
  }
};

}  // namespace vell::tui
