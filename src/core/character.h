// Characters of a line. Lines are bytes and columns are byte offsets; a
// character is what a user sees as one: a grapheme cluster (a base with
// its combining marks, a Hangul syllable made of jamo, an emoji with its
// modifier or variation selector, a sequence joined by ZWJ, a pair of
// regional indicators). A byte that starts no valid UTF-8 sequence is a
// character of its own. Every step left or right over text, every cut of
// one character and every count of screen cells goes through the
// functions here, so no edit can split a character and no column can
// stand inside one.
//
// Plain ASCII takes a fast path: two neighbouring ASCII bytes always have
// a character boundary between them (but CR LF), so a step there reads
// two or three bytes and asks no table.
//
// Header-only, so that the lower folders (search, text objects,
// transforms) step the same way without a library cycle.
#pragma once

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vell::core {

// ---- Code points ---------------------------------------------------------

// The length in bytes of the code point starting at byte col: 1 to 4 for
// a valid UTF-8 sequence (no overlong forms, no surrogates, nothing above
// U+10FFFF), 1 for a byte that starts none, 0 when col is outside text.
inline std::int64_t CodePointLength(std::string_view text, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(text.size());
  if (col < 0 || col >= len) return 0;
  auto at = [&](std::int64_t i) { return static_cast<unsigned char>(text[static_cast<std::size_t>(i)]); };
  const unsigned char b = at(col);
  std::int64_t n = 0;
  unsigned char lo = 0x80;  // the range the second byte must fall in, which
  unsigned char hi = 0xBF;  // rules out overlong forms and surrogates
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  if (col + n > len) return 1;
  if (at(col + 1) < lo || at(col + 1) > hi) return 1;
  for (std::int64_t i = 2; i < n; ++i) {
    if (at(col + i) < 0x80 || at(col + i) > 0xBF) return 1;
  }
  return n;
}

// The code point at byte col (0 <= col < size) and its length in len; -1
// for a byte that starts no valid sequence (len 1).
inline std::int32_t CodePointAt(std::string_view text, std::int64_t col, std::int64_t& len) {
  const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(col)]);
  if (b < 0x80) {
    len = 1;
    return b;
  }
  len = CodePointLength(text, col);
  if (len == 1) return -1;
  std::int32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::int64_t i = 1; i < len; ++i) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[static_cast<std::size_t>(col + i)]) & 0x3F);
  }
  return cp;
}

// The start of the code point that ends just before byte col: the longest
// valid sequence ending there, else the single byte before it. A valid
// sequence's lead byte is never inside another one, so this agrees with
// reading the text forwards.
inline std::int64_t PrevCodePointStart(std::string_view text, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(text.size());
  col = std::min(col, len);
  if (col <= 0) return 0;
  auto continuation = [&](std::int64_t i) {
    return (static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) & 0xC0) == 0x80;
  };
  if (static_cast<unsigned char>(text[static_cast<std::size_t>(col - 1)]) < 0x80) return col - 1;
  // The lead byte is the first one back that is no continuation byte.
  std::int64_t s = col - 1;
  for (int k = 0; k < 3 && s > 0 && continuation(s); ++k) --s;
  return CodePointLength(text, s) == col - s ? s : col - 1;
}

// The start of the code point that holds byte col.
inline std::int64_t CodePointStartAt(std::string_view text, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(text.size());
  if (col <= 0) return 0;
  if (col >= len) return len;
  auto continuation = [&](std::int64_t i) {
    return (static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) & 0xC0) == 0x80;
  };
  if (!continuation(col)) return col;
  std::int64_t s = col;
  for (int k = 0; k < 3 && s > 0 && continuation(s); ++k) --s;
  return s < col && CodePointLength(text, s) > col - s ? s : col;
}

// True when every byte of text belongs to a valid UTF-8 sequence.
inline bool IsValidUtf8(std::string_view text) {
  const auto len = static_cast<std::int64_t>(text.size());
  for (std::int64_t i = 0; i < len;) {
    if (static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) < 0x80) {
      ++i;
      continue;
    }
    const std::int64_t n = CodePointLength(text, i);
    if (n == 1) return false;
    i += n;
  }
  return true;
}

// ---- Characters ----------------------------------------------------------

