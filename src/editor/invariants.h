// What must hold after every key, whatever was typed: checked by the case
// runner and the fuzzers, so a state no user can recover from is caught at
// the key that made it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "file/identity.h"

#include "editor/model.h"

namespace vell::editor {

// Whether the check draws the screen to count its rows: when anything it
// is drawn from changed since the last drawing (a key that changed
// nothing costs no drawing), or not this time (a fuzzer that draws every
// few keys; the rest is checked all the same).
enum class ScreenCheck { IfChanged, Skip };

// The first broken invariant, in words, or nullopt when all hold. Costs at
// most what a key's repaint costs.
std::optional<std::string> CheckInvariants(const Model& m, ScreenCheck screen = ScreenCheck::IfChanged);

// For each buffer with a file that is as this editor last read or wrote
// it: while the buffer is not modified its text is the file's; once its
// last step is closed, the flag says whether its history is away from the
// state last written, and that state, worked out from the current text
// through the steps between, is the file's text. Reads each file and
// copies each buffer's text, so it costs what the texts cost: for the
// fuzzers over small files.
std::optional<std::string> CheckBufferFiles(const Model& m);

// The same check run key after key: a buffer is checked again only once
// something of it the check reads has changed (its text, its history's
// state, its flag, the identity it keeps of its file), and only then is
// its file looked at, so keys that change none of them cost nothing.
class BufferFilesCheck {
 public:
  std::optional<std::string> Run(const Model& m);

 private:
  struct Seen {
    std::int64_t Id = 0;
    std::uint64_t Version = 0;
    std::int64_t Current = 0;
    std::int64_t Saved = 0;
    bool Modified = false;
    std::optional<file::FileIdentity> Identity;
    std::optional<file::FileIdentity> Disk;
    bool operator==(const Seen&) const = default;
  };
  std::map<const core::Buffer*, Seen> seen_;
  // Each file's bytes as last read, with its identity then.
  std::map<std::string, std::pair<file::FileIdentity, std::string>> files_;
};

}  // namespace vell::editor
