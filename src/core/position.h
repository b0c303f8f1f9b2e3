// A place in the text: a line counted from 0 and a byte offset into it.
#pragma once

#include <cstdint>

namespace vell::core {

struct Position {
  std::int64_t Line = 0;
  std::int64_t Col = 0;

  bool operator==(const Position&) const = default;
};

inline bool Before(Position a, Position b) {
  return a.Line < b.Line || (a.Line == b.Line && a.Col < b.Col);
}

}  // namespace vell::core
