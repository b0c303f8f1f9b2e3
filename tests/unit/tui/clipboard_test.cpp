// The clipboard sequence: base64 of every length remainder and of bytes
// that are controls, so nothing but the sequence's own ESC and BEL is a
// control byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/clipboard.h"

namespace vell::tui {
namespace {

TEST(ClipboardTest, Base64) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\x1b", 3), "AP8b"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [in, want] : table) EXPECT_EQ(Base64(in), want) << in;
}

TEST(ClipboardTest, SequenceCarriesNoControlOfTheText) {
  const std::string text = "a\x1b]0;title\x07\n\x9b\r";
  const std::string seq = ClipboardSequence(Selection::Clipboard, text);
  EXPECT_EQ(seq, "\x1b]52;c;" + Base64(text) + "\x07");
  for (std::size_t i = 1; i + 1 < seq.size(); ++i) {
    const auto b = static_cast<unsigned char>(seq[i]);
    EXPECT_TRUE(b >= 0x20 && b < 0x7f) << "byte " << i;
  }
  EXPECT_EQ(ClipboardSequence(Selection::Primary, "x"), "\x1b]52;p;eA==\x07");
}

}  // namespace
}  // namespace vell::tui
