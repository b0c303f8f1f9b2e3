// The line list against a plain list of strings, starting empty, from
// lines of its own and from a backing source, with shared blocks put in
// and taken out whole, and what it promises about the lines it does not
// own: untouched ones stay views into the source or the block, taken ones
// come out as copies, owned ones are moved, a block comes out whole as
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/line_list.h"
#include "unit/core/stored_lines.h"

namespace vell {
namespace {

using core::LineList;
using Lines = std::vector<std::string>;
using testsupport::Stored;

// A line of the reference list, and the source line it must still be a
// view of (-1 for a line the list owns), or the bytes of the block's line
// it must still be a view of (null for none).
struct RefLine {
  std::string Text;
  std::int64_t Origin = -1;
  const char* InBlock = nullptr;
};

Lines numbered(std::int64_t n, const char* prefix) {
  Lines out;
  for (std::int64_t i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

struct Start {
  const char* Name;
  std::function<LineList()> Make;
  std::function<std::vector<RefLine>()> Ref;
};

// Checks every line, the byte total, a copy, and that each untouched line
// of the source is still the source's own bytes, not a copy of them.
void expectSame(const LineList& l, const std::vector<RefLine>& ref, const core::LineSource* source) {
  ASSERT_EQ(l.size(), static_cast<std::int64_t>(ref.size()));
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < ref.size(); ++i) {
    const auto at = static_cast<std::int64_t>(i);
    ASSERT_EQ(l[at], ref[i].Text) << "line " << i;
    if (ref[i].Origin >= 0) {
      ASSERT_EQ(l[at].data(), source->Line(ref[i].Origin).data()) << "line " << i << " was copied";
    }
    if (ref[i].InBlock != nullptr) {
      ASSERT_EQ(l[at].data(), ref[i].InBlock) << "line " << i << " of a shared block was copied";
    }
    bytes += static_cast<std::int64_t>(ref[i].Text.size());
  }
  ASSERT_EQ(l.bytes(), bytes);
  const LineList copy = l;
  ASSERT_TRUE(copy == l);
  Lines plain;
  for (const auto& r : ref) plain.push_back(r.Text);
  ASSERT_TRUE(copy == plain);
  ASSERT_EQ(l.ToVector(), plain);
}

// Random single and bulk edits, half of them next to the one before (so
// the pieces split and join at the gap) and half anywhere (so the gap
// travels across many pieces).
TEST(LineListModel, MatchesAPlainListUnderRandomEditsFromEveryStart) {
  const auto source = Stored(numbered(20000, "source line "));
  const std::vector<Start> starts = {
      {"empty", [] { return LineList(); }, [] { return std::vector<RefLine>{}; }},
      {"lines of its own", [] { return LineList(numbered(500, "own ")); },
       [] {
         std::vector<RefLine> r;
         for (auto& s : numbered(500, "own ")) r.push_back({s, -1});
         return r;
       }},
      {"a backing source", [&] { return LineList(source); },
       [&] {
         std::vector<RefLine> r;
         for (std::int64_t i = 0; i < source->LineCount(); ++i) r.push_back({std::string(source->Line(i)), i});
         return r;
       }},
      {"an empty source", [] { return LineList(Stored({})); }, [] { return std::vector<RefLine>{}; }},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.Name);
    std::mt19937 rng(29);
    LineList l = start.Make();
    std::vector<RefLine> ref = start.Ref();
    ASSERT_NO_FATAL_FAILURE(expectSame(l, ref, source.get()));
    auto text = [&rng] { return std::string(rng() % 24, static_cast<char>('a' + rng() % 26)); };
    std::int64_t last = 0;
    // An index in 0 .. n-1 + extra, near the last one half the time.
    auto place = [&](std::int64_t n, std::int64_t extra) {
      const std::int64_t limit = n - 1 + extra;
      std::int64_t at = rng() % 2 == 0 ? last + static_cast<std::int64_t>(rng() % 5) - 2
                                       : static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit + 1));
      at = std::clamp<std::int64_t>(at, 0, limit);
      last = at;
      return at;
    };
    // Every block put in stays alive here, so the bytes of its lines
    // name them for the whole run; each by the bytes of its first line.
    std::vector<core::SharedLines> blocks;
    std::map<const char*, core::SharedLines> blockAt;
    // Whether the lines from at on are block b, unchanged and in one run.
    auto standsWhole = [&](const core::SharedLines& b, std::int64_t at) {
      if (static_cast<std::int64_t>(ref.size()) - at < static_cast<std::int64_t>(b->size())) return false;
      for (std::size_t j = 0; j < b->size(); ++j) {
        if (ref[static_cast<std::size_t>(at) + j].InBlock != (*b)[j].data()) return false;
      }
      return true;
    };
    auto findWhole = [&](const core::SharedLines& b) -> std::int64_t {
      const auto first = std::find_if(ref.begin(), ref.end(), [&](const RefLine& r) { return r.InBlock == b->front().data(); });
      return first != ref.end() && standsWhole(b, first - ref.begin()) ? first - ref.begin() : -1;
    };
    constexpr int kSteps = 30000;
    for (int step = 0; step < kSteps; ++step) {
      const auto n = static_cast<std::int64_t>(ref.size());
      const int op = n == 0 ? static_cast<int>(rng() % 2) : static_cast<int>(rng() % 10);
      if (op == 0) {
        const auto at = place(n, 1);
        const std::string s = text();
        l.insert(at, s);
        ref.insert(ref.begin() + at, RefLine{s, -1});
      } else if (op == 1) {
        const auto at = place(n, 1);
        Lines moved(rng() % 5);
        for (auto& s : moved) s = text();
        std::vector<RefLine> add;
        for (const auto& s : moved) add.push_back({s, -1});
        l.insert(at, moved);
        ref.insert(ref.begin() + at, add.begin(), add.end());
      } else if (op == 2) {
        const auto at = place(n, 0);
        l.erase(at);
        ref.erase(ref.begin() + at);
      } else if (op == 3) {
        const auto at = place(n, 0);
        const std::string s = text();
        l.set(at, s);
        ref[static_cast<std::size_t>(at)] = {s, -1};
      } else if (op == 4) {
        const auto at = place(n, 0);
        const std::string s = text();
        ASSERT_EQ(l.exchange(at, s), ref[static_cast<std::size_t>(at)].Text) << "step " << step;
        ref[static_cast<std::size_t>(at)] = {s, -1};
      } else if (op == 5) {
        // Mostly a few lines, now and then a long run, once everything.
        const bool all = step == kSteps * 5 / 6;
        const auto at = all ? 0 : place(n, 0);
        const std::int64_t most = n - at;
        const std::int64_t cnt = all               ? n
                                 : rng() % 10 == 0 ? std::min<std::int64_t>(most, rng() % 300)
                                                   : std::min<std::int64_t>(most, rng() % 4);
        const Lines got = l.take(at, cnt);
        Lines want;
        for (auto it = ref.begin() + at; it != ref.begin() + at + cnt; ++it) want.push_back(it->Text);
        ASSERT_EQ(got, want) << "step " << step;
        ref.erase(ref.begin() + at, ref.begin() + at + cnt);
      } else if (op == 6) {
        const auto at = place(n, 1);
        Lines piece(rng() % 3);
        for (auto& s : piece) s = text();
        const auto times = static_cast<std::int64_t>(rng() % 20);
        l.insertCopies(at, piece, times);
        std::vector<RefLine> add;
        for (std::int64_t t = 0; t < times; ++t) {
          for (const auto& s : piece) add.push_back({s, -1});
        }
        ref.insert(ref.begin() + at, add.begin(), add.end());
      } else if (op == 7 && rng() % 8 == 0) {
        // A block, now and then too short to be shared (so copied in).
        const auto at = place(n, 1);
        const std::int64_t size = rng() % 4 == 0 ? static_cast<std::int64_t>(rng() % LineList::kShareAtLeastLines)
                                                 : LineList::kShareAtLeastLines + static_cast<std::int64_t>(rng() % 16);
        Lines made(static_cast<std::size_t>(size));
        for (auto& t : made) t = text();
        auto block = std::make_shared<const Lines>(std::move(made));
        const bool shared = size >= LineList::kShareAtLeastLines;
        std::vector<RefLine> add;
        for (const auto& t : *block) add.push_back({t, -1, shared ? t.data() : nullptr});
        l.insertShared(at, block);
        ref.insert(ref.begin() + at, add.begin(), add.end());
        if (shared) {
          blockAt[block->front().data()] = block;
          blocks.push_back(std::move(block));
        }
      } else if (op == 8) {
        // At a block that may still stand whole, or anywhere: whole or
        // nothing.
        std::int64_t at = place(n, 0);
        std::int64_t cnt = std::min<std::int64_t>(n - at, rng() % 300);
        if (!blocks.empty() && rng() % 2 == 0) {
          // Mostly one of the last few, which are likelier to stand whole.
          const std::size_t k = rng() % 4 == 0 ? rng() % blocks.size() : blocks.size() - 1 - rng() % std::min<std::size_t>(blocks.size(), 4);
          const core::SharedLines& b = blocks[k];
          if (const std::int64_t w = findWhole(b); w >= 0) {
            at = w;
            cnt = static_cast<std::int64_t>(b->size());
            if (rng() % 4 == 0) cnt += (rng() % 2 == 0 || at + cnt == n) ? -1 : 1;
          }
        }
        core::SharedLines expect;
        if (const auto it = blockAt.find(ref[static_cast<std::size_t>(at)].InBlock); it != blockAt.end()) {
          if (static_cast<std::int64_t>(it->second->size()) == cnt && standsWhole(it->second, at)) expect = it->second;
        }
        const core::SharedLines got = l.takeWhole(at, cnt);
        ASSERT_EQ(got, expect) << "step " << step << " at " << at << " count " << cnt;
        if (got != nullptr) ref.erase(ref.begin() + at, ref.begin() + at + cnt);
      } else if (op == 9 && rng() % 4 == 0) {
        // Lines edited in place down the list, as a substitution does.
        core::LineEdits edits;
        for (std::int64_t i = place(n, 0); i < n && edits.size() < 40; i += 1 + static_cast<std::int64_t>(rng() % 6)) {
          edits.push_back({i, text()});
        }
        const core::LineEdits made = edits;
        l.exchangeEach(edits);
        for (std::size_t k = 0; k < edits.size(); ++k) {
          auto& r = ref[static_cast<std::size_t>(made[k].Line)];
          ASSERT_EQ(edits[k].Text, r.Text) << "step " << step;
          r = {std::string(made[k].Text), -1};
        }
      } else {
        const auto at = place(n, 0);
        ASSERT_EQ(l[at], ref[static_cast<std::size_t>(at)].Text) << "step " << step;
      }
      if (step % 101 == 0) {
        ASSERT_NO_FATAL_FAILURE(expectSame(l, ref, source.get())) << "step " << step;
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(l, ref, source.get()));
  }
}

// Taking lines gives the source's lines as copies, which outlive the
// source, and the list's own lines moved: the very strings, not copies.
TEST(LineListSource, TakenSourceLinesAreCopiesAndOwnLinesAreMoved) {
  const std::string own(100, 'x');  // long enough to live on the heap
  auto source = Stored({"zero", "one", "two", "three"});
  LineList l(source);
  l.insert(2, own);
  const char* ownBytes = l[2].data();
  std::weak_ptr<const testsupport::StoredLines> watch = source;
  source.reset();

  Lines taken = l.take(1, 3);  // "one", own, "two"
  EXPECT_EQ(taken, (Lines{"one", own, "two"}));
  EXPECT_EQ(taken[1].data(), ownBytes) << "an owned line was copied, not moved";
  EXPECT_EQ(l.ToVector(), (Lines{"zero", "three"}));

  EXPECT_FALSE(watch.expired()) << "the list still shows lines of the source";
  l.exchange(1, "3");
  EXPECT_FALSE(watch.expired()) << "line 0 is still the source's";
  l.take(0, 1);
  EXPECT_TRUE(watch.expired()) << "no line of the source is shown any more";
  EXPECT_EQ(taken, (Lines{"one", own, "two"})) << "the copies outlive the source";
}

std::shared_ptr<const Lines> block(std::int64_t n, const char* prefix) {
  // Long enough that each line's bytes live on the heap and are told apart.
  Lines out;
  for (std::int64_t i = 0; i < n; ++i) out.push_back(std::string(prefix) + " a line too long to be small " + std::to_string(i));
  return std::make_shared<const Lines>(std::move(out));
}

// A shared block put in is viewed, not copied, and comes out whole as the
// same block; any other span over it comes out the ordinary way (copies),
// and takeWhole leaves the list as it was.
TEST(LineListShared, ABlockIsViewedAndComesOutWholeOrNotAtAll) {
  constexpr std::int64_t kN = LineList::kShareAtLeastLines + 36;
  struct Case {
    const char* Name;
    std::function<void(LineList&)> Before;  // on "top", the block at 1 .. kN, "bottom"
    std::int64_t At, Count;
    bool Whole;
  };
  const std::vector<Case> cases = {
      {"the block", [](LineList&) {}, 1, kN, true},
      {"a line late", [](LineList&) {}, 2, kN - 1, false},
      {"a line short", [](LineList&) {}, 1, kN - 1, false},
      {"a line more", [](LineList&) {}, 1, kN + 1, false},
      {"a line before it too", [](LineList&) {}, 0, kN + 1, false},
      {"a line of it changed", [](LineList& l) { l.exchange(40, "changed"); }, 1, kN, false},
      {"its last line taken", [](LineList& l) { l.take(kN, 1); }, 1, kN - 1, false},
      {"its first line taken", [](LineList& l) { l.take(1, 1); }, 1, kN - 1, false},
      {"a line put in and taken out again", [](LineList& l) { l.insert(30, "x"); l.erase(30); }, 1, kN, true},
      {"own lines", [](LineList& l) { l.insert(0, Lines(kN, "own")); }, 0, kN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto b = block(kN, "shared");
    LineList l{"top", "bottom"};
    l.insertShared(1, b);
    for (std::int64_t i = 0; i < kN; ++i) ASSERT_EQ(l[1 + i].data(), (*b)[static_cast<std::size_t>(i)].data()) << i;
    c.Before(l);
    const Lines before = l.ToVector();
    const std::int64_t bytes = l.bytes();
    const core::SharedLines got = l.takeWhole(c.At, c.Count);
    if (c.Whole) {
      EXPECT_EQ(got, b);
      EXPECT_EQ(l.ToVector(), (Lines{"top", "bottom"}));
      EXPECT_EQ(l.bytes(), 9);
    } else {
      EXPECT_EQ(got, nullptr);
      EXPECT_EQ(l.ToVector(), before);
      EXPECT_EQ(l.bytes(), bytes);
      // The ordinary take still gives the lines, as copies.
      const Lines taken = l.take(c.At, c.Count);
      EXPECT_EQ(taken, Lines(before.begin() + c.At, before.begin() + c.At + c.Count));
    }
  }
}

// Fewer lines than the threshold are copied in; the list lets go of a
// block once it shows none of its lines, and what was taken from it are
// copies that outlive it.
TEST(LineListShared, SmallBlocksAreCopiedAndABlockLivesWhileShown) {
  const auto small = block(LineList::kShareAtLeastLines - 1, "small");
  LineList l{"x"};
  l.insertShared(0, small);
  EXPECT_NE(l[0].data(), small->front().data());
  EXPECT_EQ(l.takeWhole(0, LineList::kShareAtLeastLines - 1), nullptr) << "its lines are the list's own";
  EXPECT_EQ(l.size(), LineList::kShareAtLeastLines);

  auto big = block(LineList::kShareAtLeastLines, "big");
  std::weak_ptr<const Lines> watch = big;
  LineList m{"top", "bottom"};
  m.insertShared(1, std::move(big));
  big.reset();
  const Lines head = m.take(1, 10);
  m.exchange(1, "edited");
  EXPECT_FALSE(watch.expired()) << "lines 2 .. of the block are still shown";
  LineList copy = m;
  const Lines rest = m.take(2, LineList::kShareAtLeastLines - 11);
  EXPECT_FALSE(watch.expired()) << "the copy of the list still shows them";
  EXPECT_EQ(m.ToVector(), (Lines{"top", "edited", "bottom"}));
  EXPECT_EQ(copy.size(), LineList::kShareAtLeastLines - 8);
  EXPECT_EQ(copy[2], rest.front());
  copy = LineList();
  EXPECT_TRUE(watch.expired()) << "no list shows a line of the block any more";
  EXPECT_EQ(head.back(), "big a line too long to be small 9");
  EXPECT_EQ(rest.back(), "big a line too long to be small 63");
}

// Lines of the source edited in place, next to each other and apart:
// each gives back its old text, and the lines between stay the source's.
TEST(LineListSource, ExchangeOfASourceLineGivesItsTextAndLeavesTheOthers) {
  auto source = Stored(numbered(10, "s"));
  LineList l(source);
  for (std::int64_t i : {std::int64_t{5}, std::int64_t{0}, std::int64_t{9}, std::int64_t{6}, std::int64_t{4}}) {
    EXPECT_EQ(l.exchange(i, "e" + std::to_string(i)), "s" + std::to_string(i));
  }
  EXPECT_EQ(l.ToVector(), (Lines{"e0", "s1", "s2", "s3", "e4", "e5", "e6", "s7", "s8", "e9"}));
  for (std::int64_t i : {1, 2, 3, 7, 8}) EXPECT_EQ(l[i].data(), source->Line(i).data()) << i;
  EXPECT_EQ(l.bytes(), 20);
}

// Views of a run of lines, from any start and of any length, are the
// lines operator[] gives, across pieces of the source and of its own and
// the gap between them.
TEST(LineListViews, RunsOfViewsAreTheLinesAcrossPiecesAndTheGap) {
  auto source = Stored(numbered(40, "s"));
  LineList l(source);
  for (std::int64_t i : {3, 4, 20, 39, 0}) l.set(i, "own " + std::to_string(i));
  l.insert(10, numbered(5, "new "));
  l.take(30, 2);
  const Lines all = l.ToVector();
  const auto n = static_cast<std::int64_t>(all.size());
  std::vector<std::string_view> out(static_cast<std::size_t>(n) + 3);
  for (std::int64_t first = -1; first <= n; ++first) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{7}, out.size()}) {
      const std::int64_t got = l.views(first, std::span<std::string_view>(out.data(), size));
      const std::int64_t want = first < 0 || first >= n ? 0 : std::min<std::int64_t>(static_cast<std::int64_t>(size), n - first);
      ASSERT_EQ(got, want) << first << " " << size;
      for (std::int64_t k = 0; k < got; ++k) {
        ASSERT_EQ(out[static_cast<std::size_t>(k)], all[static_cast<std::size_t>(first + k)]) << first << "+" << k;
        ASSERT_EQ(out[static_cast<std::size_t>(k)].data(), l[first + k].data()) << "a view is the line itself";
      }
    }
  }
}

// Trading lines in place works only over lines the list owns, in one
// piece; anywhere else it changes nothing.
TEST(LineListViews, SwapOwnedTradesOnlyOverOwnedLines) {
  LineList l(Stored(numbered(10, "s")));
  l.insert(10, numbered(4, "own "));  // lines 10 .. 13 are owned
  Lines in = {"a", "b"};
  ASSERT_TRUE(l.swapOwned(11, in));
  EXPECT_EQ(in, (Lines{"own 1", "own 2"}));
  EXPECT_EQ(l[11], "a");
  EXPECT_EQ(l[12], "b");
  EXPECT_EQ(l.bytes(), 10 * 2 + 5 + 1 + 1 + 5);

  const Lines before = l.ToVector();
  for (std::int64_t at : {8, 9, 13, 14, -1}) {
    Lines more = {"x", "y"};
    EXPECT_FALSE(l.swapOwned(at, more)) << at;
    EXPECT_EQ(more, (Lines{"x", "y"})) << at;
  }
  Lines none;
  EXPECT_FALSE(l.swapOwned(11, none));
  EXPECT_EQ(l.ToVector(), before);
}

}  // namespace
}  // namespace vell
