// Raw terminal bytes into the key decoder, cut into reads where the input
// says. Whatever arrives: nothing crashes, nothing is left waiting after the
// final Flush, how the bytes are cut into reads changes no event, no key is
// a control character (ESC included) or anything but a character or a named
// key the decoder knows, input without ESC gives exactly one key per
// character, and a paste gives its text back whole as one paste event.
//
// Input: byte 0 holds flags, the last byte n (modulo 16) says how many read
// lengths come just before it, and the bytes between are the payload.
//   flag 1  paste mode: the payload is sent between the paste markers (an
//           end marker inside it loses its ESC) and must come back whole
//   flag 2  with flag 1: the end marker never comes
//   flag 4  the input pauses after every read, as a slow terminal would
//           (Flush, when the decoder says it waits for more): then each
//           read must decode as it does alone
//   flag 8  with flag 1 and not 2: the payload is also typed after the paste
// The read lengths are used in turn until the payload is used up; none, or
// all zero, sends it in one read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_text.h"
#include "tui/key.h"
#include "tui/keys.h"

namespace {

using vell::fuzz::Fail;
using vell::tui::Event;
using vell::tui::Key;
using vell::tui::KeyDecoder;
using vell::tui::KeyEvent;
using vell::tui::NamedKey;
using vell::tui::PasteEvent;

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The key of a C0 control byte or DEL typed on its own.
Key controlKey(int b) {
  switch (b) {
    case 0x00: return Key(U'@', vell::tui::kCtrl);
    case 0x09: return Key(NamedKey::Tab);
    case 0x0d: return Key(NamedKey::Enter);
    case 0x1b: return Key(NamedKey::Esc);
    case 0x1c: return Key(U'\\', vell::tui::kCtrl);
    case 0x1d: return Key(U']', vell::tui::kCtrl);
    case 0x1e: return Key(U'^', vell::tui::kCtrl);
    case 0x1f: return Key(U'_', vell::tui::kCtrl);
    case 0x7f: return Key(NamedKey::Backspace);
    default: return Key(static_cast<char32_t>('a' + b - 1), vell::tui::kCtrl);
  }
}

// Every key but a character that the decoder may give: the control keys,
// and the named keys with every set of modifiers (tab only with shift).
const std::set<Key>& namedKeys() {
  static const std::set<Key> keys = [] {
    std::set<Key> n;
    for (int b = 0; b < 0x20; ++b) n.insert(controlKey(b));
    n.insert(controlKey(0x7f));
    const NamedKey bases[] = {NamedKey::Up,     NamedKey::Down,     NamedKey::Right, NamedKey::Left,
                              NamedKey::Home,   NamedKey::End,      NamedKey::Insert, NamedKey::Delete,
                              NamedKey::PageUp, NamedKey::PageDown, NamedKey::F1,    NamedKey::F2,
                              NamedKey::F3,     NamedKey::F4,       NamedKey::F5,    NamedKey::F6,
                              NamedKey::F7,     NamedKey::F8,       NamedKey::F9,    NamedKey::F10,
                              NamedKey::F11,    NamedKey::F12};
    for (int mods = 0; mods < 8; ++mods) {
      vell::tui::Modifiers m = 0;
      if (mods & 4) m |= vell::tui::kCtrl;
      if (mods & 2) m |= vell::tui::kAlt;
      if (mods & 1) m |= vell::tui::kShift;
      for (NamedKey b : bases) n.insert(Key(b, m));
      if (mods & 1) n.insert(Key(NamedKey::Tab, m));
    }
    return n;
  }();
  return keys;
}

// Whether k is a key the decoder may give: a named key from the list, or
// one character, without modifiers, that is no control (U+FFFD standing
// for invalid bytes).
bool isKey(Key k) {
  if (namedKeys().count(k) != 0) return true;
  if (k.IsNamed() || k.Mods() != 0) return false;
  const char32_t cp = k.Code();
  return cp >= 0x20 && cp != 0x7f && !(cp >= 0x80 && cp < 0xa0) && !(cp >= 0xd800 && cp < 0xe000);
}

// The keys of input that holds no ESC: one per character, controls as
// control keys, C1 controls and each ill-formed subpart as U+FFFD.
std::vector<Event> keysWithoutEscapes(std::string_view s) {
  std::vector<Event> keys;
  for (std::size_t i = 0; i < s.size();) {
    const auto st = vell::fuzz::NextUtf8(s, i);
    if (st.cp < 0 || (st.cp >= 0x80 && st.cp < 0xa0)) keys.emplace_back(KeyEvent{Key(U'\ufffd')});
    else if (st.cp < 0x20 || st.cp == 0x7f) keys.emplace_back(KeyEvent{controlKey(st.cp)});
    else keys.emplace_back(KeyEvent{Key(static_cast<char32_t>(st.cp))});
    i += st.len;
  }
  return keys;
}

// The text a paste of t must give back, line breaks as '\n' (CR, LF and
// CRLF are one break each), ill-formed subparts as U+FFFD, and every other
// byte, controls and ESC included, as it is.
std::string pastedText(std::string_view t) {
  std::string want;
  bool afterCr = false;
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    const bool cr = afterCr;
    afterCr = false;
    if (c == '\r' || c == '\n') {
      if (c == '\r' || !cr) want += '\n';
      afterCr = c == '\r';
      ++i;
      continue;
    }
    const auto st = vell::fuzz::NextUtf8(t, i);
    if (st.cp < 0) want += vell::fuzz::kReplacement;
    else want.append(t.substr(i, st.len));
    i += st.len;
  }
  return want;
}

