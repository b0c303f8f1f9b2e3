// Runs the editor binary in a pseudo-terminal for the end-to-end benchmarks:
// type bytes as fast as the terminal takes them, drain and count what the
// editor writes, and take the child's peak memory from wait4.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vell::bench {

using Clock = std::chrono::steady_clock;

// Seconds between two instants.
inline double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Every child is forked by a small launcher process, started before the
// benchmark has allocated anything: a child forked from the benchmark
// itself would count the benchmark's own pages in its peak resident size
// (the kernel keeps the peak of the forked image across exec).
// StartLauncher must run first thing in main; StopLauncher ends it.
void StartLauncher();
void StopLauncher();

struct ChildResult {
  bool exited = false;
  int code = -1;
  int signal = 0;
  std::int64_t maxRssKiB = 0;  // peak resident set of the child, from wait4
};

class PtyRun {
 public:
  // Starts binary on a new cols x rows pseudo-terminal. With stdoutToPipe,
  // standard output is a pipe the run drains (the screen then goes to the
  // terminal through /dev/tty). arg, when not empty, is the one argument
  // the binary gets (a file to open).
  PtyRun(const std::string& binary, int cols, int rows, bool stdoutToPipe,
         const std::string& arg = "");
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  Clock::time_point Started() const { return started_; }

  // Writes all bytes, draining the output meanwhile so neither side blocks.
  void Send(std::string_view bytes);
  // Reads output until needle appears in the terminal output written since
  // the last Mark (false on timeout or when the child ended first).
  bool WaitFor(std::string_view needle, double timeoutSec = 20);
  // Reads output until none came for quietSec (false on timeout).
  bool WaitQuiet(double quietSec, double timeoutSec = 20);
  // Waits until both the terminal and the pipe are closed and the child has
  // been reaped. Sets the time of the last byte (EOF) in Ended().
  ChildResult WaitExit(double timeoutSec = 60);
  Clock::time_point Ended() const { return ended_; }

  // Starts a new stretch of output: WaitFor searches from here, and
  // BytesSinceMark counts from here.
  void Mark();
  std::int64_t TerminalBytes() const { return static_cast<std::int64_t>(out_.size()); }
  std::int64_t BytesSinceMark() const { return TerminalBytes() - mark_; }
  std::int64_t PipeBytes() const { return pipeBytes_; }
  // The last bytes read from the pipe.
  const std::string& PipeTail() const { return pipeTail_; }
  std::string SinceMark() const { return out_.substr(static_cast<std::size_t>(mark_)); }

 private:
  // Waits up to timeoutMs for output (and, with wantWrite, for room to
  // write); reads what is there. Returns true when something was read.
  bool pump(int timeoutMs, bool wantWrite = false);
  void closeMaster();

  int master_ = -1;
  int pipeR_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  Clock::time_point started_;
  Clock::time_point ended_;
  std::string out_;  // everything written to the terminal
  std::int64_t mark_ = 0;
  std::int64_t pipeBytes_ = 0;
  std::string pipeTail_;
};

}  // namespace vell::bench
