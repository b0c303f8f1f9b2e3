/*
 * Runs a program on a new pseudo-terminal and exchanges bytes with it, while a separate launcher
 * process forks and reaps it. StartLauncher creates that process and a socket to it; a PtyRun then
 * sends one Request with its descriptors and reads back a StartedMsg and later a Finished. In
 * between, pump collects output from the terminal and the optional pipe, and Send, WaitFor,
 * WaitQuiet and WaitExit are loops around it. The socket is shared and the launcher serves one
 * child at a time, so a run must be finished or destroyed before the next is constructed.
 */
#include "pty_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace vell::bench {

namespace {

int g_launcher = -1;  // our end of the socket to the launcher
pid_t g_launcherPid = -1;

// Crosses the socket as raw bytes, hence fixed arrays and no pointers.
struct Request {
  int cols = 0;
  int rows = 0;
  char binary[1024] = {};
  char arg[1024] = {};  // the one argument, when not empty
};

struct StartedMsg {
  pid_t pid = -1;
};

struct Finished {
  int status = 0;
  long maxRssKiB = 0;
};

// Sends msg with the descriptors fds attached.
void sendWithFds(int sock, const void* msg, std::size_t len, const std::vector<int>& fds) {
  iovec iov{const_cast<void*>(msg), len};
  msghdr mh{};
  mh.msg_iov = &iov;
  mh.msg_iovlen = 1;
  // Room for four descriptors, so fds must not hold more; the constructor sends one or two.
  std::array<char, CMSG_SPACE(sizeof(int) * 4)> control{};
  if (!fds.empty()) {
    mh.msg_control = control.data();
    // This length counts trailing padding and cmsg_len does not: for one descriptor on 64-bit
    // Linux, 24 against 20 bytes.
    mh.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
    cmsghdr* c = CMSG_FIRSTHDR(&mh);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
    std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
  }
  while (::sendmsg(sock, &mh, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("sendmsg to the launcher failed");
  }
}

// Receives one message and the descriptors that came with it; false at EOF.
bool recvWithFds(int sock, void* msg, std::size_t len, std::vector<int>& fds) {
  iovec iov{msg, len};
  msghdr mh{};
  mh.msg_iov = &iov;
  mh.msg_iovlen = 1;
  std::array<char, CMSG_SPACE(sizeof(int) * 4)> control{};
  mh.msg_control = control.data();
  mh.msg_controllen = control.size();
  ssize_t n;
  while ((n = ::recvmsg(sock, &mh, 0)) < 0 && errno == EINTR) {
  }
  if (n <= 0) return false;
  fds.clear();
  for (cmsghdr* c = CMSG_FIRSTHDR(&mh); c != nullptr; c = CMSG_NXTHDR(&mh, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      const std::size_t k = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      const auto* p = reinterpret_cast<const int*>(CMSG_DATA(c));
      fds.assign(p, p + k);
    }
  }
  return true;
}

template <class T>
void sendPlain(int sock, const T& v) {
  while (::send(sock, &v, sizeof v, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("send failed");
  }
}

template <class T>
T recvPlain(int sock) {
  T v{};
  ssize_t n;
  while ((n = ::recv(sock, &v, sizeof v, 0)) < 0 && errno == EINTR) {
  }
  // A shorter message, a closed socket (0) and an error (-1) all end here.
  if (n != static_cast<ssize_t>(sizeof v)) throw std::runtime_error("the launcher went away");
  return v;
}

// The launcher: for each request, fork the binary on the terminal it was
// sent (standard output to the pipe when one came along), answer with its
// pid, then reap it and answer with its status and peak memory.
[[noreturn]] void launcherLoop(int sock) {
  std::vector<char*> env;
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view v(*e);
    if (v.starts_with("TERM=") || v.starts_with("COLORTERM=")) continue;
    envStore.emplace_back(v);
  }
  envStore.emplace_back("TERM=xterm-256color");
  // Pointers are taken only after the last emplace_back: growing envStore moves the strings and
  // would leave earlier pointers dangling.
  for (auto& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);

  for (;;) {
    Request req;
    std::vector<int> fds;
    if (!recvWithFds(sock, &req, sizeof req, fds) || fds.empty()) ::_exit(0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setsid();
      ::ioctl(fds[0], TIOCSCTTY, 0);
      ::dup2(fds[0], 0);
      ::dup2(fds[0], 1);
      ::dup2(fds[0], 2);
      // Comes after the terminal was put on 1, so the pipe replaces it there and input and errors
      // stay on the terminal.
      if (fds.size() > 1) ::dup2(fds[1], 1);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      ::signal(SIGPIPE, SIG_DFL);
      char* argv[] = {req.binary, req.arg[0] != 0 ? req.arg : nullptr, nullptr};
      ::execve(req.binary, argv, env.data());
      ::_exit(127);
    }
    // If the launcher kept its copies, the reader would not see the terminal or the pipe end when
    // the child exits.
    for (int fd : fds) ::close(fd);
    sendPlain(sock, StartedMsg{pid});
    Finished fin;
    rusage ru{};
    int status = 0;
    while (::wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    fin.status = status;
    fin.maxRssKiB = ru.ru_maxrss;
    sendPlain(sock, fin);
  }
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Keeps the value fit for poll: a past deadline gives 0, not a negative and so endless wait, and
// 2.5 s left gives 1000, after which the caller's loop asks again.
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

Clock::time_point after(double sec) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sec));
}

}  // namespace

