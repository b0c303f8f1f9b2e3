// vell: a modal text editor for the terminal.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "buffers/buffer_list.h"
#include "command/registry.h"
#include "command/source.h"
#include "command/usage.h"
#include "core/budget.h"
#include "editor/edit_scope.h"
#include "editor/file_commands.h"
#include "editor/journal_files.h"
#include "editor/model.h"
#include "editor/view.h"
#include "file/disk.h"
#include "file/open.h"
#include "file/path.h"
#include "journal/store.h"
#include "tui/program.h"

namespace {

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

// One line on standard error, its control characters made visible: file
// names are any bytes, and must not drive the user's terminal.
void complain(const std::string& message) {
  writeAll(STDERR_FILENO, "vell: " + vell::editor::SafeText(message) + "\n");
}

// What the command line asks for.
struct Arguments {
  std::vector<std::string> Files;
  std::vector<std::string> Commands;  // -c, in order
  // +N: the line to start on (from 1); -1 for + alone (the last line);
  // 0 when not given.
  std::int64_t StartLine = 0;
  bool Dump = false;
  bool Recover = false;  // -r: journals found are recovered without asking
  bool Help = false;
  bool Version = false;
  // The config file to run: the default one unless -u names another;
  // none with --clean or -u NONE.
  bool Clean = false;
  std::string Config;
};

// Reads argv; on a fault sets error to the line to print.
Arguments parseArguments(int argc, char** argv, std::string& error) {
  Arguments a;
  bool options = true;
  for (int i = 1; i < argc && error.empty(); ++i) {
    const std::string arg = argv[i];
    if (!options || arg.empty() || (arg[0] != '-' && arg[0] != '+') || arg == "-") {
      a.Files.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      a.Help = true;
    } else if (arg == "--version") {
      a.Version = true;
    } else if (arg == "--dump") {
      a.Dump = true;
    } else if (arg == "-c") {
      if (i + 1 >= argc) {
        error = "-c needs a command after it (try --help)";
      } else {
        a.Commands.emplace_back(argv[++i]);
      }
    } else if (arg == "-r") {
      a.Recover = true;
    } else if (arg == "--clean") {
      a.Clean = true;
    } else if (arg == "-u") {
      if (i + 1 >= argc) {
        error = "-u needs a file name, or NONE, after it (try --help)";
      } else {
        a.Config = argv[++i];
        if (a.Config == "NONE") a.Clean = true;
      }
    } else if (arg[0] == '+') {
      if (arg == "+") {
        a.StartLine = -1;
        continue;
      }
      std::int64_t n = 0;
      bool digits = arg.size() <= 19;
      for (std::size_t k = 1; k < arg.size() && digits; ++k) {
        digits = arg[k] >= '0' && arg[k] <= '9';
        if (digits) n = n * 10 + (arg[k] - '0');
      }
      if (!digits) {
        error = "unknown argument: " + arg + " (+ takes a line number; try --help)";
      } else {
        a.StartLine = n == 0 ? 1 : n;
      }
    } else {
      error = "unknown argument: " + arg + " (try --help)";
    }
  }
  return a;
}

// The config file's errors, before the first screen: on the terminal,
// waiting for a key there so they can be read; without a terminal (keys
// from a pipe) on standard error only.
void showConfigErrors(const std::vector<std::string>& errors) {
  if (errors.empty()) return;
  std::string text;
  for (const std::string& e : errors) text += vell::editor::SafeText(e) + "\n";
  const int tty = ::isatty(STDIN_FILENO) == 1 ? ::open("/dev/tty", O_RDWR | O_CLOEXEC) : -1;
  if (tty < 0) {
    writeAll(STDERR_FILENO, text);
    return;
  }
  writeAll(tty, text + "Press a key to go on");
  termios before {};
  if (::tcgetattr(tty, &before) == 0) {
    termios raw = before;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(tty, TCSANOW, &raw);
    char c = 0;
    while (::read(tty, &c, 1) < 0 && errno == EINTR) {
    }
    ::tcsetattr(tty, TCSANOW, &before);
  }
  writeAll(tty, "\r\n");
  ::close(tty);
}

// The cursor on line (from 1; -1 the last), at its first non-blank.
void startOn(vell::editor::Model& m, std::int64_t line) {
  const std::int64_t last = m.LineCount() - 1;
  const std::int64_t y = line < 0 || line - 1 > last ? last : line - 1;
  const std::string_view text = m.Line(y);
  std::int64_t x = 0;
  while (x + 1 < static_cast<std::int64_t>(text.size()) &&
         (text[static_cast<std::size_t>(x)] == ' ' || text[static_cast<std::size_t>(x)] == '\t')) {
    ++x;
  }
  m.SetCursorY(y);
  m.SetCursorX(x);
}

}  // namespace

// Where the model stays at exit (see the end of main).
vell::editor::Model* keptModel = nullptr;

