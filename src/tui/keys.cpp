#include "tui/keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tui/utf8.h"

namespace vell::tui {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A control sequence longer than this is no key: the rest of it is
// discarded as it arrives instead of being held.
constexpr std::size_t kMaxSequence = 64;
constexpr char32_t kReplacementCp = 0xfffd;

void push(std::vector<Event>& out, Key k) { out.emplace_back(KeyEvent{k}); }

// The key of a control byte (0x00-0x1f, 0x7f) outside a paste.
Key controlKey(unsigned char b) {
  switch (b) {
    case 0x00: return Key(U'@', kCtrl);
    case 0x09: return Key(NamedKey::Tab);
    case 0x0d: return Key(NamedKey::Enter);
    case 0x1b: return Key(NamedKey::Esc);
    case 0x1c: return Key(U'\\', kCtrl);
    case 0x1d: return Key(U']', kCtrl);
    case 0x1e: return Key(U'^', kCtrl);
    case 0x1f: return Key(U'_', kCtrl);
    case 0x7f: return Key(NamedKey::Backspace);
    default: return Key(static_cast<char32_t>(U'a' + b - 1), kCtrl);
  }
}

// The modifier bits of the xterm modifier parameter (1 + a bit set of
// shift 1, alt 2, ctrl 4, meta 8; meta is reported as alt).
Modifiers modifiers(int mod) {
  const int bits = mod - 1;
  Modifiers m = kNoModifiers;
  if (bits & 4) m |= kCtrl;
  if (bits & (2 | 8)) m |= kAlt;
  if (bits & 1) m |= kShift;
  return m;
}

bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// The keys that both the SS3 and the CSI forms end with a letter.
std::optional<NamedKey> letterKey(char c) {
  switch (c) {
    case 'A': return NamedKey::Up;
    case 'B': return NamedKey::Down;
    case 'C': return NamedKey::Right;
    case 'D': return NamedKey::Left;
    case 'H': return NamedKey::Home;
    case 'F': return NamedKey::End;
    case 'P': return NamedKey::F1;
    case 'Q': return NamedKey::F2;
    case 'R': return NamedKey::F3;
    case 'S': return NamedKey::F4;
    default: return std::nullopt;
  }
}

}  // namespace

std::vector<Event> KeyDecoder::Feed(std::string_view bytes) {
  std::vector<Event> out;
  buf_.append(bytes);
  decode(false, out);
  return out;
}

std::vector<Event> KeyDecoder::Flush() {
  std::vector<Event> out;
  decode(true, out);
  return out;
}

// Skipping the rest of an overlong sequence counts too: the pause that ends
// it must reach Flush, or the next key typed would be taken for its end.
bool KeyDecoder::Pending() const {
  return !buf_.empty() || (inPaste_ && !paste_.empty()) || skip_ != Skip::None;
}

void KeyDecoder::decode(bool final, std::vector<Event>& out) {
  pos_ = 0;
  while (pos_ < buf_.size()) {
    if (skip_ != Skip::None) {
      // The bytes a whole sequence would be read as: parameters, then
      // intermediates, then the final byte; any other byte ends it and
      // decodes on its own.
      const auto b = static_cast<unsigned char>(buf_[pos_]);
      if (b >= 0x30 && b <= 0x3f && skip_ == Skip::Params) {
        ++pos_;
      } else if (b >= 0x20 && b <= 0x2f) {
        skip_ = Skip::Intermediates;
        ++pos_;
      } else {
        skip_ = Skip::None;
        if (b >= 0x40 && b <= 0x7e) ++pos_;  // its final byte
      }
      continue;
    }
    const bool progressed = inPaste_ ? stepPaste(final, out) : stepKey(final, out);
    if (!progressed) break;
  }
  buf_.erase(0, pos_);
  pos_ = 0;
  // After a pause the next byte starts afresh, as after any sequence cut
  // short.
  if (final) skip_ = Skip::None;
  // Text pasted so far is delivered when the input pauses, so a paste whose
  // end never arrives still shows up.
  if (final && inPaste_) endPaste(out);
}

std::vector<Key> LiteralKeys(std::string_view text) {
  std::vector<Key> keys;
  while (!text.empty()) {
    const auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x20 || b == 0x7f) {
      keys.push_back(b == 0x0a ? Key(NamedKey::Enter) : controlKey(b));
      text.remove_prefix(1);
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 1;
    const utf8::Status st = utf8::Decode(text, cp, len);
    if (st != utf8::Status::Ok || utf8::IsControl(cp)) cp = kReplacementCp;
    keys.emplace_back(cp);
    text.remove_prefix(std::min(std::max<std::size_t>(len, 1), text.size()));
  }
  return keys;
}

