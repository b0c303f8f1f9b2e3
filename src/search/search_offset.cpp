/*
 * Cuts what was typed at a search prompt into its pattern, its offset and a further search after
 * `;`. SplitSearch walks to the closing delimiter, sets the part behind `;` aside and hands the
 * rest to ParseOffset, which reads a letter, a signed number or both. A bad offset comes back as
 * nullopt and ends up as text in Error, with Pattern already filled in.
 */
#include "search/search_offset.h"

namespace vell::search {

namespace {

// A signed number after the offset's letter: "" is 0, "+" and "-" are 1
// and -1, "+3" and "-3" and "3" themselves.
std::optional<std::int64_t> number(std::string_view s, bool bareIsOne) {
  if (s.empty()) return bareIsOne ? 1 : 0;
  std::int64_t sign = 1;
  std::size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    sign = s[0] == '-' ? -1 : 1;
    i = 1;
    if (s.size() == 1) return sign;
  }
  std::int64_t n = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    // Stops growing at nine digits, so long input cannot overflow; further digits are still
    // checked but dropped: 1234567890 gives 123456789.
    n = n > 99999999 ? n : n * 10 + (s[i] - '0');
  }
  return sign * n;
}

}  // namespace

std::optional<SearchOffset> ParseOffset(std::string_view text) {
  SearchOffset o;
  if (text.empty()) return o;
  const char c = text[0];
  if (c == 'e' || c == 's' || c == 'b') {
    const auto n = number(text.substr(1), false);
    if (!n) return std::nullopt;
    o.Type = c == 'e' ? SearchOffset::Kind::End : SearchOffset::Kind::Start;
    o.N = *n;
    return o;
  }
  const auto n = number(text, true);
  if (!n) return std::nullopt;
  o.Type = SearchOffset::Kind::Lines;
  o.N = *n;
  return o;
}

SearchRequest SplitSearch(std::string_view typed, char delimiter) {
  SearchRequest r;
  std::size_t i = 0;
  for (; i < typed.size() && typed[i] != delimiter; ++i) {
    // An escaped delimiter does not end the pattern, and its backslash stays in Pattern.
    if (typed[i] == '\\' && i + 1 < typed.size()) ++i;
  }
  r.Pattern = std::string(typed.substr(0, i));
  if (i >= typed.size()) return r;
  std::string_view rest = typed.substr(i + 1);
  // Splits at the first `;` only: later ones stay in Then, unparsed.
  const std::size_t semi = rest.find(';');
  if (semi != std::string_view::npos) {
    const std::string_view then = rest.substr(semi + 1);
    if (then.empty() || (then[0] != '/' && then[0] != '?')) {
      r.Error = "Expected / or ? after ;";
      return r;
    }
    r.Then = std::string(then);
    rest = rest.substr(0, semi);
  }
  r.OffsetText = std::string(rest);
  const auto offset = ParseOffset(rest);
  if (!offset) {
    r.Error = "Trailing characters: " + std::string(rest);
    return r;
  }
  r.Offset = *offset;
  return r;
}

}  // namespace vell::search
