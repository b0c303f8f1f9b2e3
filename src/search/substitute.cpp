/*
 * Parses the arguments of a substitution and applies it to text. ParseSubstitute expands `~` first
 * and then has ParseReplacement turn the text into parts, which AppendReplacement plays back for
 * each match. One walk over a line's matches serves SubstituteLine, SubstituteInto and
 * SubstituteOnto, which differ in where the new text goes. SubstituteJoined makes a similar walk
 * over lines joined by line breaks, and reports which lines its result stands for.
 */
#include "search/substitute.h"

#include <utf8proc.h>

#include <algorithm>

#include "core/budget.h"
#include "search/delimited.h"
#include "search/utf8.h"

namespace vell::search {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Text is added to the last part when that is text as well, so a run of plain characters becomes
// one part.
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
    // A backslash that ends the text has nothing to escape and is kept as a character.
    if (c != '\\' || i + 1 == text.size()) {
      addText(r, text.substr(i, 1));
      continue;
    }
    const char e = text[++i];
    if (std::string_view("uUlLeE").find(e) != std::string_view::npos) {
      // Both spellings of the end mark become 'e', the one letter AppendReplacement tests for.
      const char kind = e == 'E' ? 'e' : e;
      r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::Case, std::string(1, kind), 0});
    } else if (e >= '0' && e <= '9') {
      r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::Group, {}, e - '0'});
    } else if (e == 'r' || e == 'n') {
      r.Parts.push_back(ReplacementPart{ReplacementPart::Kind::LineBreak, {}, 0});
    } else if (e == 't') {
      addText(r, "\t");
    } else {
      // Drops the backslash and keeps the byte after it. The other bytes of a longer UTF-8
      // character follow as plain text and join the same part.
      addText(r, text.substr(i, 1));
    }
  }
  return r;
}

