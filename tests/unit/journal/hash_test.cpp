/*
 * Pins the journal's 64-bit hash to fixed results, then checks that Hasher, fed in pieces, agrees
 * with Hash64 over the whole, and that small changes to the input alter the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "journal/hash.h"

using vell::journal::Hash64;
using vell::journal::Hasher;

// Published values of the construction the hash follows: a wrong constant,
// rotation or tail step changes them.
TEST(Hash64, MatchesKnownValues) {
  struct Row {
    std::string in;
    std::uint64_t seed;
    std::uint64_t want;
  };
  for (const Row& r : std::vector<Row>{
           {"", 0, 0xEF46DB3751D8E999ULL},
           {"a", 0, 0xD24EC4F1A98C6E5BULL},
           {"abc", 0, 0x44BC2CF5AD770999ULL},
           {"Nobody inspects the spammish repetition", 0, 0xFBCEA83C8A378BF1ULL},
       })
    EXPECT_EQ(r.want, Hash64(r.in, r.seed)) << r.in;
}

TEST(Hash64, PiecesGiveTheWholeHash) {
  std::string data;
  // i * 37 alone would repeat after 256 bytes. The shifted term adds 32 over that distance and
  // breaks the pattern.
  for (int i = 0; i < 1000; ++i) data.push_back(static_cast<char>(i * 37 + (i >> 3)));
  // Lengths and steps lie just below, at and above 32, so pieces end on both sides of that
  // boundary.
  for (std::size_t len : {0u, 1u, 31u, 32u, 33u, 64u, 100u, 1000u}) {
    std::string_view whole = std::string_view(data).substr(0, len);
    for (std::size_t step : {1u, 3u, 7u, 31u, 32u, 33u, 500u}) {
      Hasher h(99);
      // substr shortens the last piece when fewer than step bytes remain.
      for (std::size_t at = 0; at < len; at += step) h.Update(whole.substr(at, step));
      EXPECT_EQ(Hash64(whole, 99), h.Digest()) << "len " << len << " step " << step;
    }
  }
}

TEST(Hash64, EveryByteAndTheSeedMatter) {
  std::string base(100, 'x');
  std::uint64_t h = Hash64(base);
  EXPECT_NE(h, Hash64(base, 1));
  for (std::size_t i = 0; i < base.size(); ++i) {
    std::string flipped = base;
    // Flips just the lowest bit, at each of the 100 positions in turn.
    flipped[i] ^= 1;
    EXPECT_NE(h, Hash64(flipped)) << i;
  }
  // Zero bytes add nothing to a sum, so the length itself has to count.
  EXPECT_NE(Hash64(std::string(1, '\0')), Hash64(std::string(2, '\0')));
}
