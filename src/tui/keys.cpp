#include "tui/keys.h"

#include <array>
#include <cstdint>
#include <string>

#include "tui/utf8.h"

namespace vell::tui {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A control sequence longer than this is no key: the rest of it is
// discarded as it arrives instead of being held.
constexpr std::size_t kMaxSequence = 64;

KeyEvent key(std::string s) { return KeyEvent{std::move(s), KeyType::Text}; }

// The key string of a control byte (0x00-0x1f, 0x7f) outside a paste.
KeyEvent controlKey(unsigned char b) {
  switch (b) {
    case 0x00: return key("ctrl+@");
    case 0x03: return KeyEvent{"ctrl+c", KeyType::Interrupt};
    case 0x08: return key("ctrl+h");
    case 0x09: return key("tab");
    case 0x0d: return key("enter");
    case 0x1b: return key("esc");
    case 0x1c: return key("ctrl+\\");
    case 0x1d: return key("ctrl+]");
    case 0x1e: return key("ctrl+^");
    case 0x1f: return key("ctrl+_");
    case 0x7f: return key("backspace");
    default: return key(std::string("ctrl+") + static_cast<char>('a' + b - 1));
  }
}

// Modifier prefixes from the xterm modifier parameter (1 + a bit set of
// shift 1, alt 2, ctrl 4, meta 8; meta is reported as alt).
std::string withModifiers(std::string_view base, int mod, bool shift = false) {
  int bits = mod - 1;
  std::string s;
  if (bits & 4) s += "ctrl+";
  if (bits & (2 | 8)) s += "alt+";
  if ((bits & 1) || shift) s += "shift+";
  s += base;
  return s;
}

// Named keys the decoder gives. A pasted run that reads like one of them
// must not be taken for that key.
bool isKeyName(std::string_view s) {
  static constexpr std::array<std::string_view, 30> names = {
      "esc",  "enter", "tab",    "backspace", "delete", "insert", "up",  "down",
      "left", "right", "home",   "end",       "pgup",   "pgdown", "f1",  "f2",
      "f3",   "f4",    "f5",     "f6",        "f7",     "f8",     "f9",  "f10",
      "f11",  "f12",   "ctrl+c", "shift+tab", "ctrl+@", "ctrl+h"};
  for (auto n : names)
    if (s == n) return true;
  for (std::string_view p : {"ctrl+", "alt+", "shift+"})
    if (s.size() > p.size() && s.substr(0, p.size()) == p) return true;
  return false;
}

bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// The keys that both the SS3 and the CSI forms end with a letter.
const char* letterKeyName(char c) {
  switch (c) {
    case 'A': return "up";
    case 'B': return "down";
    case 'C': return "right";
    case 'D': return "left";
    case 'H': return "home";
    case 'F': return "end";
    case 'P': return "f1";
    case 'Q': return "f2";
    case 'R': return "f3";
    case 'S': return "f4";
    default: return nullptr;
  }
}

}  // namespace

std::vector<KeyEvent> KeyDecoder::Feed(std::string_view bytes) {
  std::vector<KeyEvent> out;
  buf_.append(bytes);
  decode(false, out);
  return out;
}

std::vector<KeyEvent> KeyDecoder::Flush() {
  std::vector<KeyEvent> out;
  decode(true, out);
  return out;
}

// Skipping the rest of an overlong sequence counts too: the pause that ends
// it must reach Flush, or the next key typed would be taken for its end.
bool KeyDecoder::Pending() const {
  return !buf_.empty() || (inPaste_ && !paste_.empty()) || skip_ != Skip::None;
}

void KeyDecoder::decode(bool final, std::vector<KeyEvent>& out) {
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
  if (final && inPaste_) endRun(out);
}

bool KeyDecoder::stepKey(bool final, std::vector<KeyEvent>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  const auto b = static_cast<unsigned char>(rest[0]);
  if (b == kEsc) return stepEscape(final, out);
  if (b < 0x20 || b == 0x7f) {
    out.push_back(controlKey(b));
    ++pos_;
    return true;
  }
  char32_t cp;
  std::size_t len;
  switch (utf8::Decode(rest, cp, len)) {
    case utf8::Status::Incomplete:
      if (!final) return false;
      out.push_back(key(std::string(utf8::kReplacement)));
      pos_ = buf_.size();
      return true;
    case utf8::Status::Invalid:
      out.push_back(key(std::string(utf8::kReplacement)));
      pos_ += len;
      return true;
    case utf8::Status::Ok:
      // A C1 control typed as UTF-8 is no printable key.
      out.push_back(key(utf8::IsControl(cp) ? std::string(utf8::kReplacement)
                                            : std::string(rest.substr(0, len))));
      pos_ += len;
      return true;
  }
  return true;
}