bool KeyDecoder::stepKey(bool final, std::vector<Event>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  const auto b = static_cast<unsigned char>(rest[0]);
  if (b == kEsc) return stepEscape(final, out);
  if (b < 0x20 || b == 0x7f) {
    push(out, controlKey(b));
    ++pos_;
    return true;
  }
  char32_t cp;
  std::size_t len;
  switch (utf8::Decode(rest, cp, len)) {
    case utf8::Status::Incomplete:
      if (!final) return false;
      push(out, Key(kReplacementCp));
      pos_ = buf_.size();
      return true;
    case utf8::Status::Invalid:
      push(out, Key(kReplacementCp));
      pos_ += len;
      return true;
    case utf8::Status::Ok:
      // A C1 control typed as UTF-8 is no printable key.
      push(out, Key(utf8::IsControl(cp) ? kReplacementCp : cp));
      pos_ += len;
      return true;
  }
  return true;
}

bool KeyDecoder::stepEscape(bool final, std::vector<Event>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  if (rest.size() < 2) {
    if (!final) return false;
    push(out, Key(NamedKey::Esc));
    ++pos_;
    return true;
  }
  if (rest[1] == '[') return stepCsi(final, out);
  if (rest[1] == 'O') {
    if (rest.size() < 3) {
      if (!final) return false;
      push(out, Key(NamedKey::Esc));
      push(out, Key(U'O'));
      pos_ += 2;
      return true;
    }
    if (const auto named = letterKey(rest[2])) {
      push(out, Key(*named));
      pos_ += 3;
    } else {
      // esc, then O, then whatever the third byte is on its own: a quick
      // "esc O x" typed by hand loses nothing.
      push(out, Key(NamedKey::Esc));
      push(out, Key(U'O'));
      pos_ += 2;
    }
    return true;
  }
  // No alt combinations: ESC and the next byte are two keys.
  push(out, Key(NamedKey::Esc));
  ++pos_;
  return true;
}

