// The byte classes that words are made of, shared by the word motions and
// the word text objects: a word is a run of letters, digits and
// underscores, or a run of other non-blank bytes; a WORD is any run of
// non-blank bytes. Every byte of a character outside ASCII is "other".
#pragma once

namespace vell::core {

enum class CharClass { Blank, Word, Punctuation };

inline bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t'; }

inline bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// bigWord folds the word and punctuation classes into one, for WORDs.
inline CharClass ClassOf(unsigned char c, bool bigWord) {
  if (IsBlankByte(c)) return CharClass::Blank;
  if (bigWord || IsWordByte(c)) return CharClass::Word;
  return CharClass::Punctuation;
}

}  // namespace vell::core
