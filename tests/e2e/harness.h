// Runs a program in a pseudo-terminal attached to a terminal emulator, so
// tests can type keys and look at the screen the way a user would.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vell::e2e {

using namespace std::chrono_literals;

// A folder of its own for one test, made empty under the system's
// temporary folder and removed with everything in it at the end.
class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }
  // The names in it, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// Key notation (tui/notation.h) to the bytes a terminal sends: each key as
// tui::KeyBytes gives it, each paste "<[...]>" as a bracketed paste. Throws
// std::invalid_argument for notation that does not read, a key no
// terminal sends, and <resize>.
std::string KeysToBytes(std::string_view notation);

// Text as a bracketed paste, so every byte of it arrives as text.
std::string Paste(std::string_view text);

struct Color {
  bool isDefault = true;  // the terminal's default for this layer
  bool indexed = false;   // given as a palette index (index is set)
  int index = -1;
  int r = 0, g = 0, b = 0;  // the colour as shown (default colours too)
};

struct Cell {
  std::string text;  // UTF-8; empty for a blank cell
  int width = 1;     // 2 for the first cell of a double-width character
  Color fg, bg;
  bool reverse = false;
  bool underline = false;
  bool bold = false;
};

struct Options {
  std::string binary;
  std::vector<std::string> args;  // after the program name
  int cols = 80;
  int rows = 24;
  // Standard output to a pipe; the screen then reaches the pseudo-terminal
  // through /dev/tty, the child's controlling terminal.
  bool stdoutToPipe = false;
  bool stderrToPipe = false;
  // Standard input from a pipe holding these bytes (then closed).
  std::optional<std::string> stdinData;
  // No terminal at all: a new session without a controlling terminal,
  // every standard stream a pipe (stdinData, or empty).
  bool noTerminal = false;
  bool trueColor = false;  // COLORTERM=truecolor in the child's environment
  // XDG_STATE_HOME for the child, where its journals go; empty: a folder
  // of this test program's own, removed when it ends, so no test writes
  // into the home of whoever runs it.
  std::string stateHome;
  // Run as this user and group (uid, gid) instead: a test run by root
  // acting as an ordinary user, whom folders and files can refuse.
  std::optional<std::pair<uid_t, gid_t>> user;
  // XDG_CONFIG_HOME for the child; empty: a folder that holds no config
  // file, so no test runs the config of whoever runs it.
  std::string configHome;
};

// The folder journals go to when Options::stateHome is empty.
std::string DefaultStateHome();

struct ExitStatus {
  bool exited = false;  // normal exit, code set
  int code = -1;
  int signal = 0;  // the signal that killed it
};

class Session {
 public:
  explicit Session(Options opts);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pid_t Pid() const { return pid_; }

  // Bytes typed at the terminal.
  void Type(std::string_view bytes);
  // Keys in the notation "ihello<esc>" (see KeysToBytes).
  void TypeKeys(std::string_view notation) { Type(KeysToBytes(notation)); }
  void Signal(int sig);
  // New terminal size, as a terminal window being resized: the kernel
  // tells the program with SIGWINCH.
  void Resize(int cols, int rows);

  // Reads output until cond holds (true) or the timeout passes (false).
  bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds timeout = 10s);
  // The alternate screen has been entered: the program is in raw mode and
  // reads keys.
  bool WaitReady(std::chrono::milliseconds timeout = 10s);
  // Reads output until none came for quiet (true) or timeout passes.
  bool WaitQuiet(std::chrono::milliseconds quiet = 200ms, std::chrono::milliseconds timeout = 10s);
  // Waits for the program to end and reads all it wrote.
  std::optional<ExitStatus> WaitExit(std::chrono::milliseconds timeout = 10s);

  // Job control. Whether the program is stopped now (by SIGSTOP, SIGTSTP
  // and the like), as the kernel reports it; false once it has ended.
  bool Stopped() const;
  // Reads output until the program is stopped, or running (not stopped,
  // not ended), or the timeout passes (false).
  bool WaitStopped(std::chrono::milliseconds timeout = 10s);
  bool WaitRunning(std::chrono::milliseconds timeout = 10s);
  // Bytes shown by the emulator as if another program on the same
  // terminal (a shell, while this one is stopped) wrote them: they change
  // the screen but are not part of this program's output.
  void DrawOnScreen(std::string_view bytes);

  // The emulated screen.
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  Cell CellAt(int row, int col) const;
  std::string RowText(int row) const;  // trailing blanks removed
  std::vector<std::string> ScreenText() const;
  bool AltScreen() const { return altScreen_; }
  bool EverAltScreen() const { return everAltScreen_; }
  bool CursorVisible() const { return cursorVisible_; }
  // What the program's output made the emulator do beyond the screen's
  // cells: the window title and icon name it set (nullopt when never set),
  // the bells it rang, and every other terminal property it changed
  // (VTermProp numbers other than the alternate screen and the cursor's
  // visibility, which the editor sets itself; a property set to the value
  // the emulator's reset gave it does not count).
  const std::optional<std::string>& TitleSet() const { return title_; }
  const std::optional<std::string>& IconNameSet() const { return iconName_; }
  int Bells() const { return bells_; }
  const std::vector<int>& OtherPropsSet() const { return otherProps_; }

  // Every byte the program wrote to the terminal.
  const std::string& TerminalOutput() const { return ptyOut_; }
  // Whether the last setting of DEC private mode n in the output turned it
  // on; nullopt when never set.
  std::optional<bool> LastModeSet(int n) const;
  // Standard output: the pipe's content, or, when it is the terminal, what
  // was written there after the alternate screen was left, with the
  // terminal's CRLF line ends as "\n".
  std::string Stdout() const;
  const std::string& Stderr() const { return stderr_; }

  // The terminal's modes before the program started and now.
  const termios& InitialModes() const { return initialModes_; }
  termios CurrentModes() const;
  bool ModesAsAtStart() const;

 private:
  bool pump(std::chrono::milliseconds wait);  // true when something was read
  void reap(bool block);
  void feed(const char* p, std::size_t n);

  Options opts_;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  // The pseudo-terminal's master side. Only the child holds the slave, so
  // once it has ended and all it wrote is read, reading gives EIO: the
  // sure end of its output. The modes are read through the master, which
  // reports those of its slave.
  int master_ = -1;
  bool masterEnded_ = false;
  int stdinW_ = -1, stdoutR_ = -1, stderrR_ = -1;
  std::string ptyOut_, stdout_, stderr_;
  termios initialModes_{};
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cols_, rows_;
  bool altScreen_ = false;
  bool everAltScreen_ = false;
  bool cursorVisible_ = true;
  std::optional<std::string> title_, iconName_;
  int bells_ = 0;
  std::vector<int> otherProps_;
  std::map<int, int> propsAtReset_;
  bool resetting_ = false;

  friend struct SessionCallbacks;
};

// Whether two sets of terminal modes are the same.
bool SameModes(const termios& a, const termios& b);

}  // namespace vell::e2e
