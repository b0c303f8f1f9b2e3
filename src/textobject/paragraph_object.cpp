#include "textobject/paragraph_object.h"

#include <algorithm>
#include <string_view>

#include "core/word_class.h"

namespace vell::textobject {

namespace {

// A line with nothing but blanks separates paragraphs as an empty one does.
bool isBlankLine(const core::LineSource& text, std::int64_t y) {
  const std::string_view line = text.Line(y);
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return core::IsBlankByte(static_cast<unsigned char>(c)); });
}

struct Run {
  std::int64_t First;
  std::int64_t Last;
  bool Blank;
};

class Runs {
 public:
  explicit Runs(const core::LineSource& text) : text_(text) {}

  Run at(std::int64_t y) const {
    const bool blank = isBlankLine(text_, y);
    std::int64_t first = y;
    while (first > 0 && isBlankLine(text_, first - 1) == blank) --first;
    return {first, lastFrom(y, blank), blank};
  }
  // The run that starts at line y.
  Run from(std::int64_t y) const {
    const bool blank = isBlankLine(text_, y);
    return {y, lastFrom(y, blank), blank};
  }
  std::optional<Run> next(const Run& r) const {
    if (r.Last + 1 >= text_.LineCount()) return std::nullopt;
    return from(r.Last + 1);
  }

 private:
  std::int64_t lastFrom(std::int64_t y, bool blank) const {
    while (y + 1 < text_.LineCount() && isBlankLine(text_, y + 1) == blank) ++y;
    return y;
  }

  const core::LineSource& text_;
};

core::Span lines(std::int64_t first, std::int64_t last) {
  return core::Span{core::SpanKind::Lines, {first, 0}, {last, 0}};
}

}  // namespace

// Runs alternate between blank and not, so every step moves to the next
// run and the walk fails at the buffer's end: a huge count costs one pass.
std::optional<core::Span> ParagraphObject(const core::LineSource& text, std::int64_t line, bool around,
                                          std::int64_t count, bool growing) {
  const std::int64_t total = text.LineCount();
  if (total <= 0 || (growing && (line < 0 || line >= total))) return std::nullopt;
  line = std::clamp<std::int64_t>(line, 0, total - 1);
  count = std::max<std::int64_t>(count, 1);
  const Runs runs(text);
  const Run first = growing ? runs.from(line) : runs.at(line);

  if (!around) {
    Run last = first;
    for (std::int64_t i = 1; i < count; ++i) {
      std::optional<Run> n = runs.next(last);
      if (!n) return std::nullopt;
      last = *n;
    }
    return lines(first.First, last.Last);
  }

  // ap: from blank lines, the blank lines and the paragraph after them;
  // from a paragraph, the paragraph and the blank lines after it. Each
  // further count adds a paragraph with the blank lines on its far side.
  Run last = first;
  for (std::int64_t i = 0; i < count; ++i) {
    if (i > 0 || first.Blank) {
      std::optional<Run> n = runs.next(last);
      if (!n) return std::nullopt;
      last = *n;
    }
    if (i + 1 < count || !first.Blank) {
      std::optional<Run> n = runs.next(last);
      if (n) {
        last = *n;
      } else if (i + 1 < count) {
        return std::nullopt;
      }
    }
  }
  std::int64_t from = first.First;
  // A paragraph with no blank lines after it takes those before it.
  if (!last.Blank && !first.Blank && !growing && from > 0) from = runs.at(from - 1).First;
  return lines(from, last.Last);
}

}  // namespace vell::textobject
