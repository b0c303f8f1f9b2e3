// The built program in a pseudo-terminal, checked as a user would see it.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <regex>
#include <string>

#include "harness.h"

namespace vell::e2e {
namespace {

Options vell(std::vector<std::string> args = {}) {
  Options o;
  o.binary = VELL_BINARY;
  o.args = std::move(args);
  return o;
}

// The dump right after start-up on a width x height terminal, addresses
// aside.
std::regex startDump(int width, int height) {
  return std::regex(
      "PRINTING WINDOWS: \\[0x[0-9a-f]+\\]\n"
      "PRINTING ACTIVE WINDOW: &\\{Id:1000 Number:1 Buffer:0x[0-9a-f]+ Cursor:\\{Line:0 Col:0\\} "
      "Anchor:\\{Line:0 Col:0\\} ScrollY:0 Width:" +
      std::to_string(width) + " Height:" + std::to_string(height) +
      "\\}\n"
      "\t\\{Id:1 Filename: Filetype: Lines:\\[\\] Modified:false Loaded:true Listed:true\\}\n");
}

// The terminal as the program found it: modes, main screen, cursor shown,
// bracketed paste and autowrap as at the start.
void expectTerminalRestored(const Session& s) {
  EXPECT_TRUE(s.ModesAsAtStart());
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_NE(s.LastModeSet(2004), std::optional<bool>(true));
  EXPECT_NE(s.LastModeSet(7), std::optional<bool>(false));
}

TEST(CommandLine, HelpAndVersionExitZero) {
  for (const char* arg : {"--help", "--version"}) {
    Session s(vell({arg}));
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << arg;
    EXPECT_TRUE(st->exited) << arg;
    EXPECT_EQ(st->code, 0) << arg;
    EXPECT_FALSE(s.EverAltScreen()) << arg;
    EXPECT_TRUE(s.ModesAsAtStart()) << arg;
    if (std::string(arg) == "--help") {
      EXPECT_NE(s.Stdout().find("usage"), std::string::npos) << s.Stdout();
    } else {
      EXPECT_TRUE(std::regex_match(s.Stdout(), std::regex("vell [0-9][^\n]*\n"))) << s.Stdout();
    }
  }
}

TEST(CommandLine, BadArgumentIsOneLineAndLeavesTheTerminalAlone) {
  for (const char* arg : {"--bogus", "-x", "+abc"}) {
    Options o = vell({arg});
    o.stderrToPipe = true;
    Session s(o);
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << arg;
    EXPECT_TRUE(st->exited) << arg;
    EXPECT_EQ(st->code, 2) << arg;
    const std::string err = s.Stderr();
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // one line
    EXPECT_NE(err.find(arg), std::string::npos) << err;
    EXPECT_EQ(s.TerminalOutput(), "");  // not a byte to the terminal
    EXPECT_TRUE(s.ModesAsAtStart()) << arg;
  }
}

TEST(Run, CtrlCRightAfterStartPrintsTheDump) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.CursorVisible());  // the editor draws its own cursor
  EXPECT_EQ(s.LastModeSet(2004), true);
  EXPECT_FALSE(s.ModesAsAtStart());  // raw while it runs
  s.Type("\x03");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 0);
  EXPECT_TRUE(std::regex_match(s.Stdout(), startDump(80, 24))) << s.Stdout();
  expectTerminalRestored(s);
  // The dump is on the main screen, after the editor's screen is gone.
  EXPECT_EQ(s.RowText(0).rfind("PRINTING WINDOWS: [0x", 0), 0u) << s.RowText(0);
}

TEST(Run, DumpToAPipeWhileTheScreenUsesTheTerminal) {
  Options o = vell();
  o.stdoutToPipe = true;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());  // painted through /dev/tty
  s.Type("\x03");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->code, 0);
  EXPECT_TRUE(std::regex_match(s.Stdout(), startDump(80, 24))) << s.Stdout();
  EXPECT_EQ(s.TerminalOutput().find("PRINTING"), std::string::npos);
  expectTerminalRestored(s);
}

