/*
 * Cuts a command's text into fields at a chosen punctuation byte, resolving escaped delimiters on
 * the way.
 */
#include "search/delimited.h"

#include "search/utf8.h"

namespace vell::search {

bool IsDelimiter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b > ' ' && b < 0x7F && c != '\\' && !IsWordByte(b);
}

std::string TakeDelimited(std::string_view text, std::size_t& i, char delimiter, bool pattern) {
  static constexpr std::string_view kRe2Special = ".^$*+?()[]{}|";
  std::string out;
  while (i < text.size()) {
    const char c = text[i];
    // A backslash that ends the text has nothing to escape and is kept as an ordinary byte.
    if (c == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == delimiter) {
        // With delimiter + the pattern a\+b stays a\+b, a literal plus; with a comma, a\,b becomes
        // a,b.
        const bool special = pattern ? kRe2Special.find(delimiter) != std::string_view::npos
                                     : delimiter == '&';
        if (special) out += '\\';
        out += delimiter;
      } else {
        out += text.substr(i, 2);
      }
      i += 2;
      continue;
    }
    ++i;
    if (c == delimiter) return out;
    out += c;
  }
  return out;
}

}  // namespace vell::search
