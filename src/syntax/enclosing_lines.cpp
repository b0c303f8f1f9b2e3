/*
 * Finds the lines around a region that show what it is nested in. For indentation these are the
 * less indented lines above; for brackets, the lines above that open a block still open at the
 * region, and those below that close what is open at its end. The count of open brackets passes
 * from the upward scan through the region to the downward one, so the three steps depend on their
 * order. Limits on bytes and on lines kept bound both scans outside the region.
 */
#include "syntax/enclosing_lines.h"

#include <algorithm>

namespace vell::syntax {

namespace {

// The brackets of a line outside its strings and comments, in order:
// '(' '[' '{' as +1, their closers as -1.
void bracketsOf(std::string_view line, bool hashComments, std::vector<int>& out) {
  out.clear();
  // Starts afresh with each line, so a string or comment begun on an earlier line is not known
  // here.
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    switch (c) {
      case '"':
      case '\'':
      case '`': quote = c; break;
      case '(':
      case '[':
      case '{': out.push_back(1); break;
      case ')':
      case ']':
      case '}': out.push_back(-1); break;
      case '#':
        if (hashComments) return;
        break;
      case '/':
        if (i + 1 < line.size() && line[i + 1] == '/') return;
        if (i + 1 < line.size() && line[i + 1] == '*') {
          const std::size_t close = line.find("*/", i + 2);
          if (close == std::string_view::npos) return;
          // Leaves i on the closing slash, and the loop's own step moves past it.
          i = close + 1;
        }
        break;
      default: break;
    }
  }
}

std::size_t indentOf(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

}  // namespace

Structure StructureOf(std::string_view filetype) {
  if (filetype == "python") return Structure::Indentation;
  if (filetype == "markdown") return Structure::None;
  return Structure::Brackets;
}

EnclosingLines FindEnclosingLines(const core::Buffer& b, std::int64_t first, std::int64_t end,
                                  std::string_view filetype) {
  EnclosingLines out;
  const std::int64_t n = b.LineCount();
  first = std::clamp<std::int64_t>(first, 0, n);
  end = std::clamp<std::int64_t>(end, first, n);
  const Structure s = StructureOf(filetype);
  if (s == Structure::None || first == 0) return out;
  std::int64_t looked = 0;

  if (s == Structure::Indentation) {
    // Each line above with less indentation than the last one kept (blank
    // lines and comments say nothing).
    std::size_t indent = SIZE_MAX;
    // The first line in the region that is not blank sets the indentation. If there is none,
    // SIZE_MAX stays and the nearest line above with code is kept whatever its indentation.
    for (std::int64_t i = first; i < end && indent == SIZE_MAX; ++i) {
      const std::string_view l = b.Line(i);
      if (indentOf(l) < l.size()) indent = indentOf(l);
    }
    for (std::int64_t i = first - 1; i >= 0 && indent > 0 && looked < kEnclosingScanBytes &&
                                     static_cast<std::int64_t>(out.Openers.size()) < kMaxEnclosingLines;
         --i) {
      const std::string_view l = b.Line(i);
      looked += static_cast<std::int64_t>(l.size()) + 1;
      const std::size_t at = indentOf(l);
      if (at == l.size() || l[at] == '#' || at >= indent) continue;
      out.Openers.push_back(i);
      // From an indentation of 8, lines above at 4, 8 and 0 keep the first and the last; at 0 the
      // scan ends, as nothing can be less.
      indent = at;
    }
    std::reverse(out.Openers.begin(), out.Openers.end());
    return out;
  }

  const bool hash = filetype == "bash";
  std::vector<int> marks;
  // Up from the region: a closer waits for its opener; an opener with
  // none waiting is one the region starts inside.
  std::int64_t waiting = 0, open = 0;
  for (std::int64_t i = first - 1; i >= 0 && looked < kEnclosingScanBytes &&
                                   static_cast<std::int64_t>(out.Openers.size()) < kMaxEnclosingLines;
       --i) {
    const std::string_view l = b.Line(i);
    looked += static_cast<std::int64_t>(l.size()) + 1;
    bracketsOf(l, hash, marks);
    bool opens = false;
    // Goes from right to left, as the scan moves upward. In `} else {` the opener has no closer
    // waiting and marks the line; the `}` then waits for the `{` of the `if` above, which is
    // therefore not listed.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
      if (*it < 0) {
        ++waiting;
      } else if (waiting > 0) {
        --waiting;
      } else {
        opens = true;
        ++open;
      }
    }
    if (opens) out.Openers.push_back(i);
  }
  std::reverse(out.Openers.begin(), out.Openers.end());

  // Down through the region and past it: the lines that close what is
  // still open at its end.
  for (std::int64_t i = first; i < end; ++i) {
    bracketsOf(b.Line(i), hash, marks);
    // Held at 0, so a closer without an opener does not cancel a bracket opened later.
    for (int m : marks) open = std::max<std::int64_t>(0, open + m);
  }
  looked = 0;
  std::int64_t inner = 0;  // brackets opened past the region's end
  for (std::int64_t i = end; i < n && open > 0 && looked < kEnclosingScanBytes &&
                             static_cast<std::int64_t>(out.Closers.size()) < kMaxEnclosingLines;
       ++i) {
    const std::string_view l = b.Line(i);
    looked += static_cast<std::int64_t>(l.size()) + 1;
    bracketsOf(l, hash, marks);
    bool closes = false;
    for (int m : marks) {
      if (m > 0) {
        ++inner;
      } else if (inner > 0) {
        // Closers are first used up by brackets opened below the region; only the remaining ones
        // close what encloses it.
        --inner;
      } else if (open > 0) {
        closes = true;
        --open;
      }
    }
    if (closes) out.Closers.push_back(i);
  }
  return out;
}

}  // namespace vell::syntax
