// Signals from outside the program: the ones that end it, window resizes
// in bursts, and stopping and continuing it as job control does.
#include <gtest/gtest.h>
#include <vterm.h>

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

Options vell() {
  Options o;
  o.binary = VELL_BINARY;
  return o;
}

// The terminal as the program found it: modes, main screen, cursor shown,
// bracketed paste off and autowrap on.
void expectTerminalRestored(const Session& s, const std::string& what) {
  EXPECT_TRUE(s.ModesAsAtStart()) << what;
  EXPECT_FALSE(s.AltScreen()) << what;
  EXPECT_TRUE(s.CursorVisible()) << what;
  EXPECT_NE(s.LastModeSet(2004), std::optional<bool>(true)) << what;
  EXPECT_NE(s.LastModeSet(7), std::optional<bool>(false)) << what;
}

// The terminal as the editor keeps it while it runs.
void expectTerminalTaken(const Session& s, const std::string& what) {
  EXPECT_FALSE(s.ModesAsAtStart()) << what;
  EXPECT_TRUE(s.AltScreen()) << what;
  EXPECT_FALSE(s.CursorVisible()) << what;
  EXPECT_EQ(s.LastModeSet(2004), std::optional<bool>(true)) << what;
  EXPECT_EQ(s.LastModeSet(7), std::optional<bool>(false)) << what;
}

std::string bufferLine(const std::string& lines) {
  return "\t{Id:1 Filename: Filetype: Lines:[" + lines +
         "] Modified:false Loaded:true Listed:true}\n";
}

std::string sizeInDump(int cols, int rows) {
  return " Width:" + std::to_string(cols) + " Height:" + std::to_string(rows) + "}\n";
}

// The status bar of a session in the given mode ("INSERT", "NORMAL") sits
// on the row above the last one and reaches the last column but one.
bool statusBarAt(const Session& s, const std::string& mode) {
  if (s.Rows() < 2) return false;
  const std::string row = s.RowText(s.Rows() - 2);
  return std::regex_match(row, std::regex(" " + mode + " +[0-9]+:[0-9]+")) &&
         static_cast<int>(row.size()) == s.Cols() - 1;
}

