#include "tui/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "tui/program.h"

namespace vell::tui {

namespace {

// Everything a restore needs, prepared beforehand so a signal handler can
// restore with write and tcsetattr alone.
struct Saved {
  std::atomic<bool> active{false};
  int screenFd = -1;  // where the reset bytes go, or -1
  int modesFd = -1;   // whose modes were changed, or -1
  termios modes{};
  std::array<char, 128> reset{};
  std::size_t resetLen = 0;
};
static_assert(std::atomic<bool>::is_always_lock_free);

Saved g_saved;
int g_wake[2] = {-1, -1};
// Set by the handlers, taken by the loop with exchange: a signal that
// arrives between a look and a reset is never lost.
std::atomic<int> g_stopSignal{0};
std::atomic<int> g_resized{0};
std::atomic<int> g_suspend{0};
std::atomic<int> g_continued{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Signals that end the run in order: the loop stops and restores. SIGINT
// is among them because when keys do not come from the terminal, ctrl+c
// on its keyboard still raises it.
constexpr std::array<int, 4> kStopSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
// Signals that end the process at once: restore, then die by the signal.
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

std::array<struct sigaction, kStopSignals.size()> g_oldStop;
std::array<struct sigaction, kCrashSignals.size()> g_oldCrash;
struct sigaction g_oldWinch;
struct sigaction g_oldTstp;
struct sigaction g_oldCont;

// Async-signal-safe: write, poll.
void writeRaw(int fd, const char* p, std::size_t n) {
  int stalls = 0;
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN && stalls++ < 10) {
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
      continue;
    }
    return;
  }
}

// Async-signal-safe and idempotent. flushInput: for good (an exit), not
// for a suspend, whose keys are read once it is continued.
void restoreNow(bool flushInput = true) {
  if (!g_saved.active.exchange(false)) return;
  const int savedErrno = errno;
  if (g_saved.screenFd >= 0) writeRaw(g_saved.screenFd, g_saved.reset.data(), g_saved.resetLen);
  if (g_saved.modesFd >= 0) {
    // Keys typed but not read would otherwise go to whatever runs next
    // (the shell) and be obeyed there.
    if (flushInput) ::tcflush(g_saved.modesFd, TCIFLUSH);
    while (::tcsetattr(g_saved.modesFd, TCSANOW, &g_saved.modes) < 0 && errno == EINTR) {
    }
  }
  errno = savedErrno;
}

void wake() {
  const int savedErrno = errno;
  if (g_wake[1] >= 0) {
    const char b = 's';
    [[maybe_unused]] ssize_t n = ::write(g_wake[1], &b, 1);
  }
  errno = savedErrno;
}

void onStop(int sig) {
  int none = 0;
  g_stopSignal.compare_exchange_strong(none, sig);
  wake();
}

void onResize(int) {
  g_resized.store(1);
  wake();
}

void onSuspend(int) {
  g_suspend.store(1);
  wake();
}

// A continue cancels a suspend not yet carried out: stopping after it
// would leave the process stopped with nothing to continue it.
void onContinue(int) {
  g_suspend.store(0);
  g_continued.store(1);
  wake();
}

void onCrash(int sig) {
  restoreNow();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // Blocked while this handler runs: it arrives, with its default action,
  // as soon as the handler returns (a fault also recurs on return).
  ::raise(sig);
}

// also: signals held off while the handler runs.
void install(int sig, void (*handler)(int), struct sigaction* old,
             std::initializer_list<int> also = {}) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int s : also) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, old);
}

}  // namespace

void RestoreTerminal() { restoreNow(); }