namespace character_detail {

inline bool isAscii(std::string_view t, std::int64_t i) {
  return static_cast<unsigned char>(t[static_cast<std::size_t>(i)]) < 0x80;
}

inline bool isCrLf(std::string_view t, std::int64_t i) {
  return t[static_cast<std::size_t>(i)] == '\r' && t[static_cast<std::size_t>(i + 1)] == '\n';
}

inline int boundClass(std::int32_t cp) { return utf8proc_get_property(cp)->boundclass; }

// Code points of the common blocks of letters that always stand alone as
// far as segmenting goes (Unicode's boundary class Other): Latin-1 and
// Latin Extended but the soft hyphen, Greek and Cyrillic letters, kana but
// the voicing marks, the CJK ideographs. Asked first, so text of those
// scripts is stepped without a table lookup.
inline bool isPlainOther(std::int32_t cp) {
  return (cp >= 0xA0 && cp < 0x300 && cp != 0xAD) || (cp >= 0x370 && cp < 0x483) ||
         (cp >= 0x3041 && cp <= 0x3096) || (cp >= 0x30A1 && cp <= 0x30FA) || (cp >= 0x4E00 && cp <= 0x9FFF);
}

// Whether code point cp may have the boundary class Prepend (which joins
// it to what follows): every such code point lies in this range, so text
// outside it is stepped past ASCII without a table lookup.
inline bool mayPrepend(std::int32_t cp) { return cp >= 0x600 && cp < 0x12000; }

// Whether a character boundary lies between code points a and b whatever
// came before a. False means "maybe not": the rules that join across more
// than two code points (regional-indicator pairs, emoji joined by ZWJ,
// Hangul jamo) and those that join a code point to what follows it are
// left to the caller's walk from further back.
inline bool certainBreak(std::int32_t a, std::int32_t b) {
  if (a < 0 || b < 0) return true;  // an invalid byte stands alone
  if (a < 0x80 && b < 0x80) return !(a == '\r' && b == '\n');
  if (isPlainOther(b) && (isPlainOther(a) || (a < 0x80 && a != '\r'))) return true;
  // Nothing joins an ASCII byte to what comes before it but a prepended
  // mark (CR LF is ASCII on both sides).
  if (b < 0x80) return !mayPrepend(a) || boundClass(a) != UTF8PROC_BOUNDCLASS_PREPEND;
  switch (boundClass(b)) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_SPACINGMARK:
    case UTF8PROC_BOUNDCLASS_E_MODIFIER:
      return false;
    default:
      break;
  }
  // An ASCII byte other than CR joins nothing after it that the class of
  // what follows did not already join.
  if (a < 0x80) return a != '\r';
  switch (boundClass(a)) {
    case UTF8PROC_BOUNDCLASS_PREPEND:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
    case UTF8PROC_BOUNDCLASS_CR:
    case UTF8PROC_BOUNDCLASS_L:
    case UTF8PROC_BOUNDCLASS_V:
    case UTF8PROC_BOUNDCLASS_T:
    case UTF8PROC_BOUNDCLASS_LV:
    case UTF8PROC_BOUNDCLASS_LVT:
    case UTF8PROC_BOUNDCLASS_EXTEND:
      return false;
    default:
      return true;
  }
}

