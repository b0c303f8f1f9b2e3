// The message area: a message or listing that does not fit the command bar
// grows the bottom of the screen upward over the text, and waits. Up to a
// screen, "Press ENTER or type command to continue" follows it (a key
// there is then used as a command); a listing longer than the screen
// shows a page at a time over "-- More --" (where ":" also opens the
// command line). What the area shows is worked
// out afresh from the message each time; the model keeps only the first
// row shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/key.h"

namespace vell::editor {

inline constexpr std::string_view kContinuePrompt = "Press ENTER or type command to continue";
inline constexpr std::string_view kMorePrompt = "-- More --";

// No more of a message than this is laid out: past it, the rest of a
// message that could only come from the text itself is left off.
constexpr std::int64_t kMaxMessageBytes = 1 << 20;

// The smallest terminal the area opens on.
constexpr std::int64_t kMinAreaWidth = 20;
constexpr std::int64_t kMinAreaHeight = 3;

// The rows a message takes on a screen width cells wide: each of its
// lines shown safely (controls as visible symbols) and wrapped, at the
// last blank of a row where there is one, never inside a character.
std::vector<std::string> WrapMessage(std::string_view text, std::int64_t width);

// What a key does in the area.
enum class AreaKey {
  Stay,     // the area stays, maybe showing other rows
  Close,    // the area closes; the key is used up
  Command,  // the area closes; the key is then a command
};

// The key given while the area shows rows [top, top + page) of `rows`
// rows; top is moved for the paging keys.
AreaKey MessageAreaKey(const tui::Key& key, std::int64_t rows, std::int64_t page, std::int64_t& top);

}  // namespace vell::editor
