// The marks of one buffer: a to z set with m, and the place the last jump
// started from. Each follows its line as lines are inserted or deleted
// above it, and goes when its line is deleted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/position.h"

namespace vell::core {

class MarkTable {
 public:
  // Whether name is a mark: a to z, '\'' and '`' (both the jump mark).
  static bool IsMark(char32_t name);

  // Names that are no mark are ignored.
  void Set(char32_t name, Position at);
  std::optional<Position> Get(char32_t name) const;

  // The lines first .. first+removed-1 were replaced by inserted lines
  // (first and removed already inside the buffer as it was). A mark below
  // them moves by the difference; a mark on one of them stays when a line
  // is still at its place (the line was rewritten) and goes otherwise.
  void Follow(std::int64_t first, std::int64_t removed, std::int64_t inserted);

  // Calls f(name, position) for every mark set, a to z first, then '\''.
  template <class F>
  void ForEach(F f) const {
    for (std::size_t i = 0; i < marks_.size(); ++i) {
      if (marks_[i]) f(nameAt(i), *marks_[i]);
    }
  }

 private:
  static constexpr std::size_t kJump = 26;
  std::array<std::optional<Position>, 27> marks_{};

  static std::optional<std::size_t> slot(char32_t name);
  static char32_t nameAt(std::size_t i) {
    return i == kJump ? U'\'' : U'a' + static_cast<char32_t>(i);
  }
};

}  // namespace vell::core