bool KeyDecoder::stepEscape(bool final, std::vector<KeyEvent>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  if (rest.size() < 2) {
    if (!final) return false;
    out.push_back(key("esc"));
    ++pos_;
    return true;
  }
  if (rest[1] == '[') return stepCsi(final, out);
  if (rest[1] == 'O') {
    if (rest.size() < 3) {
      if (!final) return false;
      out.push_back(key("esc"));
      out.push_back(key("O"));
      pos_ += 2;
      return true;
    }
    const char* name = letterKeyName(rest[2]);
    if (name != nullptr) {
      out.push_back(key(name));
      pos_ += 3;
    } else {
      // esc, then O, then whatever the third byte is on its own: a quick
      // "esc O x" typed by hand loses nothing.
      out.push_back(key("esc"));
      out.push_back(key("O"));
      pos_ += 2;
    }
    return true;
  }
  // No alt combinations: ESC and the next byte are two keys.
  out.push_back(key("esc"));
  ++pos_;
  return true;
}

bool KeyDecoder::stepCsi(bool final, std::vector<KeyEvent>& out) {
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
      out.push_back(key("f" + std::to_string(c - 'A' + 1)));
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
        out.push_back(key("esc"));
        out.push_back(key("["));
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
    const char* name = nullptr;
    switch (p[0]) {
      case 1: case 7: name = "home"; break;
      case 2: name = "insert"; break;
      case 3: name = "delete"; break;
      case 4: case 8: name = "end"; break;
      case 5: name = "pgup"; break;
      case 6: name = "pgdown"; break;
      case 11: name = "f1"; break;
      case 12: name = "f2"; break;
      case 13: name = "f3"; break;
      case 14: name = "f4"; break;
      case 15: name = "f5"; break;
      case 17: name = "f6"; break;
      case 18: name = "f7"; break;
      case 19: name = "f8"; break;
      case 20: name = "f9"; break;
      case 21: name = "f10"; break;
      case 23: name = "f11"; break;
      case 24: name = "f12"; break;
      case 200:
        if (count == 1) {
          inPaste_ = true;
          paste_.clear();
          pasteCr_ = false;
        }
        return true;
      default: return true;  // 201 outside a paste included
    }
    out.push_back(key(withModifiers(name, mod)));
    return true;
  }

  // Letter keys: no parameter, or "1;modifier".
  if (count > 2 || (count >= 1 && given[0] && p[0] != 1)) return true;
  if (count == 1 && given[0]) return true;
  bool shift = false;
  const char* name = letterKeyName(fin);
  if (fin == 'Z') {
    name = "tab";
    shift = true;
  }
  if (name == nullptr) return true;
  out.push_back(key(withModifiers(name, mod, shift)));
  return true;
}

void KeyDecoder::endRun(std::vector<KeyEvent>& out) {
  if (paste_.empty()) return;
  // A pasted word that spells a key name ("enter", "esc", "ctrl+d") is
  // text, not that key: split its first character off so neither part
  // reads as a name.
  if (isKeyName(paste_)) {
    char32_t cp;
    std::size_t len = 1;
    if (utf8::Decode(paste_, cp, len) != utf8::Status::Ok) len = 1;
    out.push_back(key(paste_.substr(0, len)));
    paste_.erase(0, len);
  }
  out.push_back(key(std::move(paste_)));
  paste_.clear();
}

bool KeyDecoder::stepPaste(bool final, std::vector<KeyEvent>& out) {
  const std::string_view rest = std::string_view(buf_).substr(pos_);
  const auto b = static_cast<unsigned char>(rest[0]);
  const bool afterCr = pasteCr_;
  pasteCr_ = false;
  switch (b) {
    case '\r':
      endRun(out);
      out.push_back(key("enter"));
      pasteCr_ = true;
      ++pos_;
      return true;
    case '\n':
      if (!afterCr) {  // the LF of a CRLF is part of its line break
        endRun(out);
        out.push_back(key("enter"));
      }
      ++pos_;
      return true;
    case '\t':
      endRun(out);
      out.push_back(key("tab"));
      ++pos_;
      return true;
    case kEsc:
      if (rest.substr(0, kPasteEnd.size()) == kPasteEnd) {
        endRun(out);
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
