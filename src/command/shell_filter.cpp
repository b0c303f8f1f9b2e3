/*
 * Runs a shell command with its input and output joined to the editor by two pipes, and prepares
 * command text for it. RunShell forks, then serves both pipes from one poll loop until the output
 * ends or passes the budget, and only then reaps the child and works out its status. A descriptor
 * of -1 means closed throughout, and the loop steers by that. ExpandFileNames relies on ShellQuote
 * so that a file name reaches the shell as one literal word.
 */
#include "command/shell_filter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

namespace vell::command {

namespace {

// Marks the descriptor closed, so a second call does nothing and cannot close a number that has
// since been reused.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool shellAllowed = true;

}  // namespace

void AllowShell(bool allowed) { shellAllowed = allowed; }

ShellRun RunShell(const std::string& command, std::string_view input, std::int64_t budget) {
  ShellRun run;
  if (!shellAllowed) {
    run.Error = "Shell commands are turned off";
    return run;
  }
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Close-on-exec keeps the child from holding the write end of its own input, which would hide
  // the end of that input from it. The copies dup2 makes do not carry the flag.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    // The reason is taken before the closes, which may change errno.
    run.Error = std::string("Cannot run the command: ") + std::strerror(errno);
    closeFd(in[0]);
    closeFd(in[1]);
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.Error = std::string("Cannot run the command: ") + std::strerror(errno);
    for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) closeFd(*fd);
    return run;
  }
  // Output and errors share one pipe, so they arrive interleaved. If the shell cannot be started,
  // _exit leaves without running the editor's exit handlers or flushing its copied streams, and
  // 127 becomes the status.
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  closeFd(in[0]);
  // While this copy of the write end stayed open, the read below would never report the end of the
  // output.
  closeFd(out[1]);
  // A command that stops reading its input (true, head) must not end the
  // editor: SIGPIPE is held back for this thread while the input is
  // written, the write then fails with EPIPE, and a SIGPIPE left pending
  // is taken before the mask is put back.
  sigset_t pipeOnly, before;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
  // Bigger pipes: fewer turns between the editor and the command.
  ::fcntl(in[1], F_SETPIPE_SZ, 1 << 20);
  ::fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  run.Output.reserve(std::min<std::size_t>(input.size() + (std::size_t{1} << 20), static_cast<std::size_t>(budget)));
  std::vector<char> buf(std::size_t{1} << 20);
  std::size_t written = 0;
  // With nothing to write, closing at once lets a command that reads its input see the end of it.
  if (input.empty()) closeFd(in[1]);
  bool over = false;
  // Feed the input and drain the output together, so that neither side
  // waits for the other.
  while (out[0] >= 0) {
    pollfd fds[2];
    nfds_t n = 0;
    // The output is in slot 0 on each turn; slot 1 is filled only while input remains, hence the n
    // > 1 test below.
    fds[n++] = {out[0], POLLIN, 0};
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n > 1 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t w = ::write(in[1], input.data() + written, input.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      // A short write resumes at written on a later turn. EAGAIN and EINTR are tried again;
      // another error, such as EPIPE, ends the feeding but not the reading.
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) closeFd(in[1]);
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t r = ::read(out[0], buf.data(), buf.size());
      if (r > 0) {
        run.Output.append(buf.data(), static_cast<std::size_t>(r));
        if (static_cast<std::int64_t>(run.Output.size()) > budget) {
          over = true;
          ::kill(pid, SIGKILL);
          closeFd(out[0]);
          break;
        }
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        closeFd(out[0]);
      }
    }
  }
  // Input may be left if the command closed its output early. Closing before waitpid lets it see
  // the end of its input; otherwise both sides could wait for each other.
  closeFd(in[1]);
  closeFd(out[0]);
  // A caller that already blocked SIGPIPE keeps its mask and its pending signals untouched.
  if (sigismember(&before, SIGPIPE) == 0) {
    const timespec now{0, 0};
    while (::sigtimedwait(&pipeOnly, nullptr, &now) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
  if (over) {
    run.Output.clear();
    run.Output.shrink_to_fit();
    run.Error = "Command output over " + std::to_string(budget >> 20) + " MiB: not taken";
  }
  return run;
}

std::string ShellQuote(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
      // added and the text reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += "'";
  return out;
}

std::string ExpandFileNames(std::string_view command, const std::string& current,
                            const std::string& alternate, std::string& error) {
  std::string out;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    // The backslash is dropped only before % or #; elsewhere it is copied, for the shell to
    // interpret.
    if (c == '\\' && i + 1 < command.size() && (command[i + 1] == '%' || command[i + 1] == '#')) {
      out += command[++i];
      continue;
    }
    if (c == '%' || c == '#') {
      const std::string& name = c == '%' ? current : alternate;
      if (name.empty()) {
        // error is written only here; on success it keeps what the caller put in it.
        error = std::string("No file name to substitute for '") + c + "'";
        return {};
      }
      out += ShellQuote(name);
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace vell::command
