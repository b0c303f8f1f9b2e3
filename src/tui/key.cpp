/*
 * Turns keys into names and names back into keys, with both directions reading the same three
 * tables. KeyName gives a text key as its own character, and otherwise writes the modifier
 * prefixes followed by a base name. ParseKeyName goes the other way: it strips prefixes while
 * collecting their bits, then tries the named keys, the character words and last a single UTF-8
 * character.
 */
#include "tui/key.h"

#include <array>

#include "tui/utf8.h"

namespace vell::tui {

namespace {

struct NamedEntry {
  NamedKey key;
  std::string_view name;
};

constexpr std::array<NamedEntry, 26> kNames = {{
    {NamedKey::Esc, "esc"},       {NamedKey::Enter, "enter"},   {NamedKey::Tab, "tab"},
    {NamedKey::Backspace, "backspace"}, {NamedKey::Delete, "delete"}, {NamedKey::Insert, "insert"},
    {NamedKey::Up, "up"},         {NamedKey::Down, "down"},     {NamedKey::Left, "left"},
    {NamedKey::Right, "right"},   {NamedKey::Home, "home"},     {NamedKey::End, "end"},
    {NamedKey::PageUp, "pgup"},   {NamedKey::PageDown, "pgdown"}, {NamedKey::F1, "f1"},
    {NamedKey::F2, "f2"},         {NamedKey::F3, "f3"},         {NamedKey::F4, "f4"},
    {NamedKey::F5, "f5"},         {NamedKey::F6, "f6"},         {NamedKey::F7, "f7"},
    {NamedKey::F8, "f8"},         {NamedKey::F9, "f9"},         {NamedKey::F10, "f10"},
    {NamedKey::F11, "f11"},       {NamedKey::F12, "f12"},
}};

// Characters that take a word after a modifier prefix, and may be written
// as that word alone.
struct CharWord {
  char32_t cp;
  std::string_view word;
};
constexpr std::array<CharWord, 3> kCharWords = {{{U' ', "space"}, {U'<', "lt"}, {U'>', "gt"}}};

struct Prefix {
  std::string_view text;
  Modifiers bit;
};
// KeyName writes the prefixes in this order; ParseKeyName accepts them in any order.
constexpr std::array<Prefix, 3> kPrefixes = {{{"ctrl+", kCtrl}, {"alt+", kAlt}, {"shift+", kShift}}};

// Names are read without regard to ASCII case: <Enter>, <ESC>, <Ctrl+d>.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    // Only a is lowered, so b has to be in lower case already, as the entries of the tables are.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::string KeyName(Key k) {
  std::string s;
  // Comes before the word table, so a plain space is named " " and only a modified one uses the
  // word, as in "ctrl+space".
  if (AppendText(k, s)) return s;
  for (const auto& p : kPrefixes)
    if ((k.Mods() & p.bit) != 0) s += p.text;
  if (k.IsNamed()) {
    for (const auto& n : kNames) {
      if (k.Is(n.key)) {
        s += n.name;
        return s;
      }
    }
    return s + "?";  // no NamedKey value lies outside the table
  }
  for (const auto& w : kCharWords) {
    if (k.Code() == w.cp) {
      s += w.word;
      return s;
    }
  }
  utf8::Encode(k.Code(), s);
  return s;
}

std::optional<Key> ParseKeyName(std::string_view name) {
  Modifiers mods = kNoModifiers;
  // A prefix counts only when a base name follows it: "ctrl++" is ctrl
  // with "+", "shift+" alone is no key.
  for (bool more = true; more;) {
    // A pass that takes a prefix asks for another, since the next prefix may stand earlier in the
    // table: "shift+ctrl+a" loses "shift+" in the first pass and "ctrl+" in the second. A repeated
    // prefix just sets the same bit again.
    more = false;
    for (const auto& p : kPrefixes) {
      if (name.size() > p.text.size() && sameName(name.substr(0, p.text.size()), p.text)) {
        mods |= p.bit;
        name.remove_prefix(p.text.size());
        more = true;
      }
    }
  }
  // Holds only for a name that was empty from the start, because a prefix is removed only when
  // something follows it.
  if (name.empty()) return std::nullopt;
  for (const auto& n : kNames)
    if (sameName(name, n.name)) return Key(n.key, mods);
  for (const auto& w : kCharWords)
    if (sameName(name, w.word)) return Key(w.cp, mods);
  char32_t cp = 0;
  std::size_t len = 0;
  // The decoded character must take up the whole name; otherwise "ab" would be read as the key
  // "a".
  if (utf8::Decode(name, cp, len) == utf8::Status::Ok && len == name.size()) return Key(cp, mods);
  return std::nullopt;
}

bool AppendText(Key k, std::string& out) {
  // Turns away characters with a modifier, and named keys, whose codes lie above U+10FFFF and so
  // have no UTF-8 form.
  if (!k.IsText()) return false;
  utf8::Encode(k.Code(), out);
  return true;
}

}  // namespace vell::tui