bool screenHas(const Session& s, const std::string& text) {
  for (const auto& row : s.ScreenText())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// What a blank cols x rows terminal shows after these bytes alone.
std::vector<std::string> screenDrawnBy(std::string_view bytes, int cols, int rows) {
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < cols; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      const uint32_t ch = cell.chars[0];
      if (ch == 0) {
        line += ' ';
      } else if (ch < 0x80) {
        line += static_cast<char>(ch);
      } else {
        line += '?';  // only compared for being drawn, not for its text
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  vterm_free(vt);
  return out;
}

// The session's screen with every non-ASCII character as '?', to compare
// with screenDrawnBy.
std::vector<std::string> asciiScreen(const Session& s) {
  std::vector<std::string> out;
  for (int r = 0; r < s.Rows(); ++r) {
    std::string line;
    for (int c = 0; c < s.Cols(); ++c) {
      const std::string t = s.CellAt(r, c).text;
      if (t.empty()) {
        line += ' ';
      } else if (static_cast<unsigned char>(t[0]) < 0x80) {
        line += t[0];
      } else {
        line += '?';
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Fills every cell of the emulator's screen with '#', as another program
// drawing on the terminal would.
std::string scribble(int cols, int rows) {
  std::string out;
  for (int r = 1; r <= rows; ++r)
    out += "\x1b[" + std::to_string(r) + ";1H" + std::string(cols, '#');
  return out;
}

TEST(Terminate, SignalInInsertModeRestoresAndDumpsTheTypedText) {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string what = std::string("signal ") + strsignal(sig);
    Session s(vell());
    ASSERT_TRUE(s.WaitReady()) << what;
    s.TypeKeys("ihello world");
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "hello world") && statusBarAt(s, "INSERT"); }))
        << what;
    s.Signal(sig);
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << what;
    EXPECT_TRUE(st->exited) << what << " killed by " << st->signal;
    EXPECT_EQ(st->code, 128 + sig) << what;
    expectTerminalRestored(s, what);
    const std::string dump = s.Stdout();
    EXPECT_EQ(dump.rfind("PRINTING WINDOWS: [0x", 0), 0u) << what << ": " << dump;
    EXPECT_NE(dump.find(bufferLine("hello world")), std::string::npos) << what << ": " << dump;
    EXPECT_NE(dump.find(sizeInDump(80, 24)), std::string::npos) << what << ": " << dump;
  }
}

TEST(Resize, StormEndsDrawnForTheLastSize) {
  for (bool typing : {false, true}) {
    const std::string what = typing ? "while typing" : "idle";
    Session s(vell());
    ASSERT_TRUE(s.WaitReady()) << what;
    s.TypeKeys("i");
    std::mt19937 rng(typing ? 11 : 5);
    std::string typed;
    for (int i = 0; i < 300; ++i) {
      // Sizes down to a single cell, where nothing fits.
      s.Resize(1 + static_cast<int>(rng() % 160), 1 + static_cast<int>(rng() % 50));
      if (typing && i % 6 == 0) {  // no more than fits on a line
        const char c = static_cast<char>('a' + rng() % 26);
        typed += c;
        s.Type(std::string(1, c));
      }
    }
    s.Resize(73, 19);
    ASSERT_TRUE(s.WaitFor([&] {
      return statusBarAt(s, "INSERT") && (!typing || screenHas(s, typed));
    })) << what
        << ": " << s.RowText(17);
    s.WaitQuiet(100ms);
    // Nothing of an earlier size is left: one status bar, drawn for 73x19.
    const auto rows = s.ScreenText();
    for (int r = 0; r < 19; ++r) {
      if (r == 17) continue;
      EXPECT_EQ(rows[r].find("INSERT"), std::string::npos) << what << " row " << r;
    }
    s.Type("\x03");
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << what;
    EXPECT_TRUE(st->exited) << what << " killed by " << st->signal;
    EXPECT_EQ(st->code, 0) << what;
    const std::string dump = s.Stdout();
    EXPECT_NE(dump.find(sizeInDump(73, 19)), std::string::npos) << what << ": " << dump;
    EXPECT_NE(dump.find(bufferLine(typed)), std::string::npos) << what << ": " << dump;
    expectTerminalRestored(s, what);
  }
}

TEST(Suspend, StopThenContinueRestoresThenTakesTheTerminalBack) {
  struct Case {
    const char* name;
    int stopSignal;
    bool resizeWhileStopped;
  };
  const Case cases[] = {
      {"SIGTSTP", SIGTSTP, false},
      {"SIGSTOP", SIGSTOP, false},
      {"SIGTSTP, resized while stopped", SIGTSTP, true},
      {"SIGSTOP, resized while stopped", SIGSTOP, true},
  };
  for (const auto& c : cases) {
    Session s(vell());
    ASSERT_TRUE(s.WaitReady()) << c.name;
    // More lines than rows: every row of the text area shows one.
    std::string lines;
    for (int i = 1; i <= 40; ++i) {
      s.TypeKeys((i == 1 ? "iline " : "line ") + std::to_string(i) + "<enter>");
      lines += "line " + std::to_string(i) + " ";
    }
    s.TypeKeys("hello");
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "hello") && statusBarAt(s, "INSERT"); }))
        << c.name;

    s.Signal(c.stopSignal);
    ASSERT_TRUE(s.WaitStopped()) << c.name;
    s.WaitQuiet(100ms);
    if (c.stopSignal == SIGTSTP) {
      // Left as on exit, with the shell's screen back.
      expectTerminalRestored(s, c.name);
    } else {
      // Stopped unawares: the terminal stays as it was.
      expectTerminalTaken(s, c.name);
    }

    // While it is stopped: keys typed ahead, the screen drawn over (in
    // both screens: another full-screen program may have run), the window
    // perhaps resized.
    s.Type("abc");
    s.WaitQuiet(50ms);
    s.DrawOnScreen(scribble(s.Cols(), s.Rows()) + "\x1b[?1049h" + scribble(s.Cols(), s.Rows()));
    if (!s.AltScreen()) s.DrawOnScreen("\x1b[?1049l");
    const int cols = c.resizeWhileStopped ? 100 : 80;
    const int rows = c.resizeWhileStopped ? 30 : 24;
    if (c.resizeWhileStopped) s.Resize(cols, rows);
    const std::size_t before = s.TerminalOutput().size();

    s.Signal(SIGCONT);
    ASSERT_TRUE(s.WaitRunning()) << c.name;
    ASSERT_TRUE(s.WaitFor([&] {
      return screenHas(s, "helloabc") && statusBarAt(s, "INSERT") && !screenHas(s, "#");
    })) << c.name
        << ": " << s.RowText(rows - 2);
    s.WaitQuiet(100ms);
    expectTerminalTaken(s, c.name);
    const auto screen = s.ScreenText();
    for (int r = 0; r < rows - 2; ++r) EXPECT_NE(screen[r], "") << c.name << " row " << r;
    // Every row was drawn again after the continue: what it wrote since
    // shows the whole screen on a blank terminal.
    EXPECT_EQ(screenDrawnBy(std::string_view(s.TerminalOutput()).substr(before), cols, rows),
              asciiScreen(s))
        << c.name;

    // Keys work as before.
    s.TypeKeys("!<esc>");
    EXPECT_TRUE(s.WaitFor([&] { return statusBarAt(s, "NORMAL"); })) << c.name;
    s.Type("\x03");
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << c.name;
    EXPECT_TRUE(st->exited) << c.name << " killed by " << st->signal;
    EXPECT_EQ(st->code, 0) << c.name;
    const std::string dump = s.Stdout();
    EXPECT_NE(dump.find(bufferLine(lines + "helloabc!")), std::string::npos)
        << c.name << ": " << dump;
    EXPECT_NE(dump.find(sizeInDump(cols, rows)), std::string::npos) << c.name << ": " << dump;
    expectTerminalRestored(s, c.name);
  }
}

