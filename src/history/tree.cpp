#include "history/tree.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace vell::history {

namespace {

// Costs and the budget stay below this so their sum cannot overflow.
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 61;
constexpr std::int64_t kMaxRep = std::numeric_limits<Clock::rep>::max();
constexpr std::int64_t kMinRep = std::numeric_limits<Clock::rep>::min();

// A move that did not happen, and why.
Move stopped(Status why) {
  Move m;
  m.Outcome = why;
  return m;
}

std::int64_t clampBytes(std::int64_t bytes) { return std::clamp<std::int64_t>(bytes, 0, kMaxBytes); }

// a - b in clock ticks, saturating: the times are the caller's, any values.
std::int64_t ticksBetween(TimePoint a, TimePoint b) {
  std::int64_t r;
  if (__builtin_sub_overflow(a.time_since_epoch().count(), b.time_since_epoch().count(), &r)) {
    // Subtraction overflows only when the signs differ, so b alone tells the side: a negative b
    // made the result too large, any other b too small.
    return b.time_since_epoch().count() < 0 ? kMaxRep : kMinRep;
  }
  return r;
}

// A count of seconds in clock ticks, saturating; negative counts as 0
// (a user may type a count of any size).
std::int64_t ticksOf(std::chrono::seconds by) {
  constexpr std::int64_t kPerSecond =
      std::chrono::duration_cast<Clock::duration>(std::chrono::seconds{1}).count();
  if (by.count() <= 0) return 0;
  std::int64_t r;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(by.count()), kPerSecond, &r)) return kMaxRep;
  return r;
}

}  // namespace

Tree::Tree(TimePoint start) {
  Node& r = nodes_[0];
  r.Info.Time = start;
  // Lets the upward walk in moveTo stop here. The root is marked but is not in path_, which lists
  // only the steps after it.
  r.OnPath = true;
}

const StepInfo* Tree::Find(std::int64_t seq) const {
  auto it = nodes_.find(seq);
  return it == nodes_.end() ? nullptr : &it->second.Info;
}

std::shared_ptr<const void> Tree::ContentErased(std::int64_t seq) const {
  auto it = nodes_.find(seq);
  return it == nodes_.end() ? nullptr : it->second.Content;
}

// Only rerootAt changes root_, so a root other than 0 means earlier steps were dropped.
Status Tree::oldestStatus() const { return root_ == 0 ? Status::AtOldest : Status::OldestDropped; }

// seq must be a child of the current state. Setting LastChild here makes a later redo follow the
// branch visited last, however it was reached.
void Tree::enter(std::int64_t seq) {
  Node& n = node(seq);
  n.OnPath = true;
  path_.push_back(seq);
  node(n.Parent).LastChild = seq;
  current_ = seq;
}

// Must not run at the root, which has no parent to go to. The parent's LastChild stays, so Redo
// returns to this step.
void Tree::leave() {
  Node& n = node(current_);
  n.OnPath = false;
  path_.pop_back();
  current_ = n.Parent;
}

void Tree::finish(Move& m, std::int64_t current) {
  m.Outcome = Status::Moved;
  if (!m.Apply.empty()) {
    m.Seq = m.Apply.back();
    m.Before = false;
  } else if (!m.Revert.empty()) {
    m.Seq = m.Revert.back();
    m.Before = true;
  } else {
    m.Seq = current;
    m.Before = false;
  }
}

Move Tree::moveTo(std::int64_t target) {
  Move m;
  // Up from the target to the first state on the current path (the root is
  // always on it): that is where the two branches meet.
  std::vector<std::int64_t> down;
  // Example: steps 2 and 3 both start from state 1, and the move goes from 3 to 2. The walk up
  // collects 2 and meets the path at 1, so Revert is {3} and Apply is {2}.
  std::int64_t meet = target;
  while (!node(meet).OnPath) {
    down.push_back(meet);
    meet = node(meet).Parent;
  }
  while (current_ != meet) {
    m.Revert.push_back(current_);
    leave();
  }
  // Collected from the target upward, so reversed: a parent must be applied before its child.
  m.Apply.assign(down.rbegin(), down.rend());
  for (std::int64_t s : m.Apply) enter(s);
  finish(m, current_);
  return m;
}