namespace detail {

bool TrueColorTerminal() {
  const char* ct = std::getenv("COLORTERM");
  return ct != nullptr && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
}

Terminal::Terminal() {
  g_stopSignal.store(0);
  g_resized.store(0);
  g_suspend.store(0);
  g_continued.store(0);
  if (::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) install(kStopSignals[i], onStop, &g_oldStop[i]);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    install(kCrashSignals[i], onCrash, &g_oldCrash[i]);
  install(SIGWINCH, onResize, &g_oldWinch);
  // Neither of these two runs inside the other: the kernel may set up a
  // suspend's handler on top of a continue's that has not run yet, and
  // the later signal must be the one that counts.
  install(SIGTSTP, onSuspend, &g_oldTstp, {SIGCONT});
  install(SIGCONT, onContinue, &g_oldCont, {SIGTSTP});

  // The screen goes to the terminal: standard output when it is one, else
  // the controlling terminal, so the dump alone can be redirected.
  if (::isatty(STDOUT_FILENO) == 1) {
    screenFd_ = STDOUT_FILENO;
  } else {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      screenFd_ = fd;
      ownScreen_ = true;
    }
  }
  keysFromTerminal_ = ::isatty(STDIN_FILENO) == 1;
  termFd_ = screenFd_ >= 0 ? screenFd_ : (keysFromTerminal_ ? STDIN_FILENO : -1);
}

Terminal::~Terminal() {
  restoreNow();
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &g_oldStop[i], nullptr);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    ::sigaction(kCrashSignals[i], &g_oldCrash[i], nullptr);
  ::sigaction(SIGWINCH, &g_oldWinch, nullptr);
  ::sigaction(SIGTSTP, &g_oldTstp, nullptr);
  ::sigaction(SIGCONT, &g_oldCont, nullptr);
  if (ownScreen_) ::close(screenFd_);
  const int r = g_wake[0], w = g_wake[1];
  g_wake[0] = g_wake[1] = -1;
  if (r >= 0) ::close(r);
  if (w >= 0) ::close(w);
}

void Terminal::Start(bool altScreen) {
  std::string reset;
  init_.clear();
  if (screenFd_ >= 0) {
    // Autowrap off as well: a character the terminal measures wider than
    // we do can then never push the screen up a line.
    if (altScreen) init_ += "\x1b[?1049h";
    init_ += "\x1b[?25l\x1b[?2004h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
    // CAN first: it aborts any sequence a crash cut in half.
    reset = "\x18\x1b[0m\x1b[?7h\x1b[?2004l\x1b[?25h";
    reset += altScreen ? "\x1b[?1049l" : "\x1b[999;1H\r\n";
  }
  g_saved.screenFd = screenFd_;
  g_saved.modesFd = -1;
  haveModes_ = false;
  if (termFd_ >= 0 && ::tcgetattr(termFd_, &g_saved.modes) == 0) {
    g_saved.modesFd = termFd_;
    haveModes_ = true;
    raw_ = g_saved.modes;
    raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                           IXON | IXOFF);
    raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    // Keys read from the terminal arrive as bytes (ctrl+c, ctrl+z, ctrl+\).
    // When they come from elsewhere, ctrl+c and ctrl+\ on the keyboard
    // still stop the run through their signals, but nothing suspends it.
    if (keysFromTerminal_) raw_.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    raw_.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
  }
  std::memcpy(g_saved.reset.data(), reset.data(), reset.size());
  g_saved.resetLen = reset.size();
  applyModes();
}

// Marked active before anything changes, so a crash in the middle still
// restores.
void Terminal::applyModes() {
  g_saved.active.store(true);
  if (haveModes_) {
    while (::tcsetattr(termFd_, TCSANOW, &raw_) < 0 && errno == EINTR) {
    }
  }
  Write(init_);
}

void Terminal::Suspend() {
  restoreNow(false);
  // Of the suspends and continues that came since the suspend was taken
  // (during the restore), the last one counts, as the kernel does for
  // stop and continue signals: a continue last cancels the stop (nothing
  // would continue it). A continue in the instant before the stop itself
  // cannot be told apart; it takes another one then. A terminating signal
  // meanwhile ends the run instead.
  const bool cancelled =
      (g_suspend.exchange(0) == 0 && g_continued.load() != 0) || g_stopSignal.load() != 0;
  // SIGSTOP, not SIGTSTP: in a process group without a shell to continue
  // it (its parent gone, or under a test harness) the kernel drops a
  // SIGTSTP with the default action, and the run would go on with the
  // terminal restored under it.
  if (!cancelled) ::kill(::getpid(), SIGSTOP);
  g_continued.store(1);
  wake();
}