TEST(Run, TerminatingSignalsRestoreAndPrintTheDump) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    Session s(vell());
    ASSERT_TRUE(s.WaitReady()) << sig;
    s.Signal(sig);
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << sig;
    EXPECT_TRUE(st->exited) << sig;
    EXPECT_EQ(st->code, 128 + sig);
    EXPECT_TRUE(std::regex_match(s.Stdout(), startDump(80, 24))) << sig << ": " << s.Stdout();
    expectTerminalRestored(s);
  }
}

TEST(Run, CrashSignalsRestoreThenDieByTheSignal) {
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    Session s(vell());
    ASSERT_TRUE(s.WaitReady()) << sig;
    s.Signal(sig);
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << sig;
    EXPECT_FALSE(st->exited) << sig;
    EXPECT_EQ(st->signal, sig);
    EXPECT_EQ(s.Stdout().find("PRINTING"), std::string::npos);  // no dump from a crash
    expectTerminalRestored(s);
  }
}

// The status bar of a freshly started editor fills the row above the last
// one, its position ending in the last column.
bool statusBarFills(const Session& s) {
  const std::string row = s.RowText(s.Rows() - 2);
  return std::regex_match(row, std::regex(" NORMAL +0:0")) &&
         static_cast<int>(row.size()) == s.Cols() - 1;
}

TEST(Run, ResizeRepaintsAndReachesTheModel) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return statusBarFills(s); })) << s.RowText(22);
  for (auto [cols, rows] : {std::pair{100, 30}, std::pair{50, 10}}) {
    s.Resize(cols, rows);
    EXPECT_TRUE(s.WaitFor([&] { return statusBarFills(s); })) << s.RowText(rows - 2);
    // Every row repainted: nothing of the old size is left.
    for (int r = 0; r < rows - 2; ++r) EXPECT_EQ(s.RowText(r).find("NORMAL"), std::string::npos);
  }
  s.Resize(100, 30);
  s.Type("\x03");  // after the resize: the resize is seen first
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->code, 0);
  EXPECT_TRUE(std::regex_match(s.Stdout(), startDump(100, 30))) << s.Stdout();
}

TEST(Run, KeysFromAPipe) {
  struct {
    const char* name;
    std::string input;
    bool stdoutToPipe;
  } cases[] = {
      {"ctrl+c, dump to the terminal", "\x03", false},
      {"ctrl+c, dump to a pipe", "\x03", true},
      {"end of input", "", true},
      {"keys then end of input", "jjkl\x1b", true},
  };
  for (const auto& c : cases) {
    Options o = vell();
    o.stdinData = c.input;
    o.stdoutToPipe = c.stdoutToPipe;
    Session s(o);
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << c.name;
    EXPECT_TRUE(st->exited) << c.name;
    EXPECT_EQ(st->code, 0) << c.name;
    EXPECT_TRUE(std::regex_match(s.Stdout(), startDump(80, 24))) << c.name << ": " << s.Stdout();
    EXPECT_TRUE(s.EverAltScreen()) << c.name;
    expectTerminalRestored(s);
  }
}

TEST(Run, NoTerminalAtAll) {
  Options o = vell();
  o.noTerminal = true;
  o.stdinData = "\x03";
  Session s(o);
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->code, 0);
  // Nothing is painted and no size is known.
  EXPECT_TRUE(std::regex_match(s.Stdout(), startDump(0, 0))) << s.Stdout();
}

TEST(Run, RandomBytesTypedNeverCrashIt) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  std::mt19937 rng(7);
  for (int chunk = 0; chunk < 64; ++chunk) {
    std::string bytes(1 + rng() % 200, '\0');
    for (auto& b : bytes) {
      do b = static_cast<char>(rng() % 256);
      while (b == '\x03');  // ctrl+c would end the run early
    }
    s.Type(bytes);
    s.WaitQuiet(5ms, 200ms);
  }
  s.WaitQuiet(100ms);
  // Whatever was typed, the program still runs or quit cleanly.
  s.Type("\x1b[201~\x1b\x03");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited) << "killed by signal " << st->signal;
  EXPECT_EQ(st->code, 0);
  expectTerminalRestored(s);
}