Move Tree::PathTo(std::int64_t target) const {
  Move m;
  std::vector<std::int64_t> down;
  std::int64_t meet = target;
  while (!node(meet).OnPath) {
    down.push_back(meet);
    meet = node(meet).Parent;
  }
  for (auto it = path_.rbegin(); it != path_.rend() && *it != meet; ++it) m.Revert.push_back(*it);
  m.Apply.assign(down.rbegin(), down.rend());
  return m;
}

Move Tree::Undo(std::int64_t count) {
  if (current_ == root_) return stopped(oldestStatus());
  Move m;
  for (std::int64_t i = 0; i < std::max<std::int64_t>(count, 1) && current_ != root_; ++i) {
    m.Revert.push_back(current_);
    leave();
  }
  finish(m, current_);
  return m;
}

Move Tree::Redo(std::int64_t count) {
  if (node(current_).LastChild == kNoSeq) return stopped(Status::AtNewest);
  Move m;
  for (std::int64_t i = 0; i < std::max<std::int64_t>(count, 1); ++i) {
    std::int64_t next = node(current_).LastChild;
    if (next == kNoSeq) break;
    m.Apply.push_back(next);
    enter(next);
  }
  finish(m, current_);
  return m;
}

Move Tree::GoToSeq(std::int64_t seq) {
  if (seq < 0 || seq > lastSeq_) return stopped(Status::NotFound);
  // Numbers are not reused, so one in range but absent from the map was dropped.
  if (!kept(seq)) return stopped(Status::Dropped);
  return moveTo(seq);
}

Move Tree::Earlier(std::int64_t count) {
  if (current_ == root_) return stopped(oldestStatus());
  std::int64_t t = current_;
  for (std::int64_t i = 0; i < std::max<std::int64_t>(count, 1) && t != root_; ++i) t = node(t).PrevLive;
  return moveTo(t);
}

Move Tree::Later(std::int64_t count) {
  if (current_ == liveTail_) return stopped(Status::AtNewest);
  std::int64_t t = current_;
  for (std::int64_t i = 0; i < std::max<std::int64_t>(count, 1) && t != liveTail_; ++i) t = node(t).NextLive;
  return moveTo(t);
}

Move Tree::EarlierTime(std::chrono::seconds by) {
  if (current_ == root_) return stopped(oldestStatus());
  const TimePoint from = node(current_).Info.Time;
  // Starting at the previous state makes the move cross at least one. With states made at 10, 14
  // and 20 seconds, going back 6 from 20 stops at 14 (the gap 6 is not below 6), while 7 goes on
  // to 10.
  const std::int64_t span = ticksOf(by);
  // Back while the state was made after (from - span).
  std::int64_t t = node(current_).PrevLive;
  while (t != root_ && ticksBetween(from, node(t).Info.Time) < span) t = node(t).PrevLive;
  return moveTo(t);
}

Move Tree::LaterTime(std::chrono::seconds by) {
  if (current_ == liveTail_) return stopped(Status::AtNewest);
  const TimePoint from = node(current_).Info.Time;
  const std::int64_t span = ticksOf(by);
  // Forward while the next state was made by (from + span).
  std::int64_t t = node(current_).NextLive;
  while (t != liveTail_) {
    std::int64_t next = node(t).NextLive;
    if (ticksBetween(node(next).Info.Time, from) > span) break;
    t = next;
  }
  return moveTo(t);
}

