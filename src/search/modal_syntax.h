// The pattern language users of modal editors type, translated once per
// pattern into RE2's syntax (with the three extensions pattern_syntax.h
// knows: `\<`, `\>` and `\c`), so that matching stays linear in time.
//
// Magic (the default): `.`, `*`, `[...]`, `~`, `^` and `$` are special
// as they are; `\(` `\)` `\%(` `\|` `\+` `\?` `\=` `\{n,m}` `\{-n,m}`
// `\<` `\>` are operators only with the backslash, and `(`, `)`, `|`, `+`,
// `?`, `=`, `{`, `}`, `<`, `>` stand for themselves. `\v` (very magic)
// makes every ASCII punctuation character an operator without the
// backslash, `\M` (nomagic) leaves only `^` and `$`, `\V` (very nomagic)
// only the backslash; `\m` goes back to magic. A backslash swaps the two
// readings of a character in any of them.
//
// Escapes: `\s \S \d \D \w \W \a \A \l \L \u \U \x \X \h \H \o \O` and
// `\i \I \k \K \f \F \p \P` (ASCII classes), `\_` before one of them, `.`
// or `[` adds the line break; `\n` is a line break, `\t \e \r \b` their
// controls, `\zs` and `\ze` set where the match starts and ends, `\%V` is
// inside the last visual area, `\c` ignores case and `\C` keeps it,
// `\%d123 \%xff \%u20ac` a character by its code. `^` is special only at
// the start of the pattern or of a branch, `$` only at the end; `*` at
// the start stands for itself. `~` is the last replacement string.
//
// Refused: back-references in a pattern (`\1`..`\9`) and look-around
// (`\@=` and friends), which no linear-time matcher has, and unknown
// escapes; each with a message naming the part of the pattern at fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vell::search {

// What a capturing group of the translated text stands for.
enum class GroupRole { User, MatchStart, MatchEnd, InArea };

struct ModalPattern {
  std::string Text;                  // for pattern_syntax.h
  std::vector<std::size_t> Origin;   // Origin[i]: the user's offset of Text[i]; one more at the end
  std::vector<GroupRole> Groups;     // each capturing group of Text, in order
  bool MatchCase = false;            // \C was given
  // How many line breaks a match may hold (capped at kMostLineBreaks
  // where the pattern repeats one without bound).
  int LineBreaks = 0;
  std::string Error;                 // "Invalid pattern: ..." when refused
};

inline constexpr int kMostLineBreaks = 100;

// `lastReplacement` is what `~` matches.
ModalPattern TranslateModal(std::string_view text, std::string_view lastReplacement);

// `text` with every character this syntax could read as an operator made
// literal (for the default, magic, syntax).
std::string EscapeModal(std::string_view text);

}  // namespace vell::search
