// The process that keeps a journal, told apart from every other process
// even across reboots and reused pids: a pid alone can be reused, so the
// boot it ran in and its start time are kept alongside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vell::journal {

struct ProcessIdentity {
  std::int64_t Pid = 0;
  std::string BootId;          // /proc/sys/kernel/random/boot_id, empty if unknown
  std::uint64_t StartTime = 0;  // clock ticks after boot, field 22 of /proc/<pid>/stat

  bool operator==(const ProcessIdentity&) const = default;
};

ProcessIdentity CurrentProcess();

// The start time of a running process, nullopt when there is no such
// process or it cannot be read.
std::optional<std::uint64_t> ProcessStartTime(std::int64_t pid);

// Whether `owner` still runs: this boot, the pid alive, the same start
// time. When the system hides that information the answer leans to
// "running", so two editors never write one journal.
bool IsRunning(const ProcessIdentity& owner);

}  // namespace vell::journal
