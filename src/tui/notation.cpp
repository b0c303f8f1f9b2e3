/*
 * Reads key notation into strokes and writes strokes back as notation. ParseKeys walks the input
 * by byte index; each pass of its loop either adds one stroke and moves forward, or ends the parse
 * with an error, which happens in strict reading only. Both PrintKeys overloads go the other way
 * and leave the spelling of keys to AppendKeyNotation. EventOf links a parsed stroke to the event
 * it stands for.
 */
#include "tui/notation.h"

#include <algorithm>

#include "tui/utf8.h"

namespace vell::tui {

namespace {

constexpr std::string_view kPasteOpen = "<[";
constexpr std::string_view kPasteClose = "]>";

// Replaces byte by byte, so the length stays the same and a CR LF pair becomes two line breaks:
// "a\r\nb" gives "a\n\nb".
std::string withBreaks(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', '\n');
  return out;
}

}  // namespace

ParsedKeys ParseKeys(std::string_view s, Reading how) {
  const bool strict = how == Reading::Strict;
  ParsedKeys r;
  // Returns a copy of r, so the strokes read before the error go out with the message.
  auto fail = [&r](std::string why) {
    r.Error = std::move(why);
    return r;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '<') {
      if (s.substr(i, kPasteOpen.size()) == kPasteOpen) {
        std::size_t end = s.find(kPasteClose, i + kPasteOpen.size());
        if (end == std::string_view::npos) {
          if (strict) return fail("a paste \"<[\" at byte " + std::to_string(i) + " has no end \"]>\"");
          end = s.size();
        }
        r.Strokes.emplace_back(PasteEvent{withBreaks(s.substr(i + 2, end - i - 2))});
        // An unclosed paste has end at s.size(), and adding the marker length would overshoot. For
        // "<[ab" end is 4, the text is "ab", and i becomes 4 rather than 6.
        i = std::min(s.size(), end + kPasteClose.size());
        continue;
      }
      const std::size_t close = s.find('>', i + 1);
      // An empty "<>" is no name. The length limit holds in lenient reading only; a strict reader
      // looks up a name of any length.
      if (close != std::string_view::npos && close > i + 1 &&
          (strict || close - i - 1 <= kMaxNameBytes)) {
        const std::string_view name = s.substr(i + 1, close - i - 1);
        if (name == "resize") {
          r.Strokes.emplace_back(Resize{});
          i = close + 1;
          continue;
        }
        if (const auto k = ParseKeyName(name)) {
          r.Strokes.emplace_back(*k);
          i = close + 1;
          continue;
        }
        if (strict) return fail("no key is called <" + std::string(name) + ">");
      } else if (strict) {
        return fail("a \"<\" at byte " + std::to_string(i) +
                    " starts no key name (the key \"<\" is written <lt>)");
      }
      // Only lenient reading gets here. Just the "<" is consumed, so what follows is read again on
      // its own: if foo names no key, "<foo>" gives five keys.
      r.Strokes.emplace_back(Key(U'<'));
      ++i;
      continue;
    }
    if (c == '\n' || c == '\r') {
      r.Strokes.emplace_back(Key(NamedKey::Enter));
      ++i;
      continue;
    }
    if (c == '\t') {
      r.Strokes.emplace_back(Key(NamedKey::Tab));
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 1;
    if (utf8::Decode(s.substr(i), cp, len) == utf8::Status::Ok) {
      r.Strokes.emplace_back(Key(cp));
    } else {
      // Decode may have changed len, so it is set back to 1: each undecodable byte becomes its own
      // paste and none is skipped.
      len = 1;
      r.Strokes.emplace_back(PasteEvent{std::string(1, c)});
    }
    i += len;
  }
  return r;
}

std::optional<Event> EventOf(const Stroke& s) {
  if (const auto* k = std::get_if<Key>(&s)) return KeyEvent{*k};
  if (const auto* p = std::get_if<PasteEvent>(&s)) return *p;
  return std::nullopt;
}

void AppendKeyNotation(Key k, std::string& out) {
  if (k.IsText()) {
    switch (k.Code()) {
      case U'<': out += "<lt>"; return;
      // Written alone these would read as the enter and tab keys.
      case U'\n': out += "<\n>"; return;
      case U'\r': out += "<\r>"; return;
      case U'\t': out += "<\t>"; return;
      default: AppendText(k, out); return;
    }
  }
  out += '<';
  out += KeyName(k);
  out += '>';
}

std::string PrintKeys(const std::vector<Stroke>& strokes) {
  std::string out;
  for (const auto& st : strokes) {
    if (const auto* k = std::get_if<Key>(&st)) {
      AppendKeyNotation(*k, out);
    } else if (const auto* p = std::get_if<PasteEvent>(&st)) {
      out += kPasteOpen;
      out += p->Text;
      out += kPasteClose;
    } else {
      // Resize is the one alternative left; a type added to Stroke would also print as this until
      // it gets its own branch.
      out += "<resize>";
    }
  }
  return out;
}

std::string PrintKeys(const std::vector<Key>& keys) {
  std::string out;
  for (Key k : keys) AppendKeyNotation(k, out);
  return out;
}

}  // namespace vell::tui
