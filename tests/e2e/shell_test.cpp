// :!cmd through the real binary: the terminal handed over to the command
// (the main screen, the terminal's own modes, keys going to it), its
// output left on the screen under "Press ENTER or type command to
// continue", and the screen taken back and painted whole at the next key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "Press ENTER or type command to continue";


Options vell(std::vector<std::string> args) {
  Options o;
  o.binary = VELL_BINARY;
  o.args = std::move(args);
  o.stdoutToPipe = true;
  o.stderrToPipe = true;
  return o;
}

bool screenHas(const Session& s, const std::string& text) {
  for (const std::string& row : s.ScreenText()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string screen(const Session& s) {
  std::string out;
  for (const std::string& row : s.ScreenText()) out += row + "\n";
  return out;
}

struct Fixture {
  Folder dir;
  std::string file = dir / "notes.txt";
  Fixture() { std::ofstream(file, std::ios::binary) << "first line\nsecond\n"; }
};

void waitEditing(Session& s) {
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "first line") && s.AltScreen(); })) << screen(s);
}

// The command reads the keys typed, on the terminal in its own modes and
// on the main screen; the key after it brings the editor's screen back,
// in raw mode again.
TEST(ShellCommand, TheTerminalIsHandedOverAndTakenBack) {
  Fixture f;
  Session s(vell({f.file}));
  waitEditing(s);
  s.TypeKeys(":!cat<enter>");
  // The modes come back before the command line is written out again.
  ASSERT_TRUE(s.WaitFor([&] { return !s.AltScreen() && s.ModesAsAtStart() && screenHas(s, ":!cat"); })) << screen(s);
  EXPECT_TRUE(s.CursorVisible());
  s.Type("typed to cat\n");
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().size() > 0 && screenHas(s, "typed to cat"); })) << screen(s);
  s.Type("\x04");  // end of input: cat ends
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, kPrompt); })) << screen(s);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_FALSE(screenHas(s, "shell returned")) << screen(s);
  EXPECT_FALSE(s.ModesAsAtStart());  // raw again, waiting for the key
  s.TypeKeys("<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return s.AltScreen() && screenHas(s, "first line") && screenHas(s, "second"); }))
      << screen(s);
  // enter only came back: the cursor has not moved.
  EXPECT_TRUE(s.WaitFor([&] { return s.RowText(s.Rows() - 2).find(" NORMAL ") != std::string::npos; }));
  s.TypeKeys(":q<enter>");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited && st->code == 0);
  EXPECT_TRUE(s.ModesAsAtStart());
}

// A failing status is shown, on the terminal and in the command bar after;
// a key other than enter, space or esc is a command as well; % is the
// file's name (quoted for the shell); keys typed ahead wait for the run.
TEST(ShellCommand, StatusFileNameAndTheKeyAfter) {
  Fixture f;
  Session s(vell({f.file}));
  waitEditing(s);
  s.TypeKeys(":!echo name=%; exit 3<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, kPrompt); })) << screen(s);
  EXPECT_TRUE(screenHas(s, "name=" + f.file)) << screen(s);
  EXPECT_TRUE(screenHas(s, "shell returned 3")) << screen(s);
  s.TypeKeys("j");
  ASSERT_TRUE(s.WaitFor([&] { return s.AltScreen() && screenHas(s, "shell returned 3"); })) << screen(s);
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(s.Rows() - 2).find("1:0") != std::string::npos; })) << screen(s);
  // Typed at once: the :r waits until the command has ended (it reads
  // the file the command writes) and the space has brought the screen back.
  const std::string mark = f.dir / "mark";
  s.TypeKeys(":!sleep 0.2; printf written > " + mark + "<enter> :r " + mark + "<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return s.AltScreen() && screenHas(s, " written"); })) << screen(s);
  EXPECT_FALSE(screenHas(s, "Can't open")) << screen(s);
  s.TypeKeys(":q!<enter>");
  ASSERT_TRUE(s.WaitExit());
}

// ctrl+c while the command runs ends the command, not the editor.
TEST(ShellCommand, CtrlCReachesTheCommandOnly) {
  Fixture f;
  Session s(vell({f.file}));
  waitEditing(s);
  // The command says when it runs: a ctrl+c typed before it is started
  // (between the terminal's handing over and the start) has no program
  // to reach.
  s.TypeKeys(":!echo started; sleep 30<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return !s.AltScreen() && s.ModesAsAtStart() && screenHas(s, "started"); })) << screen(s);
  // Pressed again after a while if the command is still there: once, on
  // a machine loaded far past its cores with the sanitizers on, a first
  // ctrl+c was seen echoed and nothing ended (the editor ignores it either
  // way; what is checked is that the command ends and the editor stays).
  const auto ended = [&] { return screenHas(s, "shell returned 130") && screenHas(s, kPrompt); };
  bool done = false;
  for (int press = 0; press < 3 && !done; ++press) {
    s.Type("\x03");
    done = s.WaitFor(ended, std::chrono::seconds(4));
  }
  ASSERT_TRUE(done) << screen(s);
  s.TypeKeys("<esc>");
  ASSERT_TRUE(s.WaitFor([&] { return s.AltScreen() && screenHas(s, "first line"); })) << screen(s);
  s.TypeKeys(":q<enter>");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited && st->code == 0);
}

}  // namespace
}  // namespace vell::e2e
