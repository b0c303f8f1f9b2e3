// The classes that words are made of, shared by the word motions, the
// word text objects, ctrl+w and the whole-word search: a word is a run of
// characters of one word class, a run of punctuation, or (for a WORD) any
// run of characters that are not blank. A character's class is that of
// its first code point (a base decides, its marks follow it):
// - blank: space, tab and every Unicode space separator (no-break space,
//   ideographic space, ...);
// - word: letters, marks and digits of every script (Unicode categories
//   L, M and N) and "_", except the three below;
// - Han ideographs, hiragana and katakana each form a word class of their
//   own, so a word step in Japanese text stops where the script changes
//   (Hangul, written with spaces between words, is plain word);
// - punctuation: everything else, symbols, emoji, control characters and
//   bytes that are no valid UTF-8 included.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/character.h"

namespace vell::core {

enum class CharClass { Blank, Word, Punctuation, Han, Hiragana, Katakana };

inline bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t'; }

inline bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

namespace word_class_detail {

// The class of code point cp (-1 for an invalid byte) from the script
// ranges and the Unicode category: what ClassOfCodePoint answers, without
// its shortcuts.
inline CharClass classByCategory(std::int32_t cp) {
  if (cp >= 0 && cp < 0x80) {
    const auto c = static_cast<unsigned char>(cp);
    if (IsBlankByte(c)) return CharClass::Blank;
    return IsWordByte(c) ? CharClass::Word : CharClass::Punctuation;
  }
  if (cp < 0) return CharClass::Punctuation;
  if ((cp >= 0x3041 && cp <= 0x309F)) return CharClass::Hiragana;
  if ((cp >= 0x30A0 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F)) {
    return CharClass::Katakana;
  }
  if ((cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
      (cp >= 0x20000 && cp <= 0x3FFFF) || cp == 0x3005 || cp == 0x3007) {
    return CharClass::Han;
  }
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS:
      return CharClass::Blank;
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return CharClass::Word;
    default:
      return CharClass::Punctuation;
  }
}

// The code points of two UTF-8 bytes or fewer (Latin, Greek, Cyrillic,
// Hebrew, Arabic and their marks), looked up once into a table.
constexpr std::int32_t kTableEnd = 0x800;

inline const std::array<CharClass, kTableEnd>& smallClasses() {
  static const std::array<CharClass, kTableEnd> table = [] {
    std::array<CharClass, kTableEnd> t{};
    for (std::int32_t cp = 0; cp < kTableEnd; ++cp) t[static_cast<std::size_t>(cp)] = classByCategory(cp);
    return t;
  }();
  return table;
}

}  // namespace word_class_detail

// The class of code point cp (-1 for an invalid byte). The common scripts
// and the emoji blocks are answered without asking the Unicode tables.
inline CharClass ClassOfCodePoint(std::int32_t cp) {
  if (cp >= 0 && cp < 0x80) {
    const auto c = static_cast<unsigned char>(cp);
    if (IsBlankByte(c)) return CharClass::Blank;
    return IsWordByte(c) ? CharClass::Word : CharClass::Punctuation;
  }
  if (cp < 0) return CharClass::Punctuation;
  if (cp < word_class_detail::kTableEnd) return word_class_detail::smallClasses()[static_cast<std::size_t>(cp)];
  // Flags, emoji, their modifiers and the pictographs around them are
  // symbols.
  if (cp >= 0x1F1E6 && cp < 0x1FB00) return CharClass::Punctuation;
  return word_class_detail::classByCategory(cp);
}

// The class of the character starting at byte col of line (0 <= col <
// size); bigWord folds every class but blank into one, for WORDs.
[[gnu::always_inline]] inline CharClass ClassAt(std::string_view line, std::int64_t col, bool bigWord) {
  std::int64_t n = 0;
  const CharClass c = ClassOfCodePoint(CodePointAt(line, col, n));
  if (bigWord && c != CharClass::Blank) return CharClass::Word;
  return c;
}

// Whether a class is one of the letters of words (what `*` takes and
// what `\<` and `\>` stand next to).
inline bool IsWordClass(CharClass c) {
  return c == CharClass::Word || c == CharClass::Han || c == CharClass::Hiragana || c == CharClass::Katakana;
}

// Whether the character starting at byte col is blank.
inline bool IsBlankAt(std::string_view line, std::int64_t col) {
  const auto b = static_cast<unsigned char>(line[static_cast<std::size_t>(col)]);
  if (b < 0x80) return IsBlankByte(b);
  return ClassAt(line, col, false) == CharClass::Blank;
}

// bigWord folds the word and punctuation classes into one, for WORDs (a
// single byte, for callers that look at ASCII only).
inline CharClass ClassOf(unsigned char c, bool bigWord) {
  if (IsBlankByte(c)) return CharClass::Blank;
  if (bigWord || IsWordByte(c)) return CharClass::Word;
  return CharClass::Punctuation;
}

}  // namespace vell::core
