// The `:s` command's text: parsing `s/pat/rep/flags count` and replacing
// matches in one line.
//
// The delimiter is the first character after the command name and may be
// any ASCII punctuation except the backslash. In the pattern and in the
// replacement, a backslash before the delimiter gives the delimiter
// character itself, taken literally (`s.a\.b.x.` looks for "a.b"). The
// closing delimiters may be left out: `s/pat/rep`, `s/pat` (delete it).
// Flags: `g` every match in the line (else the first), `i` ignore case, `I`
// match case (the last of `i` and `I` wins; `\c` in the pattern still
// ignores case), `n` count the matches and change nothing, `c` ask before
// each one, `e` no error when nothing matches, `r` (with `:s` alone or
// `:&&`) the last search pattern instead of the last substitution's, `&`
// (first) the flags of the last substitution kept. A count after the flags
// (`s/a/b/ 3`) means: from the range's last line, that many lines.
//
// In the replacement: `&` and `\0` are the whole match, `\1` to `\9` the
// groups (empty for a group the pattern lacks or that took no part), `\r`
// and `\n` break the line there (lines have no terminators, so a newline
// can only mean a new line), `\t` is a tab, `\&` and `\\` are `&` and `\`,
// `\u` and `\l` make the next character upper or lower case, `\U` and
// `\L` all that follows until `\e` or `\E`, `~` is the previous
// replacement, and a backslash before any other character gives that
// character.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/joined_lines.h"
#include "search/pattern.h"

namespace vell::search {

struct ReplacementPart {
  // Case: what follows changes case (Text "u", "l", "U", "L", or "e").
  enum class Kind { Text, Group, LineBreak, Case };
  Kind Type = Kind::Text;
  std::string Text;  // Text, Case
  int Group = 0;     // Group: 0 is the whole match

  bool operator==(const ReplacementPart&) const = default;
};

struct Replacement {
  std::vector<ReplacementPart> Parts;
};

Replacement ParseReplacement(std::string_view text);

// `text` with each `~` not after a backslash replaced by `previous`.
std::string ExpandTilde(std::string_view text, std::string_view previous);

struct Substitution {
  std::string Pattern;  // empty: the last search pattern (the caller's)
  std::string WithText;  // the replacement as typed, `~` expanded
  Replacement With;
  bool Global = false;
  bool CountOnly = false;
  bool Confirm = false;
  bool NoError = false;
  bool LastSearch = false;  // `r`
  bool KeepFlags = false;   // `&`
  std::optional<bool> IgnoreCase;  // from `i` / `I`; absent: the options decide
  std::optional<std::int64_t> Count;
  // `:s` with no pattern (just flags and a count, if any): the caller
  // repeats its last substitution, with these flags.
  bool Repeat = false;
};

struct ParsedSubstitution {
  std::optional<Substitution> Value;
  std::string Error;  // when Value is empty
};

// `args` is what follows the command name: "/pat/rep/g 3", or "" for `:s`.
// Errors: "Invalid delimiter: X", "Invalid substitute flags: REST",
// "Positive count required", "Trailing characters: REST", and the growth
// budget's message when the `~`s would make a replacement past it.
// `previousReplacement` is what `~` in the replacement stands for. With
// `flagsOnly` (`:&` and `:~`, which take no pattern) `args` are flags and
// a count, and a first `&` keeps the last substitution's flags.
ParsedSubstitution ParseSubstitute(std::string_view args, std::string_view previousReplacement = {},
                                   bool flagsOnly = false);

// The pattern options with the `i` or `I` flag applied.
PatternOptions CaseOptions(PatternOptions options, const Substitution& substitution);

struct LineSubstitution {
  std::int64_t Count = 0;          // matches replaced
  std::vector<std::string> Lines;  // the new text, split at line breaks; empty when Count is 0
};

// Replaces the first match in `line` (every one with `global`). After an
// empty match the next search starts one character on, and an empty match
// right where the previous match ended is skipped, so `s/x*/-/g` turns
// "abc" into "-a-b-c-".
LineSubstitution SubstituteLine(const Pattern& pattern, std::string_view line,
                                const Replacement& with, bool global);

// The same for many lines in a row: appends the new text of `line` to
// `out` (each line made exactly as long as it is) and gives the count of
// matches replaced; with none, appends nothing. `scratch` is room the
// caller keeps from line to line, so a line is built without growing.
std::int64_t SubstituteInto(const Pattern& pattern, std::string_view line, const Replacement& with,
                            bool global, std::vector<std::string>& out, std::string& scratch);

// For a replacement without a line break: appends the new text of `line`
// to `out` itself and gives the count of matches replaced; with none,
// appends nothing. No allocation when `out` has the room.
std::int64_t SubstituteOnto(const Pattern& pattern, std::string_view line, const Replacement& with, bool global,
                            std::string& out);

// The replacement for one match: `groups` as NextWithGroups gives them,
// over `text`; each line break of the replacement calls breakLine(out).
void AppendReplacement(std::string& out, std::string_view text, const Replacement& with,
                       const std::vector<std::optional<LineMatch>>& groups, LineMatch whole,
                       const std::function<void(std::string&)>& breakLine);

struct JoinedSubstitution {
  std::int64_t Count = 0;  // matches replaced
  std::int64_t Lines = 0;  // lines they began on
  // Lines First .. Last of the text become NewLines (none when Count is 0).
  std::int64_t First = -1;
  std::int64_t Last = -1;
  std::vector<std::string> NewLines;
};

// For a pattern that may match line breaks: the matches in `text` that
// begin on lines up to `lastLine` (the first of each line, every one with
// `global`), one after another as in a line.
JoinedSubstitution SubstituteJoined(const Pattern& pattern, const JoinedLines& text, std::int64_t lastLine,
                                    const Replacement& with, bool global);

// The highest group the replacement uses.
int LastGroupOf(const Replacement& with);

// "N substitutions on M lines" ("N matches on M lines" with `n`), singular
// where the number is 1.
std::string SubstitutionSummary(std::int64_t count, std::int64_t lines, bool countOnly);

}  // namespace vell::search
