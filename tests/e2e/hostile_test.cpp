// Hostile input through the real program in a pseudo-terminal: huge
// pastes, text that holds terminal control sequences, tiny terminals and
// input that ends in the middle of an escape sequence. The editor must keep
// the text, stay responsive, and never let the text drive the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

using Clock = std::chrono::steady_clock;

Options vell(int cols = 80, int rows = 24) {
  Options o;
  o.binary = VELL_BINARY;
  o.cols = cols;
  o.rows = rows;
  return o;
}

// Typed keys that leave every mode and pending state, then quit.
void quit(Session& s) {
  s.Type("\x1b");
  s.WaitQuiet(100ms);
  s.Type("\x1b");
  s.WaitQuiet(100ms);
  s.TypeKeys(":qa<enter>");
}

// The Lines field of the buffer record in a dump read from a pipe.
std::string dumpedLines(const std::string& dump) {
  const std::string head = "Lines:[";
  const std::string tail = "] Modified:";
  const auto a = dump.find(head);
  const auto b = dump.rfind(tail);
  if (a == std::string::npos || b == std::string::npos || b < a) return "<no lines in dump>";
  return dump.substr(a + head.size(), b - a - head.size());
}

// Everything the program wrote to the terminal, checked for what can
// change the terminal beyond the screen's cells: it may only position the
// cursor, set colours and attributes, erase, and switch its own modes
// (alternate screen 1049, cursor 25, bracketed paste 2004, autowrap 7).
// No bell, no OSC or DCS string, no other control or escape sequence, no
// C1 control (neither UTF-8 encoded nor as a raw byte). Gives the faults
// found, each with the offset where it starts.
std::vector<std::string> auditOutput(const std::string& out) {
  static const std::set<int> ownModes = {1049, 25, 2004, 7};
  std::vector<std::string> faults;
  auto fault = [&](std::size_t at, const std::string& what) {
    if (faults.size() < 20) faults.push_back(std::to_string(at) + ": " + what);
  };
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1b) {
      if (i + 1 >= n) {
        fault(i, "ESC at the end");
        break;
      }
      const char kind = out[i + 1];
      if (kind != '[') {
        fault(i, std::string("ESC ") + (kind == ']' ? "OSC" : kind == 'P' ? "DCS" : std::string(1, kind)));
        i += 2;
        continue;
      }
      std::size_t j = i + 2;
      while (j < n && static_cast<unsigned char>(out[j]) >= 0x30 && static_cast<unsigned char>(out[j]) <= 0x3f) ++j;
      const std::string params = out.substr(i + 2, j - i - 2);
      const std::size_t inter = j;
      while (j < n && static_cast<unsigned char>(out[j]) >= 0x20 && static_cast<unsigned char>(out[j]) <= 0x2f) ++j;
      if (j >= n) {
        fault(i, "unfinished CSI");
        break;
      }
      const char fin = out[j];
      const std::string seq = "CSI " + out.substr(i + 2, j - i - 1);
      bool ok = false;
      if (inter == j) {
        static const std::regex numbers("[0-9;:]*");
        static const std::regex position("([0-9]+(;[0-9]+)?)?");
        if (fin == 'm') ok = std::regex_match(params, numbers);
        if (fin == 'H') ok = std::regex_match(params, position);
        if (fin == 'K') ok = params.empty();
        if (fin == 'J') ok = params == "2";
        if ((fin == 'h' || fin == 'l') && params.size() > 1 && params[0] == '?') {
          try {
            ok = ownModes.count(std::stoi(params.substr(1))) == 1 &&
                 params.find_first_not_of("0123456789", 1) == std::string::npos;
          } catch (const std::exception&) {
            ok = false;
          }
        }
      }
      if (!ok) fault(i, seq);
      i = j + 1;
      continue;
    }
    if (b == 0x07) {
      fault(i, "BEL");
    } else if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != 0x18) {
      // The dump's buffer lines start with a tab; CAN (0x18) starts the
      // restore: it cancels a sequence cut short.
      fault(i, "control byte " + std::to_string(b));
    } else if (b == 0x7f) {
      fault(i, "DEL");
    } else if (b >= 0x80) {
      // UTF-8: a lead byte and its continuations; a C1 code point or a
      // byte outside a valid character is a control to 8-bit terminals.
      std::size_t len = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
      bool valid = len > 0 && i + len <= n;
      for (std::size_t k = 1; valid && k < len; ++k)
        valid = (static_cast<unsigned char>(out[i + k]) & 0xc0) == 0x80;
      if (!valid) {
        if (b >= 0x80 && b <= 0x9f) fault(i, "raw C1 byte " + std::to_string(b));
        ++i;
        continue;
      }
      if (b == 0xc2 && static_cast<unsigned char>(out[i + 1]) <= 0x9f)
        fault(i, "C1 control U+00" + std::to_string(static_cast<unsigned char>(out[i + 1])));
      i += len;
      continue;
    }
    ++i;
  }
  return faults;
}

