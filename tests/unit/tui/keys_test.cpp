#include "tui/keys.h"

#include "tui/key.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

namespace vell::tui {
namespace {

// Events written as text: a key by its name, a paste as "paste:" and its
// text.
using Keys = std::vector<std::string>;

std::string shown(const Event& ev) {
  if (const auto* k = std::get_if<KeyEvent>(&ev)) return KeyName(k->Key);
  if (const auto* p = std::get_if<PasteEvent>(&ev)) return "paste:" + p->Text;
  return "resize";
}

Keys shown(const std::vector<Event>& events) {
  Keys out;
  for (const auto& ev : events) out.push_back(shown(ev));
  return out;
}

// Feeds each chunk as its own read, then (when flush) lets the escape
// delay pass.
Keys decode(const std::vector<std::string>& chunks, bool flush) {
  KeyDecoder d;
  Keys keys;
  for (const auto& c : chunks)
    for (auto& k : shown(d.Feed(c))) keys.push_back(k);
  if (flush)
    for (auto& k : shown(d.Flush())) keys.push_back(k);
  return keys;
}

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  bool flush;
  Keys want;
};

const std::string kRepl = "\xef\xbf\xbd";

const Case kCases[] = {
    // Printable characters and UTF-8.
    {"ascii", {"jG$"}, false, {"j", "G", "$"}},
    {"space", {" "}, false, {" "}},
    {"utf8", {"\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"}, false, {"\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80"}},
    // Control bytes.
    {"enter", {"\r"}, false, {"enter"}},
    {"tab", {"\t"}, false, {"tab"}},
    {"backspace", {"\x7f"}, false, {"backspace"}},
    {"ctrl+h", {"\x08"}, false, {"ctrl+h"}},
    {"ctrl letters", {"\x01\x04\x0a\x15\x16\x17\x1a"}, false,
     {"ctrl+a", "ctrl+d", "ctrl+j", "ctrl+u", "ctrl+v", "ctrl+w", "ctrl+z"}},
    {"ctrl+@", {std::string("\0", 1)}, false, {"ctrl+@"}},
    {"ctrl punctuation", {"\x1c\x1d\x1e\x1f"}, false, {"ctrl+\\", "ctrl+]", "ctrl+^", "ctrl+_"}},
    // CSI and SS3 keys.
    {"csi arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, {"up", "down", "right", "left"}},
    {"csi home end", {"\x1b[H\x1b[F"}, false, {"home", "end"}},
    {"ss3 arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF"}, false,
     {"up", "down", "right", "left", "home", "end"}},
    {"ss3 f1-f4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, {"f1", "f2", "f3", "f4"}},
    {"tilde keys", {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~"}, false,
     {"home", "insert", "delete", "end", "pgup", "pgdown", "home", "end"}},
    {"function keys",
     {"\x1b[11~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"}, false,
     {"f1", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"}},
    {"shift+tab", {"\x1b[Z"}, false, {"shift+tab"}},
    {"linux console f1-f5", {"\x1b[[A\x1b[[E\x1b[[zx"}, false, {"f1", "f5", "x"}},
    {"modifiers", {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[1;6D\x1b[3;5~\x1b[1;2P\x1b[15;7~"}, false,
     {"ctrl+up", "shift+down", "alt+right", "ctrl+shift+left", "ctrl+delete", "shift+f1",
      "ctrl+alt+f5"}},
    // ESC not starting a known sequence.
    {"esc then letter", {"\x1bj"}, false, {"esc", "j"}},
    {"esc then esc sequence", {"\x1b\x1b[A"}, false, {"esc", "up"}},
    {"esc then utf8", {"\x1b\xc3\xa9"}, false, {"esc", "\xc3\xa9"}},
    {"esc O then other byte", {"\x1bOx"}, false, {"esc", "O", "x"}},
    {"esc O then control", {"\x1bO\r"}, false, {"esc", "O", "enter"}},
    // Held until the delay, then resolved.
    {"lone esc waits", {"\x1b"}, false, {}},
    {"lone esc after delay", {"\x1b"}, true, {"esc"}},
    {"esc O after delay", {"\x1bO"}, true, {"esc", "O"}},
    {"esc [ after delay", {"\x1b["}, true, {"esc", "["}},
    {"cut-short csi dropped", {"\x1b[1;"}, true, {}},
    // Split reads.
    {"split esc [", {"\x1b", "[A"}, false, {"up"}},
    {"split csi params", {"\x1b[1;", "5A"}, false, {"ctrl+up"}},
    {"split ss3", {"\x1bO", "P"}, false, {"f1"}},
    {"split utf8", {"\xe6\x97", "\xa5"}, false, {"\xe6\x97\xa5"}},
    {"byte by byte", {"\x1b", "[", "3", "~", "x"}, false, {"delete", "x"}},
    // Unknown or malformed sequences are dropped whole.
    {"unknown tilde", {"\x1b[99~x"}, false, {"x"}},
    {"device attributes", {"\x1b[?1;2cx"}, false, {"x"}},
    {"mouse report", {"\x1b[<0;10;5Mx"}, false, {"x"}},
    {"too many params", {"\x1b[1;2;3;4Ax"}, false, {"x"}},
    {"sub-parameters", {"\x1b[1:5Ax"}, false, {"x"}},
    {"intermediate byte", {"\x1b[2$~x"}, false, {"x"}},
    {"modify-other-keys", {"\x1b[27;5;106~x"}, false, {"x"}},
    {"csi u", {"\x1b[106;5ux"}, false, {"x"}},
    {"bad modifier", {"\x1b[1;99Ax"}, false, {"x"}},
    {"stray paste end", {"\x1b[201~x"}, false, {"x"}},
    {"malformed then control", {"\x1b[1;\x01"}, false, {"ctrl+a"}},
    {"overlong sequence", {"\x1b[" + std::string(100, '1'), "1;5Ax"}, false, {"x"}},
    // However an overlong sequence arrives, it is dropped the same way:
    // whole, and only up to where a sequence would end.
    {"overlong sequence in one read", {"\x1b[" + std::string(70, '0') + "1;5Ax"}, false, {"x"}},
    {"overlong, param after intermediate", {"\x1b[" + std::string(70, '1') + " 5x"}, false,
     {"5", "x"}},
    {"overlong split, param after intermediate", {"\x1b[" + std::string(70, '1'), " 5x"}, false,
     {"5", "x"}},
    // Invalid UTF-8.
    {"bad byte", {"\xff"}, false, {kRepl}},
    {"truncated then ascii", {"\xc3("}, false, {kRepl, "("}},
    {"truncated at end", {"\xe2\x82"}, true, {kRepl}},
    {"overlong encoding", {"\xc0\xaf"}, false, {kRepl, kRepl}},
    {"surrogate", {"\xed\xa0\x80"}, false, {kRepl, kRepl, kRepl}},
    {"c1 control", {"\xc2\x9b"}, false, {kRepl}},
    // Bracketed paste: one event holding the text, line breaks as "\n".
    {"paste", {"\x1b[200~hello, world\x1b[201~"}, false, {"paste:hello, world"}},
    {"paste breaks", {"\x1b[200~ab\r\ncd\tef\rg\nh\x1b[201~"}, false, {"paste:ab\ncd\tef\ng\nh"}},
    {"paste blank lines", {"\x1b[200~\n\n\r\n\x1b[201~"}, false, {"paste:\n\n\n"}},
    {"paste crlf split", {"\x1b[200~a\r", "\nb\x1b[201~"}, false, {"paste:a\nb"}},
    {"paste across reads", {"\x1b[200~ab", "cd\x1b[201~"}, false, {"paste:abcd"}},
    {"paste end split", {"\x1b[200~abc\x1b[20", "1~x"}, false, {"paste:abc", "x"}},
    {"paste start split", {"\x1b[20", "0~ab\x1b[201~"}, false, {"paste:ab"}},
    {"paste keeps escapes", {"\x1b[200~a\x1b[Ab\x1b[201~"}, false, {"paste:a\x1b[Ab"}},
    {"paste keeps controls", {"\x1b[200~a\x03\x7f\x1b\x1b" "b\x1b[201~"}, false, {"paste:a\x03\x7f\x1b\x1b" "b"}},
    {"paste utf8 split", {"\x1b[200~\xe6\x97", "\xa5\x1b[201~"}, false, {"paste:\xe6\x97\xa5"}},
    {"paste invalid utf8", {"\x1b[200~a\xffz\x1b[201~"}, false, {"paste:a" + kRepl + "z"}},
    {"paste then keys", {"\x1b[200~a\x1b[201~j\x1b[A"}, false, {"paste:a", "j", "up"}},
    // Text that spells a key name is text like any other.
    {"paste of key names", {"\x1b[200~enter\nesc\nctrl+d\x1b[201~"}, false,
     {"paste:enter\nesc\nctrl+d"}},
    {"empty paste", {"\x1b[200~\x1b[201~x"}, false, {"x"}},
    {"paste without end, pause", {"\x1b[200~abc"}, true, {"paste:abc"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderTable, GivesKeys) {
  const Case& c = GetParam();
  EXPECT_EQ(decode(c.chunks, c.flush), c.want);
}

INSTANTIATE_TEST_SUITE_P(Keys, DecoderTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n;
                           for (char ch : std::string(info.param.name))
                             n += (std::isalnum(static_cast<unsigned char>(ch)) != 0) ? ch : '_';
                           return n;
                         });

TEST(Decoder, OnlyTheControlByteThreeIsTheInterruptKey) {
  KeyDecoder d;
  const auto events = d.Feed("\x03" "c\x1b[1;5C\x1b[200~\x03\x1b[201~");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], Event(KeyEvent{kInterruptKey}));
  EXPECT_EQ(events[1], Event(KeyEvent{Key(U'c')}));
  EXPECT_EQ(events[2], Event(KeyEvent{Key(NamedKey::Right, kCtrl)}));
  EXPECT_EQ(events[3], Event(PasteEvent{"\x03"}));  // pasted, it is text
}

TEST(Decoder, PendingUntilResolved) {
  KeyDecoder d;
  EXPECT_FALSE(d.Pending());
  EXPECT_TRUE(d.Feed("\x1b").empty());
  EXPECT_TRUE(d.Pending());
  auto keys = d.Feed("[");
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(shown(d.Flush()), (Keys{"esc", "["}));
  EXPECT_FALSE(d.Pending());
  // A pause inside a paste delivers the text so far; the paste goes on.
  EXPECT_TRUE(d.Feed("\x1b[200~ab\r").empty());
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(shown(d.Flush()), (Keys{"paste:ab\n"}));
  // The line feed of that CRLF came after the pause: still one break.
  EXPECT_EQ(shown(d.Feed("\nc\r\x1b[201~x")), (Keys{"paste:c\n", "x"}));
}

TEST(Decoder, APauseEndsAnOverlongSequence) {
  KeyDecoder d;
  EXPECT_TRUE(d.Feed("\x1b[" + std::string(70, '1')).empty());
  // Nothing is held, but the decoder still waits for the sequence's end,
  // so the program must flush it after the delay.
  EXPECT_TRUE(d.Pending());
  EXPECT_TRUE(d.Flush().empty());
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(shown(d.Feed("5x")), (Keys{"5", "x"}));  // typed after the pause: keys again
}

TEST(Decoder, LargePasteIsOneEvent) {
  // 1 MiB of 1 KiB lines, arriving in terminal-sized reads.
  std::string line(1023, 'x');
  for (std::size_t i = 0; i < line.size(); i += 7) line[i] = ' ';
  std::string text;
  while (text.size() < (1u << 20)) text += line + "\r\n";
  const std::string input = "\x1b[200~" + text + "\x1b[201~";
  KeyDecoder d;
  std::vector<Event> events;
  for (std::size_t i = 0; i < input.size(); i += 4096)
    for (auto& ev : d.Feed(std::string_view(input).substr(i, 4096))) events.push_back(std::move(ev));
  ASSERT_EQ(events.size(), 1u);
  const auto* p = std::get_if<PasteEvent>(&events.front());
  ASSERT_NE(p, nullptr);
  std::string want;
  for (std::size_t i = 0; i < text.size(); i += line.size() + 2) want += line + "\n";
  EXPECT_EQ(p->Text, want);
  EXPECT_FALSE(d.Pending());
}

// Whether s is valid UTF-8 throughout.
bool validUtf8(const std::string& s) {
  KeyDecoder d;  // pasting it must give it back unchanged
  const auto events = d.Feed("\x1b[200~" + s + "\x1b[201~");
  return events.size() == 1 && std::get<PasteEvent>(events[0]).Text == s;
}

TEST(Decoder, RandomBytesNeverGiveRawEscapes) {
  // Bytes from the alphabet of escape sequences, and from anywhere.
  const std::string alphabet = "\x1b\x1b\x1b[[O;~0123456789ABCDHFPZMmu?<\x7f\r\n\t\xc3\xa9\xe6\xff";
  std::mt19937 rng(20240611);
  for (int round = 0; round < 400; ++round) {
    KeyDecoder d;
    for (int chunk = 0; chunk < 20; ++chunk) {
      std::string bytes(rng() % 48, '\0');
      const bool fromAlphabet = (rng() % 2) == 0;
      for (auto& b : bytes)
        b = fromAlphabet ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
      std::vector<Event> keys = d.Feed(bytes);
      if (rng() % 4 == 0) {
        auto more = d.Flush();
        keys.insert(keys.end(), more.begin(), more.end());
        EXPECT_FALSE(d.Pending());
      }
      for (const auto& ev : keys) {
        if (const auto* p = std::get_if<PasteEvent>(&ev)) {
          ASSERT_FALSE(p->Text.empty()) << "round " << round;
          continue;
        }
        const Key k = std::get<KeyEvent>(ev).Key;
        // No key is a control character or ESC as text.
        ASSERT_FALSE(k.IsText() && (k.Code() < 0x20 || k.Code() == 0x7f)) << "round " << round;
        std::string name = KeyName(k);
        ASSERT_EQ(name.find('\x1b'), std::string::npos) << "round " << round;
        ASSERT_TRUE(validUtf8(name)) << "round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace vell::tui