// Whether an ESC [ sequence that starts a paste can occur in s.
bool mayPaste(std::string_view s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '\x1b' || s[i + 1] != '[') continue;
    std::size_t j = i + 2;
    while (j < s.size() && s[j] == '0') ++j;
    if (s.substr(j, 4) == "200~") return true;
  }
  return false;
}

// Decodes input in reads of the lengths lens (in turn); reads holds them.
std::vector<Event> decode(std::string_view input, const std::vector<std::size_t>& lens,
                             bool pauses, std::vector<std::string_view>* reads = nullptr) {
  KeyDecoder d;
  std::vector<Event> keys;
  const auto take = [&](std::vector<Event> ks) {
    for (auto& k : ks) keys.push_back(std::move(k));
  };
  bool anyLen = false;
  for (auto l : lens) anyLen = anyLen || l > 0;
  std::size_t pos = 0, turn = 0;
  while (pos < input.size()) {
    std::size_t len = anyLen ? lens[turn++ % lens.size()] : input.size();
    if (len > input.size() - pos) len = input.size() - pos;
    take(d.Feed(input.substr(pos, len)));
    if (reads != nullptr) reads->push_back(input.substr(pos, len));
    pos += len;
    // The program flushes after the escape delay only when the decoder
    // says it waits for more: when it does not, a flush has nothing to give.
    if (!d.Pending()) {
      if (!d.Flush().empty()) Fail("keys held back while nothing was pending", input);
    } else if (pauses) {
      take(d.Flush());
      if (d.Pending()) Fail("bytes still pending right after a pause");
    }
  }
  take(d.Flush());
  if (d.Pending()) Fail("bytes still pending after the final flush", input);
  if (!d.Flush().empty() || !d.Feed("").empty()) Fail("keys out of nothing after the final flush");
  return keys;
}

std::string show(const std::vector<Event>& events) {
  std::string s;
  for (const auto& ev : events) {
    if (const auto* k = std::get_if<KeyEvent>(&ev)) s += "[" + vell::tui::KeyName(k->Key) + "]";
    else if (const auto* p = std::get_if<PasteEvent>(&ev)) s += "[paste " + p->Text + "]";
    else s += "[resize]";
  }
  return s;
}

void checkSame(const std::vector<Event>& a, const std::vector<Event>& b, const char* what,
               std::string_view input) {
  if (a != b) Fail(what, std::string(input) + " -> " + show(a) + " vs " + show(b));
}