// Nothing but the screen's cells changed: no title, no icon name, no bell,
// no other terminal property, and every byte written passes the audit.
void expectTerminalUntouched(const Session& s) {
  EXPECT_FALSE(s.TitleSet().has_value()) << "title set to " << *s.TitleSet();
  EXPECT_FALSE(s.IconNameSet().has_value()) << "icon name set to " << *s.IconNameSet();
  EXPECT_EQ(s.Bells(), 0);
  for (int prop : s.OtherPropsSet()) ADD_FAILURE() << "terminal property " << prop << " set";
  const auto faults = auditOutput(s.TerminalOutput());
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << faults.front();
}

bool isPlain(const Cell& c) {
  return c.fg.isDefault && c.bg.isDefault && !c.reverse && !c.underline && !c.bold;
}

const std::string kContinue = "Press ENTER or type command to continue";

// The row of the status bar: the second from the bottom, or, while a
// message longer than the command bar waits, the row above the message.
int statusRow(const Session& s, const std::string& mode) {
  const int rows = s.Rows();
  if (s.RowText(rows - 1) != kContinue) return rows - 2;
  for (int r = rows - 2; r >= 0; --r)
    if (s.RowText(r).starts_with(" " + mode)) return r;
  return rows - 2;
}

// What the command bar says: its row, or the rows of a message that waits.
std::string message(const Session& s) {
  const int rows = s.Rows();
  if (s.RowText(rows - 1) != kContinue) return s.RowText(rows - 1);
  std::string out;
  for (int r = statusRow(s, "NORMAL") + 1; r < rows - 1; ++r) out += s.RowText(r) + " ";
  return out;
}

// The screen is still the editor's: the status bar on the second row from
// the bottom (or above a message that waits), and in the text area at most
// the cursor's cell is styled outside the gutter. The command bar and a
// message may hold the cursor cell or the error's coloured text, but
// nothing with a background.
void expectScreenIntact(const Session& s, const std::string& mode) {
  const int rows = s.Rows(), cols = s.Cols();
  const int status = statusRow(s, mode);
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.CursorVisible());
  static const std::regex textRow(" *[0-9]+( .*)?|~ *");
  for (int r = 0; r < status; ++r)
    EXPECT_TRUE(std::regex_match(s.RowText(r), textRow)) << "row " << r << ": " << s.RowText(r);
  EXPECT_EQ(s.RowText(status).substr(0, mode.size() + 1), " " + mode)
      << "status bar: " << s.RowText(status);
  int styled = 0;
  for (int r = 0; r < status; ++r)
    for (int c = 5; c < cols; ++c)
      if (!isPlain(s.CellAt(r, c))) ++styled;
  EXPECT_LE(styled, 1) << "styled cells in the text area";
  for (int c = 0; c < cols; ++c) {
    EXPECT_TRUE(isPlain(s.CellAt(status, c))) << "status bar cell " << c;
    for (int r = status + 1; r < rows; ++r) {
      const Cell cell = s.CellAt(r, c);
      EXPECT_TRUE(cell.bg.isDefault && !cell.underline && !cell.bold) << "command bar cell " << c;
    }
  }
}

// ---- text holding control sequences -------------------------------------

struct Payload {
  const char* name;
  std::string bytes;
};
void PrintTo(const Payload& p, std::ostream* os) { *os << p.name; }

std::string allC1Utf8() {
  std::string s;
  for (int c = 0x80; c <= 0x9f; ++c) {
    s += '\xc2';
    s += static_cast<char>(c);
  }
  return s;
}

std::string allC1Raw() {
  std::string s;
  for (int c = 0x80; c <= 0x9f; ++c) s += static_cast<char>(c);
  return s;
}