std::string ExpandTilde(std::string_view text, std::string_view previous) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      // Copies the backslash together with the character after it, so `\~` stays for
      // ParseReplacement to turn into a plain `~`, while in `\\~` the pair is used up and the
      // tilde expands. The inserted text is not scanned again.
      out += text.substr(i, 2);
      ++i;
    } else if (text[i] == '~') {
      out += previous;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Reads from left to right with one index, i: pattern, replacement, flags, count. Each stage
// starts where the one before stopped, so their order matters, and what is left at the end is an
// error.
ParsedSubstitution ParseSubstitute(std::string_view args, std::string_view previousReplacement,
                                   bool flagsOnly) {
  Substitution s;
  std::size_t i = 0;
  if (!flagsOnly && !args.empty() && IsDelimiter(args[0])) {
    const char delimiter = args[0];
    i = 1;
    s.Pattern = TakeDelimited(args, i, delimiter, true);
    const std::string typed = TakeDelimited(args, i, delimiter, false);
    // Each ~ is the whole replacement before: under :g, with two of them,
    // the text doubles line after line. Past the growth budget it is
    // refused before it is made.
    const auto tildes = static_cast<std::int64_t>(std::count(typed.begin(), typed.end(), '~'));
    // Dividing the budget instead of multiplying the sizes keeps the test from overflowing. An
    // escaped `\~` is counted too, so the estimate can be too high: with a budget of 1000, 10
    // bytes typed and 3 tildes, a previous text over 330 bytes is refused.
    if (tildes > 0 && static_cast<std::int64_t>(previousReplacement.size()) >
                          (core::BufferBudgetBytes() - static_cast<std::int64_t>(typed.size())) / tildes) {
      return {std::nullopt, core::BudgetMessage()};
    }
    s.WithText = ExpandTilde(typed, previousReplacement);
    s.With = ParseReplacement(s.WithText);
  } else {
    while (i < args.size() && isSpace(args[i])) ++i;
    // Without a pattern, the first character has to be a digit or a flag; another one is reported
    // as a delimiter that is not allowed. CharLength puts the whole character into the message,
    // not just its first byte.
    if (i < args.size() && !(args[i] >= '0' && args[i] <= '9') &&
        std::string_view("giIncer&").find(args[i]) == std::string_view::npos) {
      return {std::nullopt, "Invalid delimiter: " + std::string(args.substr(i, CharLength(args, i)))};
    }
    s.Repeat = true;
  }
  // `&` is taken only here, ahead of the other flags; a later one falls through to the flag error.
  if (i < args.size() && args[i] == '&') {
    s.KeepFlags = true;
    ++i;
  }
  for (; i < args.size() && !isSpace(args[i]) && !(args[i] >= '0' && args[i] <= '9'); ++i) {
    switch (args[i]) {
      case 'g': s.Global = true; break;
      case 'c': s.Confirm = true; break;
      case 'e': s.NoError = true; break;
      case 'r': s.LastSearch = true; break;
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
      // Tests before multiplying, so a count too large to hold stays at INT64_MAX instead of
      // overflowing.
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
  if (substitution.IgnoreCase) {
    options.IgnoreCase = *substitution.IgnoreCase;
    // SmartCase goes off with either flag, so the setting cannot override what was typed. Without
    // a flag the options pass through unchanged.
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
std::int64_t substituteLine(const Pattern& pattern, std::string_view line, const Replacement& with, bool global,
                            std::string& current, const std::function<void(std::string&)>& breakLine) {
  const auto size = static_cast<std::int64_t>(line.size());
  const int lastGroup = LastGroupOf(with);
  std::vector<std::optional<LineMatch>> groups;
  std::int64_t count = 0;
  // `copied` is how far the source has been written out, and `lastEnd` is where the last replaced
  // match ended. It starts at -1 so that an empty match at column 0 counts.
  std::int64_t copied = 0;
  std::int64_t lastEnd = -1;
  const auto piece = [&](std::int64_t from, std::int64_t to) {
    return line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  };
  // Runs up to and including size, so that an empty match at the end of the line, or in an empty
  // line, is found.
  for (std::int64_t from = 0; from <= size;) {
    // The groups are asked for only when the replacement uses one above 0.
    const auto m = lastGroup == 0 ? pattern.Next(line, from)
                                  : pattern.NextWithGroups(line, from, &groups, lastGroup);
    if (!m) break;
    const bool empty = m->Begin == m->End;
    // An empty match moves on by a whole character, so that the search advances and does not
    // restart inside a UTF-8 sequence. At the end of the line CharLength gives 1, which takes
    // `from` past size and ends the loop.
    const std::int64_t after =
        empty ? m->Begin + static_cast<std::int64_t>(CharLength(line, static_cast<std::size_t>(m->Begin)))
              : m->End;
    if (empty && m->Begin == lastEnd) {
      from = after;
      continue;
    }
    current += piece(copied, m->Begin);
    if (lastGroup == 0 && groups.size() != 1) groups.assign(1, *m);
    if (lastGroup == 0) groups[0] = *m;
    AppendReplacement(current, line, with, groups, *m, breakLine);
    copied = m->End;
    lastEnd = m->End;
    ++count;
    if (!global) break;
    from = after;
  }
  if (count > 0) current += piece(copied, size);
  return count;
}

}  // namespace

std::int64_t SubstituteInto(const Pattern& pattern, std::string_view line, const Replacement& with,
                            bool global, std::vector<std::string>& out, std::string& scratch) {
  const std::size_t firstOut = out.size();
  scratch.clear();
  // Each line break hands over the line built so far and empties the scratch, which then collects
  // the next one. The last piece is added after the walk, so two breaks make three lines.
  const std::int64_t count = substituteLine(pattern, line, with, global, scratch, [&](std::string& current) {
    out.emplace_back(current);
    current.clear();
  });
  if (count == 0) {
    out.resize(firstOut);
    return 0;
  }
  out.emplace_back(scratch);
  return count;
}

std::int64_t SubstituteOnto(const Pattern& pattern, std::string_view line, const Replacement& with, bool global,
                            std::string& out) {
  const std::size_t start = out.size();
  // The callback does nothing: a line break in the replacement would vanish and the text on both
  // sides run together, so callers have to rule it out, for example by looking through Parts.
  const std::int64_t count = substituteLine(pattern, line, with, global, out, [](std::string&) {});
  if (count == 0) out.resize(start);
  return count;
}

namespace {

// Appends `s` to `out`, its first character in `one` case ('u', 'l' or 0,
// then cleared) and the rest in `all` case.
void appendCased(std::string& out, std::string_view s, char& one, char all) {
  if (one == 0 && all == 0) {
    out += s;
    return;
  }
  std::size_t i = 0;
  while (i < s.size()) {
    utf8proc_int32_t cp = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                                    static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    if (n <= 0) {  // not UTF-8: kept as it is
      out += s[i++];
      one = 0;
      continue;
    }
    const char want = one != 0 ? one : all;
    one = 0;
    const utf8proc_int32_t to = want == 'u' || want == 'U' ? utf8proc_toupper(cp)
                                : want == 'l' || want == 'L' ? utf8proc_tolower(cp)
                                                             : cp;
    utf8proc_uint8_t buf[4];
    const auto len = utf8proc_encode_char(to, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
    // Advances by the bytes read, not by those written, as a character can change its length in
    // UTF-8 with its case.
    i += static_cast<std::size_t>(n);
  }
}

}  // namespace

JoinedSubstitution SubstituteJoined(const Pattern& pattern, const JoinedLines& text, std::int64_t lastLine,
                                    const Replacement& with, bool global) {
  JoinedSubstitution r;
  const std::string_view t = text.Text();
  const auto size = static_cast<std::int64_t>(t.size());
  const int lastGroup = LastGroupOf(with);
  std::vector<std::optional<LineMatch>> groups;
  std::string current;
  // -1 until the first match, which sets it to the start of its line; lines before that are not
  // part of the result.
  std::int64_t copied = -1;
  std::int64_t lastEnd = -1;
  std::int64_t lastStart = -1;  // the line the last match began on
  for (std::int64_t from = 0; from <= size;) {
    const auto m = pattern.NextWithGroups(t, from, &groups, lastGroup, &text.Place());
    if (!m) break;
    const std::int64_t line = text.PositionOf(m->Begin).Line;
    // Only the beginning of a match is held to lastLine; its end may lie on a later line.
    if (line > lastLine) break;
    const bool empty = m->Begin == m->End;
    const std::int64_t after = empty ? m->Begin + 1 : m->End;
    if (empty && m->Begin == lastEnd) {
      from = after;
      continue;
    }
    if (!global && line == lastStart) {  // one match a line
      // Skips the rest of a line that has had its match. In "aa\na" the second "a" is passed over
      // and the search goes on at offset 3, the next line; the max keeps it from going back.
      from = std::max(after, text.StartOf(line + 1));
      continue;
    }
    if (copied < 0) {
      r.First = line;
      copied = text.StartOf(line);
    }
    current.append(t.substr(static_cast<std::size_t>(copied), static_cast<std::size_t>(m->Begin - copied)));
    if (groups.empty()) groups.assign(1, *m);
    // Breaks from the replacement become '\n', like those copied from the text, and the split at
    // the end treats both alike.
    AppendReplacement(current, t, with, groups, *m, [](std::string& out) { out += '\n'; });
    copied = m->End;
    lastEnd = m->End;
    ++r.Count;
    if (line != lastStart) ++r.Lines;
    lastStart = line;
    from = after;
  }
  if (r.Count == 0) return r;
  // The rest of the line the last match ended on.
  const core::Position end = text.PositionOf(std::min(copied, size));
  r.Last = end.Line;
  const std::int64_t tail = text.StartOf(end.Line) + text.LengthOf(end.Line);
  if (tail > copied) current.append(t.substr(static_cast<std::size_t>(copied), static_cast<std::size_t>(tail - copied)));
  std::size_t b = 0;
  // Goes one past the end so that the last piece is added too; an empty result still gives one
  // empty line.
  for (std::size_t k = 0; k <= current.size(); ++k) {
    if (k == current.size() || current[k] == '\n') {
      r.NewLines.emplace_back(current.substr(b, k - b));
      b = k + 1;
    }
  }
  return r;
}

int LastGroupOf(const Replacement& with) {
  int lastGroup = 0;
  for (const ReplacementPart& part : with.Parts) {
    if (part.Type == ReplacementPart::Kind::Group) lastGroup = std::max(lastGroup, part.Group);
  }
  return lastGroup;
}

void AppendReplacement(std::string& out, std::string_view text, const Replacement& with,
                       const std::vector<std::optional<LineMatch>>& groups, LineMatch whole,
                       const std::function<void(std::string&)>& breakLine) {
  // The case state starts afresh with each match, but lasts across the line breaks within one
  // replacement.
  char one = 0;
  char all = 0;
  const auto piece = [&](LineMatch m) {
    return text.substr(static_cast<std::size_t>(m.Begin), static_cast<std::size_t>(m.End - m.Begin));
  };
  for (const ReplacementPart& part : with.Parts) {
    switch (part.Type) {
      case ReplacementPart::Kind::Text: appendCased(out, part.Text, one, all); break;
      case ReplacementPart::Kind::Group:
        if (part.Group == 0) {
          appendCased(out, piece(whole), one, all);
        } else if (part.Group < static_cast<int>(groups.size()) && groups[static_cast<std::size_t>(part.Group)]) {
          appendCased(out, piece(*groups[static_cast<std::size_t>(part.Group)]), one, all);
        }
        break;
      case ReplacementPart::Kind::LineBreak: breakLine(out); break;
      case ReplacementPart::Kind::Case: {
        const char k = part.Text[0];
        if (k == 'u' || k == 'l') {
          one = k;
        } else {
          all = k == 'e' ? 0 : k;
        }
        break;
      }
    }
  }
}

std::string SubstitutionSummary(std::int64_t count, std::int64_t lines, bool countOnly) {
  return (countOnly ? counted(count, "match", "matches")
                    : counted(count, "substitution", "substitutions")) +
         " on " + counted(lines, "line", "lines");
}

}  // namespace vell::search
