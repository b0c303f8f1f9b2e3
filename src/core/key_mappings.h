// Key mappings: in a mode, a sequence of keys typed stands for other keys.
// :map and its mode forms fill the table; the key handler reads it. A
// mapping made with a "nore" command plays its keys as they are; any
// other plays them through the mappings again, down to kMaxMapDepth.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tui/key.h"
#include "tui/notation.h"

namespace vell::core {

enum class MapMode { Normal, Visual, Insert, CommandLine };

inline constexpr int kMaxMapDepth = 100;
inline constexpr const char* kRecursiveMapping = "Recursive mapping: stopped after 100 expansions";

struct Mapping {
  MapMode Mode = MapMode::Normal;
  std::vector<tui::Key> Keys;        // what is typed
  std::vector<tui::Stroke> Strokes;  // what it stands for
  bool NoRemap = false;
  std::string KeysText, StrokesText;  // as given, for the listing
};

class KeyMappings {
 public:
  // Adds the mapping, or replaces the one of the same mode and keys.
  void Set(Mapping m);
  // Removes it; false when there was none.
  bool Remove(MapMode mode, const std::vector<tui::Key>& keys);
  bool Empty() const { return rows_.empty(); }
  bool AnyIn(MapMode mode) const;
  // The mapping whose keys are exactly keys, or null; and whether some
  // mapping's keys are longer and begin with them.
  const Mapping* Find(MapMode mode, const std::vector<tui::Key>& keys) const;
  bool IsPrefix(MapMode mode, const std::vector<tui::Key>& keys) const;
  const std::vector<Mapping>& Rows() const { return rows_; }

 private:
  std::vector<Mapping> rows_;
};

}  // namespace vell::core
