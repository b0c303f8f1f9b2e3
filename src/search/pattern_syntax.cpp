/*
 * Splits a search pattern into tokens, rewrites them as a pattern for RE2 and picks out a string
 * that a match has to contain. ParsePattern walks the text once, with helpers for escapes, classes
 * and groups; its tokens lie end to end and hold offsets into the text. Translate and
 * RequiredLiteral both read that token list, and Translate copies by offset, so it must be given
 * the same text that was parsed. Word boundaries that need a look at the actual match become empty
 * capture groups, listed in Checks. No function here reports an error: malformed syntax is copied
 * through for RE2 to refuse.
 */
#include "search/pattern_syntax.h"

#include <utf8proc.h>

#include <cstdint>

#include "core/word_class.h"
#include "search/utf8.h"

namespace vell::search {
namespace {

// Whether a character of the pattern is a word character, as \< and \>
// count them (core/word_class.h); in a pattern that is not UTF-8 only the
// ASCII ones are.
bool isWordChar(std::string_view bytes, bool latin1) {
  if (bytes.empty()) return false;
  if (latin1 || static_cast<unsigned char>(bytes[0]) < 0x80) {
    return bytes.size() == 1 && IsWordByte(static_cast<unsigned char>(bytes[0]));
  }
  std::int64_t n = 0;
  return vell::core::IsWordClass(vell::core::ClassOfCodePoint(vell::core::CodePointAt(bytes, 0, n)));
}


bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctal(char c) { return c >= '0' && c <= '7'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters whose case-fold orbit holds a non-ASCII character (K and the
// Kelvin sign, S and the long s): ignoring case, they may match a
// character that is not a word character.
bool foldsOutOfAscii(char c) { return c == 'k' || c == 'K' || c == 's' || c == 'S'; }

// Reads ch[0] at once, so `ch` must hold at least one byte.
bool isUpperChar(std::string_view ch, bool latin1) {
  const auto b = static_cast<unsigned char>(ch[0]);
  if (b < 0x80) return b >= 'A' && b <= 'Z';
  // The Latin-1 capitals run from 0xC0 to 0xDE, but 0xD7 in their midst is the multiplication
  // sign.
  if (latin1) return b >= 0xC0 && b <= 0xDE && b != 0xD7;
  utf8proc_int32_t cp = 0;
  if (utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(ch.data()),
                       static_cast<utf8proc_ssize_t>(ch.size()), &cp) <= 0) {
    return false;
  }
  return utf8proc_isupper(cp);
}

// Position just past `close` searched from `from`, or the end of the text.
std::size_t skipPast(std::string_view t, std::size_t from, char close) {
  // With no closing character the token takes all the remaining text, so the unclosed construct
  // reaches RE2 in one piece.
  const std::size_t at = t.find(close, from);
  return at == std::string_view::npos ? t.size() : at + 1;
}

// Word when the class (without its brackets) surely holds only word
// characters; anything else is left Unknown.
Side classSide(std::string_view body, bool negated) {
  // A negated class such as `[^a]` also matches blanks and punctuation, so its side cannot be
  // fixed.
  if (negated || body.empty()) return Side::Unknown;
  const auto sameGroup = [](char a, char b) {
    return (a >= 'a' && b <= 'z') || (a >= 'A' && b <= 'Z') || (a >= '0' && b <= '9');
  };
  for (std::size_t j = 0; j < body.size();) {
    const char c = body[j];
    if (c == '\\') {
      if (j + 1 < body.size() && (body[j + 1] == 'w' || body[j + 1] == 'd')) {
        j += 2;
        continue;
      }
      return Side::Unknown;
    }
    if (!IsWordByte(static_cast<unsigned char>(c))) return Side::Unknown;
    if (j + 2 < body.size() && body[j + 1] == '-') {
      // sameGroup looks only at the low bound of one end and the high bound of the other, so it
      // accepts `a-B`; the order test beside it rejects that. Together they leave ranges inside
      // a-z, A-Z or 0-9: `a-z_` is Word, `A-z` is Unknown.
      if (!sameGroup(c, body[j + 2]) || body[j + 2] < c) return Side::Unknown;
      j += 3;
      continue;
    }
    ++j;
  }
  return Side::Word;
}

// {n}, {n,} or {n,m}: the length of the repetition, or 0 when `{` is not
// one (RE2 then takes it literally).
std::size_t repeatLength(std::string_view t, std::size_t i, bool* optional) {
  std::size_t j = i + 1;
  const std::size_t digits = j;
  while (j < t.size() && isDigit(t[j])) ++j;
  if (j == digits) return 0;
  *optional = true;
  // The repetition is optional only if its minimum is all zeros: `{0,3}` and `{00}` are, `{10,}`
  // is not.
  for (std::size_t k = digits; k < j; ++k) {
    if (t[k] != '0') *optional = false;
  }
  if (j < t.size() && t[j] == ',') {
    ++j;
    while (j < t.size() && isDigit(t[j])) ++j;
  }
  // `*optional` may already have been written here, so the caller must ignore it when the result
  // is 0.
  if (j >= t.size() || t[j] != '}') return 0;
  return j + 1 - i;
}

void parseEscape(std::string_view t, std::size_t i, bool latin1, Token& tok, ParsedPattern& out) {
  const std::size_t n = t.size();
  tok.Kind = TokenKind::Atom;
  if (i + 1 >= n) {  // a trailing backslash: RE2 reports it
    tok.End = n;
    return;
  }
  const char d = t[i + 1];
  tok.End = i + 2;
  switch (d) {
    case '<': tok.Kind = TokenKind::WordStart; return;
    case '>': tok.Kind = TokenKind::WordEnd; return;
    case 'c':
      tok.Kind = TokenKind::IgnoreCase;
      out.IgnoreCaseEscape = true;
      return;
    // The quoted stretch, `\E` included, is a single Atom of unknown sides. Operators and `\<`
    // inside it are therefore never read as tokens, and Translate copies them as they stand.
    case 'Q': {
      const std::size_t e = t.find("\\E", i + 2);
      tok.End = e == std::string_view::npos ? n : e + 2;
      return;
    }
    case 'b': case 'B': case 'A': case 'z': tok.Kind = TokenKind::Assertion; return;
    case 'w':
      tok.First = tok.Last = Side::Word;
      tok.FoldSensitive = true;
      return;
    case 'd': tok.First = tok.Last = Side::Word; return;
    case 's': case 'W': tok.First = tok.Last = Side::NonWord; return;
    // The argument must belong to the token, or its characters would be taken for literals: `\pL`
    // ends after the L, `\x41` after two digits and `\x{263A}` after the brace.
    case 'p': case 'P': case 'x':
      if (i + 2 < n && t[i + 2] == '{') {
        tok.End = skipPast(t, i + 3, '}');
      } else if (d == 'x') {
        tok.End = std::min(n, i + 4);
      } else if (i + 2 < n) {
        tok.End = i + 2 + (latin1 ? 1 : CharLength(t, i + 2));
      }
      return;
    case 'a': case 'f': case 't': case 'n': case 'r': case 'v': {
      static constexpr std::string_view kNames = "aftnrv";
      static constexpr std::string_view kBytes = "\a\f\t\n\r\v";
      tok.Kind = TokenKind::Char;
      tok.Bytes = std::string(1, kBytes[kNames.find(d)]);
      tok.First = tok.Last = Side::NonWord;
      return;
    }
    default: break;
  }
  if (isOctal(d)) {  // \0, \012, \12: octal codes as RE2 reads them
    // At most three digits are taken, counting `d`: `\0123` is the code `\012` followed by a
    // literal 3.
    std::size_t j = i + 2;
    while (j < n && j < i + 4 && isOctal(t[j])) ++j;
    tok.End = j;
    return;
  }
  // The whole character goes into the token, so that the next one does not begin in the middle of
  // a UTF-8 sequence.
  if (static_cast<unsigned char>(d) >= 0x80) {
    tok.End = i + 1 + (latin1 ? 1 : CharLength(t, i + 1));
    return;
  }
  if (isAsciiLetter(d) || isDigit(d)) return;  // \C, \8 and RE2's errors
  // An escaped punctuation character stands for itself.
  tok.Kind = TokenKind::Char;
  tok.Bytes = std::string(1, d);
  // The underscore gets here as punctuation although it is a word character, hence the test.
  tok.First = tok.Last = IsWordByte(static_cast<unsigned char>(d)) ? Side::Word : Side::NonWord;
}

void parseClass(std::string_view t, std::size_t i, Token& tok) {
  const std::size_t n = t.size();
  std::size_t j = i + 1;
  bool negated = false;
  if (j < n && t[j] == '^') {
    negated = true;
    ++j;
  }
  const std::size_t bodyBegin = j;
  if (j < n && t[j] == ']') ++j;  // a leading ] is literal
  while (j < n && t[j] != ']') {
    if (t[j] == '\\') {
      // A `]` inside the braces must not end the class, so the scan jumps past the closing brace.
      if (j + 2 < n && (t[j + 1] == 'p' || t[j + 1] == 'P' || t[j + 1] == 'x') && t[j + 2] == '{') {
        j = skipPast(t, j + 3, '}');
      } else {
        j += 2;
      }
    } else if (t[j] == '[' && j + 1 < n && t[j + 1] == ':') {
      // The `]` of a named class such as `[:alpha:]` does not close the outer one. Without a `:]`
      // further on, the `[` is an ordinary member.
      const std::size_t e = t.find(":]", j + 2);
      j = e == std::string_view::npos ? j + 1 : e + 2;
    } else {
      ++j;
    }
  }
  tok.Kind = TokenKind::Atom;
  tok.FoldSensitive = true;
  // Stepping over an escape can also carry j one past the end, so the test has to be `>=`.
  if (j >= n) {  // unterminated: RE2 reports it
    tok.End = n;
    return;
  }
  tok.End = j + 1;
  tok.First = tok.Last = classSide(t.substr(bodyBegin, j - bodyBegin), negated);
}

void parseGroup(std::string_view t, std::size_t i, Token& tok, ParsedPattern& out) {
  const std::size_t n = t.size();
  tok.Kind = TokenKind::Open;
  tok.End = i + 1;
  if (i + 1 >= n || t[i + 1] != '?') {
    tok.Capturing = true;
    return;
  }
  if (i + 3 < n && t[i + 2] == 'P' && t[i + 3] == '<') {
    tok.Capturing = true;
    tok.End = skipPast(t, i + 4, '>');
    return;
  }
  std::size_t j = i + 2;
  while (j < n && (isAsciiLetter(t[j]) || t[j] == '-')) ++j;
  // This is set for a plain `(?:` too. Translate then treats fold-sensitive sides as unknown,
  // which costs an extra check but loses no match.
  out.InlineFlags = true;
  if (j < n && t[j] == ')') {
    // The token includes its own `)`, so it must not be an Open: no Close follows it, and the
    // depth counts in RequiredLiteral would be off.
    tok.Kind = TokenKind::FlagSet;
    tok.End = j + 1;
  } else if (j < n && t[j] == ':') {
    tok.End = j + 1;
  } else {
    tok.End = i + 2;  // (?= and the like: RE2 reports them
  }
}

}  // namespace

// Each branch sets End past Begin, which is what moves the loop forward and leaves no gap between
// tokens.
ParsedPattern ParsePattern(std::string_view t, bool latin1) {
  ParsedPattern out;
  const std::size_t n = t.size();
  std::size_t i = 0;
  while (i < n) {
    Token tok;
    tok.Begin = i;
    const char c = t[i];
    switch (c) {
      case '\\': parseEscape(t, i, latin1, tok, out); break;
      case '[': parseClass(t, i, tok); break;
      case '(': parseGroup(t, i, tok, out); break;
      case ')':
        tok.Kind = TokenKind::Close;
        tok.End = i + 1;
        break;
      case '|':
        tok.Kind = TokenKind::Alternate;
        tok.End = i + 1;
        break;
      case '^': case '$':
        tok.Kind = TokenKind::Assertion;
        tok.End = i + 1;
        break;
      case '.':
        tok.Kind = TokenKind::Atom;
        tok.End = i + 1;
        break;
      case '*': case '+': case '?':
        tok.Kind = TokenKind::Repeat;
        tok.Optional = c != '+';
        tok.End = i + 1;
        break;
      default: {
        bool optional = false;
        const std::size_t len = c == '{' ? repeatLength(t, i, &optional) : 0;
        if (len > 0) {
          tok.Kind = TokenKind::Repeat;
          tok.Optional = optional;
          tok.End = i + len;
          break;
        }
        const std::size_t charLen = latin1 ? 1 : CharLength(t, i);
        tok.Kind = TokenKind::Char;
        tok.End = i + charLen;
        tok.Bytes = std::string(t.substr(i, charLen));
        const auto b = static_cast<unsigned char>(c);
        tok.First = tok.Last = isWordChar(tok.Bytes, latin1) ? Side::Word : Side::NonWord;
        tok.FoldSensitive = b >= 0x80 || foldsOutOfAscii(c);
        tok.Upper = isUpperChar(tok.Bytes, latin1);
        break;
      }
    }
    // The lazy mark joins the repeat it follows. As a token of its own it would be an optional
    // Repeat, and `-+?\>` would look as if the `-` could be missing.
    if (tok.Kind == TokenKind::Repeat && tok.End < n && t[tok.End] == '?') ++tok.End;  // lazy
    if (tok.Upper) out.HasUpper = true;
    i = tok.End;
    out.Tokens.push_back(std::move(tok));
  }
  return out;
}

Translation Translate(std::string_view text, const ParsedPattern& parsed, bool foldCase) {
  // `\c` is left out before neighbours are compared, so in `\<\c-` the boundary is judged against
  // the `-`.
  std::vector<const Token*> toks;
  for (const Token& tok : parsed.Tokens) {
    if (tok.Kind != TokenKind::IgnoreCase) toks.push_back(&tok);
  }
  // An inline flag may switch folding on for any part of the pattern, so its presence alone makes
  // fold-sensitive sides unknown everywhere.
  const bool folding = foldCase || parsed.InlineFlags;
  const auto sideOf = [&](const Token* tok, bool first) {
    if (tok->Kind != TokenKind::Char && tok->Kind != TokenKind::Atom) return Side::Unknown;
    if (folding && tok->FoldSensitive) return Side::Unknown;
    return first ? tok->First : tok->Last;
  };
  const auto sideAfter = [&](std::size_t k) {  // what the text after toks[k] begins with
    if (k + 1 >= toks.size()) return Side::Unknown;
    // In `\<-*x` the `-` may match nothing and the x come first, so the next token does not settle
    // the side.
    if (k + 2 < toks.size() && toks[k + 2]->Kind == TokenKind::Repeat && toks[k + 2]->Optional) {
      return Side::Unknown;
    }
    return sideOf(toks[k + 1], true);
  };
  const auto sideBefore = [&](std::size_t k) {  // what the text before toks[k] ends with
    if (k == 0) return Side::Unknown;
    const Token* prev = toks[k - 1];
    // After a repeat that must match at least once, the repeated piece decides: `-+\>` ends in a
    // NonWord character, while `-*\>` may end in whatever comes before.
    if (prev->Kind == TokenKind::Repeat) {
      if (prev->Optional || k < 2) return Side::Unknown;
      prev = toks[k - 2];
    }
    return sideOf(prev, false);
  };

  Translation out;
  // Counts RE2's capture groups from left to right, the inserted ones included. `\<(a)` becomes
  // `()(a)`: the check gets group 1, the user's first group is RE2's 2, and Origin is 0, 0, 2, 3,
  // 4, 5.
  int group = 0;
  const auto emit = [&](std::string_view s, std::size_t origin) {
    out.Text += s;
    out.Origin.insert(out.Origin.end(), s.size(), origin);
  };
  for (std::size_t k = 0; k < toks.size(); ++k) {
    const Token& tok = *toks[k];
    if (tok.Kind == TokenKind::WordStart || tok.Kind == TokenKind::WordEnd) {
      const bool start = tok.Kind == TokenKind::WordStart;
      const Side side = start ? sideAfter(k) : sideBefore(k);
      // RE2's \b knows only ASCII words: a boundary next to a letter is
      // checked on the match, with the word characters of every script.
      if (side == Side::NonWord) {
        // `\b` and `\B` cannot both hold at one place, so this matches nothing. It adds no group
        // and needs no check.
        emit("\\b\\B", tok.Begin);
      } else {
        emit("()", tok.Begin);
        out.Checks.push_back(WordCheck{++group, start});
      }
      continue;
    }
    if (tok.Kind == TokenKind::Open && tok.Capturing) out.UserGroups.push_back(++group);
    for (std::size_t b = tok.Begin; b < tok.End; ++b) emit(text.substr(b, 1), b);
  }
  // The extra entry lets an offset at the very end of Text be mapped back as well.
  out.Origin.push_back(text.size());
  return out;
}

RequiredText RequiredLiteral(const ParsedPattern& parsed, bool foldCase) {
  std::vector<const Token*> toks;
  int depth = 0;
  bool whole = true;
  bool startsWord = false, endsWord = false;
  for (const Token& tok : parsed.Tokens) {
    if (tok.Kind == TokenKind::IgnoreCase) continue;
    if (tok.Kind == TokenKind::Open) ++depth;
    if (tok.Kind == TokenKind::Close) --depth;
    // Either side of a top-level `|` can match alone, so no string is common to all matches.
    // Alternatives inside a group do no harm, because the contents of groups are skipped below.
    if (tok.Kind == TokenKind::Alternate && depth <= 0) return {};
    // A \< first and a \> last keep the pattern a literal between word
    // boundaries (the word under the cursor searched for whole).
    if (endsWord) whole = false;  // something after a \>
    // Only a `\<` before everything else counts here; a later one falls through to the last branch
    // and clears `whole`.
    if (tok.Kind == TokenKind::WordStart && toks.empty()) {
      startsWord = true;
    } else if (tok.Kind == TokenKind::WordEnd) {
      endsWord = true;
    } else if (tok.Kind != TokenKind::Char || (foldCase && tok.FoldSensitive)) {
      whole = false;
    }
    toks.push_back(&tok);
  }
  std::string best;
  std::string run;
  // Ends the current run and keeps the longest, the earlier one on a tie: `foo.*barbaz` yields
  // `barbaz`.
  const auto flush = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  depth = 0;
  for (std::size_t k = 0; k < toks.size(); ++k) {
    const Token& tok = *toks[k];
    if (tok.Kind == TokenKind::Open || tok.Kind == TokenKind::Close) {
      depth += tok.Kind == TokenKind::Open ? 1 : -1;
      flush();
      continue;
    }
    // A group may be optional or hold alternatives, so nothing in it is relied on, and the text
    // before and after it is never joined.
    if (depth != 0) continue;
    if (tok.Kind == TokenKind::FlagSet) break;  // the rest may match otherwise
    if (tok.Kind != TokenKind::Char) {
      flush();
      continue;
    }
    // Ignoring case, `k`, `s` and non-ASCII characters have forms that an ASCII comparison would
    // miss, so they break the run: `Task` yields `ta`.
    const bool usable = !(foldCase && tok.FoldSensitive);
    const bool repeated = k + 1 < toks.size() && toks[k + 1]->Kind == TokenKind::Repeat;
    // The character may be absent, so it is dropped and its neighbours stay apart: `ab*c` must not
    // yield `abc` or `ac`.
    if (repeated && toks[k + 1]->Optional) {
      flush();
      continue;
    }
    if (!usable) {
      flush();
      continue;
    }
    for (char ch : tok.Bytes) {
      run += foldCase && ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    // One copy is certain but the number is not, so the run ends after it: `ab+c` yields `ab`,
    // since `abbc` does not contain `abc`.
    if (repeated) flush();
  }
  flush();
  RequiredText out;
  // Only characters, none repeated, none folding out of ASCII: one run.
  out.Whole = whole && !best.empty();
  // The word flags describe the ends of the whole match, so they are dropped when Bytes is only a
  // part of it.
  out.StartsWord = out.Whole && startsWord;
  out.EndsWord = out.Whole && endsWord;
  out.Bytes = std::move(best);
  return out;
}

}  // namespace vell::search
