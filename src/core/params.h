// What the key handler passes to every bound command: the count and the
// arguments a command may take. One record for all, so a row of a keymap
// is a function and the record, and a new kind of argument is a field.
#pragma once

#include <cstdint>

namespace vell::core {

struct Params {
  // The effective count: the count typed before the command times the
  // count typed after an operator, each 1 when absent; for a row without a
  // count (insert mode, the command line) the row's own.
  std::int64_t Count = 1;
  bool CountGiven = false;
  // The register named before the command with ", or 0 for none.
  char32_t Register = 0;
  // The character typed after a command that takes one (f, t, r, m, q, @).
  char32_t Char = 0;
  // The key of a text object after an operator or in a visual mode (the
  // w of iw), 0 for none; Inner for i, not a.
  char32_t Object = 0;
  bool Inner = false;
  // Set while the repeat command replays a change.
  bool Repeating = false;
};

}  // namespace vell::core
