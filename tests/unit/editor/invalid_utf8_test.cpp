// Bytes that are not UTF-8, at the start, in the middle and at the end of
// a line, in the buffer, on the command line and in a register: motions
// move over them, the screen shows each as a visible cell and stays valid
// UTF-8, and the dump keeps every byte.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/mode.h"
#include "editor/view.h"
#include "unit/editor/hostile_drive.h"

namespace vell::hostile {
namespace {

struct Bad {
  const char* name;
  std::string bytes;
};
void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

const Bad kBad[] = {
    {"ff", "\xff"},
    {"fe_ff", "\xfe\xff"},
    {"lone_continuations", "\x80\xbf"},
    {"raw_c1", "\x9b\x9d"},
    {"truncated_two", "\xc3"},
    {"truncated_three", "\xe2\x82"},
    {"truncated_four", "\xf0\x9f\x98"},
    {"overlong_slash", "\xc0\xaf"},
    {"overlong_three", "\xe0\x80\xaf"},
    {"overlong_four", "\xf0\x80\x80\xaf"},
    {"surrogate_high", "\xed\xa0\x80"},
    {"surrogate_low", "\xed\xbf\xbf"},
    {"past_unicode", "\xf4\x90\x80\x80"},
    {"between_valid", "\xc3\xa9\xff\xc3\xa9"},
};

enum class Where { Alone, Start, Middle, End };
void PrintTo(Where w, std::ostream* os) {
  *os << (w == Where::Alone ? "alone" : w == Where::Start ? "start" : w == Where::Middle ? "middle" : "end");
}

std::string place(const std::string& bad, Where w) {
  switch (w) {
    case Where::Alone: return bad;
    case Where::Start: return bad + "xyz w";
    case Where::Middle: return "ab c" + bad + "d ef";
    case Where::End: return "xyz w" + bad;
  }
  return bad;
}

class InvalidUtf8 : public ::testing::TestWithParam<std::tuple<Bad, Where>> {
 protected:
  std::string line() const { return place(std::get<0>(GetParam()).bytes, std::get<1>(GetParam())); }
};

std::string cursorOn() {
  const std::string s = editor::NewModel({""}, {0, 0})->CursorStyle().Render("x");
  return s.substr(0, s.find('x'));
}

TEST_P(InvalidUtf8, MotionsScreenAndDumpInTheBuffer) {
  const std::string text = line();
  const auto len = static_cast<std::int64_t>(text.size());
  Driven d({text, text});
  const std::string motions = "$0" + std::string(static_cast<std::size_t>(len) + 2, 'l') +
                              std::string(static_cast<std::size_t>(len) + 2, 'h') +
                              "wwwwbbbbeeeeWBE^_3|$bjkgg";
  for (const auto& ev : SplitKeys(motions)) {
    d.Send(ev);
    const std::string k = Shown(ev);
    const std::int64_t x = d.M().CursorX();
    EXPECT_GE(x, 0) << "after " << k;
    EXPECT_LE(x, len) << "after " << k;
    const std::string screen = d.M().View();
    EXPECT_TRUE(ValidUtf8(screen)) << "after " << k;
    // Exactly one cursor cell on the cursor's row.
    const std::string row = screen.substr(0, screen.find('\n'));
    std::size_t cursors = 0;
    for (auto at = row.find(cursorOn()); at != std::string::npos; at = row.find(cursorOn(), at + 1))
      ++cursors;
    EXPECT_EQ(cursors, d.M().CursorY() == 0 ? 1u : 0u) << "after " << k << ": " << row;
  }
  EXPECT_EQ(d.M().Line(0), text);
  // Each byte that is not a character shows as one replacement cell.
  const std::string row = ScreenRows(d.M())[1];
  EXPECT_NE(row.find("\xef\xbf\xbd"), std::string::npos) << row;
  EXPECT_EQ(row.find_first_of("\x01\x02\x03\x07\x08\x1b\x7f"), std::string::npos) << row;

  // Yanked, put and deleted: every byte goes through the registers whole.
  d.Keys("ggyyp");
  EXPECT_EQ(d.M().LineCount(), 3);
  EXPECT_EQ(d.M().Line(1), text);
  d.Keys("0y$");
  EXPECT_EQ(d.M().GetRegister(U'0').first.Content, std::vector<std::string>{text});
  d.Keys("ddP");
  EXPECT_EQ(d.M().Line(1), text);
  EXPECT_EQ(d.M().GetRegister(U'1').first.Content, std::vector<std::string>{text});
  const std::string dump = editor::Dump(d.M());
  EXPECT_NE(dump.find("Lines:[" + text + " " + text + " " + text + "]"), std::string::npos) << dump;
}

// Into a terminal the dump has to be valid UTF-8 with no control in it:
// each byte that is no character is written as an escape, so it is still
// there to read, and the valid characters around it are kept as they are.
TEST_P(InvalidUtf8, DumpToATerminalEscapesEveryInvalidByte) {
  const std::string text = line();
  Driven d({text});
  const std::string dump = editor::Dump(d.M(), true);
  EXPECT_TRUE(ValidUtf8(dump));
  const auto at = dump.find("Lines:[");
  ASSERT_NE(at, std::string::npos);
  const std::string lines = dump.substr(at + 7, dump.find("] Modified") - at - 7);
  std::string unescaped;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines.compare(i, 2, "\\x") == 0 && i + 3 < lines.size()) {
      unescaped += static_cast<char>(std::stoi(lines.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      unescaped += lines[i];
    }
  }
  EXPECT_EQ(unescaped, text) << lines;
}

TEST_P(InvalidUtf8, CommandLineKeepsTheBytesAndTheErrorQuotesThem) {
  // One word, so the error quotes all of it as the command's name.
  std::string text = line();
  for (char& c : text)
    if (c == ' ') c = '_';
  Driven d({""});
  d.Keys(":");
  d.Paste(text);
  for (const char* k : {"<left>", "<left>", "<left>", "<right>", "<left>", "<right>", "<right>", "<right>"}) {
    d.Keys(k);
    EXPECT_TRUE(ValidUtf8(editor::DrawCommandBar(d.M()))) << "after " << k;
  }
  EXPECT_EQ(d.M().Command(), text);
  d.Keys("<enter>");
  ASSERT_TRUE(d.M().CommandError().has_value());
  EXPECT_NE(d.M().CommandError()->message.find(text), std::string::npos);
  const std::string bar = editor::DrawCommandBar(d.M());
  EXPECT_TRUE(ValidUtf8(bar));
  EXPECT_NE(Unstyled(bar).find("unknown command: "), std::string::npos) << bar;
}

TEST_P(InvalidUtf8, RegisterShownAndPutWhole) {
  const std::string text = line();
  Driven d({""});
  d.M().UpdateDefaultRegister(core::CharwiseRegister, {text});
  d.Keys(":reg 0<enter>");
  EXPECT_EQ(d.M().CommandOutput(), "Type: 0 Name: \"0 Content: " + text);
  EXPECT_TRUE(ValidUtf8(editor::DrawCommandBar(d.M())));
  d.Keys("p");
  EXPECT_EQ(d.M().Line(0), text);
  d.Keys("$p");
  EXPECT_EQ(d.M().Line(0), text + text);
  EXPECT_NE(editor::Dump(d.M()).find("Lines:[" + text + text + "]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Hostile, InvalidUtf8,
                         ::testing::Combine(::testing::ValuesIn(kBad),
                                            ::testing::Values(Where::Alone, Where::Start,
                                                              Where::Middle, Where::End)),
                         [](const auto& info) {
                           std::string w;
                           switch (std::get<1>(info.param)) {
                             case Where::Alone: w = "alone"; break;
                             case Where::Start: w = "start"; break;
                             case Where::Middle: w = "middle"; break;
                             case Where::End: w = "end"; break;
                           }
                           return std::string(std::get<0>(info.param).name) + "_" + w;
                         });

}  // namespace
}  // namespace vell::hostile
