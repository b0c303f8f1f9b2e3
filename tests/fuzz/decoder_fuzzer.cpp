// Raw terminal bytes into the key decoder, cut into reads where the input
// says. Whatever arrives: nothing crashes, nothing is left waiting after the
// final Flush, how the bytes are cut into reads changes no key, no key
// outside a paste holds a control byte (ESC included) or is anything but a
// character or a key name the decoder knows, input without ESC gives exactly
// one key per character, and a paste gives its text back whole.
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
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_text.h"
#include "tui/keys.h"

namespace {

using vell::fuzz::Fail;
using vell::tui::KeyDecoder;
using vell::tui::KeyEvent;
using vell::tui::KeyType;

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The key string of a C0 control byte or DEL typed on its own.
std::string controlName(int b) {
  switch (b) {
    case 0x00: return "ctrl+@";
    case 0x09: return "tab";
    case 0x0d: return "enter";
    case 0x1b: return "esc";
    case 0x1c: return "ctrl+\\";
    case 0x1d: return "ctrl+]";
    case 0x1e: return "ctrl+^";
    case 0x1f: return "ctrl+_";
    case 0x7f: return "backspace";
    default: return std::string("ctrl+") + static_cast<char>('a' + b - 1);
  }
}

// Every key name the decoder may give outside a paste: the control keys,
// and the named keys with the modifier prefixes in their fixed order.
const std::set<std::string>& keyNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> n;
    for (int b = 0; b < 0x20; ++b) n.insert(controlName(b));
    n.insert(controlName(0x7f));
    const char* bases[] = {"up",  "down", "right", "left", "home", "end", "insert", "delete",
                           "pgup", "pgdown", "f1",   "f2",   "f3",   "f4",  "f5",     "f6",
                           "f7",  "f8",   "f9",    "f10",  "f11",  "f12"};
    for (int mods = 0; mods < 8; ++mods) {
      std::string prefix;
      if (mods & 4) prefix += "ctrl+";
      if (mods & 2) prefix += "alt+";
      if (mods & 1) prefix += "shift+";
      for (const char* b : bases) n.insert(prefix + b);
      if (mods & 1) n.insert(prefix + "tab");
    }
    return n;
  }();
  return names;
}

// Whether k is a key the decoder may give outside a paste: a key name, or
// one character that is no control (U+FFFD standing for invalid bytes).
bool isKey(const std::string& k) {
  std::int32_t cp;
  if (vell::fuzz::OneChar(k, &cp)) return cp >= 0x20 && cp != 0x7f && !(cp >= 0x80 && cp < 0xa0);
  return keyNames().count(k) != 0;
}

// The keys of input that holds no ESC: one per character, controls by
// name, C1 controls and each ill-formed subpart as U+FFFD.
std::vector<std::string> keysWithoutEscapes(std::string_view s) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < s.size();) {
    const auto st = vell::fuzz::NextUtf8(s, i);
    if (st.cp < 0 || (st.cp >= 0x80 && st.cp < 0xa0)) keys.emplace_back(vell::fuzz::kReplacement);
    else if (st.cp < 0x20 || st.cp == 0x7f) keys.push_back(controlName(st.cp));
    else keys.emplace_back(s.substr(i, st.len));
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
std::vector<KeyEvent> decode(std::string_view input, const std::vector<std::size_t>& lens,
                             bool pauses, std::vector<std::string_view>* reads = nullptr) {
  KeyDecoder d;
  std::vector<KeyEvent> keys;
  const auto take = [&](std::vector<KeyEvent> ks) {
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

std::string show(const std::vector<KeyEvent>& keys) {
  std::string s;
  for (const auto& k : keys) s += "[" + k.key + "]";
  return s;
}

void checkSame(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b, const char* what,
               std::string_view input) {
  bool same = a.size() == b.size();
  for (std::size_t i = 0; same && i < a.size(); ++i)
    same = a[i].key == b[i].key && a[i].type == b[i].type;
  if (!same) Fail(what, std::string(input) + " -> " + show(a) + " vs " + show(b));
}

void checkPaste(const std::vector<KeyEvent>& keys, std::string_view text) {
  std::string back;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeyEvent& k = keys[i];
    if (k.key.empty()) Fail("an empty key in a paste");
    if (k.type != KeyType::Text) Fail("a pasted key that is not text", k.key);
    if (k.key == "enter") back += '\n';
    else if (k.key == "tab") back += '\t';
    else {
      // Text that spells a key name must not arrive as that key.
      if (keyNames().count(k.key) != 0) Fail("pasted text given as a key name", k.key);
      // A run of text is one key, but for the first character split off
      // a run that spells a key name.
      if (i + 1 < keys.size() && keys[i + 1].key != "enter" &&
          keys[i + 1].key != "tab" && !vell::fuzz::OneChar(k.key))
        Fail("a pasted run cut in pieces", k.key + "|" + keys[i + 1].key);
      back += k.key;
    }
  }
  const std::string want = pastedText(text);
  if (back != want) Fail("the paste did not come back whole", want + " -> " + back);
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
  const std::vector<KeyEvent> keys = decode(input, lens, pauses, &reads);
  for (const auto& k : keys)
    if (k.key.empty()) Fail("an empty key", input);
  if (!pauses) {
    checkSame(keys, decode(input, {}, false), "cutting the input into reads changed the keys",
              input);
    checkSame(keys, decode(input, {1}, false), "reading byte by byte changed the keys", input);
  }

  if (pauses && !mayPaste(input)) {
    // After a pause the decoder starts afresh: each read gives the keys it
    // gives on its own.
    std::vector<KeyEvent> want;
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
    std::vector<KeyEvent> pasteKeys = decode(pasted, {}, false);
    checkPaste(pasteKeys, payload);
    for (auto& k : decode(after, {}, false)) pasteKeys.push_back(std::move(k));
    checkSame(keys, pasteKeys, "a paste changed the keys after it", input);
    return 0;
  }
  if (mayPaste(input)) {
    // Keys that are neither characters nor names are pasted text, which
    // arrives as it was sent.
    for (const auto& k : keys)
      if (!isKey(k.key) && vell::fuzz::ValidUtf8(k.key) &&
          k.key.find(vell::fuzz::kReplacement) == std::string::npos &&
          input.find(k.key) == std::string::npos)
        Fail("a key made of bytes that were never sent", k.key);
  } else {
    // Each key consumes at least one byte.
    if (keys.size() > input.size()) Fail("more keys than bytes", input);
    for (const auto& k : keys) {
      if (!isKey(k.key)) Fail("a key the decoder does not name", k.key);
      if ((k.type == KeyType::Interrupt) != (k.key == "ctrl+c"))
        Fail("the interrupt type on the wrong key", k.key);
    }
  }
  if (input.find('\x1b') == std::string::npos) {
    // Each pause ends a character cut short: then every read is decoded
    // on its own.
    std::vector<std::string> want;
    for (auto r : pauses ? reads : std::vector<std::string_view>{input})
      for (auto& k : keysWithoutEscapes(r)) want.push_back(std::move(k));
    bool same = want.size() == keys.size();
    for (std::size_t i = 0; same && i < want.size(); ++i) same = want[i] == keys[i].key;
    if (!same) Fail("input without ESC did not give one key per character", input + " -> " + show(keys));
  }
  return 0;
}
