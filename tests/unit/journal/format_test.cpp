/*
 * Encodes changes, headers and snapshots into journal frames, takes the frames apart by hand and
 * decodes the payloads again. A frame is a varint length, one kind byte, the payload and an 8-byte
 * check. Changes and headers are appended to a string in one go, while a snapshot is handed to a
 * callback piece by piece and joined here. The decoders receive the payload alone, so the
 * rejection tests can cut, extend or forge it without mending the length or the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/format.h"
#include "journal_fixture.h"

using namespace vell::journal;
using journal_test::SomeHeader;

namespace {

// The payload of the only frame in `frames` (one frame, as encoded).
std::string payloadOf(const std::string& frame) {
  // ReadVarint moves pos just past the length. The kind byte sits there, the payload starts one
  // further on, and the last 8 bytes are the check.
  std::size_t pos = 0;
  auto len = ReadVarint(frame, &pos);
  EXPECT_TRUE(len.has_value());
  EXPECT_EQ(frame.size(), pos + 1 + *len + 8) << "one whole frame";
  return frame.substr(pos + 1, *len);
}

}  // namespace

TEST(ChangeFormat, RoundTrips) {
  // Not valid UTF-8: lines are bytes and must come back exactly. The explicit length below keeps
  // both NULs for the same reason.
  std::string bad = "\xff\xfe\xc3(\x80";
  std::string nul("a\0b\0", 4);
  // Each row gives the first line, the number of lines removed, the lines put in and how often
  // they repeat. The last row needs more than 32 bits for both numbers and repeats zero times.
  std::vector<Change> cases = {
      {0, 0, {}, 1},                     // nothing at all
      {5, 3, {}, 1},                     // a pure delete
      {0, 1, {""}, 1},                   // a line emptied
      {2, 0, {"x", "", "z"}, 1},
      {7, 1, {nul, bad, std::string(300, 'q')}, 1},
      {0, 0, {"copy"}, 1000000},         // a million copies of one line
      {1LL << 40, 1LL << 33, {"far"}, 0},
  };
  for (const Change& c : cases) {
    std::string frame;
    AppendChange(frame, c);
    auto back = DecodeChange(payloadOf(frame));
    ASSERT_TRUE(back.has_value()) << c.FirstLine;
    EXPECT_EQ(c, *back);
  }
}

// The removed lines are not stored and repeats are a count, so huge
// operations cost a few bytes.
TEST(ChangeFormat, HugeOperationsAreSmall) {
  // A million takes three bytes as a varint. The put stores its two lines once, 88 bytes of text,
  // which leaves little for the numbers and the frame around them.
  std::string deleteMillion, putMillion;
  AppendChange(deleteMillion, Change{0, 1000000, {}, 1});
  AppendChange(putMillion, Change{10, 0, {std::string(44, 'y'), std::string(44, 'z')}, 1000000});
  EXPECT_LT(deleteMillion.size(), 24u);
  EXPECT_LT(putMillion.size(), 120u);
}

TEST(ChangeFormat, ViewsEncodeLikeOwnedLines) {
  std::vector<std::string_view> views = {"one", std::string_view("t\0o", 3)};
  std::string a, b;
  // This overload takes string views, so a caller need not copy its lines into a Change. Both
  // overloads must write the same bytes, including a NUL inside a line.
  AppendChange(a, 3, 2, views, 4);
  AppendChange(b, Change{3, 2, {"one", std::string("t\0o", 3)}, 4});
  EXPECT_EQ(a, b);
}

TEST(ChangeFormat, MalformedPayloadsAreRejected) {
  std::string frame;
  AppendChange(frame, Change{1, 2, {"abc", "de"}, 1});
  std::string p = payloadOf(frame);
  // Tries each proper prefix, the empty one included, so the cuts fall within fields as well as
  // between them.
  for (std::size_t cut = 0; cut < p.size(); ++cut)
    EXPECT_FALSE(DecodeChange(p.substr(0, cut)).has_value()) << "cut at " << cut;
  EXPECT_FALSE(DecodeChange(p + "x").has_value()) << "trailing byte";
  // A line count far beyond the bytes that follow.
  std::string huge;
  // The fields are written by hand, with the line count last. A decoder that made room for 2^60
  // lines before looking at the bytes left would exhaust memory.
  AppendVarint(huge, 0), AppendVarint(huge, 0), AppendVarint(huge, 1), AppendVarint(huge, 1ULL << 60);
  EXPECT_FALSE(DecodeChange(huge).has_value());
  // A first line beyond what a position can hold.
  std::string big;
  // All 64 bits set is more than a signed 64-bit line number can hold; converted without a check
  // it would become -1.
  AppendVarint(big, ~0ULL), AppendVarint(big, 0), AppendVarint(big, 1), AppendVarint(big, 0);
  EXPECT_FALSE(DecodeChange(big).has_value());
}

TEST(HeaderFormat, RoundTripsWithAndWithoutBase) {
  // A path may hold bytes that are not UTF-8, and even a line break, so it has to be stored as
  // bytes.
  Header with = SomeHeader("/odd/\xff\x01 name\n");
  Header without = SomeHeader("/new/file");
  without.Base.reset();
  for (const Header& h : {with, without}) {
    std::string start = EncodeStart(h);
    // The magic takes 8 bytes and the version the next 4. The header's own frame starts at
    // kStartBytes.
    ASSERT_EQ(kMagic, std::string_view(start).substr(0, 8));
    EXPECT_EQ(std::string("\x01\0\0\0", 4), start.substr(8, 4)) << "version 1, little-endian";
    auto back = DecodeHeader(payloadOf(start.substr(kStartBytes)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(h, *back);
  }
}

TEST(Varint, RoundTripsAndRejectsOverlong) {
  // Seven bits go into each byte, so 127 is the last value in one byte and 16383 the last in two.
  // The largest value takes ten.
  for (std::uint64_t v : {0ULL, 1ULL, 127ULL, 128ULL, 16383ULL, 16384ULL, 1ULL << 63, ~0ULL}) {
    std::string s;
    AppendVarint(s, v);
    EXPECT_EQ(VarintBytes(v), s.size());
    std::size_t pos = 0;
    EXPECT_EQ(v, ReadVarint(s, &pos));
    EXPECT_EQ(s.size(), pos);
  }
  std::size_t pos = 0;
  // Eleven bytes that all announce another one: no 64-bit value needs more than ten.
  EXPECT_FALSE(ReadVarint(std::string(11, '\x80'), &pos).has_value());
  pos = 0;
  // Nine full bytes hold 63 bits, so the tenth may add only one more. A 2 there would be bit 64.
  EXPECT_FALSE(ReadVarint(std::string(9, '\xff') + "\x02", &pos).has_value()) << "past 64 bits";
}

TEST(SnapshotFormat, RoundTripsThroughPieces) {
  std::vector<std::string> lines = {"", "plain", std::string("nul\0inside", 10), "\xc3\x28",
                                    std::string(3u << 20, 'L'),  // longer than a piece
                                    "after"};
  for (int i = 0; i < 200000; ++i) lines.push_back(std::to_string(i));  // many lengths
  journal_test::OwnedLines text(lines);
  std::string frame;
  int pieces = 0;
  // An empty Status means success and lets the encoder go on to the next piece.
  ASSERT_TRUE(EncodeSnapshot(text, [&](std::string_view p) {
    frame.append(p);
    ++pieces;
    return Status();
  }));
  // Makes sure the text was really split, as otherwise joining the pieces would prove nothing.
  EXPECT_GT(pieces, 2);
  std::size_t pos = 0;
  auto len = ReadVarint(frame, &pos);
  ASSERT_TRUE(len.has_value());
  ASSERT_EQ(static_cast<char>(FrameKind::Snapshot), frame[pos]);
  std::string prefix = frame.substr(0, pos + 1);
  std::string payload = frame.substr(pos + 1, *len);
  ASSERT_EQ(frame.size(), pos + 1 + *len + 8);
  // The check covers the length and the kind byte as well as the payload, so damage to the prefix
  // is noticed too.
  EXPECT_EQ(FrameCheck(prefix, payload), LoadU64(frame.data() + frame.size() - 8));
  auto back = DecodeSnapshot(std::make_shared<const std::string>(payload));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(lines.size(), back->Lines.size());
  // ASSERT stops at the first wrong line; one bad offset could otherwise report some 200,000
  // failures.
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], back->Lines[i]) << i;
}

TEST(SnapshotFormat, LengthsThatDoNotAddUpAreRejected) {
  journal_test::OwnedLines text({"ab", "cde"});
  std::string frame;
  EncodeSnapshot(text, [&](std::string_view p) {
    frame.append(p);
    return Status();
  });
  // The payload is short enough for a one-byte length, so the length and the kind take exactly 2
  // bytes.
  std::string payload = frame.substr(2, frame.size() - 2 - 8);
  ASSERT_TRUE(DecodeSnapshot(std::make_shared<const std::string>(payload)).has_value());
  EXPECT_FALSE(DecodeSnapshot(std::make_shared<const std::string>(payload + "x")).has_value());
  EXPECT_FALSE(DecodeSnapshot(std::make_shared<const std::string>(payload.substr(0, payload.size() - 1)))
                   .has_value());
  std::string lying = payload;
  // Byte 1 is the length of "ab". Raised to 3, the lengths add up to 6 while only 5 bytes of text
  // follow.
  ASSERT_EQ(2, lying[1]);
  lying[1] = 3;  // first length 3 instead of 2: the lengths claim a byte too many
  EXPECT_FALSE(DecodeSnapshot(std::make_shared<const std::string>(lying)).has_value());
}
