// Files through the real binary in a pseudo-terminal: opened, edited and
// written as a user would, the bytes on disk and the exit status checked,
// and the refusals that come before the terminal is touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

namespace fs = std::filesystem;


// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before a Session can open it. Binary mode keeps "\r\n" and invalid UTF-8 as given.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives nullopt, while an empty one gives "". The tests need that
// difference to tell "not created" from "created empty".
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Stdin stays on the pty, so typed keys arrive as from a keyboard. Stdout and stderr get pipes of
// their own, which lets a test check them apart from the drawn screen.
Options vell(std::vector<std::string> args) {
  Options o;
  o.binary = VELL_BINARY;
  o.args = std::move(args);
  o.stdoutToPipe = true;
  o.stderrToPipe = true;
  return o;
}

// Looks at the emulator's present state and reads no new output, so a text still on its way is
// found only when this runs inside WaitFor. Rows are searched one by one: a text wrapped over two
// rows does not match.
bool screenHas(const Session& s, const std::string& text) {
  for (const auto& row : s.ScreenText())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// The ASSERT leaves only this helper, not the calling test. Checking exited as well as code tells
// a normal exit from a death by signal.
void expectExit(Session& s, int code) {
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, code);
}

TEST(Files, OpenEditWriteQuit) {
  Folder dir;
  const std::string f = dir / "notes.txt";
  writeFile(f, "first\nsecond\nthird\n");
  Session s(vell({f}));
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "second") && screenHas(s, "notes.txt"); }));
  // j goes to "second", dd removes it and leaves the cursor on "third", and ix puts an x in front,
  // which gives "first\nxthird\n".
  s.TypeKeys("jddix<esc>");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "[+]"); }));
  s.TypeKeys(":wq<enter>");
  expectExit(s, 0);
  EXPECT_EQ(readFile(f), "first\nxthird\n");
  EXPECT_EQ(s.Stdout(), "");  // with files, no dump
  // The saved file must be the only entry left: nothing temporary may stay beside it.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"notes.txt"});
}

// A file of each script opened, edited by whole characters (x, s, r, ~,
// cw, diw, block I) and written: the bytes on disk are the characters
// left, never part of one; invalid bytes elsewhere in the file are kept.
TEST(Files, EveryScriptEditedByWholeCharacters) {
  struct Case {
    const char* name;
    std::string before;
    std::string keys;
    std::string after;
  };
  // Cursor steps count whole characters, not bytes or code points. In the emoji case the first x
  // takes the thumb with its skin tone (8 bytes), l steps over the joined pair, and the second x
  // takes the flag's two code points, leaving the pair and z. In the block case the first
  // character is two cells wide, so l puts the cursor at column 2, and in "abcdef" the insert
  // lands before c.
  const std::vector<Case> cases = {
      {"latin precomposed", "caf\xc3\xa9 no\xc3\xabl\n", "f\xc3\xa9~wdiw", "caf\xc3\x89 \n"},
      {"latin decomposed", "cafe\xcc\x81 x\n", "3lxwrY", "caf Y\n"},
      {"greek", "\xce\xb1\xce\xb2\xce\xb3 \xce\xb4\n", "ls\xce\xa9<esc>~", "\xce\xb1\xcf\x89\xce\xb3 \xce\xb4\n"},
      {"cyrillic", "\xd0\xb6\xd1\x83\xd0\xba \xd1\x91\xd0\xb6\n", "wcw\xd0\x9b\xd0\x95\xd0\xa1<esc>",
       "\xd0\xb6\xd1\x83\xd0\xba \xd0\x9b\xd0\x95\xd0\xa1\n"},
      {"cjk block insert", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nabcdef\n", "l<ctrl+v>jI-<esc>",
       "\xe6\x97\xa5-\xe6\x9c\xac\xe8\xaa\x9e\nab-cdef\n"},
      {"hangul", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4\n", "x", "\xea\xb5\xad\xec\x96\xb4\n"},
      {"emoji", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xf0\x9f\x87\xab\xf0\x9f\x87\xb7z\n",
       "xlx", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9z\n"},
      {"right to left", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d\n", "wdiw",
       "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \n"},
      {"invalid bytes kept", "a\xff" "b\xe6\x97" "c\n", "lx", "ab\xe6\x97" "c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    const std::string f = dir / "text.txt";
    writeFile(f, c.before);
    Session s(vell({f}));
    ASSERT_TRUE(s.WaitReady());
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "text.txt"); }));
    s.TypeKeys(c.keys);
    // The edit must be seen on the screen before the save is typed, so a case whose keys change
    // nothing fails here and not at the byte comparison.
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "[+]"); }));
    s.TypeKeys(":wq<enter>");
    expectExit(s, 0);
    EXPECT_EQ(readFile(f), c.after);
  }
}

