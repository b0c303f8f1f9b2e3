// The new motions over hostile texts and places: answers stay inside the
// text and nothing reads outside it (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "motion/bracket.h"
#include "motion/find_char.h"
#include "motion/line_pos.h"
#include "motion/paragraph.h"
#include "motion/word_back.h"

namespace vell::motion {
namespace {

using core::Position;

// Each text is crossed with each start place and each count, and every position a motion gives
// back goes through one check, the inside lambda. FindChar works on one line and answers with a
// bare column, so it has its own loop and a tighter bound. No exact answers are compared, so a
// motion may land anywhere that exists.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(MotionHostileTest, AnswersStayInsideTheText) {
  // The explicit length keeps the NUL bytes, since a plain literal would end at the first one. The
  // last text opens 50000 brackets of one kind and closes 50000 of another.
  const std::vector<std::vector<std::string>> texts = {
      {},
      {""},
      {std::string("\0(\0)\0", 5), "\xFF\xC3", "\xE2\x82", "", "  "},
      {"((((", "]]}}", "\xF0\x9F\x98", "\t\t"},
      {std::string(50000, '(') + std::string(50000, ']')},
  };
  const std::vector<Position> places = {{0, 0}, {0, -1}, {-1, 0}, {1, 1}, {2, 3}, {4, 1}, {0, 99999},
                                        {kMax, kMax}, {kMin, kMin}};
  const std::vector<std::int64_t> counts = {kMin, 0, 1, 3, 999999999, kMax};
  for (const auto& lines : texts) {
    const core::VectorLines text(lines);
    // A position on a line of the text, its column at most one past the end;
    // an empty buffer's only place is (0, 0).
    auto inside = [&](Position p) {
      if (text.LineCount() == 0) return p == Position{0, 0};
      // The line is checked before the column because && then stops before text.Line is asked for
      // a line that does not exist.
      return p.Line >= 0 && p.Line < text.LineCount() && p.Col >= 0 &&
             p.Col <= static_cast<std::int64_t>(text.Line(p.Line).size());
    };
    for (Position at : places) {
      if (auto m = MatchBracket(text, at)) {
        EXPECT_TRUE(inside(*m));
      }
      for (std::int64_t n : counts) {
        EXPECT_TRUE(inside(ParagraphForward(text, at, n)));
        EXPECT_TRUE(inside(ParagraphBackward(text, at, n)));
        EXPECT_TRUE(inside(BackWORDStart(text, at, n)));
        EXPECT_TRUE(inside(BackWordEnd(text, at, n)));
        EXPECT_TRUE(inside(BackWORDEnd(text, at, n)));
        EXPECT_TRUE(inside(LastNonBlank(text, at, n)));
        if (auto p = LineDownFirstNonBlank(text, at, n)) {
          EXPECT_TRUE(inside(*p));
        }
        if (auto p = LineUpFirstNonBlank(text, at, n)) {
          EXPECT_TRUE(inside(*p));
        }
        // Only at.Col is used here, so a column chosen for one line also meets shorter and empty
        // ones.
        for (std::int64_t y = 0; y < text.LineCount(); ++y) {
          const std::string_view line = text.Line(y);
          for (FindKind k : {FindKind::To, FindKind::ToBack, FindKind::Till, FindKind::TillBack}) {
            for (bool repeat : {false, true}) {
              for (const char* target : {"(", "\xC3", ""}) {
                const std::optional<std::int64_t> col = FindChar(line, at.Col, k, target, n, repeat);
                if (col) {
                  // A found column must lie on a byte, so the line's size itself is refused, and
                  // an empty line can only give no answer.
                  EXPECT_TRUE(*col >= 0 && *col < static_cast<std::int64_t>(line.size()));
                }
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vell::motion
