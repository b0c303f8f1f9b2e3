/*
 * Builds a key handler from four empty keymaps; it answers a key with Cmd::None, leaving the model
 * untouched.
 */
#include "pending/pending.h"
#include "input/handler.h"
namespace vell::input {
Handler::Handler(Keymap, Keymap, Keymap, Keymap) {}
action::Cmd Handler::Handle(action::Model&, const std::string&) { return action::Cmd::None; }
std::unique_ptr<Handler> NewHandler() {
  return std::make_unique<Handler>(Keymap{}, Keymap{}, Keymap{}, Keymap{});
}
}