RecordResult Tree::RecordErased(std::shared_ptr<const void> content, TimePoint time,
                                core::Position cursorBefore, std::int64_t costBytes) {
  const std::int64_t seq = ++lastSeq_;
  const std::int64_t parentSeq = current_;
  Node& n = nodes_[seq];
  n.Info = StepInfo{seq, time, cursorBefore, clampBytes(costBytes)};
  n.Content = std::move(content);
  n.Parent = parentSeq;
  Node& parent = node(parentSeq);
  n.NextSibling = parent.FirstChild;
  if (parent.FirstChild != kNoSeq) node(parent.FirstChild).PrevSibling = seq;
  parent.FirstChild = seq;
  // The new number is the highest, so appending at the tail keeps the chain in number order.
  n.PrevLive = liveTail_;
  node(liveTail_).NextLive = seq;
  liveTail_ = seq;
  cost_ += n.Info.CostBytes;
  enter(seq);
  RecordResult r;
  r.Seq = seq;
  r.Dropped = enforceBudget();
  // The new state is current, so it is never dropped, but it can become the root. With a budget of
  // 100, a step costing 150 pushes out all before it, then loses its own content too.
  r.Undoable = root_ != seq;
  return r;
}

std::int64_t Tree::SetBudgetBytes(std::int64_t bytes) {
  budget_ = clampBytes(bytes);
  return enforceBudget();
}

std::int64_t Tree::enforceBudget() {
  std::int64_t dropped = 0;
  while (cost_ > budget_) {
    // The oldest kept step: its parent is kept and older, so it is the root.
    const std::int64_t oldest = node(root_).NextLive;
    // The step into the current state (the newest, when one was just
    // made) stays whatever it costs: a change alone over the budget can
    // still be undone, and goes when the next step is made.
    if (oldest == kNoSeq || oldest == current_) break;
    dropped += node(oldest).OnPath ? rerootAt(oldest) : dropBranch(oldest);
  }
  return dropped;
}

std::int64_t Tree::rerootAt(std::int64_t seq) {
  std::int64_t dropped = 0;
  const std::int64_t oldRoot = root_;
  // The old root's other branches hang from a state about to go.
  for (std::int64_t c = node(oldRoot).FirstChild; c != kNoSeq;) {
    // Read first, since dropBranch erases c.
    const std::int64_t next = node(c).NextSibling;
    if (c != seq) dropped += dropBranch(c);
    c = next;
  }
  Node& n = node(seq);
  n.Parent = kNoSeq;
  n.PrevSibling = kNoSeq;
  n.NextSibling = kNoSeq;
  // The state stays but its step can no longer be reverted, so content and cost go. A root thus
  // costs 0, and forgetting the old one needs no change to cost_.
  cost_ -= n.Info.CostBytes;
  n.Info.CostBytes = 0;
  n.Content.reset();
  // The first entry is seq itself, the step that left the old root.
  path_.pop_front();
  forget(oldRoot);
  root_ = seq;
  return dropped + 1;
}

std::int64_t Tree::dropBranch(std::int64_t seq) {
  Node& top = node(seq);
  Node& parent = node(top.Parent);
  if (top.PrevSibling != kNoSeq) {
    node(top.PrevSibling).NextSibling = top.NextSibling;
  } else {
    parent.FirstChild = top.NextSibling;
  }
  if (top.NextSibling != kNoSeq) node(top.NextSibling).PrevSibling = top.PrevSibling;
  // Redo from the parent follows the newest branch left.
  if (parent.LastChild == seq) parent.LastChild = parent.FirstChild;

  std::int64_t dropped = 0;
  // An explicit stack, so a long chain of steps does not recurse deeply.
  std::vector<std::int64_t> stack{seq};
  while (!stack.empty()) {
    const std::int64_t s = stack.back();
    stack.pop_back();
    // The children must be read before forget erases s and its links.
    for (std::int64_t c = node(s).FirstChild; c != kNoSeq; c = node(c).NextSibling) stack.push_back(c);
    cost_ -= node(s).Info.CostBytes;
    forget(s);
    ++dropped;
  }
  return dropped;
}

void Tree::forget(std::int64_t seq) {
  Node& n = node(seq);
  if (n.PrevLive != kNoSeq) node(n.PrevLive).NextLive = n.NextLive;
  if (n.NextLive != kNoSeq) {
    node(n.NextLive).PrevLive = n.PrevLive;
  } else {
    liveTail_ = n.PrevLive;
  }
  // No current state equals kNoSeq, so AtSaved stays false until the next MarkSaved.
  if (saved_ == seq) saved_ = kNoSeq;
  // Comes last because n refers to the node erased here.
  nodes_.erase(seq);
}

}  // namespace vell::history
