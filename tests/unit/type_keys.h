// Keys typed into a real editor model through Update, as the terminal
// layer delivers them, written in the key notation ("d2w", "<esc>",
// "<[pasted]>"). Notation that does not read fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "editor/model.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace vell::testsupport {

// Gives back Quit if any event asked for it, else None.
inline tui::Cmd TypeKeys(editor::Model& m, std::string_view notation) {
  const tui::ParsedKeys parsed = tui::ParseKeys(notation);
  EXPECT_EQ(parsed.Error, "") << notation;
  tui::Cmd result = tui::Cmd::None;
  for (const auto& stroke : parsed.Strokes) {
    if (auto ev = tui::EventOf(stroke)) {
      if (m.Update(*ev) == tui::Cmd::Quit) result = tui::Cmd::Quit;
    }
  }
  return result;
}

}  // namespace vell::testsupport