int main(int argc, char** argv) {
  std::string argError;
  const Arguments args = parseArguments(argc, argv, argError);
  if (!argError.empty()) {
    complain(argError);
    return 2;
  }
  if (args.Help) {
    std::fputs(vell::command::UsageText().c_str(), stdout);
    return 0;
  }
  if (args.Version) {
    std::printf("vell %s\n", VELL_VERSION);
    return 0;
  }

  // A write past the file-size limit fails with a message instead of
  // killing the editor.
  vell::file::IgnoreFileSizeSignal();
  // Files are loaded, and grow, against a quarter of the memory there is.
  // A run without files keeps the budget it always had.
  if (!args.Files.empty()) vell::core::SetBufferBudgetBytes(vell::file::DefaultBudgetBytes());

  // Every file is read before the terminal is touched; the first refusal
  // ends the run with nothing opened.
  std::vector<std::pair<std::string, vell::file::LoadResult>> loaded;
  for (const std::string& path : args.Files) {
    vell::file::LoadResult r = vell::buffers::LoadFile(path);
    if (r.Status == vell::file::LoadStatus::Refused) {
      complain(r.Message);
      return 2;
    }
    loaded.emplace_back(path, std::move(r));
  }

  // The command table comes first; the editor's keymaps refer to it.
  auto model = vell::editor::NewModel({""}, vell::core::Position{0, 0});
  model->EnableFiles();
  // The config file first, so that its options hold for the files opened.
  if (!args.Clean) {
    const std::string path = args.Config.empty() ? vell::command::ConfigPath() : args.Config;
    const std::string shown = args.Config.empty() ? "config" : args.Config;
    std::vector<std::string> errors;
    if (!path.empty()) {
      vell::command::ScriptResult r = vell::command::RunScript(*model, path, shown);
      errors = std::move(r.Errors);
      // A config file that is not there is no error; one named with -u is.
      if (!r.Read && !args.Config.empty()) errors.insert(errors.begin(), r.Problem);
    }
    showConfigErrors(errors);
    model->SetCommandOutput("");
  }
  // Unsaved changes to files are journaled; a run without files has none.
  std::string journalProblem;
  if (!loaded.empty()) {
    std::shared_ptr<const vell::journal::Store> store;
    const std::string dir = vell::journal::DefaultJournalDir();
    if (dir.empty()) {
      journalProblem = "no home folder for journals";
    } else if (auto opened = vell::journal::Store::Open(dir)) {
      store = std::make_shared<vell::journal::Store>(std::move(opened.Value()));
    } else {
      journalProblem = opened.Message();
    }
    // -r asks for a journal: a file without one is an error, before the
    // terminal is touched.
    if (args.Recover) {
      bool missing = false;
      for (const auto& entry : loaded) {
        const std::string& path = entry.first;
        if (store != nullptr && store->Exists(vell::journal::JournalName(vell::journal::CanonicalPath(path)))) continue;
        complain("no journal of unsaved changes to recover for " + vell::file::Quoted(path) +
                 (store == nullptr ? " (" + journalProblem + ")" : ""));
        missing = true;
      }
      if (missing) return 1;
    }
    model->EnableJournals(store, args.Recover);
  }
  if (!loaded.empty()) vell::editor::OpenFiles(*model, std::move(loaded));
  if (!journalProblem.empty() && !model->ShownError()) {
    model->SetCommandError(vell::core::Error{"editing without a journal: " + journalProblem});
  }
  if (args.StartLine != 0) startOn(*model, args.StartLine);
  for (const std::string& cmd : args.Commands) {
    if (auto err = vell::editor::RunCommandLine(*model, cmd)) {
      model->SetCommandError(std::move(err));
      break;
    }
    if (model->QuitRequested()) break;
  }
  vell::editor::beforeFatal = vell::tui::RestoreTerminal;

  vell::tui::RunResult result;
  result.model = model.get();
  // A -c command that quits ends the run before it begins.
  if (!model->TakeQuitRequest()) {
    vell::tui::Program program(*model, vell::tui::ProgramOptions{.altScreen = true});
    result = program.Run();
  }

  // Ended by a signal or by the end of the keys, not by a quit: whatever
  // was not written stays in its journal (made durable now), or goes to a
  // recovery copy when it has none, and standard error says where. A quit
  // leaves nothing unsaved that was not given up: the journals go.
  const bool quit = result.signal == 0 && !result.error;
  for (const std::string& line : vell::editor::FinishJournals(*model, quit)) {
    writeAll(STDERR_FILENO, vell::editor::SafeText(line) + "\n");
  }

  // With files the files are the output; the dump only when asked for.
  if (args.Files.empty() || args.Dump) {
    // A dump headed for a terminal has its control characters escaped, so
    // the text typed cannot drive the user's terminal; into a file it goes
    // as is.
    const bool toTerminal = ::isatty(STDOUT_FILENO) == 1;
    if (auto* m = dynamic_cast<vell::editor::Model*>(result.model)) {
      // Written in large pieces as it is made: a buffer of millions of
      // lines is never held a second time as one text, nor written line by
      // line.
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
  }
  // The process ends here: handing the buffers back line by line would only
  // delay the exit (millions of lines take a while); the system takes all.
  // Kept reachable, so a leak checker does not take it for a leak.
  keptModel = model.release();
  if (result.signal != 0) return 128 + result.signal;
  return keptModel->ExitStatus();
}