bool KeyDecoder::stepCsi(bool final, std::vector<Event>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  if (rest.size() >= 3 && rest[2] == '[') {
    // The Linux console's f1-f5: ESC [ [ A to ESC [ [ E.
    if (rest.size() < 4) {
      if (!final) return false;
      pos_ += 3;
      return true;
    }
    const auto c = static_cast<unsigned char>(rest[3]);
    if (c >= 'A' && c <= 'E') {
      push(out, Key(static_cast<NamedKey>(static_cast<char32_t>(NamedKey::F1) + (c - 'A'))));
      pos_ += 4;
    } else {
      pos_ += (c >= 0x40 && c <= 0x7e) ? 4 : 3;
    }
    return true;
  }
  std::size_t i = 2;
  while (i < rest.size() && static_cast<unsigned char>(rest[i]) >= 0x30 &&
         static_cast<unsigned char>(rest[i]) <= 0x3f)
    ++i;
  const std::size_t paramsEnd = i;
  while (i < rest.size() && static_cast<unsigned char>(rest[i]) >= 0x20 &&
         static_cast<unsigned char>(rest[i]) <= 0x2f)
    ++i;
  if (i > kMaxSequence) {
    // Too long for any key: dropped, whether it came in one read or in
    // many, up to its end as it arrives.
    skip_ = paramsEnd == i ? Skip::Params : Skip::Intermediates;
    pos_ += i;
    return true;
  }
  if (i == rest.size()) {
    if (final) {
      // "esc [" typed by hand is two keys; a sequence cut short is dropped.
      if (i == 2) {
        push(out, Key(NamedKey::Esc));
        push(out, Key(U'['));
      }
      pos_ += i;
      return true;
    }
    return false;
  }
  const auto fin = static_cast<unsigned char>(rest[i]);
  const std::size_t total = i + 1;
  if (fin < 0x40 || fin > 0x7e) {
    // Malformed: drop what was read of it, the odd byte decodes on its own.
    pos_ += i;
    return true;
  }
  pos_ += total;
  if (paramsEnd != i) return true;  // intermediate bytes: nothing we know

  // Parameters: decimal numbers separated by ';'. Private markers and
  // sub-parameters belong to no key.
  std::array<int, 3> p{};
  std::array<bool, 3> given{};
  std::size_t count = 0;
  std::string_view params = rest.substr(2, paramsEnd - 2);
  if (!params.empty()) {
    count = 1;
    for (char ch : params) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == ';') {
        if (++count > p.size()) return true;
      } else if (isDigit(c)) {
        int& v = p[count - 1];
        if (v < 100000) v = v * 10 + (c - '0');
        given[count - 1] = true;
      } else {
        return true;
      }
    }
  }
  int mod = 1;
  if (count >= 2) {
    mod = given[1] ? p[1] : 1;
    if (mod < 1 || mod > 16) return true;
  }

  if (fin == '~') {
    if (count == 0 || count > 2) return true;
    NamedKey named;
    switch (p[0]) {
      case 1: case 7: named = NamedKey::Home; break;
      case 2: named = NamedKey::Insert; break;
      case 3: named = NamedKey::Delete; break;
      case 4: case 8: named = NamedKey::End; break;
      case 5: named = NamedKey::PageUp; break;
      case 6: named = NamedKey::PageDown; break;
      case 11: named = NamedKey::F1; break;
      case 12: named = NamedKey::F2; break;
      case 13: named = NamedKey::F3; break;
      case 14: named = NamedKey::F4; break;
      case 15: named = NamedKey::F5; break;
      case 17: named = NamedKey::F6; break;
      case 18: named = NamedKey::F7; break;
      case 19: named = NamedKey::F8; break;
      case 20: named = NamedKey::F9; break;
      case 21: named = NamedKey::F10; break;
      case 23: named = NamedKey::F11; break;
      case 24: named = NamedKey::F12; break;
      case 200:
        if (count == 1) {
          inPaste_ = true;
          paste_.clear();
          pasteCr_ = false;
        }
        return true;
      default: return true;  // 201 outside a paste included
    }
    push(out, Key(named, modifiers(mod)));
    return true;
  }

  // Letter keys: no parameter, or "1;modifier".
  if (count > 2 || (count >= 1 && given[0] && p[0] != 1)) return true;
  if (count == 1 && given[0]) return true;
  if (fin == 'Z') {
    push(out, Key(NamedKey::Tab, modifiers(mod) | kShift));
    return true;
  }
  const auto named = letterKey(static_cast<char>(fin));
  if (!named) return true;
  push(out, Key(*named, modifiers(mod)));
  return true;
}

void KeyDecoder::endPaste(std::vector<Event>& out) {
  if (paste_.empty()) return;
  out.emplace_back(PasteEvent{std::move(paste_)});
  paste_.clear();
}

bool KeyDecoder::stepPaste(bool final, std::vector<Event>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  const auto b = static_cast<unsigned char>(rest[0]);
  const bool afterCr = pasteCr_;
  pasteCr_ = false;
  switch (b) {
    case '\r':
      paste_ += '\n';
      pasteCr_ = true;
      ++pos_;
      return true;
    case '\n':
      if (!afterCr) paste_ += '\n';  // the LF of a CRLF is part of its line break
      ++pos_;
      return true;
    case kEsc:
      if (rest.substr(0, kPasteEnd.size()) == kPasteEnd) {
        endPaste(out);
        inPaste_ = false;
        pos_ += kPasteEnd.size();
        return true;
      }
      if (!final && rest.size() < kPasteEnd.size() && kPasteEnd.substr(0, rest.size()) == rest) {
        pasteCr_ = afterCr;
        return false;  // maybe the end marker, split across reads
      }
      // Any other escape sequence in pasted text is text: only the real end
      // marker ends the paste.
      paste_ += static_cast<char>(b);
      ++pos_;
      return true;
    default: break;
  }
  char32_t cp;
  std::size_t len;
  switch (utf8::Decode(rest, cp, len)) {
    case utf8::Status::Incomplete:
      if (!final) {
        pasteCr_ = afterCr;
        return false;
      }
      paste_ += utf8::kReplacement;
      pos_ = buf_.size();
      return true;
    case utf8::Status::Invalid:
      paste_ += utf8::kReplacement;
      pos_ += len;
      return true;
    case utf8::Status::Ok:
      paste_.append(rest.substr(0, len));
      pos_ += len;
      return true;
  }
  return true;
}

}  // namespace vell::tui