TEST(Suspend, StoppedTwiceInARow) {
  // A second stop from outside before the first one is continued, and a
  // suspend right after a continue: each continue gives the screen back.
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("iab");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "ab"); }));
  for (int sig : {SIGTSTP, SIGSTOP, SIGTSTP}) {
    s.Signal(sig);
    ASSERT_TRUE(s.WaitStopped()) << sig;
  }
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitRunning());
  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitStopped());
  s.WaitQuiet(50ms);
  expectTerminalRestored(s, "suspended again");
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitRunning());
  s.TypeKeys("c");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "abc") && statusBarAt(s, "INSERT"); }));
  expectTerminalTaken(s, "continued");
  s.Type("\x03");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_EQ(st->code, 0);
  EXPECT_NE(s.Stdout().find(bufferLine("abc")), std::string::npos) << s.Stdout();
}

TEST(Suspend, HangupWhileStoppedEndsWithoutTakingTheTerminalAgain) {
  // A shell that goes away sends its stopped jobs SIGHUP, then SIGCONT.
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("ikept");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "kept"); }));
  s.Signal(SIGTSTP);
  ASSERT_TRUE(s.WaitStopped());
  s.WaitQuiet(50ms);
  const std::size_t stoppedAt = s.TerminalOutput().size();
  s.Signal(SIGHUP);
  s.Signal(SIGCONT);
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited) << "killed by " << st->signal;
  EXPECT_EQ(st->code, 128 + SIGHUP);
  EXPECT_EQ(s.TerminalOutput().find("\x1b[?1049h", stoppedAt), std::string::npos);
  expectTerminalRestored(s, "after the hangup");
  EXPECT_NE(s.Stdout().find(bufferLine("kept")), std::string::npos) << s.Stdout();
}

