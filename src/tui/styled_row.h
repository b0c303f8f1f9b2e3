// A screen row as runs of text, each in one style. Whoever builds a row
// appends text with the style it is to have; neighbouring text of one
// style joins one run, so a long stretch of one colour costs its bytes
// and one pair of SGR sequences, not a pair per character. Only Render
// turns styles into escape sequences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/style.h"

namespace vell::tui {

class StyledRow {
 public:
  // Appends text in style s (an empty style: plain text).
  void Append(std::string_view text, const Style& s = Style());
  // The run that text of style s goes into next, to append to it in place
  // (a plain run for an empty style).
  std::string& Tail(const Style& s = Style());
  // Appends n blanks in style s.
  void Blanks(std::int64_t n, const Style& s = Style());
  // Appends every run of other.
  void Append(const StyledRow& other);

  bool Empty() const;
  // The text without styles.
  std::string Plain() const;
  // The row with each run rendered by its style (SGR sequences around it).
  std::string Render() const;
  void RenderTo(std::string& out) const;

 private:
  struct Run {
    Style Look;
    std::string Text;
  };
  std::vector<Run> runs_;
};

}  // namespace vell::tui