TEST(Run, TypedEscapeSequencesNeverDriveTheTerminal) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  // Typed into the text (pasted, so they arrive whole) and shown on the
  // screen: none may leave the alternate screen, show the cursor or end
  // the paste early.
  s.Type("i\x1b[200~\x1b[?1049l\x1b[?25h\x1b" "c\x1b[2J\x9b" "1049l\x1b[201~");
  s.WaitQuiet(200ms);
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.CursorVisible());
  s.Type("\x03");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->code, 0);
  expectTerminalRestored(s);
}

// The dump's buffer line for the given lines.
std::string bufferLine(const std::string& lines) {
  return "\t{Id:1 Filename: Filetype: Lines:[" + lines +
         "] Modified:false Loaded:true Listed:true}\n";
}

TEST(Keys, EscapeThenKeysTypedQuicklyOrSlowly) {
  // "esc O" opens a line above whether the O follows at once or after a
  // pause, and nothing typed after it is lost.
  for (bool pause : {false, true}) {
    Session s(vell());
    ASSERT_TRUE(s.WaitReady());
    s.TypeKeys("ihello<esc>");
    if (pause) s.WaitQuiet(100ms);
    s.TypeKeys("Oab<esc>");
    s.WaitQuiet(100ms);
    s.Type("\x03");
    ASSERT_TRUE(s.WaitExit());
    EXPECT_NE(s.Stdout().find(bufferLine("ab hello")), std::string::npos) << pause << s.Stdout();
  }
}

TEST(Keys, PasteArrivesAsText) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  // Pasted lines, a pasted key name and a pasted ctrl+c are all text; 2000
  // lines arrive quickly.
  std::string paste = "esc\r\n";
  for (int i = 0; i < 2000; ++i) paste += "line " + std::to_string(i) + "\n";
  s.Type("i\x1b[200~" + paste + "\x1b[201~last");
  s.TypeKeys("<esc>");
  s.WaitQuiet(200ms);
  s.Type("\x03");
  ASSERT_TRUE(s.WaitExit());
  std::string want = "esc";
  for (int i = 0; i < 2000; ++i) want += " line " + std::to_string(i);
  EXPECT_NE(s.Stdout().find(bufferLine(want + " last")), std::string::npos)
      << s.Stdout().substr(0, 400);
}

// Keys a terminal sends that insert mode either acts on (home, end) or
// does nothing with (page keys, insert, function keys, shift+tab, modified
// keys): none of them reaches the text as its name.
TEST(Keys, NamedKeysInInsertModeInsertNoNames) {
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("ibc<home>a<end>d<pgup><pgdown><insert><f1><f5><f12><shift+tab><ctrl+up><alt+f2>e<esc>");
  s.WaitQuiet(100ms);
  s.Type("\x03");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_NE(s.Stdout().find(bufferLine("abcde")), std::string::npos) << s.Stdout();
}

TEST(KeyNotation, ToBytes) {
  EXPECT_EQ(KeysToBytes("ihello<esc>"), "ihello\x1b");
  EXPECT_EQ(KeysToBytes("<lt>a<Enter><ctrl+d><up><ctrl+up>"), "<a\r\x04\x1b[A\x1b[1;5A");
  EXPECT_EQ(KeysToBytes("<[a\nb]>x<shift+tab><f5>"), "\x1b[200~a\nb\x1b[201~x\x1b[Z\x1b[15~");
  EXPECT_THROW(KeysToBytes("<nokey>"), std::invalid_argument);
  EXPECT_THROW(KeysToBytes("<esc"), std::invalid_argument);
  EXPECT_THROW(KeysToBytes("<alt+x>"), std::invalid_argument);  // no terminal sends it
  EXPECT_THROW(KeysToBytes("<resize>"), std::invalid_argument);
}

}  // namespace
}  // namespace vell::e2e
