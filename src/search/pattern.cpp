/*
 * Compiles a pattern into an RE2 program and finds its matches in a line or in a few joined lines.
 * Compile passes the text through two translations, and derives from the parsed pattern a literal
 * that a match has to contain. A search looks for that literal first and gives up early if it is
 * absent. Word boundaries and the visual area are tested outside RE2, at the places its groups
 * report, and a failed test sends the search on from a later byte. The compiled state is filled in
 * by Compile and only read afterwards.
 */
#include "search/pattern.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "search/modal_syntax.h"
#include "search/pattern_syntax.h"
#include "core/word_class.h"
#include "search/utf8.h"

namespace vell::search {
namespace {

// Whether the code point at byte p of text (a code point start) is a
// word character: letters, marks and digits of every script and "_".
bool wordAt(std::string_view text, std::int64_t p) {
  const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(p)]);
  // An ASCII byte is a whole code point, so the common case is settled without decoding. p must
  // lie inside the text, as the byte is read unchecked.
  if (b < 0x80) return IsWordByte(b);
  std::int64_t n = 0;
  return core::IsWordClass(core::ClassOfCodePoint(core::CodePointAt(text, p, n)));
}

// Only ASCII letters change; the bytes of a multi-byte character come back as they are.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// How often a byte turns up in text, roughly (English prose and code):
// the literal is looked for by its rarest byte.
int commonness(unsigned char c) {
  static constexpr std::string_view kByFrequency = "etaoinsrhldcumfpgwybvkxjqz";
  if (c == ' ') return 100;
  const char lower = lowerAscii(static_cast<char>(c));
  const std::size_t rank = kByFrequency.find(lower);
  // A higher number means commoner: `e` gives 90, `z` 65, `E` 40 and `Z` 15. Digits, punctuation
  // and bytes from 0x80 up get fixed values below.
  if (rank != std::string_view::npos) return (c == static_cast<unsigned char>(lower) ? 90 : 40) - static_cast<int>(rank);
  if (c >= '0' && c <= '9') return 30;
  return c < 0x80 ? 20 : 10;
}

// Finds `needle` in `hay` from `from` on: memchr for the byte of the needle
// at `anchor`, then a comparison; with `fold`, the needle is lower-case and
// ASCII case is ignored.
std::size_t findLiteral(std::string_view hay, std::size_t from, std::string_view needle,
                        std::size_t anchor, bool fold) {
  const std::size_t n = hay.size();
  const std::size_t m = needle.size();
  // The order matters: n - from would wrap if from were past the end. The needle must not be
  // empty, since its anchor byte is read next; the callers test for that.
  if (from > n || m > n - from) return std::string_view::npos;
  const char lo = needle[anchor];
  const char up = fold ? upperAscii(lo) : lo;
  // Limiting the anchor to this place keeps the comparison inside hay. With 10 bytes of hay, a
  // needle of 3 and anchor 1, it is 10 - 3 + 1 = 8, so the last start tried is 7.
  const std::size_t last = n - m + anchor;  // the anchor's last possible place
  const char* base = hay.data();
  const auto find = [&](char c, std::size_t at) -> std::size_t {
    if (at > last) return std::string_view::npos;
    const void* p = std::memchr(base + at, c, last + 1 - at);
    return p == nullptr ? std::string_view::npos : static_cast<const char*>(p) - base;
  };
  std::size_t atLo = find(lo, from + anchor);
  // A second search runs only if the anchor byte has two cases; otherwise atUp stays npos
  // throughout.
  std::size_t atUp = up == lo ? std::string_view::npos : find(up, from + anchor);
  while (atLo != std::string_view::npos || atUp != std::string_view::npos) {
    // The nearer of the two candidates is tried first, so the first hit is the leftmost. Only the
    // cursor that gave it moves on below; the other one still points at an untried place.
    const std::size_t at = std::min(atLo, atUp);
    const std::size_t start = at - anchor;
    bool same = true;
    if (fold) {
      for (std::size_t i = 0; i < m && same; ++i) same = lowerAscii(base[start + i]) == needle[i];
    } else {
      same = std::memcmp(base + start, needle.data(), m) == 0;
    }
    if (same) return start;
    if (at == atLo) atLo = find(lo, at + 1);
    if (at == atUp) atUp = find(up, at + 1);
  }
  return std::string_view::npos;
}

