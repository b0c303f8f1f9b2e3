/*
 * Collects colours, flags and a width through chained setters, then renders them as one SGR
 * sequence around a text. Setters store what they are given unchecked; a colour is parsed only in
 * Render, and one that does not parse adds no parameter, leaving the terminal's default. Padding
 * is measured in screen cells, not bytes.
 */
#include "tui/style.h"

#include <fmt/format.h>
#include "core/character.h"

namespace vell::tui {

Style& Style::Foreground(std::string color) { fg_ = std::move(color); return *this; }
Style& Style::Background(std::string color) { bg_ = std::move(color); return *this; }
Style& Style::Reverse(bool on) { reverse_ = on; return *this; }
Style& Style::Underline(bool on) { underline_ = on; return *this; }
Style& Style::Width(std::int64_t cells) { width_ = cells; return *this; }

namespace {

// "38;5;236" or "38;2;214;157;0" (base 38 for foreground, 48 background).
std::string colorParams(const std::string& c, int base) {
  if (c.size() == 7 && c[0] == '#') {
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
      char ch = c[i];
      unsigned d;
      if (ch >= '0' && ch <= '9') d = static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') d = static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') d = static_cast<unsigned>(ch - 'A' + 10);
      else return "";
      v = v * 16 + d;
    }
    return fmt::format("{};2;{};{};{}", base, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
  }
  // The letter keeps basic colours apart from palette indexes: as a foreground, "b2" becomes 32
  // but "2" becomes 38;5;2.
  if ((c.size() == 2 || c.size() == 3) && c[0] == 'b') {
    unsigned n = 0;
    for (std::size_t i = 1; i < c.size(); ++i) {
      if (c[i] < '0' || c[i] > '9') return "";
      n = n * 10 + static_cast<unsigned>(c[i] - '0');
    }
    if (n > 15) return "";
    // 30-37 and 90-97 for the foreground, 40-47 and 100-107 behind.
    const unsigned first = n < 8 ? static_cast<unsigned>(base) - 8 : static_cast<unsigned>(base) + 52;
    // For "b12" in front, first is 38 + 52 = 90 and 12 % 8 is 4, giving 94; behind, it is 100 + 4
    // = 104.
    return fmt::format("{}", first + n % 8);
  }
  if (c.empty() || c.size() > 3) return "";
  unsigned n = 0;
  for (char ch : c) {
    if (ch < '0' || ch > '9') return "";
    n = n * 10 + static_cast<unsigned>(ch - '0');
  }
  // Three digits can reach 999, past the end of the palette.
  if (n > 255) return "";
  return fmt::format("{};5;{}", base, n);
}

}  // namespace

std::string Style::Render(std::string_view text) const {
  std::string body(text);
  if (width_ > 0) {
    // No terminal is wider than this: a larger width pads no further.
    constexpr std::int64_t kMaxPad = 65535;
    const std::int64_t width = width_ < kMaxPad ? width_ : kMaxPad;
    std::int64_t w = TextWidth(text);
    // The blanks join the body before the sequences go around it, so they show the background,
    // underline and reverse too. Text already wider than the width is left whole.
    if (w < width) body.append(static_cast<std::size_t>(width - w), ' ');
  }
  std::string params;
  auto add = [&params](const std::string& p) {
    if (p.empty()) return;
    if (!params.empty()) params += ';';
    params += p;
  };
  if (reverse_) add("7");
  if (underline_) add("4");
  add(colorParams(fg_, 38));
  add(colorParams(bg_, 48));
  // With no parameters the sequence would be a bare reset, so plain text goes out without any.
  if (params.empty()) return body;
  return "\x1b[" + params + "m" + body + "\x1b[0m";
}

std::int64_t TextWidth(std::string_view text) {
  // Character by character, as the screen counts them: an invalid byte is
  // one replacement cell, a base and its marks one, a wide character two.
  std::int64_t w = 0;
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::int64_t i = 0; i < size;) {
    const std::int64_t next = core::NextCharStart(text, i);
    w += core::CharCells(text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(next - i)));
    i = next;
  }
  return w;
}

}  // namespace vell::tui
