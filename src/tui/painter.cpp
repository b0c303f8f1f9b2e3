#include "tui/painter.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/character.h"
#include "tui/utf8.h"

namespace vell::tui {

namespace {

// Terminal sizes come from a 16-bit field; anything larger is clamped so
// no row table or output grows with a nonsense size.
constexpr std::int64_t kMaxCells = 65535;
// An SGR sequence longer than this is not passed on.
constexpr std::size_t kMaxSgr = 128;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A colour component: the decimal text, clamped to 0..255.
int component(std::string_view s) {
  int v = 0;
  for (char c : s) {
    if (!isDigit(c)) return 0;
    v = std::min(v * 10 + (c - '0'), 255);
  }
  return v;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(s.substr(start));
      return parts;
    }
    parts.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
}

bool isColorSelector(std::string_view p) { return p == "38" || p == "48" || p == "58"; }

// SGR parameters with every 24-bit colour replaced by its nearest palette
// entry, in both the ';' and the ':' forms.
std::string mapColors(std::string_view params) {
  const auto ps = split(params, ';');
  std::vector<std::string> out;
  for (std::size_t k = 0; k < ps.size(); ++k) {
    const std::string_view p = ps[k];
    if (isColorSelector(p) && k + 4 < ps.size() && ps[k + 1] == "2") {
      out.push_back(fmt::format(
          "{};5;{}", p, Nearest256(component(ps[k + 2]), component(ps[k + 3]), component(ps[k + 4]))));
      k += 4;
      continue;
    }
    if (p.find(':') != std::string_view::npos) {
      const auto sub = split(p, ':');
      if (sub.size() >= 5 && isColorSelector(sub[0]) && sub[1] == "2") {
        const std::size_t n = sub.size();
        out.push_back(fmt::format(
            "{}:5:{}", sub[0],
            Nearest256(component(sub[n - 3]), component(sub[n - 2]), component(sub[n - 1]))));
        continue;
      }
    }
    out.emplace_back(p);
  }
  return fmt::format("{}", fmt::join(out, ";"));
}

}  // namespace

int Nearest256(int r, int g, int b) {
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  static constexpr std::array<int, 6> level = {0, 95, 135, 175, 215, 255};
  // The cube's axes are independent, so the nearest level per component
  // gives the nearest cube colour.
  auto nearestLevel = [](int v) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < level.size(); ++k)
      if (std::abs(v - level[k]) < std::abs(v - level[best])) best = k;
    return best;
  };
  auto sq = [](int v) { return v * v; };
  const std::size_t ri = nearestLevel(r), gi = nearestLevel(g), bi = nearestLevel(b);
  const int cube = 16 + static_cast<int>(36 * ri + 6 * gi + bi);
  const int cubeDist = sq(r - level[ri]) + sq(g - level[gi]) + sq(b - level[bi]);
  int gray = 0;
  int grayDist = -1;
  for (int k = 0; k < 24; ++k) {
    const int l = 8 + 10 * k;
    const int d = sq(r - l) + sq(g - l) + sq(b - l);
    if (grayDist < 0 || d < grayDist) {
      gray = 232 + k;
      grayDist = d;
    }
  }
  return grayDist < cubeDist ? gray : cube;
}

std::string Painter::RenderRow(std::string_view row, std::int64_t width, bool trueColor,
                               std::int64_t& cells) {
  std::string out;
  cells = 0;
  bool styled = false;
  auto put = [&](std::string_view text, std::int64_t w) {
    if (cells + w > width) return false;  // never split a character at the edge
    out += text;
    cells += w;
    return true;
  };
  std::size_t i = 0;
  while (i < row.size()) {
    if (row[i] == '\x1b') {
      std::size_t j = i + 1;
      if (j < row.size() && row[j] == '[') {
        ++j;
        while (j < row.size() && j - i <= kMaxSgr &&
               (isDigit(row[j]) || row[j] == ';' || row[j] == ':'))
          ++j;
        if (j < row.size() && row[j] == 'm' && j - i <= kMaxSgr) {
          const std::string_view params = row.substr(i + 2, j - i - 2);
          out += "\x1b[";
          out += trueColor ? std::string(params) : mapColors(params);
          out += 'm';
          styled = true;
          i = j + 1;
          continue;
        }
      }
      // Any other escape sequence is shown, never obeyed.
      if (!put(utf8::kReplacement, 1)) break;
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 1;
    const utf8::Status st = utf8::Decode(row.substr(i), cp, len);
    bool fits;
    if (st == utf8::Status::Incomplete) {
      fits = put(utf8::kReplacement, 1);
      len = row.size() - i;
    } else if (st == utf8::Status::Invalid) {
      fits = put(utf8::kReplacement, 1);
    } else if (cp == '\t') {
      fits = put(" ", 1);
    } else if (utf8::IsControl(cp)) {
      fits = put(utf8::kReplacement, 1);
    } else {
      // The whole character (a base and what joins it) goes out as one,
      // as wide as the editor counts it; a style change ends it.
      const std::size_t stop = std::min(row.find('\x1b', i), row.size());
      const std::string_view rest = row.substr(i, stop - i);
      len = static_cast<std::size_t>(std::max<std::int64_t>(core::NextCharStart(rest, 0), 1));
      const std::string_view ch = rest.substr(0, len);
      fits = put(ch, core::CharCells(ch));
    }
    if (!fits) break;
    i += len;
  }
  if (styled) out += "\x1b[0m";
  return out;
}

std::string Painter::Paint(std::string_view screen, std::int64_t width, std::int64_t height) {
  width = std::clamp<std::int64_t>(width, 0, kMaxCells);
  height = std::clamp<std::int64_t>(height, 0, kMaxCells);
  std::string out;
  const bool full = width != width_ || height != height_;
  if (full) {
    width_ = width;
    height_ = height;
    rows_.assign(static_cast<std::size_t>(height), std::string());
    if (width > 0 && height > 0) out += "\x1b[0m";
  }
  if (width == 0 || height == 0) return out;

  std::size_t start = 0;
  bool more = true;  // screen rows left
  for (std::int64_t r = 0; r < height; ++r) {
    std::string_view row;
    if (more) {
      const std::size_t nl = screen.find('\n', start);
      if (nl == std::string_view::npos) {
        row = screen.substr(start);
        more = false;
      } else {
        row = screen.substr(start, nl - start);
        start = nl + 1;
      }
    }
    std::int64_t cells = 0;
    std::string line = RenderRow(row, width, trueColor_, cells);
    // A row that fills the width needs no clearing; erasing there would
    // also wipe the last cell on terminals that hold the cursor on it.
    if (cells < width) line += "\x1b[K";
    auto& old = rows_[static_cast<std::size_t>(r)];
    if (!full && old == line) continue;
    out += fmt::format("\x1b[{};1H", r + 1);
    out += line;
    old = std::move(line);
  }
  return out;
}

void Painter::Invalidate() {
  width_ = -1;
  height_ = -1;
  rows_.clear();
}

}  // namespace vell::tui
