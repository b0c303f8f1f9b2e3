/*
 * Runs a program on a pseudo-terminal and plays the terminal for it, with libvterm as the screen.
 * The constructor forks the child; after that one thread does everything, and output moves only
 * while pump runs, which the Wait functions and a blocked Type call. pump sends terminal bytes
 * through feed to the emulator and the raw log, and piped output to its own buffers. reap collects
 * the child once and sets status_, which from then on stops signals and ends the waits. The screen
 * and mode queries only report what has been pumped so far, so a test waits first and looks
 * afterwards.
 */
#include "harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <variant>

#include "tui/key_bytes.h"
#include "tui/notation.h"

extern char** environ;

namespace vell::e2e {

using Clock = std::chrono::steady_clock;

// libvterm is a C library and takes plain function pointers, so these are static and get their
// Session back through user, which the constructor passes as this.
struct SessionCallbacks {
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<Session*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) {
      s->altScreen_ = val->boolean != 0;
      // Stays set after the program leaves the alternate screen, so WaitReady still succeeds for
      // one that came and went between two looks.
      if (s->altScreen_) s->everAltScreen_ = true;
    } else if (prop == VTERM_PROP_CURSORVISIBLE) {
      s->cursorVisible_ = val->boolean != 0;
    } else if (prop == VTERM_PROP_TITLE) {
      s->title_ = val->string != nullptr ? val->string : "";
    } else if (prop == VTERM_PROP_ICONNAME) {
      s->iconName_ = val->string != nullptr ? val->string : "";
    } else {
      // Strings aside (title, icon name) every property is a bool or a
      // number; the alternate screen's save and restore of the cursor sets
      // blink and shape back to what they were, which changes nothing.
      const int v = val->number;
      // try_emplace keeps the first value seen, normally the one from the reset. With a first
      // value of 1, another 1 is ignored and a 2 is logged; going back to 1 is not logged, as the
      // stored value never changes. A property first seen after the reset counts as a change.
      auto [it, fresh] = s->propsAtReset_.try_emplace(static_cast<int>(prop), v);
      if (!s->resetting_ && (fresh || it->second != v)) s->otherProps_.push_back(static_cast<int>(prop));
    }
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<Session*>(user)->bells_;
    return 1;
  }
  static void output(const char* bytes, std::size_t len, void* user) {
    // The emulator's answers to queries go back to the program.
    auto* s = static_cast<Session*>(user);
    // With no pty there is nobody to answer. The result is taken only to quiet the unused-result
    // warning.
    if (s->master_ >= 0) [[maybe_unused]] auto n = ::write(s->master_, bytes, len);
  }
};

namespace {

// The entries go by position. libvterm keeps the pointer to this table, so it must outlive every
// Session.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &SessionCallbacks::settermprop, &SessionCallbacks::bell,
    nullptr, nullptr, nullptr,
};

// Adds the flag to those already set. Type depends on it: a full input queue must give EAGAIN, so
// that it can pump instead of hanging in write.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Encodes one code point as UTF-8, the lead byte telling the length and each later byte carrying
// six bits: 0x20ac becomes e2 82 ac.
std::string utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xc0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xe0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (cp & 0x3f));
  }
  return s;
}

