// What follows a pattern typed at the search prompt: `/pat/e+1`,
// `/pat/s-2` (`b` is `s`), `/pat/+3` (lines: the search is then a linewise
// motion), and `;` with a second search run from where the first lands
// (`/foo/;/bar/e`). An empty pattern (`//e`, `??`) is the last one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vell::search {

struct SearchOffset {
  enum class Kind { None, End, Start, Lines };
  Kind Type = Kind::None;
  std::int64_t N = 0;

  bool operator==(const SearchOffset&) const = default;
};

struct SearchRequest {
  std::string Pattern;      // without its closing delimiter; empty: the last one
  std::string OffsetText;   // as typed, for `n` and the message
  SearchOffset Offset;
  // After `;`: the next search, its delimiter first ("/bar/e", "?x").
  std::optional<std::string> Then;
  std::string Error;        // a bad offset
};

// `typed` is what follows the opening `/` (or `?`, the `delimiter`).
SearchRequest SplitSearch(std::string_view typed, char delimiter);

// "e+1", "s", "-2" and the like; nullopt when it is none of them.
std::optional<SearchOffset> ParseOffset(std::string_view text);

}  // namespace vell::search
