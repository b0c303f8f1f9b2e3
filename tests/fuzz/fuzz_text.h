// Text helpers the byte and command fuzzers check against. They are
// written from the rules of UTF-8 and of Unicode's White_Space set, apart
// from the editor's own code, so that a fault in the editor's decoding is
// not repeated in the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vell::fuzz {

// Stops the run with a message: libFuzzer records the input as a crash.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  if (!detail.empty()) {
    std::fprintf(stderr, "  ");
    for (unsigned char c : detail) {
      if (c >= 0x20 && c < 0x7f && c != '\\') std::fputc(c, stderr);
      else std::fprintf(stderr, "\\x%02x", c);
    }
    std::fprintf(stderr, "\n");
  }
  std::abort();
}

inline constexpr std::string_view kReplacement = "\xef\xbf\xbd";

// One step through UTF-8 text: the well-formed character at s[i] (cp set,
// len its length), or the maximal ill-formed subpart there (cp = -1): the
// longest prefix of a well-formed sequence, or one byte when none.
struct Utf8Step {
  std::int32_t cp;
  std::size_t len;
};

inline Utf8Step NextUtf8(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char b0 = b(0);
  if (b0 < 0x80) return {b0, 1};
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  std::int32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {-1, 1};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return {-1, k};
    const unsigned char c = b(k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return {-1, k};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {cp, need + 1};
}

inline bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Step st = NextUtf8(s, i);
    if (st.cp < 0) return false;
    i += st.len;
  }
  return true;
}

// Whether s is exactly one well-formed character.
inline bool OneChar(std::string_view s, std::int32_t* cpOut = nullptr) {
  if (s.empty()) return false;
  const Utf8Step st = NextUtf8(s, 0);
  if (st.cp < 0 || st.len != s.size()) return false;
  if (cpOut != nullptr) *cpOut = st.cp;
  return true;
}

inline std::string EncodeUtf8(std::int32_t cp) {
  std::string s;
  const auto put = [&](int v) { s += static_cast<char>(v); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6)), put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18)), put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
  }
  return s;
}

// Unicode's White_Space property, listed whole.
inline bool IsWhiteSpace(std::int32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace vell::fuzz
