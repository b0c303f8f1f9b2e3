/*
 * Parses a substitution command into a pattern, replacement parts, flags and count, and applies
 * the parts to one line at a time. ParseReplacement resolves the escapes once, so the per-line
 * work only walks a list of parts. SubstituteInto and SubstituteOnto share one matching loop and
 * differ in what they do at a line break; SubstituteLine is a wrapper round the first. The loop
 * copies the untouched text between matches and works in byte offsets, stepping by whole
 * characters after empty matches.
 */
#include "search/substitute.h"

#include <algorithm>

#include "search/delimited.h"
#include "search/utf8.h"

namespace vell::search {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Joins neighbouring text into one part, so `a\tb` ends up as a single Text part rather than
// three.
void addText(Replacement& r, std::string_view text) {
  if (r.Parts.empty() || r.Parts.back().Type != ReplacementPart::Kind::Text) {
    r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::Text, {}, 0});
  }
  r.Parts.back().Text += text;
}

std::string counted(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

Replacement ParseReplacement(std::string_view text) {
  Replacement r;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::Group, {}, 0});
      continue;
    }
    // A backslash that ends the text has nothing to escape and is kept as a literal backslash.
    if (c != '\\' || i + 1 == text.size()) {
      addText(r, text.substr(i, 1));
      continue;
    }
    const char e = text[++i];
    if (e >= '0' && e <= '9') {
      r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::Group, {}, e - '0'});
    } else if (e == 'r' || e == 'n') {
      r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::LineBreak, {}, 0});
    } else if (e == 't') {
      addText(r, "\t");
    } else {
      // Adds just one byte. If the escaped character is longer in UTF-8, its other bytes follow
      // through the ordinary text branch and join the same part.
      addText(r, text.substr(i, 1));
    }
  }
  return r;
}

ParsedSubstitution ParseSubstitute(std::string_view args) {
  Substitution s;
  std::size_t i = 0;
  // The delimiter must be the very first character. Otherwise blanks are skipped and only a flag,
  // a digit or the end may follow, which makes this a repeat.
  if (!args.empty() && IsDelimiter(args[0])) {
    const char delimiter = args[0];
    i = 1;
    s.Pattern = TakeDelimited(args, i, delimiter, true);
    s.With = ParseReplacement(TakeDelimited(args, i, delimiter, false));
  } else {
    while (i < args.size() && isSpace(args[i])) ++i;
    if (i < args.size() && !(args[i] >= '0' && args[i] <= '9') &&
        std::string_view("giIn").find(args[i]) == std::string_view::npos) {
      return {std::nullopt, "Invalid delimiter: " + std::string(args.substr(i, CharLength(args, i)))};
    }
    s.Repeat = true;
  }
  // A digit ends the flags as a blank does, so `g3` and `g 3` read the same.
  for (; i < args.size() && !isSpace(args[i]) && !(args[i] >= '0' && args[i] <= '9'); ++i) {
    switch (args[i]) {
      case 'g': s.Global = true; break;
      case 'n': s.CountOnly = true; break;
      case 'i': s.IgnoreCase = true; break;
      case 'I': s.IgnoreCase = false; break;
      default: return {std::nullopt, "Invalid substitute flags: " + std::string(args.substr(i))};
    }
  }
  while (i < args.size() && isSpace(args[i])) ++i;
  if (i < args.size() && args[i] >= '0' && args[i] <= '9') {
    std::int64_t count = 0;
    for (; i < args.size() && args[i] >= '0' && args[i] <= '9'; ++i) {
      const int digit = args[i] - '0';
      // A count too large for the type sticks at INT64_MAX, so it cannot wrap round to a small or
      // negative one.
      count = count > (INT64_MAX - digit) / 10 ? INT64_MAX : count * 10 + digit;
    }
    if (count == 0) return {std::nullopt, "Positive count required"};
    s.Count = count;
  }
  while (i < args.size() && isSpace(args[i])) ++i;
  if (i < args.size()) return {std::nullopt, "Trailing characters: " + std::string(args.substr(i))};
  return {std::move(s), {}};
}

PatternOptions CaseOptions(PatternOptions options, const Substitution& substitution) {
  // An explicit flag also turns SmartCase off, so that the flag alone decides; without a flag both
  // options pass through unchanged.
  if (substitution.IgnoreCase) {
    options.IgnoreCase = *substitution.IgnoreCase;
    options.SmartCase = false;
  }
  return options;
}

