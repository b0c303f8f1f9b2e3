// A small styling layer: colours, reverse video, underline and a fixed
// width, rendered as SGR escape sequences around a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vell::tui {

class Style {
 public:
  // A colour is a 256-palette index in decimal ("236"), "#" and six hex
  // digits ("#d69d00"), or one of the 16 basic colours as "b" and its
  // number ("b2", "b12": the SGR 30-37 and 90-97 that terminals of 16
  // colours know); the empty text means the terminal's default.
  Style& Foreground(std::string color);
  Style& Background(std::string color);
  Style& Reverse(bool on = true);
  Style& Underline(bool on = true);
  // Pads the rendered text with blanks to this many cells (0: no width).
  Style& Width(std::int64_t cells);

  // The text wrapped in SGR sequences with a reset after it; a style that
  // sets nothing gives the text unchanged (but padded to its width).
  std::string Render(std::string_view text) const;

  bool operator==(const Style&) const = default;

 private:
  std::string fg_;
  std::string bg_;
  bool reverse_ = false;
  bool underline_ = false;
  std::int64_t width_ = 0;
};

// Display width in cells of UTF-8 text without escape sequences
// (double-width characters count two, combining marks zero).
std::int64_t TextWidth(std::string_view text);

}  // namespace vell::tui
