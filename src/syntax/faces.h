// The faces of highlighted text: what a capture of a highlight query
// names ("keyword", "string.escape", "text.title"), and the colour each
// face gets on a dark terminal of 16, 256 or 16 million colours.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tui/style.h"

namespace vell::syntax {

enum class Face : std::uint8_t {
  None,  // the text's own colour
  Keyword,
  String,
  Comment,
  Function,
  Type,
  Constant,
  Number,
  Variable,
  Operator,
  Punctuation,
  Property,
  Tag,
  Attribute,
  Label,
  Escape,
  Heading,
  Link,
  Emphasis,
  Count
};

// The face of a capture name, by its first part ("function.method" is a
// function), except for the names that say more than their first part
// ("string.escape", "text.title"). A name that is no face (one a query
// uses for something else, "injection.content", "spell", or "none",
// which leaves a part to a language embedded there that vell does not
// parse) gives nothing, and such a capture colours nothing.
std::optional<Face> FaceOf(std::string_view captureName);

// How many colours the terminal shows.
enum class ColorDepth { Basic16, Palette256, TrueColor };

// From the environment's COLORTERM and TERM: "truecolor" or "24bit" in
// COLORTERM, then "256color" (or a terminal known to have as many) in
// TERM; anything else gets the 16 basic colours.
ColorDepth DepthOf(std::string_view colorterm, std::string_view term);
ColorDepth DepthOfEnvironment();

using Scheme = std::array<tui::Style, static_cast<std::size_t>(Face::Count)>;

// The default colours for a dark background. The 256- and 24-bit schemes
// use the same colours, all on the 256-colour cube, so a terminal of 256
// colours shows exactly what one of more shows.
const Scheme& DefaultScheme(ColorDepth depth);

}  // namespace vell::syntax