const Payload kPayloads[] = {
    {"osc_title_bel", "\x1b]0;pwned\x07"},
    {"osc_title_st", "\x1b]2;pwned\x1b\\"},
    {"osc_icon", "\x1b]1;pwned\x07"},
    {"csi_colour", "\x1b[31mred\x1b[42mgreen"},
    {"csi_leave_alt_screen", "\x1b[?1049l"},
    {"csi_show_cursor", "\x1b[?25h"},
    {"csi_modes", "\x1b[?1000h\x1b[?5h\x1b[4h\x1b[?2004l\x1b[?7h"},
    {"csi_clear", "\x1b[2J\x1b[H"},
    {"csi_moves", "\x1b[10;10H\x1b[5A\x1b[3C\x1b[2;1r"},
    {"csi_queries", "\x1b[6n\x1b[c\x1b[>c"},
    {"bel", "ding\x07\x07"},
    {"dcs", "\x1bP1$r0m\x1b\\\x1bPq#0;2;0;0;0\x1b\\"},
    {"lone_esc", "a\x1b"},
    {"esc_reset", "\x1b" "c\x1b[!p"},
    {"c1_utf8", allC1Utf8()},
    {"c1_raw", allC1Raw()},
    {"c1_osc_raw", "\x9d" "0;pwned\x07"},
    {"c1_csi_raw", "\x9b" "31m\x9b?1049l"},
    {"c1_osc_utf8", "\xc2\x9d" "0;pwned\xc2\x9c"},
    {"c1_csi_utf8", "\xc2\x9b" "31m\xc2\x9b?25h"},
};

// How the text reaches the editor: typed (its ESC then leaves insert mode
// or the command line, and the rest are keys), pasted into the buffer,
// put back from the register it was yanked into, typed or pasted onto the
// command line (an unknown command whose error quotes it), and pasted as a
// :set value (a parse error that quotes it).
enum class Way { Typed, Pasted, Put, CommandTyped, CommandPasted, SetValuePasted };

const char* wayName(Way w) {
  switch (w) {
    case Way::Typed: return "typed";
    case Way::Pasted: return "pasted";
    case Way::Put: return "put";
    case Way::CommandTyped: return "command_typed";
    case Way::CommandPasted: return "command_pasted";
    case Way::SetValuePasted: return "set_value_pasted";
  }
  return "?";
}
void PrintTo(Way w, std::ostream* os) { *os << wayName(w); }

class ControlText : public ::testing::TestWithParam<std::tuple<Way, Payload>> {};

