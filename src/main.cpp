// vell: a modal text editor for the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "command/registry.h"
#include "editor/model.h"
#include "tui/program.h"

namespace {

constexpr const char* kUsage =
    "usage: vell [--help | --version]\n"
    "\n"
    "Starts the editor full-screen on one empty buffer. On quit (:q, :wq,\n"
    ":qa or ctrl+c) it prints a dump of its windows and buffers to standard\n"
    "output. See vell(1) for the keys and commands.\n";

void writeAll(int fd, const std::string& s) {
  const char* p = s.data();
  std::size_t left = s.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

// Where the model stays at exit (see the end of main).
vell::editor::Model* keptModel = nullptr;

int main(int argc, char** argv) {
  if (argc > 1) {
    std::string a = argv[1];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("vell %s\n", VELL_VERSION);
      return 0;
    }
    std::fprintf(stderr, "vell: unknown argument: %s (try --help)\n", argv[1]);
    return 2;
  }

  // The command table comes first; the editor's keymaps refer to it.
  (void)vell::command::DefaultRegistry();
  auto model = vell::editor::NewModel({""}, vell::core::Position{0, 0});
  vell::editor::beforeFatal = vell::tui::RestoreTerminal;

  vell::tui::Program program(*model, vell::tui::ProgramOptions{.altScreen = true});
  vell::tui::RunResult result = program.Run();  // its error is not examined

  // A dump headed for a terminal has its control characters escaped, so the
  // text typed cannot drive the user's terminal; into a file it goes as is.
  const bool toTerminal = ::isatty(STDOUT_FILENO) == 1;
  if (auto* m = dynamic_cast<vell::editor::Model*>(result.model)) {
    // Written in large pieces as it is made: a buffer of millions of lines
    // is never held a second time as one text, nor written line by line.
    constexpr std::size_t kFlush = std::size_t{1} << 20;
    std::string out;
    out.reserve(kFlush + (std::size_t{1} << 17));
    vell::editor::WriteDump(*m, toTerminal, [&out](std::string_view piece) {
      out += piece;
      if (out.size() >= kFlush) {
        writeAll(STDOUT_FILENO, out);
        out.clear();
      }
    });
    writeAll(STDOUT_FILENO, out);
  } else {
    writeAll(STDOUT_FILENO, "PRINTING ALL: &{}\n");
  }
  // The process ends here: handing the buffers back line by line would only
  // delay the exit (millions of lines take a while); the system takes all.
  // Kept reachable, so a leak checker does not take it for a leak.
  keptModel = model.release();
  if (result.signal != 0) return 128 + result.signal;
  return 0;
}
