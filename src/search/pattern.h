// A search pattern compiled for RE2, matched against one line at a time,
// or against a few lines joined by line breaks when it can match one.
//
// Syntax: what users of modal editors type (modal_syntax.h), translated
// once to RE2's (linear-time matching, so no pattern can hang the editor)
// with `\<` and `\>` for the start and end of a word and `\c` anywhere to
// ignore case; pattern_syntax.h says how those are translated and where the
// translation is approximate. Word characters are the ASCII letters, digits
// and underscore, as for the word motions.
//
// Case: `\c` ignores case whatever the options, `\C` keeps it; otherwise
// IgnoreCase does, unless SmartCase is on and the pattern has an upper-case
// letter (one that stands for itself: the letters of escapes such as `\S`
// or `\W` do not count).
//
// Bytes: a line is matched as UTF-8 text, so `.` is one character, `é`
// may be typed and case folding knows non-ASCII letters. Bytes that are not
// UTF-8 are no character at all: `.` or `[^x]` never match them, but they
// break nothing and the literal text around them matches as usual. A
// pattern that is itself not valid UTF-8 (say, the word under the cursor
// holds such bytes) is matched byte by byte instead (RE2's Latin-1 mode),
// so that its bytes are found as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell::search {

// An area of the text (the last visual selection), which `\%V` matches
// inside. Columns are bytes, both ends included.
struct PatternArea {
  enum class Shape { Chars, Lines, Block };
  Shape Kind = Shape::Chars;
  std::int64_t FirstLine = 0;
  std::int64_t FirstCol = 0;
  std::int64_t LastLine = -1;
  std::int64_t LastCol = 0;

  bool Contains(std::int64_t line, std::int64_t col) const;
  bool operator==(const PatternArea&) const = default;
};

struct PatternOptions {
  bool IgnoreCase = false;
  bool SmartCase = false;
  std::string LastReplacement = {};  // what `~` matches
  std::optional<PatternArea> Area = {};  // where `\%V` matches (none: nowhere)

  bool operator==(const PatternOptions&) const = default;
};

// Where the text a pattern is matched against lies: the number of its
// first line and, for lines joined by line breaks, the offset each one
// starts at. Only `\%V` needs it; without it `\%V` matches nowhere.
struct TextPlace {
  std::int64_t FirstLine = 0;
  const std::vector<std::int64_t>* Starts = nullptr;  // null: one line
};

// A match in one line: bytes [Begin, End).
struct LineMatch {
  std::int64_t Begin = 0;
  std::int64_t End = 0;

  bool operator==(const LineMatch&) const = default;
};

class Pattern {
 public:
  // nullopt when RE2 refuses the pattern; `error` is then
  // "Invalid pattern: " and RE2's message (quoting the user's text).
  static std::optional<Pattern> Compile(std::string_view text, PatternOptions options,
                                        std::string& error);

  // The pattern as the user typed it.
  const std::string& Text() const;
  bool IgnoresCase() const;
  // The number of the user's capture groups.
  int GroupCount() const;
  // How many line breaks a match may hold (0: matches stay in one line);
  // a pattern repeating one without bound says kMostLineBreaks.
  int LineBreaks() const;

  // The leftmost match that starts at or after `from` and lies within
  // line[from, end) (`end` past the line: the whole line). `^`, `$`, `\b`
  // and the word boundaries see the whole line around that window.
  // With `\zs` the match found starts at or after `from` though the text
  // it needs may begin before.
  std::optional<LineMatch> Next(std::string_view line, std::int64_t from = 0,
                                std::int64_t end = INT64_MAX, const TextPlace* place = nullptr) const;

  // As Next, also giving the user's groups up to `lastGroup`: (*groups)[0]
  // is the match, (*groups)[k] group k, nullopt for a group that took no
  // part or that the pattern lacks. Asking for fewer groups costs less.
  std::optional<LineMatch> NextWithGroups(std::string_view line, std::int64_t from,
                                          std::vector<std::optional<LineMatch>>* groups,
                                          int lastGroup = 9, const TextPlace* place = nullptr) const;

  // Whether the pattern matches anywhere in `line`.
  bool MatchesLine(std::string_view line, const TextPlace* place = nullptr) const;

  // False when no match can lie within `text` (it lacks a string every
  // match contains); true means RE2 must be asked.
  bool MightMatch(std::string_view text) const;

  // The bytes every match contains, as MightMatch looks for them (ignoring
  // ASCII case when the pattern ignores case): their length, 0 when the
  // pattern has none; and where they first occur in text at or after
  // `from`, npos when they do not. Text here may be many lines at once.
  std::size_t RequiredSize() const;
  std::size_t FindRequired(std::string_view text, std::size_t from) const;

 private:
  struct Impl;
  explicit Pattern(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::optional<LineMatch> next(std::string_view line, std::int64_t from, std::int64_t end,
                                std::vector<std::optional<LineMatch>>* groups,
                                int lastGroup, const TextPlace* place) const;

  std::shared_ptr<const Impl> impl_;
};

// `text` with the characters the pattern syntax could read as operators
// escaped, so that it matches itself.
std::string EscapePattern(std::string_view text);

// The pattern a whole-word search for `word` uses (the `*` and `#`
// commands): the escaped word between `\<` and `\>`, where a boundary is
// put only on a side that ends with a word character (so `->` or `é` are
// searched as they are).
std::string WholeWordPattern(std::string_view word);

}  // namespace vell::search
