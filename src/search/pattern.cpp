#include "search/pattern.h"

#include <re2/re2.h>

#include <array>
#include <cstring>

#include "search/pattern_syntax.h"
#include "search/utf8.h"

namespace vell::search {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `hay` holds `needle` (lower-case ASCII) ignoring ASCII case. It
// looks for the byte of the needle at `anchor` with memchr (both cases).
bool containsFolded(std::string_view hay, std::string_view needle, std::size_t anchor) {
  const std::size_t n = hay.size();
  const std::size_t m = needle.size();
  if (m > n) return false;
  const char lo = needle[anchor];
  const char up = upperAscii(lo);
  const std::size_t last = n - m + anchor;  // the anchor's last possible place
  const char* base = hay.data();
  const auto find = [&](char c, std::size_t from) -> std::size_t {
    if (from > last) return std::string_view::npos;
    const void* p = std::memchr(base + from, c, last + 1 - from);
    return p == nullptr ? std::string_view::npos : static_cast<const char*>(p) - base;
  };
  std::size_t atLo = find(lo, anchor);
  std::size_t atUp = up == lo ? std::string_view::npos : find(up, anchor);
  while (atLo != std::string_view::npos || atUp != std::string_view::npos) {
    const std::size_t at = std::min(atLo, atUp);
    const std::size_t start = at - anchor;
    std::size_t i = 0;
    while (i < m && lowerAscii(base[start + i]) == needle[i]) ++i;
    if (i == m) return true;
    if (at == atLo) atLo = find(lo, at + 1);
    if (at == atUp) atUp = find(up, at + 1);
  }
  return false;
}

// RE2's message, its quoted part mapped back to what the user typed.
std::string describeError(const RE2& re, const Translation& tr, std::string_view user) {
  const std::string& msg = re.error();
  const std::string& arg = re.error_arg();
  if (arg.empty() || tr.Text == user) return msg;
  const std::string suffix = ": " + arg;
  if (msg.size() < suffix.size() || msg.compare(msg.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return msg;
  }
  const std::size_t at = tr.Text.find(arg);
  if (at == std::string::npos) return msg;
  const std::size_t begin = tr.Origin[at];
  const std::size_t end = std::max(begin, tr.Origin[at + arg.size()]);
  return msg.substr(0, msg.size() - suffix.size()) + ": " +
         std::string(user.substr(begin, end - begin));
}

}  // namespace

struct Pattern::Impl {
  std::string text;
  bool fold = false;
  std::unique_ptr<RE2> re;
  int re2Groups = 0;
  std::vector<int> userGroups;
  std::vector<WordCheck> checks;
  std::string literal;
  std::size_t anchor = 0;  // for the folded literal: the byte memchr looks for
};

std::optional<Pattern> Pattern::Compile(std::string_view text, PatternOptions options,
                                        std::string& error) {
  auto impl = std::make_shared<Impl>();
  impl->text = std::string(text);
  const bool latin1 = !IsValidUtf8(text);
  const ParsedPattern parsed = ParsePattern(text, latin1);
  impl->fold = parsed.IgnoreCaseEscape ||
               (options.IgnoreCase && !(options.SmartCase && parsed.HasUpper));
  Translation tr = Translate(text, parsed, impl->fold);

  RE2::Options re2Options;
  re2Options.set_encoding(latin1 ? RE2::Options::EncodingLatin1 : RE2::Options::EncodingUTF8);
  re2Options.set_case_sensitive(!impl->fold);
  re2Options.set_log_errors(false);
  impl->re = std::make_unique<RE2>(tr.Text, re2Options);
  if (!impl->re->ok()) {
    error = "Invalid pattern: " + describeError(*impl->re, tr, text);
    return std::nullopt;
  }
  impl->re2Groups = impl->re->NumberOfCapturingGroups();
  impl->userGroups = std::move(tr.UserGroups);
  impl->checks = std::move(tr.Checks);
  impl->literal = RequiredLiteral(parsed, impl->fold);
  if (impl->fold) {
    // A byte that is not a letter has one case: one memchr instead of two.
    for (std::size_t i = 0; i < impl->literal.size(); ++i) {
      if (upperAscii(impl->literal[i]) == impl->literal[i]) {
        impl->anchor = i;
        break;
      }
    }
  }
  return Pattern(std::move(impl));
}

const std::string& Pattern::Text() const { return impl_->text; }
bool Pattern::IgnoresCase() const { return impl_->fold; }
int Pattern::GroupCount() const { return static_cast<int>(impl_->userGroups.size()); }

bool Pattern::MightMatch(std::string_view text) const {
  const std::string& lit = impl_->literal;
  if (lit.empty()) return true;
  if (impl_->fold) return containsFolded(text, lit, impl_->anchor);
  return memmem(text.data(), text.size(), lit.data(), lit.size()) != nullptr;
}

std::optional<LineMatch> Pattern::Next(std::string_view line, std::int64_t from,
                                       std::int64_t end) const {
  return next(line, from, end, nullptr);
}

std::optional<LineMatch> Pattern::NextWithGroups(
    std::string_view line, std::int64_t from, std::vector<std::optional<LineMatch>>* groups) const {
  return next(line, from, INT64_MAX, groups);
}

bool Pattern::MatchesLine(std::string_view line) const {
  if (!MightMatch(line)) return false;
  if (impl_->checks.empty()) {
    return impl_->re->Match(line, 0, line.size(), RE2::UNANCHORED, nullptr, 0);
  }
  return Next(line).has_value();
}

std::optional<LineMatch> Pattern::next(std::string_view line, std::int64_t from, std::int64_t end,
                                       std::vector<std::optional<LineMatch>>* groups) const {
  const auto size = static_cast<std::int64_t>(line.size());
  end = std::min(end, size);
  from = std::max<std::int64_t>(from, 0);
  if (from > end) return std::nullopt;
  if (!MightMatch(line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)))) {
    return std::nullopt;
  }
  const Impl& im = *impl_;
  const int wanted = groups != nullptr || !im.checks.empty() ? 1 + im.re2Groups : 1;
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
  while (from <= end) {
    if (!im.re->Match(line, static_cast<std::size_t>(from), static_cast<std::size_t>(end),
                      RE2::UNANCHORED, subs, wanted)) {
      return std::nullopt;
    }
    const std::int64_t begin = offset(subs[0]);
    bool ok = true;
    for (const WordCheck& check : im.checks) {
      const re2::StringPiece& at = subs[check.Group];
      if (at.data() == nullptr) continue;  // in a branch the match did not take
      const std::int64_t p = offset(at);
      ok = check.Start ? p < size && IsWordByte(static_cast<unsigned char>(line[p]))
                       : p > 0 && IsWordByte(static_cast<unsigned char>(line[p - 1]));
      if (!ok) break;
    }
    if (!ok) {
      from = begin + 1;
      continue;
    }
    const LineMatch whole{begin, begin + static_cast<std::int64_t>(subs[0].size())};
    if (groups != nullptr) {
      groups->assign(im.userGroups.size() + 1, std::nullopt);
      (*groups)[0] = whole;
      for (std::size_t k = 0; k < im.userGroups.size(); ++k) {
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

std::string EscapePattern(std::string_view text) {
  static constexpr std::string_view kSpecial = "\\.+*?()|[]{}^$";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\0') {
      out += "\\x00";
      continue;
    }
    if (kSpecial.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string WholeWordPattern(std::string_view word) {
  if (word.empty()) return {};
  std::string out;
  if (IsWordByte(static_cast<unsigned char>(word.front()))) out += "\\<";
  out += EscapePattern(word);
  if (IsWordByte(static_cast<unsigned char>(word.back()))) out += "\\>";
  return out;
}

}  // namespace vell::search