// -1 means "not open" throughout Session, so closing twice does no harm and pump skips the
// descriptor.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// cols_ and rows_ are read from opts_, so the class must declare opts_ before them.
Session::Session(Options opts) : opts_(std::move(opts)), cols_(opts_.cols), rows_(opts_.rows) {
  ::signal(SIGPIPE, SIG_IGN);  // a program that exits early closes its stdin

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &SessionCallbacks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Without this libvterm refuses the switch to the alternate screen, settermprop does not hear of
  // it and WaitReady never succeeds.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  resetting_ = true;  // the reset's own defaults are not the program's doing
  vterm_screen_reset(screen_, 1);
  resetting_ = false;

  // Everything the child needs is built before fork.
  std::vector<std::string> argStore;
  argStore.push_back(opts_.binary);
  for (const auto& a : opts_.args) argStore.push_back(a);
  // Pointers are taken only once argStore has stopped growing, since a reallocation would move the
  // strings. envStore and envp follow the same order.
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view v(*e);
    // Inherited values are dropped before the harness adds its own, so no name appears twice and
    // the caller's settings do not leak into a test.
    if (v.starts_with("TERM=") || v.starts_with("COLORTERM=") || v.starts_with("XDG_STATE_HOME=") ||
        v.starts_with("XDG_CONFIG_HOME="))
      continue;
    envStore.emplace_back(v);
  }
  envStore.emplace_back("TERM=xterm-256color");
  envStore.emplace_back("XDG_STATE_HOME=" + (opts_.stateHome.empty() ? DefaultStateHome() : opts_.stateHome));
  // By default this names a folder that the harness never makes, so the program finds no
  // configuration there.
  envStore.emplace_back("XDG_CONFIG_HOME=" +
                        (opts_.configHome.empty() ? DefaultStateHome() + "/no-config" : opts_.configHome));
  if (opts_.trueColor) envStore.emplace_back("COLORTERM=truecolor");
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  const bool stdinPipe = opts_.noTerminal || opts_.stdinData.has_value();
  const bool stdoutPipe = opts_.noTerminal || opts_.stdoutToPipe;
  const bool stderrPipe = opts_.noTerminal || opts_.stderrToPipe;
  // Close-on-exec leaves the child only the dup2 copies, which do not inherit the flag. Otherwise
  // it would hold the write end of its own stdin and never see the end of input.
  if ((stdinPipe && ::pipe2(in, O_CLOEXEC) != 0) || (stdoutPipe && ::pipe2(out, O_CLOEXEC) != 0) ||
      (stderrPipe && ::pipe2(err, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe failed");

  int slave = -1;
  if (!opts_.noTerminal) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols_);
    ws.ws_row = static_cast<unsigned short>(rows_);
    if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0)
      throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(slave, &initialModes_);
  }

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // The child leaves by _exit, never exit: the atexit handlers copied by fork would otherwise
  // remove the shared state folder while the parent still uses it. SIGPIPE is set back to its
  // default because an ignored signal stays ignored across execve.
  if (pid_ == 0) {
    ::setsid();  // no controlling terminal, until the pty becomes it
    // Only a session leader without a terminal can take one, hence setsid first. The pty goes on
    // all three streams and the pipes are laid over it, so a redirected stream loses the terminal
    // while /dev/tty still reaches it.
    if (!opts_.noTerminal) {
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
    }
    if (stdinPipe) ::dup2(in[0], 0);
    if (stdoutPipe) ::dup2(out[1], 1);
    if (stderrPipe) ::dup2(err[1], 2);
    ::signal(SIGPIPE, SIG_DFL);
    const rlimit noCore{0, 0};  // tests that kill it by a crash signal leave no core file
    ::setrlimit(RLIMIT_CORE, &noCore);
    // The user id goes last, because giving up root first would make the two group calls fail.
    if (opts_.user && (::setgroups(0, nullptr) != 0 || ::setgid(opts_.user->second) != 0 ||
                       ::setuid(opts_.user->first) != 0))
      ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  // The parent must not hold the slave open, or the master would never report that the program's
  // side has closed.
  if (slave >= 0) ::close(slave);
  if (stdinPipe) {
    ::close(in[0]);
    stdinW_ = in[1];
    const std::string data = opts_.stdinData.value_or("");
    std::size_t done = 0;
    // A write to a pipe may take only part of the data. If the child has already gone, write fails
    // with EPIPE, as SIGPIPE is ignored, and the rest is dropped.
    while (done < data.size()) {
      const ssize_t n = ::write(stdinW_, data.data() + done, data.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // Closing gives the program its end of input, at once when there was no data.
    closeFd(stdinW_);
  }
  if (stdoutPipe) {
    ::close(out[1]);
    stdoutR_ = out[0];
    setNonBlocking(stdoutR_);
  }
  if (stderrPipe) {
    ::close(err[1]);
    stderrR_ = err[0];
    setNonBlocking(stderrR_);
  }
  if (master_ >= 0) setNonBlocking(master_);
}

Session::~Session() {
  // A child still alive is killed and waited for, so none outlives its Session or stays a zombie.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  closeFd(stdinW_);
  closeFd(stdoutR_);
  closeFd(stderrR_);
  closeFd(master_);
  // Frees screen_ too, which belongs to vt_.
  if (vt_ != nullptr) vterm_free(vt_);
}

// The raw bytes are kept as well, because LastModeSet and Stdout search for escape sequences that
// the emulator consumes.
void Session::feed(const char* p, std::size_t n) {
  ptyOut_.append(p, n);
  vterm_input_write(vt_, p, n);
}

// Waits once, then does at most one read per ready stream. True means that bytes came; false
// covers a timeout and an end of stream alike, so callers must check status_ or a deadline
// themselves.
bool Session::pump(std::chrono::milliseconds wait) {
  pollfd fds[3];
  int* owners[3];
  nfds_t n = 0;
  for (int* fd : {&master_, &stdoutR_, &stderrR_}) {
    if (*fd < 0 || (fd == &master_ && masterEnded_)) continue;
    fds[n] = pollfd{*fd, POLLIN, 0};
    owners[n] = fd;
    ++n;
  }
  // Sleeping keeps the callers' loops from spinning when nothing is left to poll.
  if (n == 0) {
    ::usleep(static_cast<useconds_t>(std::chrono::microseconds(wait).count()));
    return false;
  }
  if (::poll(fds, n, static_cast<int>(wait.count())) <= 0) return false;
  bool got = false;
  char buf[65536];
  for (nfds_t i = 0; i < n; ++i) {
    // Hangups and errors show up here too, though only POLLIN was asked for; the read below then
    // tells what happened.
    if (fds[i].revents == 0) continue;
    int& fd = *owners[i];
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r > 0) {
      got = true;
      if (&fd == &master_) {
        feed(buf, static_cast<std::size_t>(r));
      } else if (&fd == &stdoutR_) {
        stdout_.append(buf, static_cast<std::size_t>(r));
      } else {
        stderr_.append(buf, static_cast<std::size_t>(r));
      }
    } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The end: a pipe closed, or the terminal's slave side closed by the
      // program (its output all read). The master stays open for its modes.
      if (&fd == &master_) {
        // Before the program has ended this is only a moment when no one
        // holds the slave open (all its streams redirected, /dev/tty not
        // opened yet).
        reap(false);
        // A hung-up master makes poll return at once, so the short sleep in the other branch
        // prevents a busy loop.
        if (status_) {
          masterEnded_ = true;
        } else {
          ::usleep(1000);
        }
      } else {
        closeFd(fd);
      }
    }
  }
  return got;
}

