// A key as a value: a Unicode code point, or a named key, with modifier
// bits. Four bytes, trivially copyable, ordered and hashable, so that it
// can key the binding tables and be recorded without allocating.
//
// Control bytes are keys with the ctrl bit: 0x01..0x1a are ctrl+a..ctrl+z,
// 0x00 is ctrl+@ and 0x1c..0x1f are ctrl+\ ctrl+] ctrl+^ ctrl+_; tab (0x09),
// enter (0x0d), esc (0x1b) and backspace (0x7f) are named keys instead. A
// code point key without modifiers is text: the editor inserts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vell::tui {

// Named keys live just above the last code point (U+10FFFF), so that one
// number tells a character from a named key.
enum class NamedKey : char32_t {
  Esc = 0x110000,
  Enter,
  Tab,
  Backspace,
  Delete,
  Insert,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Modifier bits, combined with |.
using Modifiers = std::uint8_t;
inline constexpr Modifiers kNoModifiers = 0;
inline constexpr Modifiers kCtrl = 1;
inline constexpr Modifiers kAlt = 2;
inline constexpr Modifiers kShift = 4;

class Key {
 public:
  // U+0000 without modifiers; a placeholder, which no terminal sends.
  constexpr Key() = default;
  // A character key. cp must be a code point (at most U+10FFFF); anything
  // above is taken as U+FFFD.
  constexpr explicit Key(char32_t cp, Modifiers mods = kNoModifiers)
      : bits_((cp > kLastCodePoint ? kReplacementChar : cp) | pack(mods)) {}
  constexpr Key(NamedKey k, Modifiers mods = kNoModifiers)
      : bits_(static_cast<std::uint32_t>(k) | pack(mods)) {}

  // The code point, or the NamedKey value for a named key.
  constexpr char32_t Code() const { return bits_ & kCodeMask; }
  constexpr Modifiers Mods() const { return static_cast<Modifiers>(bits_ >> kModShift); }
  constexpr bool IsNamed() const { return Code() > kLastCodePoint; }
  constexpr bool Is(NamedKey k) const { return Code() == static_cast<char32_t>(k); }
  // A code point without modifiers: a key that types itself.
  constexpr bool IsText() const { return !IsNamed() && Mods() == kNoModifiers; }
  // The key's single number: equal keys, equal numbers. For switch labels
  // (case Key(NamedKey::Enter).Value():) and hashing.
  constexpr std::uint32_t Value() const { return bits_; }

  friend constexpr bool operator==(Key, Key) = default;
  friend constexpr auto operator<=>(Key, Key) = default;

 private:
  static constexpr char32_t kLastCodePoint = 0x10ffff;
  static constexpr char32_t kReplacementChar = 0xfffd;
  static constexpr std::uint32_t kCodeMask = 0x1fffff;
  static constexpr int kModShift = 24;
  static constexpr std::uint32_t pack(Modifiers m) {
    return static_cast<std::uint32_t>(m & (kCtrl | kAlt | kShift)) << kModShift;
  }
  std::uint32_t bits_ = 0;
};

// The interrupt key: the program ends at once when it is pressed.
inline constexpr Key kInterruptKey{U'c', kCtrl};

// The key's name: the character itself for a text key ("j", "é", "<",
// " "), else the modifier prefixes in the order ctrl+, alt+, shift+ before
// the base name ("esc", "enter", "ctrl+d", "shift+tab", "ctrl+alt+f5",
// "pgup"). A modified character whose name would be hard to read or to
// write in the notation uses a word: "ctrl+space", "ctrl+lt", "ctrl+gt".
// Control characters and other bytes without a glyph are given as they are.
std::string KeyName(Key k);

// The key a name means, the inverse of KeyName (also "space", "lt" and
// "gt" for the plain characters); nullopt for a name that means no key.
// A name of one UTF-8 character is that character; longer names and the
// prefixes are read without regard to ASCII case ("Enter", "Ctrl+d").
std::optional<Key> ParseKeyName(std::string_view name);

// Appends the key's text (the UTF-8 of its code point) to out; false, with
// nothing appended, for a key that is not text.
bool AppendText(Key k, std::string& out);

}  // namespace vell::tui

template <>
struct std::hash<vell::tui::Key> {
  std::size_t operator()(vell::tui::Key k) const noexcept { return std::hash<std::uint32_t>{}(k.Value()); }
};
