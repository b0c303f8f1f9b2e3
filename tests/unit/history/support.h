// Driving a history from a table of operations and checking each answer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/history.h"

namespace history_test {

using vell::history::History;
using vell::history::Move;
using vell::history::Status;
using vell::history::TimePoint;

struct Step {
  std::int64_t Seq = 0;
};
using H = History<Step>;

inline TimePoint At(std::int64_t seconds) { return TimePoint{} + std::chrono::seconds{seconds}; }

// Records a step made at the given second, costing the given bytes.
inline std::int64_t RecordAt(H& h, std::int64_t second, std::int64_t cost = 1) {
  auto r = h.Record(std::make_shared<const Step>(Step{h.LastSeq() + 1}), At(second), {second, 0}, cost);
  return r.Seq;
}

enum class Op { Record, Undo, Redo, GoTo, Earlier, Later, EarlierTime, LaterTime };

struct Row {
  Op Do;
  std::int64_t Arg;  // the count, number or seconds; for Record, the time made
  std::vector<std::int64_t> Revert;
  std::vector<std::int64_t> Apply;
  std::int64_t Current;
  Status Outcome = Status::Moved;
  std::string Mark = "";  // "before #N" / "after #N" for a move
};

inline std::string MarkOf(const Move& m) {
  if (!m.Ok()) return "";
  return std::string(m.Before ? "before #" : "after #") + std::to_string(m.Seq);
}

inline Move Perform(H& h, Op op, std::int64_t arg) {
  switch (op) {
    case Op::Record:
      RecordAt(h, arg);
      return Move{};
    case Op::Undo:
      return h.Undo(arg);
    case Op::Redo:
      return h.Redo(arg);
    case Op::GoTo:
      return h.GoToSeq(arg);
    case Op::Earlier:
      return h.Earlier(arg);
    case Op::Later:
      return h.Later(arg);
    case Op::EarlierTime:
      return h.EarlierTime(std::chrono::seconds{arg});
    case Op::LaterTime:
      return h.LaterTime(std::chrono::seconds{arg});
  }
  return Move{};
}

// Every row's answer, and every seq a move names has its content.
inline void RunRows(H& h, const std::vector<Row>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    Move m = Perform(h, r.Do, r.Arg);
    EXPECT_EQ(m.Outcome, r.Outcome);
    EXPECT_EQ(m.Revert, r.Revert);
    EXPECT_EQ(m.Apply, r.Apply);
    EXPECT_EQ(h.Current(), r.Current);
    if (r.Do != Op::Record) {
      EXPECT_EQ(MarkOf(m), r.Mark);
    }
    for (auto s : m.Revert) {
      ASSERT_NE(h.Content(s), nullptr) << s;
      EXPECT_EQ(h.Content(s)->Seq, s);
    }
    for (auto s : m.Apply) {
      ASSERT_NE(h.Content(s), nullptr) << s;
      EXPECT_EQ(h.Content(s)->Seq, s);
    }
  }
}

}  // namespace history_test