TEST(Files, QuitWithChangesIsRefused) {
  Folder dir;
  const std::string f = dir / "a";
  writeFile(f, "abc\n");
  Session s(vell({f}));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("x:q<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "No write since last change (add ! to override)"); }));
  s.TypeKeys("<ctrl+c>");
  ASSERT_TRUE(s.WaitQuiet());
  // WaitExit gives nullopt when the time runs out with the program still alive, and can be called
  // again later, as expectExit does below.
  EXPECT_FALSE(s.WaitExit(100ms));  // still running
  s.TypeKeys(":q!<enter>");
  expectExit(s, 0);
  EXPECT_EQ(readFile(f), "abc\n");
}

TEST(Files, RefusedBeforeTheTerminalIsTouched) {
  Folder dir;
  ::mkfifo((dir / "fifo").c_str(), 0644);
  // Arg is given to the program and then looked for, in quotes, in the message, so the path must
  // be reported just as it was typed.
  const struct {
    std::string Arg;
    std::string Reason;
  } cases[] = {
      {dir.Path() + "/", "is a folder"},
      {dir / "fifo", "is a fifo"},
      {"/dev/null", "is a device"},
  };
  for (const auto& c : cases) {
    // "fine" does not exist and comes first: one bad argument must refuse the whole start, and the
    // folder check at the end shows that "fine" was not created.
    Session s(vell({dir / "fine", c.Arg}));
    expectExit(s, 2);
    const std::string err = s.Stderr();
    // The first newline is also the last byte, so the message is one whole line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find("\"" + c.Arg + "\" " + c.Reason), std::string::npos) << err;
    EXPECT_EQ(s.TerminalOutput(), "");
    EXPECT_FALSE(s.EverAltScreen());
    EXPECT_TRUE(s.ModesAsAtStart());
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"fifo"});
}

TEST(Files, AMissingFileIsCreatedByTheFirstWrite) {
  Folder dir;
  const std::string f = dir / "new.txt";
  Session s(vell({f}));
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "new.txt [New]"); }));
  // Opening a missing file must not create it; only the :w below does.
  EXPECT_FALSE(readFile(f));
  s.TypeKeys("ihello<esc>:w<enter>");
  // Five letters and the line end added on writing make the 6 bytes.
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "1 line, 6 bytes written"); }));
  EXPECT_EQ(readFile(f), "hello\n");
  s.TypeKeys(":q<enter>");
  expectExit(s, 0);
}

TEST(Files, DosLinesRoundTrip) {
  Folder dir;
  const std::string f = dir / "dos.txt";
  const std::string bytes = "one\r\ntwo\r\nthree\r\n";
  writeFile(f, bytes);
  {
    Session s(vell({f}));
    ASSERT_TRUE(s.WaitReady());
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "[dos]"); }));
    EXPECT_FALSE(screenHas(s, "^M"));
    s.TypeKeys(":wq<enter>");
    expectExit(s, 0);
    EXPECT_EQ(readFile(f), bytes);
  }
  {
    Session s(vell({f}));
    ASSERT_TRUE(s.WaitReady());
    // The "!" must go before the line's "\r\n", not between the two bytes. This session opens the
    // file as the first one saved it.
    s.TypeKeys("jA!<esc>:x<enter>");
    expectExit(s, 0);
    EXPECT_EQ(readFile(f), "one\r\ntwo!\r\nthree\r\n");
  }
}

