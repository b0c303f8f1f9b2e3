// The bytes a terminal sends for a key: the inverse of the key decoder,
// for driving the editor through a real terminal (the end-to-end tests)
// and for checking the decoder against it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tui/key.h"

namespace vell::tui {

// The bytes of the key as an xterm-like terminal sends them, so that the
// decoder gives back this key (esc only after the escape delay, as it
// always does). nullopt for a key no terminal can send in a form the
// decoder reads: a control character as text, an alt or shift combination on a character, ctrl on a
// character other than a-z, @, \, ], ^, _ (and on i, m, which are tab and
// enter), and a modified esc, enter, backspace or tab (shift+tab aside).
std::optional<std::string> KeyBytes(Key k);

// Text as a bracketed paste: every byte of it arrives as text.
std::string PasteBytes(std::string_view text);

}  // namespace vell::tui
