#include "command/source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "command/file_handlers.h"
#include "command/registry.h"

namespace vell::command {

namespace {

// Scripts that source scripts: past this depth a file sourcing itself
// stops instead of running for ever.
constexpr int kMaxDepth = 16;
int depth = 0;

}  // namespace

std::string ConfigPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/vell/config";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.config/vell/config";
}

ScriptResult RunScript(core::Model& m, const std::string& path, const std::string& shown) {
  ScriptResult r;
  if (depth >= kMaxDepth) {
    r.Problem = "Too many nested scripts: " + shown;
    return r;
  }
  // Only a regular file: reading a folder fails inside the stream, and a
  // fifo or a device could keep the editor waiting for ever.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    r.Problem = "Cannot read " + shown + ": " + std::strerror(errno);
    return r;
  }
  if (S_ISDIR(st.st_mode)) {
    r.Problem = "Cannot read " + shown + ": it is a folder";
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.Problem = "Cannot read " + shown + ": it is not a regular file";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.Problem = "Cannot read " + shown + ": " + std::strerror(errno);
    return r;
  }
  r.Read = true;
  ++depth;
  std::string line;
  try {
    for (std::int64_t number = 1; std::getline(in, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t start = line.find_first_not_of(" \t:");
      if (start == std::string::npos || line[start] == '"') continue;
      const core::MaybeError err = DefaultRegistry().Execute(m, line.substr(start));
      if (err && !core::IsQuiet(*err)) r.Errors.push_back(shown + ":" + std::to_string(number) + ": " + err->message);
      if (m.QuitRequested()) break;
    }
  } catch (const std::ios_base::failure&) {
    // A read that failed part way (the file vanished, a disk error): what
    // ran stays, and the rest is said to be lost.
    r.Errors.push_back("Cannot read " + shown + " to its end: " + std::strerror(errno));
  }
  --depth;
  return r;
}

core::MaybeError cmdSource(core::Model& m, const std::vector<std::string>& args, bool) {
  if (args.size() != 1) return core::Error{args.empty() ? "Argument required" : "Only one file name is allowed"};
  std::string path;
  if (auto err = ExpandFileName(m, args.front(), path)) return err;
  if (path.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    path = std::string(home != nullptr ? home : "") + path.substr(1);
  }
  const ScriptResult r = RunScript(m, path, args.front());
  if (!r.Read) return core::Error{r.Problem};
  if (r.Errors.empty()) return std::nullopt;
  std::string all;
  for (const std::string& e : r.Errors) all += (all.empty() ? "" : "\n") + e;
  return core::Error{all};
}

}  // namespace vell::command
