// Helpers shared by the search library's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_source.h"
#include "search/find.h"
#include "search/pattern.h"

namespace vell::search {

inline Pattern MustCompile(const std::string& text, PatternOptions options = {}) {
  std::string error;
  auto p = Pattern::Compile(text, options, error);
  EXPECT_TRUE(p.has_value()) << text << ": " << error;
  if (!p) return *Pattern::Compile("$^x", {}, error);  // matches nothing; the test has failed
  return *p;
}

// The matches of `pattern` in one line as (begin, end) pairs.
inline std::vector<std::pair<std::int64_t, std::int64_t>> MatchesOf(const Pattern& pattern,
                                                                    const std::string& line) {
  const std::vector<std::string> lines{line};
  const core::VectorLines text(lines);
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const Match& m : MatchesIn(pattern, text, 0, 0)) out.emplace_back(m.Start.Col, m.End.Col);
  return out;
}

}  // namespace vell::search