// The shell may have put back its own modes meanwhile, or, after a stop
// the process could not see coming, left ours: they are set either way.
void Terminal::Resume() {
  // Still on the alternate screen after such a stop, entering it again
  // saves the cursor state there, and some terminals bring that state back
  // on leaving it: the cursor is shown first, so the one saved is visible.
  Write("\x1b[?25h");
  applyModes();
}

int Terminal::RunForeground(const std::vector<std::string>& argv, std::string_view before) {
  if (argv.empty()) return 127;
  restoreNow(false);
  WriteText(before);
  // Keys from the terminal go to the program; without one it reads
  // nothing.
  const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const int in = keysFromTerminal_ ? STDIN_FILENO : (screenFd_ >= 0 ? screenFd_ : nullFd);
  const int out = screenFd_ >= 0 ? screenFd_ : nullFd;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0 && in != STDIN_FILENO) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  if (out >= 0 && out != STDOUT_FILENO) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  // The program starts with every signal as the system sets it, nothing
  // blocked.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // While it runs, ctrl+c and ctrl+\ on the terminal are its own (the
  // editor ignores them, as a shell does for what it waits on), and ctrl+z
  // stops the editor with it, so the shell that started the editor gets
  // the terminal back and its fg continues both.
  struct sigaction ignore {}, stop {}, oldInt {}, oldQuit {}, oldTstp {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  ::sigaction(SIGTSTP, &stop, &oldTstp);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  int status = 127;
  if (spawned == 0) {
    int raw = 0;
    pid_t r = -1;
    while ((r = ::waitpid(pid, &raw, 0)) < 0 && errno == EINTR) {
    }
    if (r == pid) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : 127;
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  ::sigaction(SIGTSTP, &oldTstp, nullptr);
  if (nullFd >= 0) ::close(nullFd);
  // A stop and continue while it ran are over: the terminal is taken
  // back here.
  g_suspend.store(0);
  g_continued.store(0);
  g_saved.active.store(true);
  if (haveModes_) {
    while (::tcsetattr(termFd_, TCSANOW, &raw_) < 0 && errno == EINTR) {
    }
  }
  return status;
}

void Terminal::WriteText(std::string_view text) {
  // Written while the terminal may be in its own modes (no output
  // processing assumed either way): each line break as CR LF.
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  Write(out);
}

int Terminal::WakeFd() const { return g_wake[0]; }

bool Terminal::Size(std::int64_t& width, std::int64_t& height) const {
  if (termFd_ < 0) return false;
  winsize ws{};
  if (::ioctl(termFd_, TIOCGWINSZ, &ws) != 0) return false;
  width = ws.ws_col;
  height = ws.ws_row;
  return true;
}

void Terminal::Write(std::string_view bytes) {
  if (screenFd_ < 0 || broken_ || bytes.empty()) return;
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  int stalls = 0;
  while (n > 0) {
    const ssize_t w = ::write(screenFd_, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      stalls = 0;
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN && stalls++ < 50) {
      pollfd pfd{screenFd_, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
      continue;
    }
    // The terminal is gone (or stuck): stop painting, keep running.
    broken_ = true;
    return;
  }
}

Terminal::Signals Terminal::TakeSignals() {
  char buf[64];
  if (g_wake[0] >= 0)
    while (::read(g_wake[0], buf, sizeof buf) > 0) {
    }
  Signals s;
  s.stop = g_stopSignal.load();
  s.resized = g_resized.exchange(0) != 0;
  s.resumed = g_continued.exchange(0) != 0;
  s.suspend = g_suspend.exchange(0) != 0;
  return s;
}

}  // namespace detail
}  // namespace vell::tui
