/*
 * Builds a process identity from the pid and two values read from /proc, and later tests whether
 * that process still runs. CurrentProcess and IsRunning share the same readers, so stored and
 * fresh values compare exactly. Nothing is cached; each call reads /proc again.
 */
#include "journal/owner.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include <fmt/format.h>

#include "journal/file_io.h"

namespace vell::journal {
namespace {

std::optional<std::string> readSmallFile(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return std::nullopt;
  // The buffer has a fixed size because files in /proc report a size of 0; text past 4096 bytes is
  // left out.
  std::string text(4096, '\0');
  auto got = ReadAt(fd.Get(), 0, text.data(), static_cast<std::int64_t>(text.size()), path);
  if (!got) return std::nullopt;
  text.resize(static_cast<std::size_t>(got.Value()));
  return text;
}

std::string currentBootId() {
  auto text = readSmallFile("/proc/sys/kernel/random/boot_id");
  if (!text) return {};
  while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
  return *text;
}

}  // namespace

std::optional<std::uint64_t> ProcessStartTime(std::int64_t pid) {
  auto text = readSmallFile(fmt::format("/proc/{}/stat", pid));
  if (!text) return std::nullopt;
  // The command name (field 2) is in parentheses and may itself hold
  // spaces and parentheses, so the fields are counted after the last ')'.
  auto close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(*text).substr(close + 1);
  // rest starts with " S ppid ...": field 3 is the first word.
  int field = 2;
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    std::size_t start = i;
    while (i < rest.size() && rest[i] != ' ') ++i;
    if (start == i) break;
    ++field;
    if (field == 22) {
      std::uint64_t v = 0;
      auto [p, ec] = std::from_chars(rest.data() + start, rest.data() + i, v);
      // Digits must fill the whole word, so a partly numeric field gives nullopt rather than a
      // wrong time.
      if (ec != std::errc() || p != rest.data() + i) return std::nullopt;
      return v;
    }
  }
  return std::nullopt;
}

ProcessIdentity CurrentProcess() {
  ProcessIdentity id;
  id.Pid = ::getpid();
  id.BootId = currentBootId();
  id.StartTime = ProcessStartTime(id.Pid).value_or(0);
  return id;
}

bool IsRunning(const ProcessIdentity& owner) {
  // kill treats 0 and negative pids as process groups, so they must not reach it.
  if (owner.Pid <= 0) return false;
  std::string boot = currentBootId();
  // An unknown boot id on either side proves nothing, so the pid decides.
  if (!boot.empty() && !owner.BootId.empty() && boot != owner.BootId) return false;
  // Signal 0 delivers nothing and only probes. EPERM means the process exists under another user,
  // so only ESRCH counts as gone.
  if (::kill(static_cast<pid_t>(owner.Pid), 0) != 0 && errno == ESRCH) return false;
  auto start = ProcessStartTime(owner.Pid);
  if (!start) return true;  // alive but unreadable: assume it is the owner
  return *start == owner.StartTime;
}

}  // namespace vell::journal
