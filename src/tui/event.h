// Events the terminal layer delivers and the commands a model hands back.
// This header is all the editor sees of the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vell::tui {

// What a model asks of the program after an event: nothing, or to stop.
enum class Cmd { None, Quit };

enum class KeyType {
  Text,       // a printable character, a run of pasted text, or a named key
  Interrupt,  // ctrl+c (the control character 3)
};

struct KeyEvent {
  std::string key;  // the key string: "j", " ", "enter", "ctrl+d", "up", ...
  KeyType type = KeyType::Text;
};

struct WindowSizeEvent {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
};

using Event = std::variant<KeyEvent, WindowSizeEvent>;

// A program runs a model: Init once, then Update for every event, and View
// whenever the screen is to be painted. All three on one thread.
class ProgramModel {
 public:
  virtual ~ProgramModel() = default;
  virtual Cmd Init() = 0;
  virtual Cmd Update(const Event& ev) = 0;
  virtual std::string View() const = 0;
};

}  // namespace vell::tui
