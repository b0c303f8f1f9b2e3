// A screen row as runs of text, each in one style. Whoever builds a row
// appends text with the style it is to have; neighbouring text of one
// style joins one run, so a long stretch of one colour costs its bytes
// and one pair of SGR sequences, not a pair per character. Only Render
// turns styles into escape sequences. A row refers to the styles it is
// given (a table of them), which must outlive it.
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
  void Append(std::string_view text, const Style& s = PlainStyle());
  // The run that text of style s goes into next, to append to it in place
  // (a plain run for an empty style).
  std::string& Tail(const Style& s = PlainStyle());
  // Appends n blanks in style s.
  void Blanks(std::int64_t n, const Style& s = PlainStyle());
  // Appends every run of other.
  void Append(const StyledRow& other);

  bool Empty() const;
  // The text without styles.
  std::string Plain() const;
  // The row with each run rendered by its style (SGR sequences around it).
  std::string Render() const;
  void RenderTo(std::string& out) const;

 private:
  static const Style& PlainStyle();
  struct Run {
    const Style* Look;
    std::string Text;
  };
  std::vector<Run> runs_;
};

}  // namespace vell::tui