TEST_P(ControlText, NeverReachesTheTerminal) {
  const auto& [way, payload] = GetParam();
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  switch (way) {
    case Way::Typed:
      // In insert mode; an ESC in it leaves insert mode and the rest runs
      // as normal-mode keys.
      s.Type("i" + payload.bytes);
      break;
    case Way::Pasted:
      s.Type("i" + Paste(payload.bytes) + "\x1b");
      break;
    case Way::Put:
      s.Type("i" + Paste(payload.bytes) + "\x1b");
      s.WaitQuiet(100ms);
      s.TypeKeys("yy3p0y$P");
      break;
    case Way::CommandTyped:
      s.Type(":" + payload.bytes + "\r");
      break;
    case Way::CommandPasted:
      s.Type(":" + Paste(payload.bytes) + "\r");
      break;
    case Way::SetValuePasted:
      s.Type(":set ts=" + Paste(payload.bytes) + "\r");
      break;
  }
  s.WaitQuiet(150ms);
  if (way == Way::Pasted || way == Way::Put || way == Way::CommandPasted ||
      way == Way::SetValuePasted) {
    expectScreenIntact(s, "NORMAL");
  }
  if (way == Way::Pasted || way == Way::Put) {
    // The text is there, each ESC shown as a visible character.
    if (payload.bytes.find('\x1b') != std::string::npos) {
      EXPECT_NE(s.RowText(0).find("\u241b"), std::string::npos) << s.RowText(0);
    }
  }
  if (way == Way::CommandPasted || way == Way::SetValuePasted) {
    // The error quotes the text, shown as visible characters.
    const std::string bar = message(s);
    EXPECT_TRUE(bar.starts_with(way == Way::CommandPasted ? "unknown command: " : "Invalid argument: tabstop="))
        << bar;
  }
  quit(s);
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 0);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.ModesAsAtStart());
  // The dump went to the terminal too, so the audit covers it.
  EXPECT_NE(s.Stdout().find("PRINTING WINDOWS"), std::string::npos);
  expectTerminalUntouched(s);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, ControlText,
    ::testing::Combine(::testing::Values(Way::Typed, Way::Pasted, Way::Put, Way::CommandTyped,
                                         Way::CommandPasted, Way::SetValuePasted),
                       ::testing::ValuesIn(kPayloads)),
    [](const auto& info) {
      return std::string(wayName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

// Pasted control text is kept byte for byte: a dump into a pipe holds it
// as it was pasted.
TEST(ControlText, PastedTextIsKeptWhole) {
  Options o = vell();
  o.stdoutToPipe = true;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  const std::string text = "\x1b]0;pwned\x07|\x1b[31m|\xc2\x9b|\x1bP1$r0m\x1b\\|\x07";
  s.Type("i" + Paste(text) + "\x1b");
  quit(s);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(dumpedLines(s.Stdout()), text);
  expectTerminalUntouched(s);
}

// A register of two lines (a change across lines) shown by :reg: the
// line break is written \n on the last row and nothing of the screen
// moves.
TEST(ControlText, RegisterWithALineBreakShownInTheCommandBar) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("iab<enter>cd<esc>");
  s.WaitQuiet(100ms);
  s.TypeKeys("gg0lvjcX<esc>");
  s.WaitQuiet(100ms);
  s.TypeKeys(":reg 0<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(23).starts_with("Type: 0"); })) << s.RowText(23);
  EXPECT_EQ(s.RowText(23), "Type: 0 Name: \"0 Content: b\\ncd");
  EXPECT_EQ(s.RowText(0), "   1 aX");
  EXPECT_EQ(s.RowText(1), "~");
  expectScreenIntact(s, "NORMAL");
  quit(s);
  ASSERT_TRUE(s.WaitExit());
  expectTerminalUntouched(s);
}

// The checks themselves catch what they look for: every payload written
// to the terminal as it is fails the audit, and a program that does set
// the title, ring the bell or switch the screen to reverse video is seen.
TEST(ControlText, ChecksSeeRawControlText) {
  // Colours, clearing, the alternate screen and the cursor's visibility
  // are the editor's own sequences too: the screen checks catch those.
  const std::set<std::string_view> own = {"csi_colour", "csi_leave_alt_screen", "csi_show_cursor",
                                          "csi_clear"};
  for (const Payload& p : kPayloads) {
    if (own.count(p.name) == 0) {
      EXPECT_FALSE(auditOutput("x" + p.bytes + "y").empty()) << p.name;
    }
  }
  EXPECT_FALSE(auditOutput("x\x1b").empty());
  Options o;
  o.binary = "/usr/bin/printf";
  o.args = {"\033]2;pwned\007\033]1;icon\033\\\007\033[?5h"};
  Session s(o);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.TitleSet(), std::optional<std::string>("pwned"));
  EXPECT_EQ(s.IconNameSet(), std::optional<std::string>("icon"));
  EXPECT_EQ(s.Bells(), 1);
  EXPECT_EQ(s.OtherPropsSet(), std::vector<int>{6});  // VTERM_PROP_REVERSE
}

// ---- huge pastes ----------------------------------------------------------

struct BigPaste {
  const char* name;
  std::string text;       // what is pasted
  std::string lines;      // the dump's Lines field afterwards
};
void PrintTo(const BigPaste& p, std::ostream* os) { *os << p.name; }

BigPaste oneLongLine() {
  std::string line;
  line.reserve(10u << 20);
  for (int i = 0; line.size() < (10u << 20); ++i) line += "abcdefghij" + std::to_string(i % 10);
  line.resize(10u << 20);
  return {"ten_megabytes_in_one_line", line, line};
}

BigPaste manyLines() {
  std::string text, lines;
  for (int i = 0; i < 100000; ++i) {
    const std::string l = "L" + std::to_string(i);
    text += l + "\n";
    lines += l + " ";
  }
  // The last line break opens an empty last line.
  return {"hundred_thousand_lines", text, lines};
}

class HugePaste : public ::testing::TestWithParam<BigPaste> {};

TEST_P(HugePaste, ArrivesWholeInReasonableTime) {
  const BigPaste& p = GetParam();
  Options o = vell();
  o.stdoutToPipe = true;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  const auto start = Clock::now();
  // In pieces: each Type gives up after ten seconds of a full input queue,
  // which a loaded machine could reach for the whole.
  const std::string bytes = "i" + Paste(p.text) + "\x1b";
  for (std::size_t at = 0; at < bytes.size(); at += 1u << 20) s.Type(std::string_view(bytes).substr(at, 1u << 20));
  quit(s);
  const auto st = s.WaitExit(60s);
  const auto took = Clock::now() - start;
  ASSERT_TRUE(st) << "no exit within a minute";
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 0);
  EXPECT_LT(took, 30s);
  const std::string lines = dumpedLines(s.Stdout());
  EXPECT_EQ(lines.size(), p.lines.size());
  EXPECT_TRUE(lines == p.lines) << "first difference at "
                                << std::mismatch(lines.begin(), lines.end(), p.lines.begin(), p.lines.end()).first - lines.begin();
  EXPECT_TRUE(s.ModesAsAtStart());
}

