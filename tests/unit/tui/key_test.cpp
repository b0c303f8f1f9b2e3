// Keys as values, their names, the key notation, and the bytes a terminal
// sends for them.
#include "tui/key.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <unordered_set>
#include <variant>
#include <vector>

#include "tui/key_bytes.h"
#include "tui/keys.h"
#include "tui/notation.h"

namespace vell::tui {
namespace {

// Follows a key through its forms: the value itself, its name, the notation for sequences of keys,
// and the bytes a terminal sends. Most checks are round trips, writing a key in one form and
// reading it back, over the shared set that manyKeys builds. The notation and the decoder also
// carry events that are not keys, such as pastes, so their results are compared as lists of
// strokes or events.
static_assert(std::is_trivially_copyable_v<Key>);
// The character or named key has to share these 32 bits with the modifiers; a code point alone
// needs up to 21.
static_assert(sizeof(Key) == 4);

// Every named key, each with every set of modifiers, and characters that
// are hard to write: the keys the round trips below go over.
std::vector<Key> manyKeys() {
  std::vector<Key> keys;
  // Relies on the named keys being consecutive from Esc to F12; one placed outside that range
  // would be left out. The masks 0 to 7 are the combinations of three modifier bits.
  for (auto c = static_cast<char32_t>(NamedKey::Esc); c <= static_cast<char32_t>(NamedKey::F12); ++c)
    for (Modifiers m = 0; m < 8; ++m) keys.emplace_back(static_cast<NamedKey>(c), m);
  // Takes in the notation's own delimiters, control characters that resemble named keys, and
  // characters of one to four bytes in UTF-8.
  const char32_t chars[] = {U'a', U'z', U'A', U'0', U'<', U'>', U' ', U'+', U'[', U']',
                            U'@', U'\\', U'^', U'_', U'\n', U'\r', U'\t', U'\x01', U'\x1b', U'\x7f',
                            U'\u00e9', U'\u5b57', U'\U0001F600', U'\ufffd', U'\u009b'};
  for (char32_t c : chars)
    for (Modifiers m = 0; m < 8; ++m) keys.emplace_back(c, m);
  return keys;
}

TEST(Key, ValuesTellCharactersNamedKeysAndModifiersApart) {
  const std::vector<Key> keys = manyKeys();
  // Two keys that compared equal would collapse into one entry and make the set smaller than the
  // list.
  std::unordered_set<Key> seen(keys.begin(), keys.end());
  EXPECT_EQ(seen.size(), keys.size());
  // No character reaches the named range: past U+10FFFF is U+FFFD.
  EXPECT_EQ(Key(char32_t{0x110000}), Key(U'\ufffd'));
  EXPECT_NE(Key(char32_t{0x110000}), Key(NamedKey::Esc));
  EXPECT_TRUE(Key(U'x').IsText());
  EXPECT_FALSE(Key(U'x', kCtrl).IsText());
  EXPECT_FALSE(Key(NamedKey::Tab).IsText());
  EXPECT_TRUE(Key(NamedKey::F5, kAlt).IsNamed());
  EXPECT_EQ(Key(NamedKey::Up, kCtrl | kShift).Mods(), kCtrl | kShift);
  EXPECT_EQ(kInterruptKey, Key(U'c', kCtrl));
}

struct NameCase {
  Key key;
  std::string name;
};

// Modifiers are written in the order ctrl, alt, shift. Space, < and > stand for themselves when
// plain and become words only behind a modifier, so ctrl with < is "ctrl+lt". In "ctrl++" the
// first plus separates and the second is the key.
TEST(KeyName, NamesAreTodaysKeyStringsAndReadBack) {
  const NameCase cases[] = {
      {Key(U'j'), "j"},
      {Key(U'\u00e9'), "\u00e9"},
      {Key(U'<'), "<"},
      {Key(U' '), " "},
      {Key(NamedKey::Esc), "esc"},
      {Key(NamedKey::Enter), "enter"},
      {Key(NamedKey::Tab), "tab"},
      {Key(NamedKey::Backspace), "backspace"},
      {Key(NamedKey::Delete), "delete"},
      {Key(NamedKey::Insert), "insert"},
      {Key(NamedKey::Up), "up"},
      {Key(NamedKey::Left), "left"},
      {Key(NamedKey::Home), "home"},
      {Key(NamedKey::End), "end"},
      {Key(NamedKey::PageUp), "pgup"},
      {Key(NamedKey::PageDown), "pgdown"},
      {Key(NamedKey::F1), "f1"},
      {Key(NamedKey::F12), "f12"},
      {Key(U'd', kCtrl), "ctrl+d"},
      {Key(U'@', kCtrl), "ctrl+@"},
      {Key(U'\\', kCtrl), "ctrl+\\"},
      {Key(NamedKey::Tab, kShift), "shift+tab"},
      {Key(NamedKey::F5, kCtrl | kAlt), "ctrl+alt+f5"},
      {Key(NamedKey::Left, kCtrl | kShift), "ctrl+shift+left"},
      {Key(U'x', kAlt), "alt+x"},
      {Key(U'+', kCtrl), "ctrl++"},
      {Key(U' ', kCtrl), "ctrl+space"},
      {Key(U'<', kCtrl), "ctrl+lt"},
      {Key(U'>', kAlt), "alt+gt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyName(c.key), c.name);
    EXPECT_EQ(ParseKeyName(c.name), c.key) << c.name;
  }
}

// Reading accepts more than printing writes: words for plain characters, names and modifiers in
// either case, and modifiers in another order.
TEST(KeyName, OtherSpellingsAndNamesOfNoKey) {
  EXPECT_EQ(ParseKeyName("space"), Key(U' '));
  EXPECT_EQ(ParseKeyName("lt"), Key(U'<'));
  EXPECT_EQ(ParseKeyName("Enter"), Key(NamedKey::Enter));
  EXPECT_EQ(ParseKeyName("CTRL+d"), Key(U'd', kCtrl));
  EXPECT_EQ(ParseKeyName("alt+ctrl+x"), Key(U'x', kCtrl | kAlt));
  EXPECT_EQ(ParseKeyName("ctrl+D"), Key(U'D', kCtrl));  // a character keeps its case
  // These fail for different reasons, among them a modifier with no key, two characters where one
  // is allowed, and a byte that is not UTF-8. The word resize is refused here although the
  // notation reads it, because it is an event and not a key.
  for (const char* none : {"", "nokey", "ctrl+", "shift+", "ab", "\xff", "ctrl+ab", "f13", "resize"})
    EXPECT_EQ(ParseKeyName(none), std::nullopt) << none;
}

// ---- the notation ----------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string text;
  // Strict stops with an error at the first bad name or unclosed bracket. Lenient takes the same <
  // as a typed character and reads on, and lets an unclosed paste run to the end.
  Reading how;
  // Compared in rows with an error too: strict reading of "a<nokey>" keeps the a that came before
  // the fault.
  std::vector<Stroke> want;
  bool error = false;
};

TEST(Notation, Reads) {
  const Key esc(NamedKey::Esc), enter(NamedKey::Enter), tab(NamedKey::Tab), lt(U'<');
  // A name longer than the lenient reading looks for: every byte a key.
  const std::string longName = "<" + std::string(kMaxNameBytes + 1, 'x') + ">";
  std::vector<Stroke> longKeys = {lt};
  // One x more than the limit, so the closing > is out of reach and the < cannot start a name.
  longKeys.insert(longKeys.end(), kMaxNameBytes + 1, Key(U'x'));
  longKeys.emplace_back(Key(U'>'));
  const ReadCase cases[] = {
      {"keys", "ih<esc>", Reading::Strict, {Key(U'i'), Key(U'h'), esc}},
      {"words", "<lt><space><ctrl+d>", Reading::Strict, {lt, Key(U' '), Key(U'd', kCtrl)}},
      {"utf8", "\u00e9\u5b57", Reading::Strict, {Key(U'\u00e9'), Key(U'\u5b57')}},
      {"paste", "<[a<b>]>c", Reading::Strict, {PasteEvent{"a<b>"}, Key(U'c')}},
      {"paste breaks", "<[x\ry\nz]>", Reading::Strict, {PasteEvent{"x\ny\nz"}}},
      {"raw breaks and tab", "\r\n\t", Reading::Strict, {enter, enter, tab}},
      {"invalid byte", "a\xff", Reading::Strict, {Key(U'a'), PasteEvent{"\xff"}}},
      {"control character", "\x01", Reading::Strict, {Key(U'\x01')}},
      {"resize", "j<resize>j", Reading::Strict, {Key(U'j'), Resize{}, Key(U'j')}},
      {"unknown name", "a<nokey>", Reading::Strict, {Key(U'a')}, true},
      {"unclosed", "a<esc", Reading::Strict, {Key(U'a')}, true},
      {"empty name", "<>", Reading::Strict, {}, true},
      {"lone lt", "a<b", Reading::Strict, {Key(U'a')}, true},
      {"unclosed paste", "<[abc", Reading::Strict, {}, true},
      {"lenient unknown name", "<no>", Reading::Lenient,
       {lt, Key(U'n'), Key(U'o'), Key(U'>')}},
      {"lenient unclosed", "<esc", Reading::Lenient, {lt, Key(U'e'), Key(U's'), Key(U'c')}},
      {"lenient unclosed paste", "<[abc", Reading::Lenient, {PasteEvent{"abc"}}},
      {"lenient long name", longName, Reading::Lenient, longKeys},
      {"strict long name", longName, Reading::Strict, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedKeys r = ParseKeys(c.text, c.how);
    EXPECT_EQ(!r.Error.empty(), c.error) << r.Error;
    EXPECT_EQ(r.Strokes, c.want);
  }
}

TEST(Notation, PrintedKeysReadBackAsThemselves) {
  for (Key k : manyKeys()) {
    std::string text;
    AppendKeyNotation(k, text);
    const ParsedKeys r = ParseKeys(text);
    EXPECT_EQ(r.Error, "") << text;
    // Exactly one stroke has to come back. The character U+000A, for instance, cannot be printed
    // as a raw newline, since that reads as enter.
    EXPECT_EQ(r.Strokes, std::vector<Stroke>{k}) << text;
  }
  // The paste contains "<esc>" to show that text between <[ and ]> is printed and read literally,
  // while the same key outside is a stroke.
  const std::vector<Stroke> mixed = {Key(U'i'), PasteEvent{"a\nb <esc>"}, Resize{}, Key(U'<'),
                                     Key(NamedKey::Esc)};
  EXPECT_EQ(PrintKeys(mixed), "i<[a\nb <esc>]><resize><lt><esc>");
  EXPECT_EQ(ParseKeys(PrintKeys(mixed)).Strokes, mixed);
}

// ---- the bytes a terminal sends ------------------------------------------------

std::vector<Event> decodeAll(const std::string& bytes) {
  KeyDecoder d;
  std::vector<Event> out = d.Feed(bytes);
  // Feed may hold back bytes that could begin a longer sequence, such as a lone ESC. Flush ends
  // the input and gives up what is held, which has to follow the events already decoded.
  for (auto& ev : d.Flush()) out.push_back(std::move(ev));
  return out;
}

TEST(KeyBytes, DecodeBackToTheKey) {
  std::size_t sent = 0;
  for (Key k : manyKeys()) {
    const auto bytes = KeyBytes(k);
    // Some keys have no bytes of their own; they are skipped here and counted out of sent.
    if (!bytes) continue;
    ++sent;
    EXPECT_EQ(decodeAll(*bytes), std::vector<Event>{KeyEvent{k}}) << KeyName(k);
  }
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    const Key k(c, kCtrl);
    // With ctrl a letter is sent as its place in the alphabet, so i is byte 9 and m is byte 13.
    if (c == U'i' || c == U'm') {
      EXPECT_EQ(KeyBytes(k), std::nullopt) << KeyName(k);  // the bytes of tab and enter
      continue;
    }
    // Ends the test if there are no bytes, as the next line dereferences the result.
    ASSERT_TRUE(KeyBytes(k).has_value()) << KeyName(k);
    EXPECT_EQ(decodeAll(*KeyBytes(k)), std::vector<Event>{KeyEvent{k}}) << KeyName(k);
  }
  // Every named key is sent plain, and all but esc, enter, backspace and
  // tab with any modifiers.
  for (auto c = static_cast<char32_t>(NamedKey::Esc); c <= static_cast<char32_t>(NamedKey::F12); ++c) {
    const auto n = static_cast<NamedKey>(c);
    EXPECT_TRUE(KeyBytes(Key(n)).has_value()) << KeyName(Key(n));
    const bool plainOnly = n == NamedKey::Esc || n == NamedKey::Enter || n == NamedKey::Backspace;
    EXPECT_EQ(KeyBytes(Key(n, kCtrl | kAlt | kShift)).has_value(), !plainOnly) << KeyName(Key(n));
  }
  // Without this the first loop would pass even if KeyBytes returned nothing for every key.
  EXPECT_GT(sent, 200u);
  // No bytes is the answer when a terminal would send the same as for another key: byte 1 is
  // ctrl+a, so the character U+0001 has no form of its own.
  for (Key none : {Key(U'x', kAlt), Key(U'1', kCtrl), Key(U'\x01'), Key(U'a', kShift),
                   Key(NamedKey::Enter, kCtrl), Key(NamedKey::Tab, kCtrl)})
    EXPECT_EQ(KeyBytes(none), std::nullopt) << KeyName(none);
}

// The escape sequence inside the paste would be the up arrow if typed; here it stays text. The
// carriage return arrives as a newline.
TEST(KeyBytes, PasteArrivesAsOnePaste) {
  EXPECT_EQ(decodeAll(PasteBytes("a\x1b[A\rb")), std::vector<Event>{PasteEvent{"a\x1b[A\nb"}});
}

}  // namespace
}  // namespace vell::tui