void Session::reap(bool block) {
  // A pid may be reused once it has been collected, so it must not be waited for again.
  if (status_ || pid_ <= 0) return;
  int st = 0;
  const pid_t r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
  // 0 means still running and -1 an error; both leave status_ unset.
  if (r != pid_) return;
  ExitStatus s;
  if (WIFEXITED(st)) {
    s.exited = true;
    s.code = WEXITSTATUS(st);
  } else if (WIFSIGNALED(st)) {
    s.signal = WTERMSIG(st);
  }
  status_ = s;
}

// Keeps writing until all bytes are taken, the program ends or ten seconds pass; what is left then
// is dropped.
void Session::Type(std::string_view bytes) {
  if (master_ < 0) return;
  const auto deadline = Clock::now() + 10s;
  while (!bytes.empty() && Clock::now() < deadline) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    // The input queue is full: the program may be waiting for its output
    // to be read, or may have ended (then nobody reads what is typed).
    pump(5ms);
    reap(false);
    if (status_) return;
  }
}

void Session::Signal(int sig) {
  // After reaping, the pid could belong to another process.
  if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

void Session::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  // The emulator changes size before the pty does, since the pty's change sends SIGWINCH and the
  // redraw must meet a screen of the new size.
  vterm_set_size(vt_, rows, cols);
  if (master_ < 0) return;
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

// The condition comes first, so one that already holds returns without reading. Once the program
// has ended, the remaining output is drained and the condition gets one last try, without waiting
// for the timeout.
bool Session::WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (cond()) return true;
    if (Clock::now() >= deadline) return false;
    if (!pump(20ms)) {
      reap(false);
      if (status_) {
        while (pump(0ms)) {
        }
        return cond();
      }
    }
  }
}

