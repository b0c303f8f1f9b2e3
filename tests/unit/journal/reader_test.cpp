/*
 * Reads journals back from bytes built with the encoder and then cut, flipped or extended. Each
 * test writes its bytes to a scratch file and reads that file, so the real reading path is
 * exercised. The shared sample records where every frame ends, and the expected changes, damage
 * offset and dropped bytes are worked out from those ends. Damage after the header still gives a
 * journal holding the records before it, while an unusable start or header gives an error and no
 * journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/format.h"
#include "journal/reader.h"
#include "journal_fixture.h"

using namespace vell::journal;
using journal_test::ReadPath;
using journal_test::SomeHeader;
using journal_test::WriteWhole;

namespace {

// EncodeSnapshot hands its output to the callback in pieces. Joining them gives the bytes as they
// would stand in a file, ready to be placed between other frames.
std::string snapshotFrame(const std::vector<std::string>& lines) {
  journal_test::OwnedLines text(lines);
  std::string out;
  EncodeSnapshot(text, [&](std::string_view p) {
    out.append(p);
    return Status();
  });
  return out;
}

// A small journal and where each of its frames ends.
struct Sample {
  std::string bytes;
  std::vector<Change> changes;
  std::vector<std::size_t> ends;  // ends[0]: the header's end, then one per change
};

// The changes cover a plain insert, a NUL and a 0xff byte inside lines, a removal with no new
// lines, a repeat count of 1000 and an empty line. With five changes, ends has six entries, and
// change i occupies the bytes from ends[i] up to ends[i + 1]. The tests rely on that indexing.
Sample sample() {
  Sample s;
  s.changes = {{0, 0, {"first"}, 1},
               {1, 0, {std::string("n\0l", 3), "\xff"}, 1},
               {0, 1, {}, 1},
               {2, 0, {"many"}, 1000},
               {0, 0, {""}, 1}};
  s.bytes = EncodeStart(SomeHeader());
  s.ends.push_back(s.bytes.size());
  for (const Change& c : s.changes) {
    AppendChange(s.bytes, c);
    s.ends.push_back(s.bytes.size());
  }
  return s;
}

std::vector<Change> firstN(const std::vector<Change>& all, std::size_t n) {
  return std::vector<Change>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

class ReaderTest : public journal_test::ScratchDir {
 protected:
  Result<Journal> read(const std::string& bytes) {
    WriteWhole(Sub("j"), bytes);
    return ReadPath(Sub("j"));
  }
};

}  // namespace

TEST_F(ReaderTest, ReadsHeaderAndChangesInOrder) {
  Sample s = sample();
  auto j = read(s.bytes);
  ASSERT_TRUE(j) << j.Message();
  EXPECT_EQ(SomeHeader(), j->Head);
  EXPECT_EQ(s.changes, j->Changes);
  EXPECT_FALSE(j->Damaged.has_value());
  EXPECT_FALSE(j->Snapshot.has_value());
}

// A journal cut at any byte keeps exactly the records that were whole, and
// says how many bytes were dropped; cut inside the header, it is refused.
TEST_F(ReaderTest, CutAtEveryByteKeepsTheWholeRecords) {
  Sample s = sample();
  // The last round, where cut equals the size, is the whole journal and must show no damage.
  for (std::size_t cut = 0; cut <= s.bytes.size(); ++cut) {
    auto j = read(s.bytes.substr(0, cut));
    if (cut < s.ends[0]) {
      EXPECT_FALSE(j) << cut;
      EXPECT_FALSE(j.Message().empty());
      continue;
    }
    ASSERT_TRUE(j) << cut << ": " << j.Message();
    // Counts the changes that lie completely before the cut, which makes ends[whole] the end of
    // the last good record. A cut at ends[2] + 3 gives whole = 2, damage at offset ends[2] and 3
    // dropped bytes.
    std::size_t whole = 0;
    while (whole + 1 < s.ends.size() && s.ends[whole + 1] <= cut) ++whole;
    EXPECT_EQ(firstN(s.changes, whole), j->Changes) << "cut at " << cut;
    // A cut exactly between two frames looks like a shorter journal that was finished properly, so
    // there is nothing to report.
    if (cut == s.ends[whole]) {
      EXPECT_FALSE(j->Damaged.has_value()) << cut;
    } else {
      ASSERT_TRUE(j->Damaged.has_value()) << cut;
      EXPECT_EQ(static_cast<std::int64_t>(s.ends[whole]), j->Damaged->Offset);
      EXPECT_EQ(static_cast<std::int64_t>(cut - s.ends[whole]), j->Damaged->DroppedBytes);
      EXPECT_EQ(1, j->Damaged->DroppedRecords);
    }
  }
}

// Any flipped bit after the header drops the record it falls in and every
// record after it, and keeps every record before.
TEST_F(ReaderTest, FlippedBitsKeepTheRecordsBefore) {
  Sample s = sample();
  for (std::size_t at = s.ends[0]; at < s.bytes.size(); ++at) {
    // Finds the change that the byte belongs to: at = ends[0] gives frame 0, and at = ends[1]
    // gives frame 1. The loop needs no bound of its own because at stays below the last end.
    std::size_t frame = 0;
    while (s.ends[frame + 1] <= at) ++frame;
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = s.bytes;
      bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
      auto j = read(bad);
      ASSERT_TRUE(j) << at << ": " << j.Message();
      EXPECT_EQ(firstN(s.changes, frame), j->Changes) << "byte " << at << " bit " << bit;
      ASSERT_TRUE(j->Damaged.has_value()) << at;
      EXPECT_EQ(static_cast<std::int64_t>(s.ends[frame]), j->Damaged->Offset);
      EXPECT_EQ(static_cast<std::int64_t>(s.bytes.size() - s.ends[frame]), j->Damaged->DroppedBytes);
      EXPECT_GE(j->Damaged->DroppedRecords, 1);
      // Only a range can be expected here. A flip in a length can hide where the later frames
      // begin, so the reader may count fewer records than were really there, but at least the bad
      // one.
      EXPECT_LE(j->Damaged->DroppedRecords, static_cast<std::int64_t>(s.changes.size() - frame));
    }
  }
}

TEST_F(ReaderTest, DamageCountsTheIntactRecordsDroppedAfterIt) {
  Sample s = sample();
  std::string bad = s.bytes;
  bad[s.ends[2] - 1] ^= 0x40;  // the check of the second change
  auto j = read(bad);
  ASSERT_TRUE(j);
  ASSERT_TRUE(j->Damaged.has_value());
  // The second record's length is untouched, so the reader can still step over it and count what
  // follows. That makes changes 2 to 5, four in all, and the damage starts at ends[1], where the
  // bad record begins.
  EXPECT_EQ(4, j->Damaged->DroppedRecords) << "the bad one and the three after it";
  EXPECT_EQ("the journal is damaged at byte " + std::to_string(s.ends[1]) +
                " (a record fails its checksum): 4 records (" +
                std::to_string(s.bytes.size() - s.ends[1]) + " bytes) dropped",
            j->Damaged->Message());
}

TEST_F(ReaderTest, ImpossibleLengthsAreDamage) {
  Sample s = sample();
  struct Row {
    std::uint64_t length;
    std::string tail;
    std::string reason;
  };
  // All three lengths run past the end of the file, but the reasons differ. A length of 1000 with
  // 20 bytes behind it could be a real record whose end was never written, while 2^50 is beyond
  // belief. The largest 64-bit value also checks the arithmetic, since adding anything to it wraps
  // round to a small number.
  for (const Row& r : std::vector<Row>{
           {1ULL << 50, "", "a record claims an impossible length"},
           {~0ULL, std::string(40, 'x'), "a record claims an impossible length"},
           {1000, std::string(20, 'x'), "the last record is cut short"},
       }) {
    std::string bad = s.bytes;
    AppendVarint(bad, r.length);
    bad.push_back(static_cast<char>(FrameKind::Change));
    bad += r.tail;
    auto j = read(bad);
    ASSERT_TRUE(j);
    EXPECT_EQ(s.changes, j->Changes);
    ASSERT_TRUE(j->Damaged.has_value());
    EXPECT_EQ(r.reason, j->Damaged->Reason);
    EXPECT_EQ(static_cast<std::int64_t>(s.bytes.size()), j->Damaged->Offset);
  }
  // Ten bytes of continuation: no varint at all.
  auto j = read(s.bytes + std::string(12, '\xff'));
  // A 64-bit varint takes at most ten bytes, so twelve bytes that each announce another one never
  // form a length. They get the same reason as a length that is too large.
  ASSERT_TRUE(j);
  EXPECT_EQ(s.changes, j->Changes);
  EXPECT_EQ("a record claims an impossible length", j->Damaged->Reason);
}

TEST_F(ReaderTest, ZerosLeftByAPowerCutAreDamageNotRecords) {
  Sample s = sample();
  auto j = read(s.bytes + std::string(4096, '\0'));
  ASSERT_TRUE(j);
  EXPECT_EQ(s.changes, j->Changes);
  // A zero byte would decode as a length of 0, so a run of them could pass for empty records. The
  // whole run has to be reported as dropped instead.
  ASSERT_TRUE(j->Damaged.has_value());
  EXPECT_EQ(4096, j->Damaged->DroppedBytes);
}

TEST_F(ReaderTest, SnapshotReplacesTheChangesBeforeIt) {
  Sample s = sample();
  // Keeps the header and the first two changes. Neither of them may show up in the result, because
  // the snapshot already stands for the text they led to.
  std::string bytes = s.bytes.substr(0, s.ends[2]);
  // A lone NUL and an empty string must come back as lines of their own, neither merged nor lost.
  bytes += snapshotFrame({"snap", std::string("\0", 1), ""});
  Change after1{0, 1, {"SNAP"}, 1}, after2{3, 0, {"end"}, 2};
  AppendChange(bytes, after1);
  AppendChange(bytes, after2);
  auto j = read(bytes);
  ASSERT_TRUE(j) << j.Message();
  ASSERT_TRUE(j->Snapshot.has_value());
  EXPECT_EQ((std::vector<std::string_view>{"snap", std::string_view("\0", 1), ""}), j->Snapshot->Lines);
  EXPECT_EQ((std::vector<Change>{after1, after2}), j->Changes);
  EXPECT_FALSE(j->Damaged.has_value());
}

TEST_F(ReaderTest, ADamagedSnapshotIsSaidToBeLost) {
  std::string bytes = EncodeStart(SomeHeader());
  std::size_t at = bytes.size();
  bytes += snapshotFrame({"a", "b", "c"});
  AppendChange(bytes, Change{0, 0, {"x"}, 1});
  bytes[at + 4] ^= 1;
  auto j = read(bytes);
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->Snapshot.has_value());
  ASSERT_TRUE(j->Damaged.has_value());
  EXPECT_TRUE(j->Damaged->SnapshotDropped);
  // The change after the snapshot is intact, but it is dropped as well because its line numbers
  // refer to the snapshot's text. Together they make two.
  EXPECT_EQ(2, j->Damaged->DroppedRecords);
  EXPECT_NE(std::string::npos, j->Damaged->Message().find("a snapshot among them"));
}

TEST_F(ReaderTest, UnusableStartsAreRefusedWithAReason) {
  Sample s = sample();
  std::string newer = s.bytes;
  // The byte at offset 8 holds the format number, and the refusal has to name the number found
  // there.
  newer[8] = 2;
  std::string badHeader = s.bytes;
  // Lands inside the header's frame, behind the start bytes, so the file is still known as a
  // journal and the complaint is about the header.
  badHeader[s.ends[0] - 9] ^= 4;
  // Cuts out the header record but keeps the start bytes before it, which puts a change where the
  // header is expected.
  std::string changeFirst = s.bytes.substr(0, kStartBytes) + s.bytes.substr(s.ends[0]);
  struct Row {
    std::string bytes;
    std::string says;
  };
  for (const Row& r : std::vector<Row>{{"", "is not a vell journal"},
                                       {"hello, this is some text file\n", "is not a vell journal"},
                                       {newer, "format 2"},
                                       {badHeader, "header"},
                                       {changeFirst, "header"}}) {
    auto j = read(r.bytes);
    ASSERT_FALSE(j);
    EXPECT_NE(std::string::npos, j.Message().find(r.says)) << j.Message();
  }
}

TEST_F(ReaderTest, LargeRecordsReadBack) {
  // Payloads past the reader's window, between small ones.
  std::string bytes = EncodeStart(SomeHeader());
  // The middle record holds a line of 3 MiB (3145728 bytes). The small record after it shows that
  // the reader is at the right place again once the large one is done.
  std::vector<Change> changes = {{0, 0, {"small"}, 1},
                                 {1, 0, {std::string(3u << 20, 'b'), std::string(5, 'c')}, 1},
                                 {0, 1, {"tail"}, 1}};
  for (const Change& c : changes) AppendChange(bytes, c);
  auto j = read(bytes);
  ASSERT_TRUE(j);
  EXPECT_EQ(changes, j->Changes);
}