INSTANTIATE_TEST_SUITE_P(Hostile, HugePaste, ::testing::Values(oneLongLine(), manyLines()),
                         [](const auto& info) { return std::string(info.param.name); });

// A ten-megabyte paste onto the command line, executed: the error quotes
// it and the editor answers the next key at once.
TEST(HugePasteOnTheCommandLine, ErrorShownAndEditorResponsive) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  const std::string big(10u << 20, 'q');
  s.Type(":" + Paste(big) + "\r");
  // The error is longer than the screen: it pages, from its start.
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(1).starts_with("qqqq"); }, 30s)) << s.RowText(1);
  EXPECT_EQ(s.RowText(0), "unknown command:");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(23) == "-- More --"; })) << s.RowText(23);
  const auto start = Clock::now();
  s.TypeKeys("qihi<esc>");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(0) == "   1 hi"; }));
  EXPECT_LT(Clock::now() - start, 2s);
  quit(s);
  ASSERT_TRUE(s.WaitExit());
  expectTerminalUntouched(s);
}

// Huge counts and settings at the 64-bit limits typed at the terminal: each
// answers at once and the screen is whole after each.
TEST(HugeNumbers, CountsAndSettingsAnswerAtOnce) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("ione two<enter>three<esc>");
  const struct {
    const char* keys;
    const char* commandBar;  // what the last row then starts with ("" for anything)
  } steps[] = {
      {"9999999999999999999l", ""},
      {"99999999999d9999999999l", ""},
      {"yy999999999999p", "Refused: the result would exceed"},
      {"gg9999999999999999999yy9999999999999999999P", "Refused: the result would exceed"},
      {":set ts=9223372036854775807<enter>", ""},
      {"i<tab><esc>", "Refused: the result would exceed"},
      {":set so=-9223372036854775808<enter>", "Invalid argument: scrolloff=-9223372036854775808 (must be"},
      {"G<ctrl+u>gg<ctrl+d>", ""},
      {":set so=9223372036854775807 ts=1<enter>", ""},
      {"i<tab><esc>jk", ""},
      {":set ts=9223372036854775808<enter>", "Invalid argument: tabstop=9223372036854775808 (must be"},
      {":set so=<enter>", "Invalid argument: scrolloff= (must be a number of at most 19 digits)"},
      // Two bytes: the largest count (999999999) of them passes the budget.
      {"9999999999999999999ixy<esc>", "Refused: the result would exceed"},
  };
  for (const auto& step : steps) {
    const auto start = Clock::now();
    s.TypeKeys(step.keys);
    s.WaitQuiet(100ms);
    EXPECT_LT(Clock::now() - start, 2s) << step.keys;
    EXPECT_TRUE(message(s).starts_with(step.commandBar)) << step.keys << ": " << message(s);
    expectScreenIntact(s, "NORMAL");
    s.TypeKeys(":<esc>");  // clears the command bar: the next step's message is its own
  }
  quit(s);
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->code, 0);
  expectTerminalUntouched(s);
}

// ---- tiny terminals ---------------------------------------------------------

struct Tiny {
  int cols, rows;
};
void PrintTo(const Tiny& t, std::ostream* os) { *os << t.cols << "x" << t.rows; }

class TinyPty : public ::testing::TestWithParam<Tiny> {};

// On a terminal of one or two cells the editor runs, edits, takes a resize
// to an ordinary size and back, and quits with the text in the dump.
TEST_P(TinyPty, EditsResizesAndQuits) {
  const Tiny t = GetParam();
  Options o = vell(t.cols, t.rows);
  o.stdoutToPipe = true;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("ihello<enter>world<esc>");
  s.WaitQuiet(100ms);
  s.TypeKeys("yyp");
  s.WaitQuiet(100ms);
  s.Resize(40, 10);
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(8).starts_with(" NORMAL"); })) << s.RowText(8);
  EXPECT_EQ(s.RowText(0), "   2 hello");
  EXPECT_EQ(s.RowText(1), "   1 world");
  EXPECT_EQ(s.RowText(2), "   3 world");
  s.Resize(t.cols, t.rows);
  s.WaitQuiet(100ms);
  s.TypeKeys("ggAX<esc>");
  s.WaitQuiet(100ms);
  s.TypeKeys(":wq<enter>");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 0);
  EXPECT_EQ(dumpedLines(s.Stdout()), "helloX world world");
  EXPECT_NE(s.Stdout().find("Width:" + std::to_string(t.cols) + " Height:" + std::to_string(t.rows)),
            std::string::npos)
      << s.Stdout();
  EXPECT_TRUE(s.ModesAsAtStart());
  EXPECT_FALSE(s.AltScreen());
  expectTerminalUntouched(s);
}

