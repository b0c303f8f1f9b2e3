// An editor model driven by keys in the key notation, as a terminal would
// drive it: one event per key or paste, the terminal 80 by 24.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/invariants.h"
#include "editor/model.h"
#include "tui/notation.h"

namespace vell::testsupport {

inline std::unique_ptr<editor::Model> Start(std::vector<std::string> lines,
                                            core::Position at = {}) {
  auto m = editor::NewModel(std::move(lines), at);
  m->Update(tui::WindowSizeEvent{80, 24});
  return m;
}

// Types keys, one event each, checking the invariants after every one.
inline void Type(editor::Model& m, std::string_view keys) {
  const tui::ParsedKeys parsed = tui::ParseKeys(keys);
  ASSERT_EQ(parsed.Error, "") << keys;
  for (const auto& s : parsed.Strokes) {
    if (auto ev = tui::EventOf(s)) m.Update(*ev);
    const auto broken = editor::CheckInvariants(m);
    ASSERT_FALSE(broken.has_value()) << *broken << " in " << keys;
  }
}

inline std::string ErrorText(editor::Model& m) {
  return m.CommandError() ? m.CommandError()->message : std::string();
}

}  // namespace vell::testsupport
