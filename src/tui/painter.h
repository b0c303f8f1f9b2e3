// Turns successive screen texts into the bytes that update a terminal:
// only changed rows are rewritten, each clipped to the terminal's width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vell::tui {

class Painter {
 public:
  // trueColor false: 24-bit colours are mapped to the 256-colour palette.
  explicit Painter(bool trueColor = true) : trueColor_(trueColor) {}

  // The bytes to write so the terminal shows screen (rows separated by
  // "\n", styled with SGR sequences) on a width x height terminal. Only SGR
  // sequences of the screen text reach the terminal; every other control
  // character is shown as U+FFFD (a tab as one blank).
  std::string Paint(std::string_view screen, std::int64_t width, std::int64_t height);
  // Forget what is on the terminal: the next Paint rewrites every row.
  void Invalidate();

  // One row as the painter writes it: clipped to width cells, control
  // characters made harmless, colours mapped; no cursor movement. It ends
  // with an attribute reset when it set any. cells is set to the number of
  // cells it covers.
  static std::string RenderRow(std::string_view row, std::int64_t width, bool trueColor,
                               std::int64_t& cells);

 private:
  bool trueColor_;
  std::int64_t width_ = -1;
  std::int64_t height_ = -1;
  std::vector<std::string> rows_;  // what each terminal row shows now
};

// The xterm 256-colour palette entry (16-255) nearest to a 24-bit colour.
int Nearest256(int r, int g, int b);

}  // namespace vell::tui
