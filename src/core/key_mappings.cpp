/*
 * Keeps mappings in one unsorted list, scanned from the start; Set lets no two rows share mode and
 * keys, so the first match is the only one.
 */
#include "core/key_mappings.h"

#include <algorithm>

namespace vell::core {

void KeyMappings::Set(Mapping m) {
  for (Mapping& r : rows_) {
    if (r.Mode == m.Mode && r.Keys == m.Keys) {
      // Overwriting in place keeps the row's position in Rows().
      r = std::move(m);
      return;
    }
  }
  rows_.push_back(std::move(m));
}

bool KeyMappings::Remove(MapMode mode, const std::vector<tui::Key>& keys) {
  const auto it = std::find_if(rows_.begin(), rows_.end(),
                               [&](const Mapping& r) { return r.Mode == mode && r.Keys == keys; });
  if (it == rows_.end()) return false;
  rows_.erase(it);
  return true;
}

bool KeyMappings::AnyIn(MapMode mode) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const Mapping& r) { return r.Mode == mode; });
}

const Mapping* KeyMappings::Find(MapMode mode, const std::vector<tui::Key>& keys) const {
  for (const Mapping& r : rows_) {
    // Points into rows_, so it must not be kept across a Set or Remove.
    if (r.Mode == mode && r.Keys == keys) return &r;
  }
  return nullptr;
}

bool KeyMappings::IsPrefix(MapMode mode, const std::vector<tui::Key>& keys) const {
  for (const Mapping& r : rows_) {
    // The size test keeps std::equal inside r.Keys and rules out exact matches: with only "ab"
    // mapped, "a" gives true, "ab" false.
    if (r.Mode == mode && r.Keys.size() > keys.size() && std::equal(keys.begin(), keys.end(), r.Keys.begin())) {
      return true;
    }
  }
  return false;
}

}  // namespace vell::core
