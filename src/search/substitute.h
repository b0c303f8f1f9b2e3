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
// ignores case), `n` count the matches and change nothing. A count after
// the flags (`s/a/b/ 3`) means: from the range's last line, that many lines.
//
// In the replacement: `&` and `\0` are the whole match, `\1` to `\9` the
// groups (empty for a group the pattern lacks or that took no part), `\r`
// and `\n` break the line there (lines have no terminators, so a newline
// can only mean a new line), `\t` is a tab, `\&` and `\\` are `&` and `\`,
// and a backslash before any other character gives that character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/pattern.h"

namespace vell::search {

struct ReplacementPart {
  enum class Kind { Text, Group, LineBreak };
  Kind Type = Kind::Text;
  std::string Text;  // Text
  int Group = 0;     // Group: 0 is the whole match

  bool operator==(const ReplacementPart&) const = default;
};

struct Replacement {
  std::vector<ReplacementPart> Parts;
};

Replacement ParseReplacement(std::string_view text);

struct Substitution {
  std::string Pattern;  // empty: the last search pattern (the caller's)
  Replacement With;
  bool Global = false;
  bool CountOnly = false;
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
// "Positive count required", "Trailing characters: REST".
ParsedSubstitution ParseSubstitute(std::string_view args);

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

// "N substitutions on M lines" ("N matches on M lines" with `n`), singular
// where the number is 1.
std::string SubstitutionSummary(std::int64_t count, std::int64_t lines, bool countOnly);

}  // namespace vell::search
