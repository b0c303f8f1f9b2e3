// UTF-8 shared by the key decoder, the key names and the painter: decoding
// tells an incomplete character (wait for more bytes) from an invalid one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vell::tui::utf8 {

enum class Status { Ok, Incomplete, Invalid };

// U+FFFD, shown for every byte sequence that is not valid UTF-8.
inline constexpr std::string_view kReplacement = "\xef\xbf\xbd";

// Decodes the character at the start of s (s not empty). Ok: cp is the code
// point and len its byte length. Invalid: len is the length of the longest
// invalid prefix, to be replaced by one U+FFFD. Incomplete: s ends inside a
// character that could still become valid.
inline Status Decode(std::string_view s, char32_t& cp, std::size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    cp = b0;
    len = 1;
    return Status::Ok;
  }
  std::size_t need;
  char32_t c;
  unsigned char lo = 0x80, hi = 0xbf;  // range of the second byte
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    need = 1;
    c = b0 & 0x1f;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    need = 2;
    c = b0 & 0x0f;
    if (b0 == 0xe0) lo = 0xa0;  // overlong
    if (b0 == 0xed) hi = 0x9f;  // surrogates
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xf0) lo = 0x90;  // overlong
    if (b0 == 0xf4) hi = 0x8f;  // past U+10FFFF
  } else {
    len = 1;
    return Status::Invalid;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (i >= s.size()) {
      len = i;
      return Status::Incomplete;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char l = i == 1 ? lo : 0x80;
    const unsigned char h = i == 1 ? hi : 0xbf;
    if (b < l || b > h) {
      len = i;
      return Status::Invalid;
    }
    c = (c << 6) | (b & 0x3f);
  }
  cp = c;
  len = need + 1;
  return Status::Ok;
}

// Appends the UTF-8 of code point cp (at most U+10FFFF) to out.
inline void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// C0 controls, DEL and the C1 controls: code points a terminal acts on
// rather than shows.
inline bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

}  // namespace vell::tui::utf8
