// Running commands through the shell: a command that stops reading its
// input must not end the editor (SIGPIPE), and the input, output and
// status pass whole.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "command/shell_filter.h"

namespace vell {
namespace {

TEST(Shell, ACommandThatDoesNotReadItsInputLeavesTheEditorRunning) {
  // SIGPIPE as an editor started from a shell has it: it ends the process.
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  ASSERT_EQ(::sigaction(SIGPIPE, &dfl, &old), 0);
  // Far more than a pipe holds, so the write meets a closed pipe.
  const std::string input(std::size_t{8} << 20, 'x');
  const struct {
    const char* Command;
    const char* Output;
    int Status;
  } cases[] = {
      {"true", "", 0},
      {"exit 3", "", 3},
      {"head -c 5", "xxxxx", 0},
      {"printf done", "done", 0},
  };
  for (const auto& c : cases) {
    const command::ShellRun run = command::RunShell(c.Command, input);
    EXPECT_EQ(run.Error, "") << c.Command;
    EXPECT_EQ(run.Output, c.Output) << c.Command;
    EXPECT_EQ(run.Status, c.Status) << c.Command;
  }
  // Nothing is left pending or blocked for the thread afterwards.
  sigset_t now;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, nullptr, &now), 0);
  EXPECT_EQ(sigismember(&now, SIGPIPE), 0);
  sigset_t pending;
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  ::sigaction(SIGPIPE, &old, nullptr);
}

TEST(Shell, InputPassesWholeThroughAFilter) {
  std::string input;
  for (int i = 0; i < 200000; ++i) input += std::to_string(i) + "\n";
  const command::ShellRun run = command::RunShell("cat", input);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, input);
}

}  // namespace
}  // namespace vell