// RE2's message, its quoted part mapped back to what the user typed
// (through both translations: tr.Origin into the modal translation's
// text, modal.Origin from there into the user's).
std::string describeError(const RE2& re, const Translation& tr, const ModalPattern& modal,
                          std::string_view user) {
  const std::string& msg = re.error();
  const std::string& arg = re.error_arg();
  // With nothing quoted, or a translation equal to what the user typed, RE2's message already
  // fits.
  if (arg.empty() || tr.Text == user) return msg;
  const std::string suffix = ": " + arg;
  // The quoted part is replaced only if the message really ends in it; otherwise the cut further
  // down would remove the wrong text.
  if (msg.size() < suffix.size() || msg.compare(msg.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return msg;
  }
  const std::size_t at = tr.Text.find(arg);
  if (at == std::string::npos) return msg;
  // tr.Origin leads to an offset in the modal translation and modal.Origin from there to the
  // user's. The end takes the offset just past the quoted part, which may be the end of the text,
  // so both lists need their extra last entry.
  const std::size_t begin = modal.Origin[tr.Origin[at]];
  std::size_t end = modal.Origin[tr.Origin[at + arg.size()]];
  // Bytes that came from a single typed item share one origin, which makes the range empty; one
  // byte of the user's text is then shown.
  if (end <= begin) end = std::min(user.size(), begin + 1);
  return msg.substr(0, msg.size() - suffix.size()) + ": " +
         std::string(user.substr(begin, end - begin));
}

}  // namespace

// What a compiled pattern consists of. Compile fills it and the searches only read it, so the
// derived fields must be set together with the ones they come from.
struct Pattern::Impl {
  std::string text;
  bool fold = false;
  std::unique_ptr<RE2> re;
  int re2Groups = 0;
  // Entry k is the RE2 number of the user's group k + 1. The two differ once markers or word
  // checks add groups of their own.
  std::vector<int> userGroups;
  // The word boundaries, each with the group that tells where it stood; next() tests them after
  // RE2 has matched.
  std::vector<WordCheck> checks;
  // Bytes that a match has to contain, or empty if none are known. With fold they must be
  // lower-case, as findLiteral compares them with lowered text.
  std::string literal;
  bool literalIsWhole = false;  // the pattern is just the literal: no RE2 needed
  bool literalStartsWord = false;  // ... the literal where it begins a word (\<)
  bool literalEndsWord = false;    // ... and where it ends one (\>)
  std::size_t anchor = 0;       // the literal's byte memchr looks for
  int lineBreaks = 0;
  std::vector<int> startGroups;  // RE2 groups of \zs, \ze and \%V
  std::vector<int> endGroups;
  std::vector<int> areaGroups;
  std::optional<PatternArea> area;
  int mostMarker = 0;  // the highest of those groups
};

bool PatternArea::Contains(std::int64_t line, std::int64_t col) const {
  if (line < FirstLine || line > LastLine) return false;
  switch (Kind) {
    case Shape::Lines: return true;
    case Shape::Block: return col >= FirstCol && col <= LastCol;
    case Shape::Chars:
      return (line > FirstLine || col >= FirstCol) && (line < LastLine || col <= LastCol);
  }
  return false;
}