bool Session::WaitReady(std::chrono::milliseconds timeout) {
  return WaitFor([this] { return everAltScreen_; }, timeout);
}

// Each read starts the quiet time again: with quiet at 30 ms, about three empty pumps in a row are
// needed. False means the output did not pause that long before the timeout.
bool Session::WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last = Clock::now();
  while (Clock::now() < deadline) {
    if (pump(10ms)) {
      last = Clock::now();
    } else if (Clock::now() - last >= quiet) {
      return true;
    }
  }
  return false;
}

std::optional<ExitStatus> Session::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!status_ && Clock::now() < deadline) {
    // Pumping while waiting matters: a program blocked on a full pipe or terminal would never
    // exit.
    pump(20ms);
    reap(false);
  }
  if (!status_) return std::nullopt;
  // What it wrote last: everything up to the end of each stream.
  const auto drainEnd = Clock::now() + 5s;
  // The time limit covers a pipe that some descendant of the program still holds open, which would
  // not reach its end.
  while (Clock::now() < drainEnd && ((master_ >= 0 && !masterEnded_) || stdoutR_ >= 0 || stderrR_ >= 0))
    pump(20ms);
  return status_;
}

bool Session::Stopped() const {
  if (pid_ <= 0 || status_) return false;
  // The state follows the command name, which is in parentheses and may
  // hold anything, so the last ')' is where it ends.
  const int fd = ::open(("/proc/" + std::to_string(pid_) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[512];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return false;
  const std::string_view stat(buf, static_cast<std::size_t>(n));
  const auto paren = stat.rfind(')');
  if (paren == std::string_view::npos || paren + 2 >= stat.size()) return false;
  // In "42 (a) b) T 1" the last ')' is followed by a space and then the state, hence the 2.
  const char state = stat[paren + 2];
  // T is stopped by a signal, t by a tracer.
  return state == 'T' || state == 't';
}

bool Session::WaitStopped(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Stopped()) {
    reap(false);
    if (status_ || Clock::now() >= deadline) return false;
    pump(5ms);
  }
  return true;
}

bool Session::WaitRunning(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    // Reaping comes first because Stopped is false for an ended process too, which would pass for
    // running.
    reap(false);
    if (status_) return false;
    if (!Stopped()) return true;
    if (Clock::now() >= deadline) return false;
    pump(5ms);
  }
}

// Only the emulator gets these bytes; they do not enter ptyOut_, so Stdout and LastModeSet do not
// see them.
void Session::DrawOnScreen(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

Cell Session::CellAt(int row, int col) const {
  VTermScreenCell c{};
  Cell out;
  // A position outside the screen gives a default Cell.
  if (vterm_screen_get_cell(screen_, VTermPos{row, col}, &c) == 0) return out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
    // libvterm marks the right half of a wide character with this value; it holds no text.
    if (c.chars[i] == static_cast<uint32_t>(-1)) break;
    out.text += utf8(c.chars[i]);
  }
  // At least 1, or RowText would never move on.
  out.width = c.width < 1 ? 1 : c.width;
  out.reverse = c.attrs.reverse != 0;
  out.underline = c.attrs.underline != 0;
  out.bold = c.attrs.bold != 0;
  // v is a copy, because the conversion overwrites it in place. The default and index tests must
  // come first, as the RGB form no longer holds the index.
  auto color = [this](VTermColor v, bool fg) {
    Color col;
    col.isDefault = fg ? VTERM_COLOR_IS_DEFAULT_FG(&v) : VTERM_COLOR_IS_DEFAULT_BG(&v);
    if (VTERM_COLOR_IS_INDEXED(&v)) {
      col.indexed = true;
      col.index = v.indexed.idx;
    }
    vterm_screen_convert_color_to_rgb(screen_, &v);
    col.r = v.rgb.red;
    col.g = v.rgb.green;
    col.b = v.rgb.blue;
    return col;
  };
  out.fg = color(c.fg, true);
  out.bg = color(c.bg, false);
  return out;
}