// A code point of the common letter blocks starting at byte i (two or
// three bytes, as isPlainOther has them), read without the general
// checks: the code point and its length in n, or -1 (n 0) when the bytes
// there are anything else.
[[gnu::always_inline]] inline std::int32_t plainOtherCodePoint(std::string_view t, std::int64_t i, std::int64_t& n) {
  const auto len = static_cast<std::int64_t>(t.size());
  const auto at = [&](std::int64_t k) { return static_cast<unsigned char>(t[static_cast<std::size_t>(k)]); };
  const unsigned char b = at(i);
  n = 0;
  if ((b >= 0xC2 && b <= 0xCB) || (b >= 0xCD && b <= 0xD2)) {  // U+0080 to U+02FF, U+0340 to U+04BF
    if (i + 1 >= len || (at(i + 1) & 0xC0) != 0x80) return -1;
    const std::int32_t cp = ((b & 0x1F) << 6) | (at(i + 1) & 0x3F);
    if (!isPlainOther(cp)) return -1;
    n = 2;
    return cp;
  }
  if (b >= 0xE3 && b <= 0xE9) {  // U+3000 to U+9FFF
    if (i + 2 >= len || (at(i + 1) & 0xC0) != 0x80 || (at(i + 2) & 0xC0) != 0x80) return -1;
    const std::int32_t cp = ((b & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
    if (!isPlainOther(cp)) return -1;
    n = 3;
    return cp;
  }
  return -1;
}

// The length of such a code point at byte i, 0 for anything else.
[[gnu::always_inline]] inline std::int64_t plainOtherAt(std::string_view t, std::int64_t i) {
  std::int64_t n = 0;
  (void)plainOtherCodePoint(t, i, n);
  return n;
}

// Whether the four bytes at i are a pictograph or emoji of the blocks
// from U+1F000 to U+1FAFF other than the skin-tone modifiers: nothing
// joins such a code point to what comes before it but a ZWJ.
inline bool standaloneEmojiAt(std::string_view t, std::int64_t i) {
  const auto len = static_cast<std::int64_t>(t.size());
  if (i + 3 >= len || static_cast<unsigned char>(t[static_cast<std::size_t>(i)]) != 0xF0) return false;
  std::int64_t n = 0;
  const std::int32_t cp = CodePointAt(t, i, n);
  return cp >= 0x1F000 && cp < 0x1FB00 && !(cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// clusterEnd for what may join: kept out of line so that the common paths
// above stay small enough to be inlined into every loop.
[[gnu::noinline]] inline std::int64_t clusterEndSlow(std::string_view t, std::int64_t start) {
  const auto len = static_cast<std::int64_t>(t.size());
  if (isAscii(t, start)) {
    if (start + 1 >= len) return len;
    if (isAscii(t, start + 1)) return isCrLf(t, start) ? start + 2 : start + 1;
  }
  std::int64_t n = 0;
  std::int32_t cp = CodePointAt(t, start, n);
  std::int64_t p = start + n;
  if (cp < 0) return p;
  utf8proc_int32_t state = 0;
  while (p < len) {
    // Nothing joins an ASCII byte to what comes before it but a prepended
    // mark (CR LF aside, which is ASCII on both sides): one lookup.
    if (isAscii(t, p) && cp >= 0x80) {
      if (!mayPrepend(cp) || boundClass(cp) != UTF8PROC_BOUNDCLASS_PREPEND) break;
    }
    const std::int32_t next = CodePointAt(t, p, n);
    if (next < 0 || (isPlainOther(next) && (isPlainOther(cp) || (cp < 0x80 && cp != '\r')))) break;
    if (utf8proc_grapheme_break_stateful(cp, next, &state)) break;
    cp = next;
    p += n;
  }
  return p;
}

// The end of the character that starts at start (a boundary, < size).
// Text of ASCII and the common letter blocks is answered here; anything
// that may join is left to the walk with the tables.
inline std::int64_t clusterEnd(std::string_view t, std::int64_t start) {
  const auto len = static_cast<std::int64_t>(t.size());
  std::int64_t p = start + 1;
  if (isAscii(t, start)) {
    if (p >= len) return len;
    if (isAscii(t, p)) return isCrLf(t, start) ? start + 2 : p;
    if (t[static_cast<std::size_t>(start)] != '\r' && (plainOtherAt(t, p) > 0 || standaloneEmojiAt(t, p))) return p;
    return clusterEndSlow(t, start);
  }
  const std::int64_t n = plainOtherAt(t, start);
  if (n == 0) return clusterEndSlow(t, start);
  p = start + n;
  if (p >= len || isAscii(t, p) || plainOtherAt(t, p) > 0) return p;
  return clusterEndSlow(t, start);
}

// A character boundary at or before byte col (a code-point start), as
// near to it as can be told from the two code points around it.
inline std::int64_t boundaryAtOrBefore(std::string_view t, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(t.size());
  if (col >= len) return len;
  std::int64_t p = col;
  while (p > 0) {
    const std::int64_t q = PrevCodePointStart(t, p);
    std::int64_t n = 0;
    if (certainBreak(CodePointAt(t, q, n), CodePointAt(t, p, n))) return p;
    p = q;
  }
  return 0;
}

// The start of the character that holds byte col (0 <= col < size).
inline std::int64_t clusterStartAt(std::string_view t, std::int64_t col) {
  std::int64_t b = boundaryAtOrBefore(t, CodePointStartAt(t, col));
  for (;;) {
    const std::int64_t e = clusterEnd(t, b);
    if (e > col) return b;
    b = e;
  }
}

}  // namespace character_detail

namespace character_detail {

// The start of a code point of the common letter blocks that ends just
// before byte col, or -1.
inline std::int64_t plainOtherBefore(std::string_view t, std::int64_t col) {
  for (std::int64_t n = 2; n <= 3; ++n) {
    if (col - n >= 0 && plainOtherAt(t, col - n) == n) return col - n;
  }
  return -1;
}


}  // namespace character_detail

// The start of the character that holds byte col: col itself when it is
// a character's first byte. 0 for a col before the line, the line's length
// for one at or past its end.
inline std::int64_t CharStartAt(std::string_view line, std::int64_t col) {
  using namespace character_detail;
  const auto len = static_cast<std::int64_t>(line.size());
  if (col <= 0) return 0;
  if (col >= len) return len;
  if (isAscii(line, col) && isAscii(line, col - 1) && !isCrLf(line, col - 1)) return col;
  // ASCII or a common letter after ASCII (but CR) or a common letter; an
  // emoji after ASCII.
  const bool afterAscii = isAscii(line, col - 1) && line[static_cast<std::size_t>(col - 1)] != '\r';
  if (afterAscii || plainOtherBefore(line, col) >= 0) {
    if (isAscii(line, col) || plainOtherAt(line, col) > 0 || (afterAscii && standaloneEmojiAt(line, col))) return col;
  }
  return clusterStartAt(line, col);
}

// The start of the character after the one that holds byte col (col
// clamped into the line first); the line's length once past the last one.
inline std::int64_t NextCharStart(std::string_view line, std::int64_t col) {
  using namespace character_detail;
  const auto len = static_cast<std::int64_t>(line.size());
  if (col < 0) return 0;
  if (col >= len) return len;
  if (isAscii(line, col) && (col == 0 || (isAscii(line, col - 1) && !isCrLf(line, col - 1)))) {
    return clusterEnd(line, col);
  }
  return clusterEnd(line, clusterStartAt(line, col));
}

namespace character_detail {

// PrevCharStart for what may join, out of line.
[[gnu::noinline]] inline std::int64_t prevCharStartSlow(std::string_view line, std::int64_t col) {
  const std::int64_t b = col - 1;
  if (isAscii(line, b) && (b == 0 || (isAscii(line, b - 1) && !isCrLf(line, b - 1)))) return b;
  // One code point that surely starts a character, ending at col.
  const std::int64_t q = CodePointStartAt(line, b);
  if (CodePointLength(line, q) == col - q) {
    if (q == 0) return 0;
    std::int64_t n = 0;
    if (certainBreak(CodePointAt(line, PrevCodePointStart(line, q), n), CodePointAt(line, q, n))) return q;
  }
  return clusterStartAt(line, b);
}

}  // namespace character_detail

// The start of the character that holds byte col - 1: the character
// before col when col is a character start. 0 at the line's start; a col
// past the end counts from the end.
inline std::int64_t PrevCharStart(std::string_view line, std::int64_t col) {
  using namespace character_detail;
  const auto len = static_cast<std::int64_t>(line.size());
  col = std::min(col, len);
  if (col <= 0) return 0;
  const std::int64_t b = col - 1;
  if (isAscii(line, b)) {
    // An ASCII byte after ASCII (but CR LF) or a common letter starts a
    // character of its own.
    if (b == 0 || (isAscii(line, b - 1) && !isCrLf(line, b - 1)) || plainOtherBefore(line, b) >= 0) return b;
    // After any other code point: only a prepended mark joins it.
    if (!isAscii(line, b - 1)) {
      std::int64_t n = 0;
      const std::int32_t cp = CodePointAt(line, PrevCodePointStart(line, b), n);
      if (!mayPrepend(cp)) return b;
    }
    return prevCharStartSlow(line, col);
  }
  // A common letter after ASCII (but CR) or another one.
  const std::int64_t q = plainOtherBefore(line, col);
  if (q == 0 || (q > 0 && ((isAscii(line, q - 1) && line[static_cast<std::size_t>(q - 1)] != '\r') ||
                           plainOtherBefore(line, q) >= 0))) {
    return q;
  }
  return prevCharStartSlow(line, col);
}


// The end of the character that starts at byte col, which must be a
// character's start (as every step above gives): NextCharStart without
// the look back to find the start. The line's length at or past its end.
inline std::int64_t CharEndFrom(std::string_view line, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (col < 0) return 0;
  if (col >= len) return len;
  return character_detail::clusterEnd(line, col);
}

// The length in bytes of the character starting at byte col (a character
// start): 0 outside the line.
inline std::int64_t CharLength(std::string_view line, std::int64_t col) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (col < 0 || col >= len) return 0;
  return NextCharStart(line, col) - col;
}

// The character start n characters after col (n >= 0), stopping at the
// line's end; a count costs at most the line's length.
inline std::int64_t CharsForward(std::string_view line, std::int64_t col, std::int64_t n) {
  const auto len = static_cast<std::int64_t>(line.size());
  if (n > 0 && col < len) {
    col = NextCharStart(line, col);
    --n;
  }
  for (; n > 0 && col < len; --n) col = CharEndFrom(line, col);
  return std::min(col, len);
}

// The character start n characters before col (n >= 0), stopping at 0.
inline std::int64_t CharsBack(std::string_view line, std::int64_t col, std::int64_t n) {
  col = std::min(col, static_cast<std::int64_t>(line.size()));
  for (; n > 0 && col > 0; --n) col = PrevCharStart(line, col);
  return std::max<std::int64_t>(col, 0);
}

// ---- Screen cells --------------------------------------------------------

// Whether one character (its bytes, ch) is a single code point that a
// terminal acts on or shows as nothing: C0 and C1 controls, DEL, and the
// zero-width format characters (the bidirectional controls among them,
// which would reorder the row). These are shown as a picture, never
// written raw. An invalid byte is shown as a picture too.
inline bool IsPictured(std::string_view ch) {
  if (ch.empty()) return false;
  std::int64_t n = 0;
  const std::int32_t cp = CodePointAt(ch, 0, n);
  if (cp < 0) return true;
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return true;
  if (cp < 0x80 || n != static_cast<std::int64_t>(ch.size()) || character_detail::isPlainOther(cp)) return false;
  const auto* p = utf8proc_get_property(cp);
  return (p->boundclass == UTF8PROC_BOUNDCLASS_CONTROL || p->boundclass == UTF8PROC_BOUNDCLASS_ZWJ ||
          p->category == UTF8PROC_CATEGORY_ZL || p->category == UTF8PROC_CATEGORY_ZP) &&
         utf8proc_charwidth(cp) == 0;
}

// Whether one character starts with a code point that takes no cell of
// its own (a combining mark with no base before it): it is drawn over a
// dotted circle so it has a cell to stand in.
inline bool NeedsBase(std::string_view ch) {
  if (ch.empty() || static_cast<unsigned char>(ch[0]) < 0x80 || IsPictured(ch)) return false;
  std::int64_t n = 0;
  const std::int32_t cp = CodePointAt(ch, 0, n);
  return cp >= 0 && !character_detail::isPlainOther(cp) && utf8proc_charwidth(cp) == 0;
}

// The screen cells of one character other than a tab (ch: its bytes): 1
// for ASCII, for a control and an invalid byte (each shown as one
// picture), and for a mark with no base; otherwise the widest of its code
// points (East Asian wide and fullwidth 2, combining and zero-width 0),
// and 2 for an emoji with the emoji variation selector (U+FE0F) and for a
// pair of regional indicators (a flag). Never 0, so the cursor always has
// a cell to stand on.
inline std::int64_t CharCells(std::string_view ch) {
  if (ch.empty()) return 0;
  if (static_cast<unsigned char>(ch[0]) < 0x80 && ch.size() == 1) return 1;
  if (ch.size() <= 3) {
    // One code point of the common letter blocks: no table needed.
    std::int64_t n = 0;
    const std::int32_t cp = CodePointAt(ch, 0, n);
    if (n == static_cast<std::int64_t>(ch.size()) && character_detail::isPlainOther(cp)) return cp >= 0x3041 ? 2 : 1;
  }
  if (IsPictured(ch)) return 1;
  const auto len = static_cast<std::int64_t>(ch.size());
  int widest = 0;
  int indicators = 0;
  for (std::int64_t i = 0; i < len;) {
    std::int64_t n = 0;
    const std::int32_t cp = CodePointAt(ch, i, n);
    i += n;
    if (cp < 0) continue;
    if (cp == 0xFE0F) return 2;
    if (cp >= 0x1F1E6 && cp <= 0x1F1FF) ++indicators;
    widest = std::max(widest, cp < 0xA0 ? 1 : utf8proc_charwidth(cp));
  }
  if (indicators >= 2) return 2;
  return std::clamp(widest, 1, 2);
}


// ---- Screen columns of a line ---------------------------------------------

// The cells a character of line starting at byte col takes when it starts
// at cell `at`: a tab reaches the next multiple of tabStop (a tabStop
// below 1 counts as 1), any other character CharCells. Gives the byte
// after it in next.
inline std::int64_t CellsAt(std::string_view line, std::int64_t col, std::int64_t at, std::int64_t tabStop,
                            std::int64_t& next) {
  const auto b = static_cast<unsigned char>(line[static_cast<std::size_t>(col)]);
  if (b == '\t') {
    next = col + 1;
    tabStop = std::max<std::int64_t>(tabStop, 1);
    return tabStop - at % tabStop;
  }
  next = CharEndFrom(line, col);
  if (b < 0x80 && next == col + 1) return 1;
  return CharCells(line.substr(static_cast<std::size_t>(col), static_cast<std::size_t>(next - col)));
}

// Cells added up, stopping at the largest count: a tab stop can be as
// large as a 64-bit count, and a line's cells with it.
inline std::int64_t AddCells(std::int64_t a, std::int64_t b) {
  return b > 0 && a > INT64_MAX - b ? INT64_MAX : a + b;
}

// The first screen cell (from 0, before any sideways scrolling) of the
// character that holds byte col; the cell after the last character for a
// col at or past the line's end.
inline std::int64_t CellOfColumn(std::string_view line, std::int64_t col, std::int64_t tabStop) {
  const auto len = static_cast<std::int64_t>(line.size());
  col = std::clamp<std::int64_t>(col, 0, len);
  std::int64_t cell = 0;
  for (std::int64_t i = 0; i < col;) {
    std::int64_t next = 0;
    const std::int64_t cells = CellsAt(line, i, cell, tabStop, next);
    if (next > col) break;
    cell = AddCells(cell, cells);
    i = next;
  }
  return cell;
}

// The start of the character that covers screen cell `cell` (a wide
// character's second cell gives the character); the line's length when
// the line ends before that cell.
inline std::int64_t ColumnOfCell(std::string_view line, std::int64_t cell, std::int64_t tabStop) {
  const auto len = static_cast<std::int64_t>(line.size());
  std::int64_t at = 0;
  for (std::int64_t i = 0; i < len;) {
    std::int64_t next = 0;
    at = AddCells(at, CellsAt(line, i, at, tabStop, next));
    if (at > cell) return i;
    i = next;
  }
  return len;
}


// ---- Blocks of screen columns ----------------------------------------------

// Screen cells Left through Right, both included.
struct CellRange {
  std::int64_t Left = 0;
  std::int64_t Right = 0;
};

// The cells of the character that holds byte col of line; a col at or
// past the end stands for a cell as far past the last character (a
// linewise put can leave the cursor there), one cell per byte.
inline CellRange CellsOfChar(std::string_view line, std::int64_t col, std::int64_t tabStop) {
  const auto len = static_cast<std::int64_t>(line.size());
  std::int64_t first = CellOfColumn(line, col, tabStop);
  if (col > len) first = AddCells(first, col - len);
  if (col < 0 || col >= len) return {first, first};
  std::int64_t next = 0;
  const std::int64_t cells = CellsAt(line, CharStartAt(line, col), first, tabStop, next);
  return {first, AddCells(first, std::max<std::int64_t>(cells, 1) - 1)};
}

// The cells of a block between two corners, each a byte column on its own
// line: from the leftmost cell of either corner's character to the
// rightmost, so a block over lines of wide characters covers the cells the
// eye sees.
inline CellRange BlockCells(std::string_view lineA, std::int64_t colA, std::string_view lineB, std::int64_t colB,
                            std::int64_t tabStop) {
  const CellRange a = CellsOfChar(lineA, colA, tabStop);
  const CellRange b = CellsOfChar(lineB, colB, tabStop);
  return {std::min(a.Left, b.Left), std::max(a.Right, b.Right)};
}

// The bytes [first, second) of line inside a block of cells: every
// character that has a cell in it, so a wide character half inside is
// taken whole. A line that ends before the block gives its length twice.
inline std::pair<std::int64_t, std::int64_t> BlockBytes(std::string_view line, CellRange cells, std::int64_t tabStop) {
  const auto len = static_cast<std::int64_t>(line.size());
  const std::int64_t from = ColumnOfCell(line, cells.Left, tabStop);
  if (from >= len) return {len, len};
  const std::int64_t last = ColumnOfCell(line, cells.Right, tabStop);
  return {from, last >= len ? len : NextCharStart(line, last)};
}

}  // namespace vell::core