TEST(Files, KeysFromAPipeEditAndSave) {
  Folder dir;
  const std::string f = dir / "notes.txt";
  writeFile(f, "drop me\nkeep me\n");
  Options o = vell({f});
  // These bytes go to stdin as they are, without the key notation, so Enter is written as "\r".
  o.stdinData = "ggdd:wq\r";
  Session s(o);
  expectExit(s, 0);
  EXPECT_EQ(readFile(f), "keep me\n");
  EXPECT_EQ(s.Stderr(), "");
}

// Unsaved changes normally stay in their journal (see journal_test.cpp);
// where no journal can be kept, they go to a copy beside the file.
TEST(Files, WithoutAJournalUnsavedChangesGoToARecoveryCopy) {
  for (int sig : {SIGTERM, SIGHUP, 0}) {  // 0: the keys from a pipe end
    Folder dir;
    const std::string f = dir / "a.txt";
    writeFile(f, "abc\n");
    // The journals' folder cannot be made inside a file.
    writeFile(dir / "state", "");
    Options o = vell({f});
    o.stateHome = dir / "state";
    if (sig == 0) o.stdinData = "x";
    Session s(o);
    if (sig != 0) {
      ASSERT_TRUE(s.WaitReady());
      s.TypeKeys("x");
      // Without this wait the signal could arrive before the x is handled, and there would be no
      // unsaved change to recover.
      ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "[+]"); }));
      s.Signal(sig);
    }
    const auto st = s.WaitExit();
    ASSERT_TRUE(st);
    // The program is to catch the signal and exit by itself: 143 for SIGTERM (15), 129 for SIGHUP
    // (1). The end of piped keys is an ordinary end, with 0.
    EXPECT_EQ(st->code, sig == 0 ? 0 : 128 + sig) << sig;
    EXPECT_EQ(readFile(f), "abc\n") << sig;
    const std::string copy = f + ".vell-recovery";
    EXPECT_EQ(readFile(copy), "bc\n") << sig;
    struct stat st2 {};
    ASSERT_EQ(::stat(copy.c_str(), &st2), 0);
    // The copy may be read and written by its owner only, since it holds the file's text.
    EXPECT_EQ(st2.st_mode & 0777, 0600u);
    EXPECT_NE(s.Stderr().find("saved in \"" + copy + "\""), std::string::npos) << s.Stderr();
  }
}

TEST(Files, ZZWritesZQDiscards) {
  Folder dir;
  const std::string f = dir / "z";
  writeFile(f, "abc\n");
  {
    Session s(vell({f}));
    ASSERT_TRUE(s.WaitReady());
    s.TypeKeys("xZZ");
    expectExit(s, 0);
    EXPECT_EQ(readFile(f), "bc\n");
  }
  {
    Session s(vell({f}));
    ASSERT_TRUE(s.WaitReady());
    // The file now holds "bc", so this x would leave "c" on disk if ZQ wrote it.
    s.TypeKeys("xZQ");
    expectExit(s, 0);
    EXPECT_EQ(readFile(f), "bc\n");
  }
}

TEST(Files, StartLineAndCommandsAndTheDumpOnRequest) {
  Folder dir;
  const std::string f = dir / "lines";
  writeFile(f, "1\n2\n3\n4\n");
  Session s(vell({"--dump", "+3", "-c", "zzz", "-c", "w", f}));
  // -c commands run in order; an unknown one stops there with its message.
  ASSERT_TRUE(s.WaitReady());
  // The status bar counts lines from 0.
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, " 2:0") && screenHas(s, "unknown command: zzz"); }));
  s.TypeKeys(":q<enter>");
  expectExit(s, 0);
  EXPECT_NE(s.Stdout().find("Filename:" + f), std::string::npos) << s.Stdout();
  EXPECT_NE(s.Stdout().find("Modified:false"), std::string::npos) << s.Stdout();
}

}  // namespace
}  // namespace vell::e2e
