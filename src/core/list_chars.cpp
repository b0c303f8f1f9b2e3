/*
 * Turns the listchars text into a ListMarks in one pass from left to right. ParseListChars cuts
 * off one comma item at a time, splits it at a colon and has characters() check and split the
 * value; the number of characters then decides whether the name accepts it. The first bad item
 * ends the parse with the rule in error and empty marks, dropping what earlier items had set.
 */
#include "core/list_chars.h"

#include <vector>

namespace vell::core {

namespace {

// The UTF-8 characters of text, each as its bytes; a byte that starts no
// character, or a control, makes the text unusable (empty result).
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: E2 shifted right by 4 is E, so three bytes,
    // while a stray continuation byte such as 80 matches no pattern and gives 0.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return {};
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {};
    }
    if (lead < 0x20 || lead == 0x7F) return {};
    // C1 controls, U+0080 to U+009F, are two bytes from C2 80 to C2 9F.
    if (n == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return {};
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

ListMarks ParseListChars(std::string_view text, std::string& error) {
  constexpr const char* kRule =
      "must be items name:char separated by commas, names eol, tab (two or three characters), "
      "trail, space, nbsp";
  ListMarks m;
  error.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Without this test "eol:$," would pass, as the loop ends once text is empty.
    if (comma != std::string_view::npos && text.empty()) {
      error = kRule;  // a trailing comma
      return {};
    }
    // The first colon splits, so "eol::" makes the colon itself the mark.
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      error = kRule;
      return {};
    }
    const std::string_view name = item.substr(0, colon);
    const std::vector<std::string> chars = characters(item.substr(colon + 1));
    const bool one = chars.size() == 1;
    if (name == "tab" && (chars.size() == 2 || chars.size() == 3)) {
      m.TabFirst = chars[0];
      m.TabFill = chars[1];
      // Assigned even when absent, so a later two-character tab item clears the last cell of an
      // earlier one.
      m.TabLast = chars.size() == 3 ? chars[2] : std::string();
    } else if (name == "eol" && one) {
      m.Eol = chars[0];
    } else if (name == "trail" && one) {
      m.Trail = chars[0];
    } else if (name == "space" && one) {
      m.Space = chars[0];
    } else if (name == "nbsp" && one) {
      m.Nbsp = chars[0];
    } else {
      error = kRule;
      return {};
    }
  }
  return m;
}

}  // namespace vell::core
