// The lines a search passes over in bulk: whatever the text's storage
// (separate strings, one block of a file's lines with "\n" or "\r\n"
// breaks), exactly the lines that hold the pattern's required text are
// given, in either direction, a hit over a line break counts for no line,
// and each call stops after a bounded piece of text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "file/loaded_text.h"
#include "search/candidate_lines.h"
#include "search/find.h"
#include "search_test_util.h"

namespace vell::search {
namespace {

using Lines = std::vector<std::string>;

std::vector<std::int64_t> given(const Pattern& p, const core::LineSource& text, std::int64_t first,
                                std::int64_t last, Direction d) {
  CandidateLines lines(p, text, first, last, d);
  std::vector<std::int64_t> out;
  for (int guard = 0; guard < 1'000'000; ++guard) {
    const CandidateLines::Status s = lines.Next();
    if (s == CandidateLines::Status::Done) return out;
    if (s == CandidateLines::Status::Found) {
      EXPECT_EQ(lines.Text(), text.Line(lines.Line()));
      out.push_back(lines.Line());
    }
  }
  ADD_FAILURE() << "never done";
  return out;
}

// The lines in [first, last] that can hold a match, one at a time.
std::vector<std::int64_t> byLine(const Pattern& p, const Lines& lines, std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> out;
  for (std::int64_t i = first; i <= last; ++i) {
    if (p.MightMatch(lines[static_cast<std::size_t>(i)])) out.push_back(i);
  }
  return out;
}

std::string joined(const Lines& lines, const std::string& brk) {
  std::string s;
  for (const auto& l : lines) s += l + brk;
  return s;
}

// Texts over the same lines, stored three ways.
struct Stores {
  explicit Stores(const Lines& lines)
      : Separate(lines),
        Unix(file::LoadedText::FromBytes(joined(lines, "\n"))),
        Dos(file::LoadedText::FromBytes(joined(lines, "\r\n"))) {}
  core::VectorLines Separate;
  std::shared_ptr<const file::LoadedText> Unix;
  std::shared_ptr<const file::LoadedText> Dos;
  std::vector<std::pair<const char*, const core::LineSource*>> All() const {
    return {{"separate strings", &Separate}, {"one block, \\n", Unix.get()}, {"one block, \\r\\n", Dos.get()}};
  }
};

TEST(CandidateLines, ExactlyTheLinesHoldingTheRequiredTextInEachStorage) {
  const Lines lines = {"the fox", "", "x", "FOX and fox", "no", "", "afo", "xa", "bx", "fo", "x fox", "fox"};
  const Stores stores(lines);
  const auto n = static_cast<std::int64_t>(lines.size());
  struct Case {
    const char* pattern;
    PatternOptions options;
  };
  const Case cases[] = {
      {"fox", {}},              // a literal, found in place
      {"fox", {true, false}},   // ignoring case
      {"f.x", {}},              // a required byte only
      {"o\\nx", {}},            // a literal over a line break: no line holds it
      {"a\\r", {}},             // over the "\r" of a "\r\n" break
      {"x$", {}},               // the text is only a hint for RE2
      {"^$", {}},               // no required text: every line
      {"zzz", {}},              // nowhere
  };
  for (const Case& c : cases) {
    const Pattern p = MustCompile(c.pattern, c.options);
    for (const auto& [name, text] : stores.All()) {
      SCOPED_TRACE(std::string(c.pattern) + " over " + name);
      ASSERT_EQ(text->LineCount(), n);
      for (const auto& [first, last] : {std::pair<std::int64_t, std::int64_t>{0, n - 1}, {3, 8}, {5, 5}, {7, 100}}) {
        std::vector<std::int64_t> want = byLine(p, lines, first, std::min(last, n - 1));
        EXPECT_EQ(given(p, *text, first, last, Direction::Forward), want) << first << ".." << last;
        std::reverse(want.begin(), want.end());
        EXPECT_EQ(given(p, *text, first, last, Direction::Backward), want) << first << ".." << last;
      }
    }
  }
}

// A search finds the same match wherever the lines are kept, and the same
// as a search that asks about every line (found against the texts above,
// by every direction and start).
TEST(CandidateLines, FindIsTheSameWhateverTheStorage) {
  Lines lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(i % 997 == 5 ? "a needle here" : "hay " + std::to_string(i));
  const Stores stores(lines);
  for (const char* pat : {"needle", "NEEDLE", "e\\s+h", "zzz"}) {
    const Pattern p = MustCompile(pat, {true, false});
    for (const core::Position from : {core::Position{0, 0}, core::Position{1500, 3}, core::Position{2999, 0}}) {
      for (const Direction d : {Direction::Forward, Direction::Backward}) {
        const FindResult want = Find(p, stores.Separate, from, d);
        EXPECT_EQ(Find(p, *stores.Unix, from, d).Found, want.Found) << pat;
        EXPECT_EQ(Find(p, *stores.Dos, from, d).Found, want.Found) << pat;
      }
    }
  }
  const FindResult far = Find(MustCompile("needle"), *stores.Unix, {1500, 0}, Direction::Forward);
  ASSERT_TRUE(far.Found);
  EXPECT_EQ(far.Found->Start, (core::Position{1999, 2}));
  EXPECT_TRUE(Find(MustCompile("needle"), *stores.Dos, {2999, 0}, Direction::Forward).Wrapped);
}

TEST(CandidateLines, EachCallLooksAtABoundedPiece) {
  const Lines lines(100000, std::string(40, 'a'));
  const Stores stores(lines);
  const Pattern p = MustCompile("b");
  for (const auto& [name, text] : stores.All()) {
    for (const Direction d : {Direction::Forward, Direction::Backward}) {
      SCOPED_TRACE(name);
      CandidateLines c(p, *text, 0, 99999, d);
      std::int64_t calls = 0, skipped = 0;
      for (CandidateLines::Status s = c.Next(); s != CandidateLines::Status::Done; s = c.Next()) {
        ASSERT_EQ(s, CandidateLines::Status::Scanning);
        ASSERT_LE(c.Skipped(), CandidateLines::kScanPiece + 41);
        ++calls;
        skipped += c.Skipped();
      }
      skipped += c.Skipped();
      EXPECT_EQ(skipped, 100000 * 41);
      EXPECT_GE(calls, 100000 * 41 / (CandidateLines::kScanPiece + 41));
    }
  }
}

TEST(CandidateLines, ALongLineIsAlwaysGivenForThePieceSearch) {
  const Lines lines = {"short", std::string(CandidateLines::kLongLine + 1, 'a'), "short"};
  const Stores stores(lines);
  for (const auto& [name, text] : stores.All()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(given(MustCompile("zzz"), *text, 0, 2, Direction::Forward), std::vector<std::int64_t>{1});
    EXPECT_EQ(given(MustCompile("zzz"), *text, 0, 2, Direction::Backward), std::vector<std::int64_t>{1});
  }
}

}  // namespace
}  // namespace vell::search