std::string Session::RowText(int row) const {
  std::string s;
  for (int col = 0; col < cols_;) {
    const Cell c = CellAt(row, col);
    s += c.text.empty() ? " " : c.text;
    // A wide character moves on by 2, past its right half, so it appears once in the text.
    col += c.width;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> Session::ScreenText() const {
  std::vector<std::string> rows;
  for (int r = 0; r < rows_; ++r) rows.push_back(RowText(r));
  return rows;
}

// Whichever of the two sequences was written last decides; nullopt means that neither was. A
// sequence setting several modes at once, such as "\x1b[?25;1049h", does not match.
std::optional<bool> Session::LastModeSet(int n) const {
  const std::string on = "\x1b[?" + std::to_string(n) + "h";
  const std::string off = "\x1b[?" + std::to_string(n) + "l";
  const auto a = ptyOut_.rfind(on), b = ptyOut_.rfind(off);
  if (a == std::string::npos && b == std::string::npos) return std::nullopt;
  if (a == std::string::npos) return false;
  if (b == std::string::npos) return true;
  return a > b;
}

std::string Session::Stdout() const {
  if (opts_.noTerminal || opts_.stdoutToPipe) return stdout_;
  std::string text = ptyOut_;
  const auto left = text.rfind("\x1b[?1049l");
  // 8 is the length of the sequence, so the text starts just after the last return from the
  // alternate screen. If there was none, all the output counts.
  if (left != std::string::npos) text.erase(0, left + 8);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Undoes the terminal's turning of "\n" into "\r\n"; a "\r" on its own stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

termios Session::CurrentModes() const {
  termios t{};
  // The master still answers after the program has closed its side, which is why pump leaves it
  // open.
  if (master_ >= 0) ::tcgetattr(master_, &t);
  return t;
}

bool SameModes(const termios& a, const termios& b) {
  // Compared field by field, since padding in the struct could differ between equal modes.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool Session::ModesAsAtStart() const { return SameModes(initialModes_, CurrentModes()); }

std::string Paste(std::string_view text) { return tui::PasteBytes(text); }

std::string KeysToBytes(std::string_view notation) {
  const tui::ParsedKeys parsed = tui::ParseKeys(notation);
  // A mistake in the notation throws, so it is not typed as something else.
  if (!parsed.Error.empty()) throw std::invalid_argument("key notation: " + parsed.Error);
  std::string out;
  for (const auto& st : parsed.Strokes) {
    if (const auto* k = std::get_if<tui::Key>(&st)) {
      const auto bytes = tui::KeyBytes(*k);
      if (!bytes) throw std::invalid_argument("no terminal sends the key <" + tui::KeyName(*k) + ">");
      out += *bytes;
    } else if (const auto* p = std::get_if<tui::PasteEvent>(&st)) {
      out += tui::PasteBytes(p->Text);
    } else {
      throw std::invalid_argument("<resize> in typed keys: use Session::Resize");
    }
  }
  return out;
}

Folder::Folder() {
  std::string t = (std::filesystem::temp_directory_path() / "vell-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
  if (::mkdtemp(t.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = t;
}

Folder::~Folder() {
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which in a destructor would end the
  // whole test run.
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> Folder::Names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

std::string DefaultStateHome() {
  // Made on first use; removed at exit (the child processes are gone by
  // then, each test waits for its own).
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vell-e2e-state-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // atexit takes a plain function, so the handler can capture nothing and finds the path in this
    // static. It is constructed before the handler is registered and is therefore destroyed after
    // the handler has run.
    static std::string removeAtExit;
    removeAtExit = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return tmpl;
  }();
  return dir;
}

}  // namespace vell::e2e