void StartLauncher() {
  int sv[2];
  // SOCK_SEQPACKET keeps message boundaries, so one receive takes exactly one struct.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
    throw std::runtime_error("socketpair failed");
  g_launcherPid = ::fork();
  if (g_launcherPid < 0) throw std::runtime_error("fork failed");
  if (g_launcherPid == 0) {
    ::close(sv[0]);
    launcherLoop(sv[1]);
  }
  ::close(sv[1]);
  g_launcher = sv[0];
  ::signal(SIGPIPE, SIG_IGN);
}

void StopLauncher() {
  if (g_launcher < 0) return;
  ::close(g_launcher);
  g_launcher = -1;
  int status = 0;
  ::waitpid(g_launcherPid, &status, 0);
}

PtyRun::PtyRun(const std::string& binary, int cols, int rows, bool stdoutToPipe,
               const std::string& arg) {
  if (g_launcher < 0) throw std::logic_error("StartLauncher first");
  Request req;
  req.cols = cols;
  req.rows = rows;
  // The >= leaves a zero byte at the end of the array, so 1023 characters is the most that fits.
  if (binary.size() >= sizeof req.binary) throw std::invalid_argument("binary path too long");
  std::memcpy(req.binary, binary.data(), binary.size());
  if (arg.size() >= sizeof req.arg) throw std::invalid_argument("argument too long");
  std::memcpy(req.arg, arg.data(), arg.size());

  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  // The launcher tells the descriptors apart by position: terminal first, pipe second.
  std::vector<int> fds{slave};
  int p[2] = {-1, -1};
  if (stdoutToPipe) {
    if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    fds.push_back(p[1]);
    pipeR_ = p[0];
  }
  // Taken before the request goes out, so times from Started include the launcher's fork and exec.
  started_ = Clock::now();
  sendWithFds(g_launcher, &req, sizeof req, fds);
  ::close(slave);
  // The pipe reports EOF only once no write end is open, so ours has to go.
  if (p[1] >= 0) ::close(p[1]);
  pid_ = recvPlain<StartedMsg>(g_launcher).pid;
  // pump reads until EAGAIN; on a blocking descriptor its loop would hang instead.
  setNonBlocking(master_);
  if (pipeR_ >= 0) setNonBlocking(pipeR_);
  out_.reserve(1 << 20);
}

PtyRun::~PtyRun() {
  // The launcher still owes a Finished for this child. It is taken here so that the next run does
  // not read it as its StartedMsg.
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    try {
      (void)recvPlain<Finished>(g_launcher);
    } catch (...) {
    }
  }
  closeMaster();
  if (pipeR_ >= 0) ::close(pipeR_);
}

void PtyRun::closeMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

