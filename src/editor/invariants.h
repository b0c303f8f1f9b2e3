// What must hold after every key, whatever was typed: checked by the case
// runner and the fuzzers, so a state no user can recover from is caught at
// the key that made it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "file/identity.h"

#include "editor/model.h"

namespace vell::editor {

// The first broken invariant, in words, or nullopt when all hold. Draws the
// screen when anything it is drawn from changed since the last check (a
// key that changed nothing costs no drawing), so it costs at most what a
// key's repaint costs.
std::optional<std::string> CheckInvariants(const Model& m);

// For each buffer with a file that is as this editor last read or wrote
// it: while the buffer is not modified its text is the file's; once its
// last step is closed, the flag says whether its history is away from the
// state last written, and that state, worked out from the current text
// through the steps between, is the file's text. Reads each file and
// copies each buffer's text, so it costs what the texts cost: for the
// fuzzers over small files.
std::optional<std::string> CheckBufferFiles(const Model& m);

// The same check run key after key: a buffer is checked again only once
// something the check reads has changed (its text, its history's state,
// its flag, its file), so keys that change none of them cost a stat.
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
};

}  // namespace vell::editor