// A paste alone: one paste event holding its text (none for no text),
// whatever it spells or holds.
void checkPaste(const std::vector<Event>& events, std::string_view text) {
  const std::string want = pastedText(text);
  if (want.empty()) {
    if (!events.empty()) Fail("events out of an empty paste", show(events));
    return;
  }
  if (events.size() != 1) Fail("a paste not given as one event", show(events));
  const auto* p = std::get_if<PasteEvent>(&events.front());
  if (p == nullptr) Fail("a paste given as a key", show(events));
  if (p->Text != want) Fail("the paste did not come back whole", want + " -> " + p->Text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const unsigned flags = static_cast<unsigned char>(all[0]);
  std::size_t n = static_cast<unsigned char>(all[size - 1]) % 16;
  if (n > size - 2) n = size - 2;
  std::vector<std::size_t> lens;
  for (std::size_t i = size - 1 - n; i < size - 1; ++i) lens.push_back(static_cast<unsigned char>(all[i]));
  std::string payload(all.substr(1, size - 2 - n));

  const bool pasteMode = (flags & 1) != 0;
  const bool pauses = (flags & 4) != 0;
  const bool ended = (flags & 2) == 0;
  const bool typedAfter = pasteMode && ended && (flags & 8) != 0;
  const std::string after = payload;
  std::string input = payload;
  std::string pasted;
  if (pasteMode) {
    // Only the real end marker ends a paste: take its ESC from the text.
    for (auto at = payload.find(kPasteEnd); at != std::string::npos; at = payload.find(kPasteEnd))
      payload.erase(at, 1);
    pasted = std::string(kPasteStart) + payload;
    if (ended) pasted += kPasteEnd;
    input = pasted;
    if (typedAfter) input += after;
  }

  std::vector<std::string_view> reads;
  const std::vector<Event> keys = decode(input, lens, pauses, &reads);
  for (const auto& ev : keys) {
    if (const auto* k = std::get_if<KeyEvent>(&ev)) {
      if (!isKey(k->Key)) Fail("a key the decoder does not name", vell::tui::KeyName(k->Key));
      // The interrupt key ends the editor at once: only its own byte gives it.
      if (k->Key == vell::tui::kInterruptKey && input.find('\x03') == std::string::npos)
        Fail("the interrupt key out of no ctrl+c byte", input);
    } else if (const auto* p = std::get_if<PasteEvent>(&ev)) {
      if (p->Text.empty()) Fail("an empty paste", input);
    } else {
      Fail("a window size out of the decoder", input);
    }
  }
  if (!pauses) {
    checkSame(keys, decode(input, {}, false), "cutting the input into reads changed the keys",
              input);
    checkSame(keys, decode(input, {1}, false), "reading byte by byte changed the keys", input);
  }

  if (pauses && !mayPaste(input)) {
    // After a pause the decoder starts afresh: each read gives the keys it
    // gives on its own.
    std::vector<Event> want;
    for (auto r : reads)
      for (auto& k : decode(r, {}, false)) want.push_back(std::move(k));
    checkSame(keys, want, "a pause did not start the decoder afresh", input);
  }
  if (pasteMode) {
    // A pause inside a marker or a character changes what arrives.
    if (pauses) return 0;
    if (!typedAfter) {
      checkPaste(keys, payload);
      return 0;
    }
    // After its end marker the decoder is as new: the paste's keys, then
    // those of the bytes after it on their own.
    std::vector<Event> pasteKeys = decode(pasted, {}, false);
    checkPaste(pasteKeys, payload);
    for (auto& k : decode(after, {}, false)) pasteKeys.push_back(std::move(k));
    checkSame(keys, pasteKeys, "a paste changed the keys after it", input);
    return 0;
  }
  if (mayPaste(input)) {
    // Pasted text arrives as it was sent: each line of it that is valid
    // UTF-8 without U+FFFD is in the input.
    for (const auto& ev : keys) {
      const auto* p = std::get_if<PasteEvent>(&ev);
      if (p == nullptr) continue;
      std::string_view text = p->Text;
      while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (vell::fuzz::ValidUtf8(line) && line.find(vell::fuzz::kReplacement) == std::string_view::npos &&
            input.find(line) == std::string::npos)
          Fail("a paste made of bytes that were never sent", std::string(line));
      }
    }
  } else {
    // Each key consumes at least one byte, and only a paste gives text.
    if (keys.size() > input.size()) Fail("more keys than bytes", input);
    for (const auto& ev : keys)
      if (!std::holds_alternative<KeyEvent>(ev)) Fail("a paste without its start marker", input);
  }
  if (input.find('\x1b') == std::string::npos) {
    // Each pause ends a character cut short: then every read is decoded
    // on its own.
    std::vector<Event> want;
    for (auto r : pauses ? reads : std::vector<std::string_view>{input})
      for (auto& k : keysWithoutEscapes(r)) want.push_back(std::move(k));
    if (want != keys) Fail("input without ESC did not give one key per character", input + " -> " + show(keys));
  }
  return 0;
}
