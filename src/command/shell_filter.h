// Running a command through `/bin/sh -c`: the text it is given on its
// standard input, what it writes on its standard output and error (byte
// for byte, up to a budget), and how it ended; and the command line's `%`
// and `#` replaced by the file names, quoted for the shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vell::command {

// Output past this is not taken: the command is stopped and the run
// refused, so that a command printing without end cannot take the
// editor's memory.
inline constexpr std::int64_t kFilterOutputBudget = std::int64_t{1} << 30;

struct ShellRun {
  std::string Output;
  int Status = 0;          // the exit status; 128 + N for signal N
  std::string Error;       // the run failed or was refused: why
};

// Whether commands may reach the shell at all (on by default). The
// fuzzers turn it off: random text must not run on the machine.
void AllowShell(bool allowed);

ShellRun RunShell(const std::string& command, std::string_view input,
                  std::int64_t budget = kFilterOutputBudget);

// `s` between single quotes, for the shell.
std::string ShellQuote(std::string_view s);

// `%` is `current`, `#` is `alternate`, each quoted; `\%` and `\#` are the
// characters. Error: "No file name to substitute for '%'" (or '#').
std::string ExpandFileNames(std::string_view command, const std::string& current,
                            const std::string& alternate, std::string& error);

}  // namespace vell::command
