/*
 * Turns a key into the bytes a terminal would send for it, and text into a bracketed paste.
 * KeyBytes tries its cases in order: text first, then ctrl on a character through ctrlByte,
 * shifted tab, the unmodified single-byte keys, and last the kForms table. A key that matches none
 * of them gives nullopt, so a caller has to check the result. No state is kept between calls.
 */
#include "tui/key_bytes.h"

#include "tui/utf8.h"

namespace vell::tui {

namespace {

// How a named key is sent without modifiers, and the form that carries
// modifiers: "ESC [ 1 ; m <letter>" or "ESC [ <number> ; m ~".
struct Form {
  NamedKey key;
  std::string_view plain;
  char letter;  // 0: the tilde form with number
  int number;
};

constexpr Form kForms[] = {
    {NamedKey::Up, "\x1b[A", 'A', 0},       {NamedKey::Down, "\x1b[B", 'B', 0},
    {NamedKey::Right, "\x1b[C", 'C', 0},    {NamedKey::Left, "\x1b[D", 'D', 0},
    {NamedKey::Home, "\x1b[H", 'H', 0},     {NamedKey::End, "\x1b[F", 'F', 0},
    {NamedKey::F1, "\x1bOP", 'P', 0},       {NamedKey::F2, "\x1bOQ", 'Q', 0},
    {NamedKey::F3, "\x1bOR", 'R', 0},       {NamedKey::F4, "\x1bOS", 'S', 0},
    {NamedKey::Insert, "\x1b[2~", 0, 2},    {NamedKey::Delete, "\x1b[3~", 0, 3},
    {NamedKey::PageUp, "\x1b[5~", 0, 5},    {NamedKey::PageDown, "\x1b[6~", 0, 6},
    {NamedKey::F5, "\x1b[15~", 0, 15},      {NamedKey::F6, "\x1b[17~", 0, 17},
    {NamedKey::F7, "\x1b[18~", 0, 18},      {NamedKey::F8, "\x1b[19~", 0, 19},
    {NamedKey::F9, "\x1b[20~", 0, 20},      {NamedKey::F10, "\x1b[21~", 0, 21},
    {NamedKey::F11, "\x1b[23~", 0, 23},     {NamedKey::F12, "\x1b[24~", 0, 24},
};

// The xterm modifier parameter: 1 + shift 1, alt 2, ctrl 4.
int modifierParam(Modifiers m) {
  // Ctrl+shift gives 1 + 1 + 4 = 6, so ctrl+shift+up is sent as "\x1b[1;6A".
  return 1 + ((m & kShift) ? 1 : 0) + ((m & kAlt) ? 2 : 0) + ((m & kCtrl) ? 4 : 0);
}

std::optional<std::string> ctrlByte(char32_t c) {
  if (c >= U'a' && c <= U'z') {
    if (c == U'i' || c == U'm') return std::nullopt;  // the bytes of tab and enter
    // Ctrl+d gives 'd' - 'a' + 1 = 4, the byte 0x04.
    return std::string(1, static_cast<char>(c - U'a' + 1));
  }
  switch (c) {
    // Built by count, since a "\0" literal would convert to an empty string.
    case U'@': return std::string(1, '\0');
    case U'\\': return "\x1c";
    case U']': return "\x1d";
    case U'^': return "\x1e";
    case U'_': return "\x1f";
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> KeyBytes(Key k) {
  std::string text;
  if (AppendText(k, text)) {
    // A control character typed is a control key, never text.
    if (utf8::IsControl(k.Code())) return std::nullopt;
    return text;
  }
  const Modifiers mods = k.Mods();
  if (!k.IsNamed()) {
    // An exact match, so ctrl+alt on a character gives nullopt instead of silently losing the alt.
    if (mods != kCtrl) return std::nullopt;
    return ctrlByte(k.Code());
  }
  if (k.Is(NamedKey::Tab) && (mods & kShift) != 0) {
    if (mods == kShift) return "\x1b[Z";
    return "\x1b[1;" + std::to_string(modifierParam(mods)) + "Z";
  }
  if (mods == kNoModifiers) {
    if (k.Is(NamedKey::Esc)) return "\x1b";
    if (k.Is(NamedKey::Enter)) return "\r";
    if (k.Is(NamedKey::Tab)) return "\t";
    if (k.Is(NamedKey::Backspace)) return "\x7f";
  }
  // Esc, enter, tab and backspace have no row here, which is how their remaining modified forms
  // reach the nullopt below. Ctrl+delete takes the tilde form: number 3 and parameter 5 give
  // "\x1b[3;5~".
  for (const Form& f : kForms) {
    if (!k.Is(f.key)) continue;
    if (mods == kNoModifiers) return std::string(f.plain);
    const std::string m = std::to_string(modifierParam(mods));
    if (f.letter != 0) return "\x1b[1;" + m + f.letter;
    return "\x1b[" + std::to_string(f.number) + ";" + m + "~";
  }
  return std::nullopt;
}

std::string PasteBytes(std::string_view text) {
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

}  // namespace vell::tui