TEST(Suspend, SignalsInBurstsWhileTypingAndPainting) {
  // Suspends, continues and resizes sent with no pause between them land
  // during restores, repaints and key handling alike.
  Session s(vell());
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("i");
  std::mt19937 rng(3);
  std::string typed;
  for (int i = 0; i < 200; ++i) {
    switch (rng() % 4) {
      case 0:
        s.Signal(SIGTSTP);
        break;
      case 1:
        s.Signal(SIGCONT);
        break;
      case 2:
        s.Resize(20 + static_cast<int>(rng() % 100), 5 + static_cast<int>(rng() % 40));
        break;
      default: {
        const char ch = static_cast<char>('a' + rng() % 26);
        typed += ch;
        s.Type(std::string(1, ch));
      }
    }
    if (i % 16 == 0) s.WaitQuiet(1ms, 5ms);
  }
  s.Resize(90, 20);
  s.Signal(SIGCONT);
  // A continue in the very instant before the program stops itself is
  // lost (no program can tell it from one before the suspend); the last
  // suspend may then need one more, as from a shell's fg.
  for (int tries = 0; tries < 50; ++tries) {
    s.WaitQuiet(50ms, 500ms);
    if (!s.Stopped()) break;
    s.Signal(SIGCONT);
  }
  ASSERT_TRUE(s.WaitRunning());
  ASSERT_TRUE(s.WaitFor([&] { return statusBarAt(s, "INSERT") && screenHas(s, typed); }))
      << s.RowText(18) << " / " << typed;
  expectTerminalTaken(s, "after the bursts");
  s.Type("\x03");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited) << "killed by " << st->signal;
  EXPECT_EQ(st->code, 0);
  EXPECT_NE(s.Stdout().find(bufferLine(typed)), std::string::npos) << s.Stdout();
  EXPECT_NE(s.Stdout().find(sizeInDump(90, 20)), std::string::npos) << s.Stdout();
  expectTerminalRestored(s, "at the end");
}

// The one child of a process, or -1.
pid_t onlyChild(pid_t parent) {
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                   "/children");
  pid_t child = -1, more = -1;
  if (!(in >> child) || (in >> more)) return -1;
  return child;
}

TEST(Suspend, AsAJobOfAShell) {
  // Under a shell with job control the editor is continued by fg, and a
  // resize while it is stopped signals the shell, which holds the
  // terminal then, not the editor: the size is read again on continuing.
  if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
  Options o;
  o.binary = "/bin/bash";
  o.args = {"--norc", "--noprofile", "-i"};
  Session s(o);
  ASSERT_TRUE(s.WaitQuiet(200ms));
  s.Type("unset HISTFILE\r");  // nothing of the test kept in the user's home
  s.Type(std::string(VELL_BINARY) + "\r");
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("ihello");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "hello") && statusBarAt(s, "INSERT"); }));
  const pid_t editor = onlyChild(s.Pid());
  ASSERT_GT(editor, 0);

  ::kill(editor, SIGTSTP);
  ASSERT_TRUE(s.WaitFor([&] { return !s.AltScreen() && screenHas(s, "Stopped"); })) << s.RowText(0);
  s.WaitQuiet(100ms);
  EXPECT_TRUE(s.CursorVisible());
  s.Resize(100, 30);
  s.WaitQuiet(100ms);

  s.Type("fg\r");
  ASSERT_TRUE(s.WaitFor([&] {
    return s.AltScreen() && screenHas(s, "hello") && statusBarAt(s, "INSERT");
  })) << s.RowText(28);
  EXPECT_FALSE(s.CursorVisible());
  s.TypeKeys(" again");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "hello again"); }));
  s.Type("\x03");
  ASSERT_TRUE(s.WaitFor(
      [&] { return !s.AltScreen() && s.Stdout().find("Listed:true}") != std::string::npos; }));
  s.Type("exit\r");
  ASSERT_TRUE(s.WaitExit());
  const std::string out = s.Stdout();
  EXPECT_NE(out.find(bufferLine("hello again")), std::string::npos) << out;
  EXPECT_NE(out.find(sizeInDump(100, 30)), std::string::npos) << out;
}

}  // namespace
}  // namespace vell::e2e
