// Random sequences of changes and moves under a small budget, checked
// against a stand-in for the text: the list of steps in effect. Every
// revert must take off the newest step in effect, and after every move the
// list must be exactly the one the state had when it was made.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "history/history.h"
#include "support.h"

using namespace history_test;

namespace {

// The kept states next to seq in number order, by asking about every number.
std::int64_t minKeptAbove(const H& h, std::int64_t seq) {
  for (std::int64_t s = seq + 1; s <= h.LastSeq(); ++s) {
    if (h.Find(s)) return s;
  }
  return vell::history::kNoSeq;
}

std::int64_t maxKeptBelow(const H& h, std::int64_t seq) {
  for (std::int64_t s = seq - 1; s >= 0; --s) {
    if (h.Find(s)) return s;
  }
  return vell::history::kNoSeq;
}

}  // namespace

TEST(HistoryRandom, EveryMoveKeepsTheTextConsistent) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    H h;
    h.SetBudgetBytes(pick(0, 3) == 0 ? vell::history::kHistoryBudgetBytes : pick(20, 200));
    std::map<std::int64_t, std::vector<std::int64_t>> textOf{{0, {}}};
    std::vector<std::int64_t> text;
    std::int64_t now = 0;
    std::int64_t saved = 0;
    std::int64_t protectedStep = vell::history::kNoSeq;  // the last step made

    for (int op = 0; op < 1500; ++op) {
      const std::int64_t before = h.Current();
      const int kind = pick(0, 9);
      if (kind <= 2) {
        now += pick(0, 10);
        const std::int64_t seq = h.LastSeq() + 1;
        auto r = h.Record(std::make_shared<const Step>(Step{seq}), At(now), {}, pick(0, 30));
        protectedStep = seq;
        ASSERT_EQ(r.Seq, seq);
        ASSERT_EQ(r.Undoable, h.Root() != seq);
        // The budget never takes the step just made.
        ASSERT_TRUE(r.Undoable) << "op " << op;
        text.push_back(seq);
        textOf[seq] = text;
      } else if (kind == 9) {
        h.MarkSaved();
        saved = h.Current();
      } else {
        const std::int64_t n = pick(0, 3) == 0 ? pick(1, 6) : 1;
        const bool bySteps = pick(0, 1) == 0;
        Move m;
        switch (kind) {
          case 3: m = h.Undo(n); break;
          case 4: m = h.Redo(n); break;
          case 5: m = h.GoToSeq(pick(-1, static_cast<int>(h.LastSeq()) + 1)); break;
          case 6: m = bySteps ? h.Earlier(n) : h.EarlierTime(std::chrono::seconds{pick(0, 30)}); break;
          default: m = bySteps ? h.Later(n) : h.LaterTime(std::chrono::seconds{pick(0, 30)}); break;
        }
        if (!m.Ok()) {
          ASSERT_TRUE(m.Revert.empty() && m.Apply.empty());
          ASSERT_EQ(h.Current(), before);
        }
        if (kind == 3) {
          ASSERT_TRUE(m.Apply.empty());
        }
        if (kind == 4) {
          ASSERT_TRUE(m.Revert.empty());
        }
        if (kind == 3 && !m.Ok()) {
          ASSERT_EQ(before, h.Root());
        }
        if (kind == 6 && bySteps && n == 1 && m.Ok()) {
          ASSERT_EQ(h.Current(), maxKeptBelow(h, before));
        }
        if (kind == 7 && bySteps && n == 1 && m.Ok()) {
          ASSERT_EQ(h.Current(), minKeptAbove(h, before));
        }
        for (auto s : m.Revert) {
          ASSERT_FALSE(text.empty());
          ASSERT_EQ(text.back(), s) << "reverting a step that is not the newest in effect";
          ASSERT_NE(h.Content(s), nullptr);
          text.pop_back();
        }
        for (auto s : m.Apply) {
          ASSERT_NE(h.Content(s), nullptr);
          ASSERT_EQ(h.Content(s)->Seq, s);
          text.push_back(s);
        }
      }
      ASSERT_EQ(text, textOf[h.Current()]) << "op " << op;
      ASSERT_EQ(h.AtSaved(), h.Current() == saved);

      // What is kept: the root first, costs adding up, within the budget.
      // (Over it only by steps the budget has not looked at since the one
      // it never drops, the step into the state it was made in.)
      std::int64_t cost = 0;
      std::int64_t oldestStep = vell::history::kNoSeq;
      for (std::int64_t s = 0; s <= h.LastSeq(); ++s) {
        if (const auto* info = h.Find(s)) {
          ASSERT_GE(s, h.Root());
          cost += info->CostBytes;
          ASSERT_EQ(h.Content(s) == nullptr, s == h.Root());
          if (s != h.Root() && oldestStep == vell::history::kNoSeq) oldestStep = s;
        }
      }
      ASSERT_EQ(cost, h.CostBytes());
      if (cost > h.BudgetBytes()) {
        ASSERT_EQ(oldestStep, protectedStep) << "over the budget, op " << op;
      }
      ASSERT_EQ(h.Newest(), maxKeptBelow(h, h.LastSeq() + 1));
    }
  }
}
