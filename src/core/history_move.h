// A move through the undo history, as the keys and colon commands ask for
// it: u, ctrl+r, g-, g+, :undo, :redo, :earlier, :later.
#pragma once

#include <cstdint>

namespace vell::core {

struct HistoryMove {
  enum class Kind {
    Undo,         // back Count steps along the current branch
    Redo,         // forward Count steps along the branch last visited
    ToChange,     // to the state right after change number Count (0: the start)
    Earlier,      // back Count states in the order they were made, across branches
    Later,        // forward Count states in that order
    EarlierTime,  // to the state as it was Count seconds before the current one
    LaterTime,    // to the state as it was Count seconds after the current one
  };
  Kind What = Kind::Undo;
  std::int64_t Count = 1;
};

}  // namespace vell::core
