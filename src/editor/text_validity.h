// A check for the case runner and the fuzzers, beside the invariants:
// the text of a buffer that was valid UTF-8 is still valid after every
// key, so no edit splits a character. It remembers what it saw of each
// buffer, and reads a buffer again only when its text has changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "editor/model.h"

namespace vell::editor {

class TextValidity {
 public:
  // The first buffer whose valid text turned invalid since the last call,
  // in words, or nullopt. A buffer first seen invalid (a file read as it
  // is) is not held to it.
  std::optional<std::string> Check(const Model& m);

 private:
  struct Seen {
    std::uint64_t changes = 0;
    bool valid = false;
  };
  std::unordered_map<std::int64_t, Seen> seen_;  // by buffer id
};

}  // namespace vell::editor