LineSubstitution SubstituteLine(const Pattern& pattern, std::string_view line,
                                const Replacement& with, bool global) {
  LineSubstitution result;
  std::string scratch;
  result.Count = SubstituteInto(pattern, line, with, global, result.Lines, scratch);
  return result;
}

namespace {

// Appends the new text of `line` to `current`; at each line break of the
// replacement, breakLine(current) takes what is there. The count of
// matches replaced; with none, nothing was appended.
template <class BreakLine>
std::int64_t substituteLine(const Pattern& pattern, std::string_view line, const Replacement& with, bool global,
                            std::string& current, BreakLine breakLine) {
  const auto size = static_cast<std::int64_t>(line.size());
  // The highest group the replacement uses, 2 for `\2-\1`. At 0 the plain search will do, since
  // the whole match comes from the match itself.
  int lastGroup = 0;
  for (const ReplacementPart& part : with.Parts) {
    if (part.Type == ReplacementPart::Kind::Group) lastGroup = std::max(lastGroup, part.Group);
  }
  std::vector<std::optional<LineMatch>> groups;
  std::int64_t count = 0;
  std::int64_t copied = 0;
  // -1 equals no offset, so an empty match at the start of the line is not taken for one touching
  // an earlier match.
  std::int64_t lastEnd = -1;
  const auto piece = [&](std::int64_t from, std::int64_t to) {
    return line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  };
  // An offset equal to the size is still searched, so that patterns such as `$` can match at the
  // end of the line or in an empty line.
  for (std::int64_t from = 0; from <= size;) {
    const auto m = lastGroup == 0 ? pattern.Next(line, from)
                                  : pattern.NextWithGroups(line, from, &groups, lastGroup);
    if (!m) break;
    const bool empty = m->Begin == m->End;
    const std::int64_t after =
        empty ? m->Begin + static_cast<std::int64_t>(CharLength(line, static_cast<std::size_t>(m->Begin)))
              : m->End;
    // Replacing `x*` with `-` in "axb": empty at 0, "x" from 1 to 2, then the empty match at 2 is
    // skipped and the one at 3 counts, giving "-a-b-". At the end of the line CharLength gives 1,
    // which takes the offset past the size and ends the loop.
    if (empty && m->Begin == lastEnd) {
      from = after;
      continue;
    }
    current += piece(copied, m->Begin);
    for (const ReplacementPart& part : with.Parts) {
      switch (part.Type) {
        case ReplacementPart::Kind::Text: current += part.Text; break;
        case ReplacementPart::Kind::Group:
          if (part.Group == 0) {
            current += piece(m->Begin, m->End);
          } else if (part.Group < static_cast<int>(groups.size()) && groups[part.Group]) {
            current += piece(groups[part.Group]->Begin, groups[part.Group]->End);
          }
          break;
        case ReplacementPart::Kind::LineBreak:
          breakLine(current);
          break;
      }
    }
    copied = m->End;
    lastEnd = m->End;
    ++count;
    if (!global) break;
    from = after;
  }
  // The tail is added only after a replacement, which keeps the promise that the target is
  // untouched when nothing matched.
  if (count > 0) current += piece(copied, size);
  return count;
}

}  // namespace

std::int64_t SubstituteInto(const Pattern& pattern, std::string_view line, const Replacement& with,
                            bool global, std::vector<std::string>& out, std::string& scratch) {
  const std::size_t firstOut = out.size();
  scratch.clear();
  // Copies the finished line instead of moving it, so `scratch` keeps its buffer for the next one.
  const std::int64_t count = substituteLine(pattern, line, with, global, scratch, [&](std::string& current) {
    out.emplace_back(current);
    current.clear();
  });
  if (count == 0) {
    out.resize(firstOut);
    return 0;
  }
  // What follows the last break is a line of its own even when empty: replacing "b" in "ab" with a
  // line break gives "a" and "".
  out.emplace_back(scratch);
  return count;
}

std::int64_t SubstituteOnto(const Pattern& pattern, std::string_view line, const Replacement& with, bool global,
                            std::string& out) {
  const std::size_t start = out.size();
  // A line break part adds nothing here, so the text on both sides of it would run together.
  const std::int64_t count = substituteLine(pattern, line, with, global, out, [](std::string&) {});
  if (count == 0) out.resize(start);
  return count;
}

std::string SubstitutionSummary(std::int64_t count, std::int64_t lines, bool countOnly) {
  return (countOnly ? counted(count, "match", "matches")
                    : counted(count, "substitution", "substitutions")) +
         " on " + counted(lines, "line", "lines");
}

}  // namespace vell::search
