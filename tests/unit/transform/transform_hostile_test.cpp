// The line transforms over hostile lines and arguments: nothing crashes or
// reads outside the text (the sanitizer build checks that), a refusal says
// why, and a cursor lands inside the new text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "transform/case_change.h"
#include "transform/indent.h"
#include "transform/join.h"
#include "transform/number.h"
#include "transform/replace_char.h"

namespace vell::transform {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(TransformHostileTest, EveryTransformOnEveryLine) {
  const std::vector<std::string> lines = {
      "", std::string("\0-\0" "9\0", 5), "\xFF\xFE\xC3", "0x", "0x\xFF", "-", "--9", "\xE2\x82\xAC\xC3",
      "\t \t", std::string(10000, '9'), "0x" + std::string(40, 'F'), "\xF4\x90\x80\x80" "7"};
  const std::vector<std::int64_t> cols = {kMin, -1, 0, 1, 2, 3, 9999, kMax};
  const std::vector<std::int64_t> counts = {kMin, -1, 0, 1, 2, 999999999, kMax};
  const core::VectorLines text(lines);
  for (std::int64_t y = 0; y < text.LineCount(); ++y) {
    const std::string_view line = text.Line(y);
    for (std::int64_t n : counts) {
      for (JoinStyle style : {JoinStyle::Spaced, JoinStyle::Plain}) {
        const Outcome<Joined> j = JoinLines(text, y, n, style);
        if (j) {
          EXPECT_LE(j.Value->CursorCol, static_cast<std::int64_t>(j.Value->Line.size()));
        } else {
          EXPECT_FALSE(j.Error.empty());
        }
      }
      // A billion shifts builds a line of half a gigabyte, which is allowed
      // but too slow for this test; the largest counts are refused at once.
      if (n != 999999999) {
        const Outcome<std::string> s = ShiftLine(line, n, {4, 8, n % 2 == 0});
        if (!s) {
          EXPECT_EQ(s.Error, kTooLongMessage);
        }
      }
      for (std::int64_t col : cols) {
        const Outcome<NumberChanged> a = AddToNumber(line, col, n);
        if (a) {
          EXPECT_LT(a.Value->CursorCol, static_cast<std::int64_t>(a.Value->Line.size()));
        }
        const CaseToggled t = ToggleCase(line, col, n);
        EXPECT_LE(t.CursorCol, static_cast<std::int64_t>(t.Line.size()));
        for (const char* r : {"x", "\r", "\xC3\xA9", ""}) {
          const Outcome<Replaced> rep = ReplaceChars(line, col, n, r);
          if (!rep) {
            EXPECT_FALSE(rep.Error.empty());
          }
        }
        for (core::SpanKind kind : {core::SpanKind::CharExclusive, core::SpanKind::CharInclusive,
                                    core::SpanKind::Lines, core::SpanKind::Block}) {
          const core::Span span{kind, {y, col}, {y + n % 3, col / 2 + n % 5}};
          ChangeCaseInSpan(text, span, CaseChange::Toggle);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vell::transform
