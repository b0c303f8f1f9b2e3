/*
 * Resolves typed line addresses by moving one cursor through the text from left to right, asking
 * the context for marks, the current line and the last pattern. Address() gives nullopt both when
 * nothing is typed and when something failed, so both entry points look at Error() after it before
 * they take nullopt as "no address". Numbers stay 1-based and unchecked while they are worked out;
 * ParseRange and ParseAddress test them against the line count and then subtract 1 for their
 * results.
 */
#include "search/range.h"

#include <algorithm>
#include <vector>

#include "search/delimited.h"
#include "search/find.h"

namespace vell::search {
namespace {

constexpr std::string_view kInvalidRange = "Invalid range";
// A quarter of the type's range, so adding or subtracting two values of this size cannot overflow
// before the sum is clamped.
constexpr std::int64_t kFar = INT64_MAX / 4;  // beyond any line number or offset

bool isDigit(char c) { return c >= '0' && c <= '9'; }

class AddressParser {
 public:
  AddressParser(std::string_view text, RangeContext& context) : s_(text), context_(context) {}

  std::size_t& Pos() { return i_; }
  std::string& Error() { return error_; }
  std::int64_t LineCount() const { return context_.Text().LineCount(); }

  void SkipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // The '\0' at the end of the text matches no address character, digit or separator, so callers
  // need no bounds check of their own.
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

  // One address counted from line `current` (1-based); nullopt when none is
  // here (or on an error, which is then set).
  std::optional<std::int64_t> Address(std::int64_t current) {
    std::optional<std::int64_t> value;
    const char c = Peek();
    if (isDigit(c)) {
      value = number();
    } else if (c == '.') {
      ++i_;
      value = current;
    } else if (c == '$') {
      ++i_;
      value = LineCount();
    } else if (c == '\'') {
      ++i_;
      if (i_ >= s_.size()) return fail(kInvalidRange);
      const auto mark = context_.MarkLine(s_[i_++]);
      if (!mark) return fail("Mark not set");
      value = *mark + 1;
    } else if (c == '/' || c == '?') {
      value = search(current, c);
      if (!value) return std::nullopt;
    } else if (c == '+' || c == '-') {
      value = current;
    } else {
      return std::nullopt;
    }
    // Offsets add up from left to right: `5++` is 7 and `5+3-1` is 7. The result may be negative
    // or past the last line, as `2-5` gives -3; the caller rejects it.
    while (Peek() == '+' || Peek() == '-') {
      const bool plus = s_[i_++] == '+';
      const std::int64_t n = isDigit(Peek()) ? number() : 1;
      *value = std::clamp(*value + (plus ? n : -n), -kFar, kFar);
    }
    return value;
  }

 private:
  std::nullopt_t fail(std::string_view message) {
    error_ = std::string(message);
    return std::nullopt;
  }

  std::int64_t number() {
    std::int64_t n = 0;
    while (isDigit(Peek())) {
      const int digit = s_[i_++] - '0';
      // Too many digits stick at kFar instead of overflowing, and the remaining digits are still
      // consumed, so the number never spills into the command text.
      n = n > (kFar - digit) / 10 ? kFar : n * 10 + digit;
    }
    return n;
  }

  std::optional<std::int64_t> search(std::int64_t current, char delimiter) {
    ++i_;
    std::string text = TakeDelimited(s_, i_, delimiter, true);
    if (text.empty()) text = context_.LastPattern();
    if (text.empty()) return fail("No previous pattern");
    std::string error;
    const auto pattern = Pattern::Compile(text, context_.SearchOptions(), error);
    if (!pattern) return fail(error);
    // Recorded once the pattern compiles but before the search runs, so a pattern that is not
    // found still becomes the last one, while an invalid one does not.
    context_.UsedPattern(text);
    const std::int64_t count = LineCount();
    if (count == 0) return fail(NotFoundMessage(text));
    // Forward: from the end of the current line (from before the first
    // line for line 0). Backward: from the start of the current line.
    core::Position from{std::clamp<std::int64_t>(current - 1, 0, count - 1), kFar};
    const bool forward = delimiter == '/';
    if (forward && current <= 0) from.Col = -1;
    if (!forward) from.Col = current > count ? kFar : 0;
    const FindResult found = Find(*pattern, context_.Text(), from,
                                  forward ? Direction::Forward : Direction::Backward);
    if (!found.Found) return fail(found.Message);
    return found.Found->Start.Line + 1;
  }

  std::string_view s_;
  RangeContext& context_;
  std::size_t i_ = 0;
  std::string error_;
};

}  // namespace

LineRange ParseRange(std::string_view commandLine, RangeContext& context) {
  AddressParser p(commandLine, context);
  LineRange r;
  const std::int64_t count = p.LineCount();
  std::int64_t current = context.CurrentLine() + 1;
  r.First = r.Last = context.CurrentLine();
  while (p.Peek() == ':' || p.Peek() == ' ' || p.Peek() == '\t') ++p.Pos();

  std::vector<std::int64_t> addresses;
  const auto valid = [&](std::int64_t a) { return a >= 0 && a <= count; };
  if (p.Peek() == '%') {
    ++p.Pos();
    addresses = {1, count};
  } else {
    bool afterSeparator = false;
    while (true) {
      p.SkipBlanks();
      const auto a = p.Address(current);
      if (!p.Error().empty()) {
        r.Error = p.Error();
        return r;
      }
      if (a) addresses.push_back(*a);
      p.SkipBlanks();
      const char sep = p.Peek();
      if (sep == ',' || sep == ';') {
        if (!a) addresses.push_back(current);
        if (sep == ';') {
          // Checked at once, because the next address is counted from this one, even if it is
          // later dropped as one too many.
          if (!valid(addresses.back())) {
            r.Error = std::string(kInvalidRange);
            return r;
          }
          current = addresses.back();
        }
        ++p.Pos();
        afterSeparator = true;
        continue;
      }
      if (afterSeparator && !a) addresses.push_back(current);
      break;
    }
  }
  p.SkipBlanks();
  r.Rest = commandLine.substr(p.Pos());
  if (addresses.empty()) return r;
  r.Given = true;
  r.Addresses = addresses.size() >= 2 ? 2 : 1;
  std::int64_t first = addresses.size() >= 2 ? addresses[addresses.size() - 2] : addresses.back();
  std::int64_t last = addresses.back();
  // In an empty text every typed address fails here, including 0 and `%`, which gives 1 and 0.
  if (!valid(first) || !valid(last) || count == 0) {
    r.Error = std::string(kInvalidRange);
    return r;
  }
  first = std::max<std::int64_t>(first, 1);
  last = std::max<std::int64_t>(last, 1);
  if (first > last) std::swap(first, last);
  r.First = first - 1;
  r.Last = last - 1;
  return r;
}

LineAddress ParseAddress(std::string_view text, RangeContext& context) {
  AddressParser p(text, context);
  LineAddress r;
  p.SkipBlanks();
  const auto a = p.Address(context.CurrentLine() + 1);
  if (!p.Error().empty()) {
    r.Error = p.Error();
    return r;
  }
  if (!a) {
    r.Error = "Invalid address";
    return r;
  }
  // Unlike in a range, 0 stays 0 and becomes -1 below, so it is accepted even in an empty text.
  if (*a < 0 || *a > p.LineCount()) {
    r.Error = std::string(kInvalidRange);
    return r;
  }
  p.SkipBlanks();
  r.After = *a - 1;
  r.Rest = text.substr(p.Pos());
  return r;
}

}  // namespace vell::search