// Reads each ready descriptor until EAGAIN, so one call can take many buffers of output. With both
// descriptors closed it returns false without waiting. POLLOUT only ends the wait; Send then
// retries its write.
bool PtyRun::pump(int timeoutMs, bool wantWrite) {
  std::array<pollfd, 2> fds{};
  nfds_t n = 0;
  if (master_ >= 0) fds[n++] = pollfd{master_, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0};
  if (pipeR_ >= 0) fds[n++] = pollfd{pipeR_, POLLIN, 0};
  if (n == 0) return false;
  if (::poll(fds.data(), n, timeoutMs) <= 0) return false;
  bool got = false;
  static thread_local std::array<char, 1 << 20> buf;  // large reads, as a file copy does
  if (master_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    for (;;) {
      const ssize_t r = ::read(master_, buf.data(), buf.size());
      if (r > 0) {
        out_.append(buf.data(), static_cast<std::size_t>(r));
        got = true;
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno == EAGAIN) break;
      closeMaster();  // EOF, or EIO once the child has closed its side
      ended_ = Clock::now();
      break;
    }
  }
  // The pipe is the last entry filled in: index 1 beside the terminal, 0 without it. n was fixed
  // before the terminal could be closed above, so the index still holds.
  const nfds_t pi = n - 1;
  if (pipeR_ >= 0 && (fds[pi].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    for (;;) {
      const ssize_t r = ::read(pipeR_, buf.data(), buf.size());
      if (r > 0) {
        pipeBytes_ += r;
        // Keeps at most 256 bytes of the latest read: 1000 bytes leave the range from 744 on, 10
        // bytes leave just those 10.
        pipeTail_.assign(buf.data() + std::max<ssize_t>(0, r - 256), buf.data() + r);
        got = true;
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno == EAGAIN) break;
      ::close(pipeR_);
      pipeR_ = -1;
      ended_ = Clock::now();
      break;
    }
  }
  return got;
}

void PtyRun::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (master_ < 0) throw std::runtime_error("the editor ended while keys were being sent");
    const ssize_t w = ::write(master_, bytes.data(), bytes.size());
    if (w > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(w));
      // Draining between writes keeps the child from blocking on a full terminal, which would stop
      // it from reading keys.
      pump(0);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pump(100, true);
      continue;
    }
    throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
  }
}

void PtyRun::Mark() { mark_ = TerminalBytes(); }

bool PtyRun::WaitFor(std::string_view needle, double timeoutSec) {
  const auto deadline = after(timeoutSec);
  std::size_t from = static_cast<std::size_t>(mark_);
  for (;;) {
    if (out_.find(needle, from) != std::string::npos) return true;
    // Skips what was searched but keeps the last needle.size() - 1 bytes, where a match may have
    // begun: with 100 bytes and a needle of 5, the search resumes at 96.
    if (out_.size() >= needle.size()) from = std::max(from, out_.size() - needle.size() + 1);
    if (master_ < 0 || Clock::now() >= deadline) return false;
    pump(msLeft(deadline));
  }
}

bool PtyRun::WaitQuiet(double quietSec, double timeoutSec) {
  const auto deadline = after(timeoutSec);
  const int quietMs = static_cast<int>(quietSec * 1000);
  while (Clock::now() < deadline) {
    // Each read restarts the quiet period. An ended child counts as quiet too, since pump then has
    // nothing to read.
    if (!pump(quietMs)) return true;
  }
  return false;
}

ChildResult PtyRun::WaitExit(double timeoutSec) {
  const auto deadline = after(timeoutSec);
  while ((master_ >= 0 || pipeR_ >= 0) && Clock::now() < deadline) pump(msLeft(deadline));
  ChildResult res;
  if (master_ >= 0 || pipeR_ >= 0) {
    ::kill(pid_, SIGKILL);  // stuck: the caller reports the failure
  }
  const auto fin = recvPlain<Finished>(g_launcher);
  // Keeps the destructor from signalling a pid that may be in use again and from waiting for a
  // second Finished.
  reaped_ = true;
  if (WIFEXITED(fin.status)) {
    res.exited = true;
    res.code = WEXITSTATUS(fin.status);
  } else if (WIFSIGNALED(fin.status)) {
    res.signal = WTERMSIG(fin.status);
  }
  res.maxRssKiB = fin.maxRssKiB;
  return res;
}

}  // namespace vell::bench