// Builds the pattern, or fills error and returns nothing. The modal translation runs first, and
// its own errors are reported before RE2 sees any text.
std::optional<Pattern> Pattern::Compile(std::string_view text, PatternOptions options,
                                        std::string& error) {
  auto impl = std::make_shared<Impl>();
  impl->text = std::string(text);
  const ModalPattern modal = TranslateModal(text, options.LastReplacement);
  if (!modal.Error.empty()) {
    error = modal.Error;
    return std::nullopt;
  }
  // A pattern that is not valid UTF-8 is matched byte by byte as Latin-1. The parser and RE2 have
  // to be told the same, or they would split the text differently.
  const bool latin1 = !IsValidUtf8(modal.Text);
  const ParsedPattern parsed = ParsePattern(modal.Text, latin1);
  // `\c` wins over everything else, then `\C` turns the option off. With neither, IgnoreCase holds
  // unless SmartCase is on and the pattern has an upper-case letter. This is settled before
  // Translate, which depends on it.
  impl->fold = parsed.IgnoreCaseEscape ||
               (!modal.MatchCase && options.IgnoreCase && !(options.SmartCase && parsed.HasUpper));
  Translation tr = Translate(modal.Text, parsed, impl->fold);

  RE2::Options re2Options;
  re2Options.set_encoding(latin1 ? RE2::Options::EncodingLatin1 : RE2::Options::EncodingUTF8);
  re2Options.set_case_sensitive(!impl->fold);
  // The error goes back to the caller, so RE2 need not log it too.
  re2Options.set_log_errors(false);
  impl->re = std::make_unique<RE2>(tr.Text, re2Options);
  if (!impl->re->ok()) {
    error = "Invalid pattern: " + describeError(*impl->re, tr, modal, text);
    return std::nullopt;
  }
  impl->re2Groups = impl->re->NumberOfCapturingGroups();
  // The translation's groups are the user's and the markers, in order.
  for (std::size_t k = 0; k < tr.UserGroups.size() && k < modal.Groups.size(); ++k) {
    // Entry k of both lists is the same group: one gives its RE2 number, the other its role. The
    // shorter list bounds the loop.
    const int g = tr.UserGroups[k];
    switch (modal.Groups[k]) {
      case GroupRole::User: impl->userGroups.push_back(g); break;
      case GroupRole::MatchStart: impl->startGroups.push_back(g); break;
      case GroupRole::MatchEnd: impl->endGroups.push_back(g); break;
      case GroupRole::InArea: impl->areaGroups.push_back(g); break;
    }
    if (modal.Groups[k] != GroupRole::User) impl->mostMarker = std::max(impl->mostMarker, g);
  }
  impl->lineBreaks = modal.LineBreaks;
  impl->area = options.Area;
  impl->checks = std::move(tr.Checks);
  RequiredText required = RequiredLiteral(parsed, impl->fold);
  impl->literal = std::move(required.Bytes);
  // The word checks of a \< first and a \> last are made beside the
  // literal's search: RE2 is never run, which for a long word (a line of
  // one word, searched with *) would cost the word's length at each byte.
  const std::size_t boundaries = (required.StartsWord ? 1 : 0) + (required.EndsWord ? 1 : 0);
  // The shortcut holds only if the literal and the boundaries at its two ends are all there is:
  // one more word check, or a single marker, needs RE2's groups.
  impl->literalIsWhole = required.Whole && impl->checks.size() == boundaries && impl->mostMarker == 0;
  impl->literalStartsWord = impl->literalIsWhole && required.StartsWord;
  impl->literalEndsWord = impl->literalIsWhole && required.EndsWord;
  // Above the highest cost that can arise, 180 for an `e` with case ignored, so the first byte is
  // always taken. Of `x1` the `1` becomes the anchor, as 30 is less than 68; on a tie the earlier
  // byte stays.
  int best = 1000;
  for (std::size_t i = 0; i < impl->literal.size(); ++i) {
    const auto c = static_cast<unsigned char>(impl->literal[i]);
    // Ignoring case, a letter costs two memchr.
    const int cost = commonness(c) * (impl->fold && upperAscii(static_cast<char>(c)) != static_cast<char>(c) ? 2 : 1);
    if (cost < best) {
      best = cost;
      impl->anchor = i;
    }
  }
  return Pattern(std::move(impl));
}

const std::string& Pattern::Text() const { return impl_->text; }
bool Pattern::IgnoresCase() const { return impl_->fold; }
// The groups the user wrote, without those added for markers and word checks.
int Pattern::GroupCount() const { return static_cast<int>(impl_->userGroups.size()); }
int Pattern::LineBreaks() const { return impl_->lineBreaks; }

// False is certain, true is not: the literal may be there without a match around it. A pattern
// without a literal cannot be ruled out this way.
bool Pattern::MightMatch(std::string_view text) const {
  const std::string& lit = impl_->literal;
  if (lit.empty()) return true;
  return findLiteral(text, 0, lit, impl_->anchor, impl_->fold) != std::string_view::npos;
}

std::size_t Pattern::RequiredSize() const { return impl_->literal.size(); }

std::size_t Pattern::FindRequired(std::string_view text, std::size_t from) const {
  const std::string& lit = impl_->literal;
  // Without a literal each place will do, so the search start itself is the answer as long as it
  // lies in the text.
  if (lit.empty()) return from <= text.size() ? from : std::string_view::npos;
  return findLiteral(text, from, lit, impl_->anchor, impl_->fold);
}

std::optional<LineMatch> Pattern::Next(std::string_view line, std::int64_t from,
                                       std::int64_t end, const TextPlace* place) const {
  return next(line, from, end, nullptr, 0, place);
}

// Fills groups with the whole match first and then the user's groups up to lastGroup. The end
// passed on is clamped to the line's size in next().
std::optional<LineMatch> Pattern::NextWithGroups(
    std::string_view line, std::int64_t from, std::vector<std::optional<LineMatch>>* groups,
    int lastGroup, const TextPlace* place) const {
  return next(line, from, INT64_MAX, groups, lastGroup, place);
}

