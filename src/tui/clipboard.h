// The terminal's clipboard sequence (OSC 52): text for the terminal to put
// in its clipboard, if it takes such requests. The text travels base64
// encoded, so no byte of it can act on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace vell::tui {

// Which of the terminal's selections: the clipboard, or the primary
// selection.
enum class Selection { Clipboard, Primary };

// Texts above this many bytes are not sent: terminals drop long requests.
inline constexpr std::size_t kMaxClipboardBytes = std::size_t{1} << 20;

// The base64 form of bytes (standard alphabet, padded with '=').
std::string Base64(std::string_view bytes);

// ESC ] 52 ; c (or p) ; base64 BEL.
std::string ClipboardSequence(Selection s, std::string_view text);

}  // namespace vell::tui
