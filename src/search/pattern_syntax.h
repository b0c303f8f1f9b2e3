// How a pattern as the user types it becomes an RE2 pattern (internal to
// the search library; use pattern.h).
//
// The user's syntax is RE2's plus three escapes, which RE2 would otherwise
// read as literal characters:
//   \c  anywhere: ignore case for the whole pattern (the escape is dropped);
//   \<  the start of a word: the next character is a word character and the
//       previous one is not (or there is none);
//   \>  the end of a word: the previous character is a word character and
//       the next one is not (or there is none).
// Word characters are the ASCII letters, digits and underscore, the same
// ones RE2's \b tests, so the boundaries become \b where the pattern fixes
// the side of the word:
//   - `\<` before a character that is always a word character (`\<foo`,
//     `\<\d`) is exactly `\b`; `\>` after one likewise;
//   - `\<` before a character that never is one (`\< `, `\<-`), or `\>`
//     after one, can never hold and becomes `\b\B`, which matches nothing;
//   - otherwise (`\<.`, `\<(a|-)`, `\<` at the end, `x*\>`, and letters or
//     `\w` that case folding can turn into non-ASCII characters) it becomes
//     `\b` followed by an empty capture group, and the match is kept only if
//     the boundary at that group faces the right way. RE2 cannot be told to
//     try another way of matching from the same start, so in this last case
//     a match that needs a different path from that start is not found
//     (the search goes on from the next start); nothing wrong is reported.
// Capture groups keep the user's numbering (\1 is the user's first group)
// through a table from the user's groups to RE2's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vell::search {

// Which kind of character a piece of pattern begins or ends with.
enum class Side { Word, NonWord, Unknown };

enum class TokenKind {
  Char,        // one literal character
  Atom,        // anything else that matches one or more characters
  Repeat,      // * + ? {n,m} (with an optional ? after)
  Open,        // ( (?: (?i: and other groups
  Close,       // )
  Alternate,   // |
  FlagSet,     // (?i) and other flags for the rest of the group
  Assertion,   // ^ $ \b \B \A \z
  WordStart,   // \<
  WordEnd,     // \>
  IgnoreCase,  // \c
};

struct Token {
  TokenKind Kind = TokenKind::Atom;
  std::size_t Begin = 0;  // where the token lies in the user's text
  std::size_t End = 0;
  Side First = Side::Unknown;  // Char and Atom: the side of its first and
  Side Last = Side::Unknown;   // last characters
  bool FoldSensitive = false;  // the sides may differ when case is ignored
  bool Capturing = false;      // Open: a numbered group
  bool Optional = false;       // Repeat: may match zero times
  bool Upper = false;          // Char: an upper-case letter
  std::string Bytes;           // Char: the bytes it matches, case kept
};

struct ParsedPattern {
  std::vector<Token> Tokens;
  bool IgnoreCaseEscape = false;  // \c was given
  bool HasUpper = false;          // some literal character is upper-case
  bool InlineFlags = false;       // (?i) or (?i:...) and friends appear
};

// Splits `text` into tokens; never fails (what RE2 rejects is passed on to
// it unchanged). `latin1`: every byte is one character.
ParsedPattern ParsePattern(std::string_view text, bool latin1);

struct WordCheck {
  int Group = 0;       // RE2 group marking the boundary
  bool Start = false;  // \< (else \>)
};

struct Translation {
  std::string Text;                 // for RE2
  std::vector<std::size_t> Origin;  // Origin[i]: user offset of Text[i]; one more at the end
  std::vector<int> UserGroups;      // RE2 group number of the user's group k at [k - 1]
  std::vector<WordCheck> Checks;
};

// `foldCase`: the pattern is compiled ignoring case.
Translation Translate(std::string_view text, const ParsedPattern& parsed, bool foldCase);

struct RequiredText {
  // A string every match must contain (empty when none is known). With
  // `foldCase` it is lower-case ASCII and must be looked for ignoring ASCII
  // case: it then holds no letter that folds to a non-ASCII character.
  std::string Bytes;
  // The pattern is nothing but this string: its first occurrence is the
  // match RE2 would find (with StartsWord or EndsWord, its first
  // occurrence that begins or ends a word, as \< or \> around it ask).
  bool Whole = false;
  bool StartsWord = false;
  bool EndsWord = false;
};

RequiredText RequiredLiteral(const ParsedPattern& parsed, bool foldCase);

}  // namespace vell::search