bool Pattern::MatchesLine(std::string_view line, const TextPlace* place) const {
  if (!MightMatch(line)) return false;
  // Without word boundaries the literal just found is the match; with them, its places have to be
  // tested one by one.
  if (impl_->literalIsWhole) return (!impl_->literalStartsWord && !impl_->literalEndsWord) || Next(line, 0, INT64_MAX, place);
  // Asking RE2 for no groups spares it from working out where the match lies. `\zs` and `\ze` do
  // not stand in the way, since they move the ends of a match but, searching from 0, never rule
  // one out.
  if (impl_->checks.empty() && impl_->areaGroups.empty()) {
    return impl_->re->Match(line, 0, line.size(), RE2::UNANCHORED, nullptr, 0);
  }
  return Next(line, 0, INT64_MAX, place).has_value();
}

std::optional<LineMatch> Pattern::next(std::string_view line, std::int64_t from, std::int64_t end,
                                       std::vector<std::optional<LineMatch>>* groups,
                                       int lastGroup, const TextPlace* place) const {
  const auto size = static_cast<std::int64_t>(line.size());
  end = std::min(end, size);
  from = std::max<std::int64_t>(from, 0);
  // A search starting exactly at the end goes on, since an empty match may stand there.
  if (from > end) return std::nullopt;
  const Impl& im = *impl_;
  // With \zs the text a match needs may begin before `from`.
  const bool startMoves = !im.startGroups.empty();
  if (!im.literal.empty() && !startMoves) {
    // The literal has to end by `end`, but the boundary tests look at the whole line, so a word
    // running on past `end` is not taken as finished there.
    const std::string_view window = line.substr(0, static_cast<std::size_t>(end));
    std::size_t at = findLiteral(window, static_cast<std::size_t>(from), im.literal, im.anchor, im.fold);
    if (at == std::string_view::npos) return std::nullopt;
    // At the literal's ends, as the checks after RE2's match below.
    const auto boundsWord = [&](std::size_t p, bool start) {
      const auto q = static_cast<std::int64_t>(p);
      const bool wordAfter = q < size && wordAt(line, q);
      const bool wordBefore = q > 0 && wordAt(line, core::PrevCodePointStart(line, q));
      return start ? wordAfter && !wordBefore : wordBefore && !wordAfter;
    };
    // Steps through the occurrences until one has the boundaries it needs: for `\<is` in `this is`
    // the one at 2 follows a word character, and the one at 5 is taken.
    while (at != std::string_view::npos && im.literalIsWhole &&
           ((im.literalStartsWord && !boundsWord(at, true)) ||
            (im.literalEndsWord && !boundsWord(at + im.literal.size(), false)))) {
      at = findLiteral(window, at + 1, im.literal, im.anchor, im.fold);
    }
    if (at == std::string_view::npos) return std::nullopt;
    if (im.literalIsWhole) {
      const LineMatch whole{static_cast<std::int64_t>(at),
                            static_cast<std::int64_t>(at + im.literal.size())};
      if (groups != nullptr) groups->assign(1, whole);
      return whole;
    }
  }
  // RE2 finds the groups it is asked for only, and finds them cheaper.
  const int userWanted =
      groups == nullptr ? 0 : std::clamp(lastGroup, 0, static_cast<int>(im.userGroups.size()));
  // RE2 returns groups 0 up to a number, so the highest one needed sets the size: if the user's
  // second group is RE2's group 3, four entries are asked for. The checks and markers may raise
  // this further.
  int wanted = userWanted > 0 ? 1 + im.userGroups[static_cast<std::size_t>(userWanted - 1)] : 1;
  for (const WordCheck& check : im.checks) wanted = std::max(wanted, 1 + check.Group);
  wanted = std::max(wanted, 1 + im.mostMarker);
  // The usual case fits on the stack; the vector is allocated only for more than 16 entries.
  std::array<re2::StringPiece, 16> small;
  std::vector<re2::StringPiece> large;
  re2::StringPiece* subs = small.data();
  if (wanted > static_cast<int>(small.size())) {
    large.resize(static_cast<std::size_t>(wanted));
    subs = large.data();
  }
  const auto offset = [&](const re2::StringPiece& s) {
    return static_cast<std::int64_t>(s.data() - line.data());
  };
  // The line and column of an offset, for \%V.
  const auto inArea = [&](std::int64_t p) {
    // Without a visual area, or without knowing where the text lies, a `\%V` cannot hold.
    if (!im.area || place == nullptr) return false;
    std::int64_t line = place->FirstLine;
    std::int64_t col = p;
    if (place->Starts != nullptr && !place->Starts->empty()) {
      const auto& st = *place->Starts;
      // Finds the last line start at or before p. With starts 0, 6 and 12 and p = 8, the first
      // start beyond p has index 2, so k is 1 and the column is 8 - 6 = 2. Without starts the text
      // is a single line and p is the column.
      const auto it = std::upper_bound(st.begin(), st.end(), p);
      const auto k = static_cast<std::int64_t>(it - st.begin()) - 1;
      line += std::max<std::int64_t>(k, 0);
      col = p - st[static_cast<std::size_t>(std::max<std::int64_t>(k, 0))];
    }
    return im.area->Contains(line, col);
  };
  // Of several markers of a kind, the last one that took part in the match decides; a group in a
  // branch not taken has null data and is passed over.
  const auto lastSet = [&](const std::vector<int>& gs) -> std::optional<std::int64_t> {
    std::optional<std::int64_t> at;
    for (int g : gs) {
      if (subs[g].data() != nullptr) at = offset(subs[g]);
    }
    return at;
  };
  // Starts at `from` and not at the literal found above, since a match may begin before it. With
  // `\zs` it goes back to 0, and matches whose moved start lies before `from` are refused below.
  std::int64_t searchFrom = startMoves ? 0 : from;
  while (searchFrom <= end) {
    if (!im.re->Match(line, static_cast<std::size_t>(searchFrom), static_cast<std::size_t>(end),
                      RE2::UNANCHORED, subs, wanted)) {
      return std::nullopt;
    }
    const std::int64_t rawBegin = offset(subs[0]);
    std::int64_t begin = rawBegin;
    std::int64_t finish = rawBegin + static_cast<std::int64_t>(subs[0].size());
    bool ok = true;
    for (const WordCheck& check : im.checks) {
      const re2::StringPiece& at = subs[check.Group];
      if (at.data() == nullptr) continue;  // in a branch the match did not take
      const std::int64_t p = offset(at);
      const bool wordAfter = p < size && wordAt(line, p);
      const bool wordBefore = p > 0 && wordAt(line, core::PrevCodePointStart(line, p));
      // A word start needs a word character after p and none before it, a word end the reverse.
      // The ends of the line count as having no word character beyond them.
      ok = check.Start ? wordAfter && !wordBefore : wordBefore && !wordAfter;
      if (!ok) break;
    }
    for (int g : im.areaGroups) {
      // Each `\%V` that took part in the match must lie in the area, so one outside is enough to
      // refuse it.
      if (ok && subs[g].data() != nullptr) ok = inArea(offset(subs[g]));
    }
    if (ok && (!im.startGroups.empty() || !im.endGroups.empty())) {
      if (const auto s = lastSet(im.startGroups)) begin = *s;
      if (const auto e = lastSet(im.endGroups)) finish = *e;
      // `\ze` may stand before `\zs`; the match is then empty at its start instead of having a
      // negative length.
      finish = std::max(finish, begin);
      ok = begin >= from;
    }
    if (!ok) {
      // Counts from where RE2's match began and not from a start moved by `\zs`. As that is never
      // before searchFrom, the value grows with each round and the loop ends.
      searchFrom = rawBegin + 1;
      continue;
    }
    const LineMatch whole{begin, finish};
    if (groups != nullptr) {
      // Entries start out unset, so a group that took no part in the match can be told from one
      // that matched empty text.
      groups->assign(static_cast<std::size_t>(userWanted) + 1, std::nullopt);
      (*groups)[0] = whole;
      for (std::size_t k = 0; k < static_cast<std::size_t>(userWanted); ++k) {
        const re2::StringPiece& g = subs[im.userGroups[k]];
        if (g.data() != nullptr) {
          (*groups)[k + 1] = LineMatch{offset(g), offset(g) + static_cast<std::int64_t>(g.size())};
        }
      }
    }
    return whole;
  }
  return std::nullopt;
}

std::string EscapePattern(std::string_view text) { return EscapeModal(text); }

std::string WholeWordPattern(std::string_view word) {
  // Needed before the tests below, which read the first and last character.
  if (word.empty()) return {};
  std::string out;
  const auto size = static_cast<std::int64_t>(word.size());
  // A boundary is added only next to a word character, since `\<` before a `+` could never hold.
  // `foo` gives `\<foo\>`, and `+x` gives `+x\>`.
  if (wordAt(word, 0)) out += "\\<";
  out += EscapePattern(word);
  if (wordAt(word, core::PrevCodePointStart(word, size))) out += "\\>";
  return out;
}

}  // namespace vell::search
