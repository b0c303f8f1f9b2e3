// The cell arithmetic under the text area: the word-at-a-time scan for
// plain ASCII and the walk over a line's characters.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/line_cells.h"

namespace vell::editor {
namespace {

// Byte by byte: the run ends at the first byte that is not printable,
// one byte sooner when that byte is outside ASCII (it may be a mark that
// joins the byte before it).
std::int64_t slowRunEnd(const std::string& s, std::int64_t pos, std::int64_t until) {
  const std::int64_t from = pos;
  until = std::min<std::int64_t>(until, static_cast<std::int64_t>(s.size()));
  while (pos < until && PrintableAscii(static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]))) ++pos;
  if (pos > from && pos < static_cast<std::int64_t>(s.size()) &&
      static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]) >= 0x80) {
    --pos;
  }
  return pos;
}

// Every boundary byte at every place of lines around the word and block
// sizes, scanned from every start: the fast scan must stop where the
// byte-by-byte one does, never past a byte that is not printable.
TEST(PrintableRunEnd, StopsAtTheFirstByteThatIsNotPrintable) {
  const std::vector<unsigned char> odd = {0x00, 0x09, 0x1F, 0x7F, 0x80, 0xC3, 0xFF};
  const std::vector<unsigned char> plain = {0x20, 0x41, 0x7E};
  for (std::size_t len : {1u, 7u, 8u, 9u, 31u, 32u, 33u, 40u, 70u}) {
    for (unsigned char p : plain) {
      const std::string base(len, static_cast<char>(p));
      for (unsigned char o : odd) {
        for (std::size_t at = 0; at <= len; ++at) {
          std::string s = base;
          if (at < len) s[at] = static_cast<char>(o);
          for (std::int64_t from = 0; from <= static_cast<std::int64_t>(len); from += 3) {
            for (std::int64_t until : {static_cast<std::int64_t>(len), static_cast<std::int64_t>(len) - 1,
                                       from + 8, std::int64_t{1} << 40}) {
              ASSERT_EQ(PrintableRunEnd(s, from, until), slowRunEnd(s, from, until))
                  << "len " << len << " byte " << int(o) << " at " << at << " from " << from
                  << " until " << until;
            }
          }
        }
      }
    }
  }
  // Neighbouring values that a carry between bytes could confuse.
  std::mt19937 rng(5);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string s(static_cast<std::size_t>(rng() % 48), ' ');
    for (auto& c : s) c = static_cast<char>(rng() % 4 == 0 ? rng() % 256 : 0x20 + rng() % 0x5F);
    const auto n = static_cast<std::int64_t>(s.size());
    const std::int64_t from = n == 0 ? 0 : static_cast<std::int64_t>(rng() % static_cast<unsigned>(n + 1));
    ASSERT_EQ(PrintableRunEnd(s, from, n), slowRunEnd(s, from, n)) << trial;
  }
}

TEST(Advance, StopsAtTheByteOrCellLimit) {
  // "a", a tab (cells 1-3 with stops of 4), 中 (4-5), e + combining mark (6).
  const std::string line = "a\t\xe4\xb8\xad" "e\xcc\x81" "z";
  struct Case {
    std::int64_t untilByte, untilCell;
    CellPos want;
  };
  const std::vector<Case> cases = {
      {100, 0, {0, 0}},  {100, 1, {1, 1}},  {100, 3, {1, 1}},  {100, 4, {2, 4}},
      {100, 5, {2, 4}},  {100, 6, {5, 6}},
      // The mark has no width: it goes with "e", also at the cell limit,
      // and a byte limit inside the two stops before both.
      {100, 7, {8, 7}},  {100, 8, {9, 8}},  {3, 100, {2, 4}},  {4, 100, {2, 4}},
      {5, 100, {5, 6}},  {6, 100, {5, 6}},  {8, 100, {8, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.untilByte << " " << c.untilCell);
    const CellPos p = Advance(line, CellPos{}, c.untilByte, c.untilCell, 4);
    EXPECT_EQ(p.Byte, c.want.Byte);
    EXPECT_EQ(p.Cell, c.want.Cell);
  }
}

}  // namespace
}  // namespace vell::editor