INSTANTIATE_TEST_SUITE_P(Hostile, TinyPty, ::testing::Values(Tiny{1, 1}, Tiny{2, 2}, Tiny{1, 2}, Tiny{2, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.cols) + "x" + std::to_string(info.param.rows);
                         });

// ---- input that ends inside an escape sequence -----------------------------

struct CutInput {
  const char* name;
  std::string keys;   // typed after "ihello"
  std::string lines;  // the dump's Lines field once the input has ended
};
void PrintTo(const CutInput& c, std::ostream* os) { *os << c.name; }

// What is held of a cut sequence when the input ends is resolved as keys:
// an ESC alone is the esc key, "esc O" two keys (O opens a line), an OSC
// is no sequence the decoder knows (esc, then its bytes as keys: x deletes
// a character), a paste without its end marker is text up to the end,
// control sequences cut short are dropped.
const CutInput kCuts[] = {
    {"csi_parameters", "\x1b[1;", "hello"},
    {"csi_opened", "\x1b[", "hello"},
    {"lone_esc", "\x1b", "hello"},
    {"ss3", "\x1bO", " hello"},
    {"osc_title", "\x1b]0;x", "ello"},
    {"paste_never_ended", "\x1b[200~ pasted", "hello pasted"},
    {"paste_end_cut", "\x1b[200~ pasted\x1b[20", "hello pasted\x1b[20"},
    {"utf8_cut", " \xe2\x82", "hello \xef\xbf\xbd"},
    {"long_csi", "\x1b[" + std::string(500, '1'), "hello"},
};

// Keys from a pipe that ends in the middle of a sequence: the run ends at
// the end of input, the terminal is restored and the dump holds the text.
class CutPipe : public ::testing::TestWithParam<CutInput> {};

TEST_P(CutPipe, EndsRestoresAndDumps) {
  const CutInput& c = GetParam();
  Options o = vell();
  o.stdinData = "ihello" + c.keys;
  o.stdoutToPipe = true;
  Session s(o);
  const auto st = s.WaitExit(5s);
  ASSERT_TRUE(st) << "still running after the end of its input";
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 0);
  EXPECT_EQ(dumpedLines(s.Stdout()), c.lines);
  EXPECT_TRUE(s.EverAltScreen());
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.ModesAsAtStart());
  expectTerminalUntouched(s);
}

INSTANTIATE_TEST_SUITE_P(Hostile, CutPipe, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys typed at the terminal that stop in the middle of a sequence, then
// SIGTERM: at once, while the decoder may still hold the sequence (then it
// is dropped, or was read in part), or after the escape delay has resolved
// it. The terminal is restored and the dump holds the text, exit status
// 128 + 15.
class CutPty : public ::testing::TestWithParam<std::tuple<CutInput, bool>> {};

TEST_P(CutPty, SigtermRestoresAndDumps) {
  const auto& [c, pause] = GetParam();
  Options o = vell();
  o.stdoutToPipe = true;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  s.Type("ihello");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(0).find("hello") != std::string::npos; }));
  s.Type(c.keys);
  if (pause) s.WaitQuiet(200ms);
  s.Signal(SIGTERM);
  const auto st = s.WaitExit(5s);
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 128 + SIGTERM);
  const std::string lines = dumpedLines(s.Stdout());
  if (pause) {
    EXPECT_EQ(lines, c.lines);
  } else {
    EXPECT_NE(lines.find("ello"), std::string::npos) << lines;
  }
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.ModesAsAtStart());
  EXPECT_NE(s.LastModeSet(2004), std::optional<bool>(true));
  expectTerminalUntouched(s);
}

INSTANTIATE_TEST_SUITE_P(Hostile, CutPty, ::testing::Combine(::testing::ValuesIn(kCuts), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_after_a_pause" : "_at_once");
                         });

}  // namespace
}  // namespace vell::e2e
