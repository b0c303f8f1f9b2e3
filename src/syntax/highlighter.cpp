#include "syntax/highlighter.h"

#include <algorithm>
#include <array>
#include <span>

namespace vell::syntax {

namespace {

using Clock = std::chrono::steady_clock;

// A match that is still open holds state; more than this many at once
// (a query over a pathological text) are dropped, not grown without end.
constexpr std::uint32_t kMatchLimit = 256;
// Text of a node that spans lines, for a predicate, at most this long.
constexpr std::size_t kMaxNodeText = 4096;

TSPoint point(std::int64_t row, std::int64_t col) {
  return TSPoint{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)};
}

bool before(TSPoint a, TSPoint b) { return a.row < b.row || (a.row == b.row && a.column < b.column); }

}  // namespace

struct Highlighter::Capture {
  TSPoint Start;
  TSPoint End;
  std::uint32_t Pattern = 0;
  Face What = Face::None;
};

Fit CheckFit(const core::Buffer& b, const Limits& limits) {
  if (b.Bytes() + b.LineCount() > limits.Bytes) return Fit::TooLarge;
  std::array<std::string_view, 256> views;
  for (std::int64_t at = 0; at < b.LineCount();) {
    const std::int64_t got = b.LineViews(at, std::span(views.data(), views.size()));
    if (got <= 0) break;
    for (std::int64_t k = 0; k < got; ++k) {
      if (static_cast<std::int64_t>(views[static_cast<std::size_t>(k)].size()) > limits.LineBytes) return Fit::LineTooLong;
    }
    at += got;
  }
  return Fit::Fits;
}

Highlighter::Highlighter(const core::Buffer& b, const Language& lang, Limits limits)
    : buffer_(&b), reader_(b), lang_(lang), limits_(limits), offsets_(b) {
  for (Parse* p : {&all_, &part_}) {
    p->Parser = ts_parser_new();
    ts_parser_set_language(p->Parser, lang_.Grammar);
  }
  cursor_ = ts_query_cursor_new();
  ts_query_cursor_set_match_limit(cursor_, kMatchLimit);
  if (lang_.Name == "markdown") {
    inline_ = FindLanguage("markdown_inline");
    constexpr std::string_view kInlineNodes = "(inline) @inline";
    std::uint32_t errorOffset = 0;
    TSQueryError error = TSQueryErrorNone;
    if (inline_ != nullptr) {
      inlineNodes_ = ts_query_new(lang_.Grammar, kInlineNodes.data(), static_cast<std::uint32_t>(kInlineNodes.size()),
                                  &errorOffset, &error);
    }
    if (inlineNodes_ == nullptr) {
      inline_ = nullptr;
    } else {
      inlineParser_ = ts_parser_new();
      ts_parser_set_language(inlineParser_, inline_->Grammar);
    }
  }
  noteText(b);
  chooseMode();
}

Highlighter::~Highlighter() {
  for (Parse* p : {&all_, &part_}) {
    if (p->Tree != nullptr) ts_tree_delete(p->Tree);
    ts_parser_delete(p->Parser);
  }
  ts_query_cursor_delete(cursor_);
  if (inlineNodes_ != nullptr) ts_query_delete(inlineNodes_);
  if (inlineParser_ != nullptr) ts_parser_delete(inlineParser_);
}

void Highlighter::SetSizeLimit(std::int64_t bytes) {
  limits_.Bytes = bytes;
  if (buffer_->Bytes() + buffer_->LineCount() > bytes) fit_ = Fit::TooLarge;
}

bool Highlighter::Pending() const {
  if (stale() || (regionInUse() && moveTo_)) return true;
  if (whole_ && all_.Dirty) return true;
  return regionInUse() && hasRegion_ && part_.Dirty;
}

void Highlighter::chooseMode() {
  // Half the size to go back to whole: a text typed at the limit does not
  // change between the two at every key.
  const std::int64_t size = buffer_->Bytes() + buffer_->LineCount();
  if (whole_ && size > limits_.WholeBytes) {
    whole_ = false;
    if (all_.Tree != nullptr) ts_tree_delete(all_.Tree);
    all_.Tree = nullptr;
    ts_parser_reset(all_.Parser);
    all_.Parsing = false;
    ++version_;
  } else if (!whole_ && size <= limits_.WholeBytes / 2) {
    whole_ = true;
    all_.Dirty = true;
    ++version_;
  }
}

void Highlighter::dropRegion() {
  moveTo_.reset();
  if (part_.Tree != nullptr) ts_tree_delete(part_.Tree);
  part_.Tree = nullptr;
  ts_parser_reset(part_.Parser);
  part_.Parsing = false;
  part_.Dirty = true;
  part_.Spent = {};
  hasRegion_ = false;
  ++version_;
}

namespace {

// Where a region may begin: a line that starts at its first column with
// something other than the end of a block or list, or a comment's
// continuation (a top-level item, as most grammars see it).
bool startsItem(std::string_view line) {
  if (line.empty()) return false;
  const char c = line.front();
  return c != ' ' && c != '\t' && c != '}' && c != ')' && c != ']' && c != '*' && c != ',';
}

// A region holds at most this many lines beyond the rows (so a text of
// short lines is not parsed for long), and looks this far up for a line
// that starts an item.
constexpr std::int64_t kRegionLines = 2000;
constexpr std::int64_t kItemLookBack = 64;
// Rows this close to the region's edge (past the text's own) move it.
constexpr std::int64_t kRegionKeep = 32;

}  // namespace

void Highlighter::placeRegion(std::int64_t first, std::int64_t count) {
  const core::Buffer& b = *buffer_;
  const std::int64_t n = b.LineCount();
  first = std::clamp<std::int64_t>(first, 0, std::max<std::int64_t>(0, n - 1));
  const std::int64_t end = std::clamp<std::int64_t>(first + count, first + 1, std::max<std::int64_t>(n, first + 1));
  const std::int64_t half = std::max<std::int64_t>(1, limits_.RegionBytes / 2);
  std::int64_t a = first;
  for (std::int64_t bytes = 0; a > 0 && bytes < half && first - a < kRegionLines;) {
    --a;
    bytes += static_cast<std::int64_t>(b.Line(a).size()) + 1;
  }
  for (std::int64_t k = a; k > 0 && a - k < kItemLookBack; --k) {
    if (startsItem(b.Line(k))) {
      a = k;
      break;
    }
  }
  std::int64_t z = end;
  for (std::int64_t bytes = 0; z < n && bytes < half && z - end < kRegionLines; ++z) {
    bytes += static_cast<std::int64_t>(b.Line(z).size()) + 1;
  }
  PlaceRegion(a, z);
  regionMargin_ = std::min(a == 0 ? kRegionKeep * 2 : first - a, z >= n ? kRegionKeep * 2 : z - end);
}

void Highlighter::PlaceRegion(std::int64_t first, std::int64_t end) {
  const std::int64_t n = buffer_->LineCount();
  first = std::clamp<std::int64_t>(first, 0, n);
  end = std::clamp<std::int64_t>(end, std::min(first + 1, n), n);
  // The old tree stays as the parse's start: what it holds of the lines
  // both regions share is reused.
  if (part_.Parsing) ts_parser_reset(part_.Parser);
  part_.Parsing = false;
  part_.Dirty = true;
  part_.Spent = {};
  hasRegion_ = true;
  regionFirst_ = first;
  regionEnd_ = end;
  regionMargin_ = kRegionKeep * 2;
  placedBytes_ = offsets_.Offset(end) - offsets_.Offset(first);
  const EnclosingLines around = FindEnclosingLines(*buffer_, first, end, lang_.Name);
  openers_ = around.Openers;
  closers_ = around.Closers;
  ++version_;
}

void Highlighter::PlaceRegionLike(const Highlighter& other) {
  if (!other.hasRegion_) return;
  PlaceRegion(other.regionFirst_, other.regionEnd_);
  regionMargin_ = other.regionMargin_;
  openers_ = other.openers_;
  closers_ = other.closers_;
}

Highlighter::Cover Highlighter::covers(std::int64_t first, std::int64_t count) const {
  if (!hasRegion_) return Cover::Outside;
  const std::int64_t n = buffer_->LineCount();
  const std::int64_t end = std::min(first + std::max<std::int64_t>(count, 1), n);
  auto inside = [&](std::int64_t keep) {
    const bool top = regionFirst_ == 0 ? first >= 0 : first - regionFirst_ >= keep;
    const bool bottom = regionEnd_ >= n ? end <= regionEnd_ : regionEnd_ - end >= keep;
    return top && bottom;
  };
  if (!inside(std::min(kRegionKeep, regionMargin_ / 4))) return Cover::Outside;
  // Past half the margin it was placed with: placed again around the
  // rows in idle time, while this tree still colours them.
  if (!inside(regionMargin_ / 2)) return Cover::Near;
  return Cover::Inside;
}

void Highlighter::noteText(const core::Buffer& b) {
  seenVersion_ = b.Version();
  seenLines_ = b.LineCount();
  seenBytes_ = b.Bytes();
}

bool Highlighter::stale() const {
  return buffer_ != nullptr && (buffer_->Version() != seenVersion_ || buffer_->LineCount() != seenLines_ ||
                                buffer_->Bytes() != seenBytes_);
}

void Highlighter::CatchUp() {
  if (buffer_ == nullptr) return;
  // A text put in place whole moved the version on with no change to
  // read.
  const bool whole = reader_.Seen() != seenVersion_;
  std::vector<core::ChangeRecord> records;
  reader_.CatchUp([&](const core::ChangeRecord& r) { records.push_back(r); });
  if (whole || (!records.empty() && records.front().Version != seenVersion_ + 1) ||
      (records.empty() && stale())) {
    startOver();
    return;
  }
  if (records.empty()) return;
  if (records.size() == 1) {
    if (records.front().Rewritten != nullptr) {
      rewritten(records.front());
    } else {
      replaced(records.front());
    }
  } else {
    composed(records);
  }
  if (buffer_->Bytes() + buffer_->LineCount() > limits_.Bytes) fit_ = Fit::TooLarge;
  noteText(*buffer_);
  changed();
  chooseMode();
}

void Highlighter::composed(const std::vector<core::ChangeRecord>& records) {
  // The lines [first, oldEnd) of the text before became [first, newEnd).
  std::int64_t first = INT64_MAX, oldEnd = 0, newEnd = 0;
  for (const core::ChangeRecord& r : records) {
    const core::ChangeRecord::Lines s = r.Span();
    if (first == INT64_MAX) {
      first = s.First;
      oldEnd = s.First + s.Removed;
      newEnd = s.First + s.Inserted;
      continue;
    }
    const std::int64_t start = std::min(first, s.First);
    const std::int64_t end = std::max(newEnd, s.First + s.Removed);
    oldEnd = end - (newEnd - oldEnd);
    newEnd = end - s.Removed + s.Inserted;
    first = start;
  }
  const std::int64_t oldTotal = seenBytes_ + seenLines_;
  const std::int64_t newTotal = buffer_->Bytes() + buffer_->LineCount();
  const std::int64_t start = offsets_.Offset(first);
  offsets_.Invalidate(first);
  const std::int64_t suffix = newTotal - offsets_.Offset(newEnd);
  for (std::int64_t i = first; i < newEnd; ++i) checkLine(buffer_->Line(i));
  edit(TSInputEdit{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(oldTotal - suffix),
                   static_cast<std::uint32_t>(newTotal - suffix), point(first, 0), point(oldEnd, 0),
                   point(newEnd, 0)});
}

void Highlighter::startOver() {
  for (Parse* p : {&all_, &part_}) {
    if (p->Tree != nullptr) ts_tree_delete(p->Tree);
    p->Tree = nullptr;
    ts_parser_reset(p->Parser);
    p->Parsing = false;
    p->Dirty = true;
    p->Spent = {};
  }
  hasRegion_ = false;
  moveTo_.reset();
  offsets_.Reset();
  ++version_;
  if (buffer_ != nullptr) {
    noteText(*buffer_);
    fit_ = CheckFit(*buffer_, limits_);
    chooseMode();
  }
}

void Highlighter::changed() {
  // A parse stopped halfway read the text as it was: it starts again,
  // from the edited tree.
  for (Parse* p : {&all_, &part_}) {
    if (p->Parsing) ts_parser_reset(p->Parser);
    p->Parsing = false;
    if (!p->Dirty) p->Spent = {};
    p->Dirty = true;
  }
  ++version_;
}

void Highlighter::edit(const TSInputEdit& e) {
  if (all_.Tree != nullptr) ts_tree_edit(all_.Tree, &e);
  if (!hasRegion_) return;
  if (part_.Tree != nullptr) ts_tree_edit(part_.Tree, &e);
  editAround(e);
  // The region's lines follow: an edit wholly above it moves it, one
  // that reaches into it makes it cover what the edit put in.
  const std::int64_t lines = static_cast<std::int64_t>(e.new_end_point.row) - e.old_end_point.row;
  const std::int64_t startRow = e.start_point.row;
  if (startRow >= regionEnd_) return;
  if (e.old_end_point.row < regionFirst_ ||
      (e.old_end_point.row == regionFirst_ && e.old_end_point.column == 0)) {
    regionFirst_ += lines;
    regionEnd_ += lines;
    return;
  }
  regionFirst_ = std::min(regionFirst_, startRow);
  regionEnd_ = std::max<std::int64_t>(regionEnd_ + lines, e.new_end_point.row + 1);
}

void Highlighter::editAround(const TSInputEdit& e) {
  // A line kept with the region moves as the region does; one the edit
  // reached stays where the edit's text ends.
  const std::int64_t lines = static_cast<std::int64_t>(e.new_end_point.row) - e.old_end_point.row;
  for (std::vector<std::int64_t>* v : {&openers_, &closers_}) {
    for (std::int64_t& l : *v) {
      if (static_cast<std::int64_t>(e.start_point.row) > l) continue;
      if (e.old_end_point.row < l || (e.old_end_point.row == l && e.old_end_point.column == 0)) {
        l += lines;
      } else {
        l = std::min<std::int64_t>(l, e.new_end_point.row);
      }
    }
  }
}

void Highlighter::checkLine(std::string_view line) {
  if (static_cast<std::int64_t>(line.size()) > limits_.LineBytes) fit_ = Fit::LineTooLong;
}

void Highlighter::replaced(const core::ChangeRecord& r) {
  const core::Buffer& b = *buffer_;
  const std::int64_t first = std::clamp<std::int64_t>(r.First, 0, seenLines_);
  const core::SharedLines& removed = r.Removed;
  const std::int64_t moved = r.Moved;
  const core::SharedLines& copies = r.Copies;
  const std::int64_t times = r.Times;
  const auto removedCount = static_cast<std::int64_t>(removed != nullptr ? removed->size() : 0);
  const std::int64_t inserted = moved + (copies != nullptr ? static_cast<std::int64_t>(copies->size()) * times : 0);
  const std::int64_t start = offsets_.Offset(first);
  if (removedCount == 1 && inserted == 1) {
    // A line edited in place: the edit is the part between what the old
    // and the new text share at each end, so the tree keeps the rest.
    const std::string_view was = (*removed)[0];
    const std::string_view now = b.Line(first);
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
      ++tail;
    }
    const auto h = static_cast<std::int64_t>(head);
    const auto oldEnd = static_cast<std::int64_t>(was.size() - tail);
    const auto newEnd = static_cast<std::int64_t>(now.size() - tail);
    edit(TSInputEdit{static_cast<std::uint32_t>(start + h), static_cast<std::uint32_t>(start + oldEnd),
                     static_cast<std::uint32_t>(start + newEnd), point(first, h), point(first, oldEnd),
                     point(first, newEnd)});
    offsets_.Adjust(first, static_cast<std::int64_t>(now.size()) - static_cast<std::int64_t>(was.size()));
    checkLine(now);
  } else {
    std::int64_t oldBytes = 0;
    if (removed != nullptr) {
      for (const std::string& l : *removed) oldBytes += static_cast<std::int64_t>(l.size()) + 1;
    }
    offsets_.Invalidate(first);
    std::int64_t newBytes = 0;
    for (std::int64_t i = first; i < first + inserted; ++i) {
      const std::string_view l = b.Line(i);
      newBytes += static_cast<std::int64_t>(l.size()) + 1;
      checkLine(l);
    }
    edit(TSInputEdit{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + oldBytes),
                     static_cast<std::uint32_t>(start + newBytes), point(first, 0), point(first + removedCount, 0),
                     point(first + inserted, 0)});
  }
}

void Highlighter::rewritten(const core::ChangeRecord& r) {
  const core::Buffer& b = *buffer_;
  const std::shared_ptr<core::LineEdits>& old = r.Rewritten;
  if (old->empty()) return;
  // Many lines far apart: one edit over them all costs the tree one pass.
  constexpr std::size_t kEditsOneByOne = 64;
  if (old->size() <= kEditsOneByOne) {
    for (std::size_t k = 0; k < old->size(); ++k) {
      const core::LineEdit e = (*old)[k];
      const std::int64_t start = offsets_.Offset(e.Line);
      const std::string_view now = b.Line(e.Line);
      const auto wasLen = static_cast<std::int64_t>(e.Text.size());
      const auto nowLen = static_cast<std::int64_t>(now.size());
      edit(TSInputEdit{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + wasLen),
                       static_cast<std::uint32_t>(start + nowLen), point(e.Line, 0), point(e.Line, wasLen),
                       point(e.Line, nowLen)});
      offsets_.Adjust(e.Line, nowLen - wasLen);
      checkLine(now);
    }
  } else {
    const std::int64_t first = old->front().Line;
    const std::int64_t last = old->back().Line;
    const std::int64_t start = offsets_.Offset(first);
    std::int64_t delta = 0;
    for (std::size_t k = 0; k < old->size(); ++k) {
      const core::LineEdit e = (*old)[k];
      const std::string_view now = b.Line(e.Line);
      delta += static_cast<std::int64_t>(now.size()) - static_cast<std::int64_t>(e.Text.size());
      checkLine(now);
    }
    const std::int64_t newBytes = offsets_.Span(first, last - first + 1);
    offsets_.Invalidate(first);
    edit(TSInputEdit{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start + newBytes - delta),
                     static_cast<std::uint32_t>(start + newBytes), point(first, 0), point(last + 1, 0),
                     point(last + 1, 0)});
  }
}

const char* Highlighter::read(void* payload, std::uint32_t, TSPoint at, std::uint32_t* bytesRead) {
  // The text is the buffer's lines, each followed by a line break, read
  // where they are: the parser asks by row and column.
  const auto* self = static_cast<const Highlighter*>(payload);
  const core::Buffer& b = *self->buffer_;
  if (static_cast<std::int64_t>(at.row) >= b.LineCount()) {
    *bytesRead = 0;
    return "";
  }
  const std::string_view line = b.Line(at.row);
  if (at.column < line.size()) {
    *bytesRead = static_cast<std::uint32_t>(line.size() - at.column);
    return line.data() + at.column;
  }
  *bytesRead = 1;
  return "\n";
}

bool Highlighter::step(Parse& p, bool region, std::chrono::microseconds budget, const std::function<bool()>* stop) {
  if (!p.Dirty) return true;
  const auto began = Clock::now();
  if (region && !p.Parsing) {
    const std::int64_t n = buffer_->LineCount();
    regionFirst_ = std::clamp<std::int64_t>(regionFirst_, 0, n);
    regionEnd_ = std::clamp<std::int64_t>(regionEnd_, regionFirst_, n);
    const std::int64_t from = offsets_.Offset(regionFirst_);
    const std::int64_t to = offsets_.Offset(regionEnd_);
    if (to - from > 4 * std::max(limits_.RegionBytes, placedBytes_)) {
      // Edits made it much larger (a paste): placed again when next
      // shown, rather than parsed at that size.
      dropRegion();
      return true;
    }
    // The region, after the lines opening what it lies inside and before
    // those closing it: ranges in order, none overlapping.
    std::vector<TSRange> ranges;
    auto add = [&](std::int64_t a, std::int64_t z) {
      if (z <= a) return;
      if (!ranges.empty() && static_cast<std::int64_t>(ranges.back().end_point.row) > a) return;
      ranges.push_back(TSRange{point(a, 0), point(z, 0), static_cast<std::uint32_t>(offsets_.Offset(a)),
                               static_cast<std::uint32_t>(offsets_.Offset(z))});
    };
    for (std::int64_t l : openers_) {
      if (l >= 0 && l < regionFirst_) add(l, l + 1);
    }
    add(regionFirst_, regionEnd_);
    for (std::int64_t l : closers_) {
      if (l >= regionEnd_ && l < n) add(l, l + 1);
    }
    ts_parser_set_included_ranges(p.Parser, ranges.data(), static_cast<std::uint32_t>(ranges.size()));
  }
  struct Until {
    Clock::time_point Deadline;
    const std::function<bool()>* Stop;
  } until{began + budget, stop};
  TSParseOptions options{};
  options.payload = &until;
  options.progress_callback = [](TSParseState* state) {
    const auto* u = static_cast<const Until*>(state->payload);
    return Clock::now() >= u->Deadline || (u->Stop != nullptr && (*u->Stop)());
  };
  TSInput input{this, &Highlighter::read, TSInputEncodingUTF8, nullptr};
  TSTree* tree = ts_parser_parse_with_options(p.Parser, p.Tree, input, options);
  p.Spent += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
  if (tree == nullptr) {
    p.Parsing = true;
    return false;
  }
  if (p.Tree != nullptr) ts_tree_delete(p.Tree);
  p.Tree = tree;
  p.Parsing = false;
  p.Dirty = false;
  lastParse_ = p.Spent;
  p.Spent = {};
  ++parses_;
  ++version_;
  return true;
}

bool Highlighter::Work(std::chrono::microseconds budget, const std::function<bool()>* stop) {
  if (buffer_ == nullptr) return true;
  CatchUp();
  if (fit_ != Fit::Fits) return false;
  if (regionInUse() && moveTo_) {
    placeRegion(moveTo_->first, moveTo_->second);
    moveTo_.reset();
  }
  if (regionInUse() && hasRegion_ && part_.Dirty) {
    // The rows shown first: a region is small.
    if (!step(part_, true, budget, stop)) return false;
    return !Pending();
  }
  if (whole_ && all_.Dirty) {
    if (!step(all_, false, budget, stop)) return false;
    // The whole tree has it all: the region's is not needed.
    if (hasRegion_) dropRegion();
  }
  return !Pending();
}

void Highlighter::Finish() {
  while (!Work(std::chrono::seconds(10))) {
    if (fit_ != Fit::Fits || buffer_ == nullptr) return;
  }
}

std::string_view Highlighter::nodeText(TSNode node, std::string& scratch) const {
  const TSPoint s = ts_node_start_point(node);
  const TSPoint e = ts_node_end_point(node);
  auto part = [&](std::uint32_t row, std::uint32_t from, std::uint32_t to) {
    const std::string_view line = buffer_->Line(row);
    from = std::min<std::uint32_t>(from, static_cast<std::uint32_t>(line.size()));
    to = std::min<std::uint32_t>(std::max(to, from), static_cast<std::uint32_t>(line.size()));
    return line.substr(from, to - from);
  };
  if (s.row == e.row) return part(s.row, s.column, e.column);
  scratch.clear();
  for (std::uint32_t r = s.row; r <= e.row && scratch.size() < kMaxNodeText; ++r) {
    if (r > s.row) scratch += '\n';
    scratch += part(r, r == s.row ? s.column : 0, r == e.row ? e.column : UINT32_MAX);
  }
  if (scratch.size() > kMaxNodeText) scratch.resize(kMaxNodeText);
  return scratch;
}

void Highlighter::captures(const Language& lang, TSTree* tree, std::int64_t first, std::int64_t count,
                           std::uint32_t patternBase, std::vector<Capture>& caps) {
  ts_query_cursor_set_point_range(cursor_, point(first, 0), point(first + count, 0));
  ts_query_cursor_exec(cursor_, lang.Query, ts_tree_root_node(tree));
  const NodeText text = [this](TSNode n, std::string& scratch) { return nodeText(n, scratch); };
  TSQueryMatch match;
  while (ts_query_cursor_next_match(cursor_, &match)) {
    if (!lang.Checks->Holds(match, text)) continue;
    for (std::uint16_t k = 0; k < match.capture_count; ++k) {
      const TSQueryCapture& c = match.captures[k];
      const auto& face = lang.CaptureFaces[c.index];
      if (!face) continue;
      caps.push_back(Capture{ts_node_start_point(c.node), ts_node_end_point(c.node),
                             patternBase + match.pattern_index, *face});
    }
  }
}

void Highlighter::inlineCaptures(TSTree* tree, std::int64_t first, std::int64_t count, std::vector<Capture>& caps) {
  // The block grammar leaves the text of paragraphs, headings and table
  // cells as inline nodes, which the inline grammar reads (emphasis, code
  // spans, links). Each is parsed where it meets the rows only, so a
  // paragraph of any length costs the rows shown; its spans paint over
  // the block's faces.
  std::vector<TSRange> spans;
  ts_query_cursor_set_point_range(cursor_, point(first, 0), point(first + count, 0));
  ts_query_cursor_exec(cursor_, inlineNodes_, ts_tree_root_node(tree));
  TSQueryMatch match;
  while (ts_query_cursor_next_match(cursor_, &match)) {
    for (std::uint16_t k = 0; k < match.capture_count; ++k) {
      const TSNode n = match.captures[k].node;
      TSPoint s = ts_node_start_point(n), e = ts_node_end_point(n);
      std::uint32_t sb = ts_node_start_byte(n), eb = ts_node_end_byte(n);
      if (before(s, point(first, 0))) {
        s = point(first, 0);
        sb = static_cast<std::uint32_t>(offsets_.Offset(first));
      }
      if (before(point(first + count, 0), e)) {
        e = point(first + count, 0);
        eb = static_cast<std::uint32_t>(offsets_.Offset(first + count));
      }
      if (sb < eb) spans.push_back(TSRange{s, e, sb, eb});
    }
  }
  const auto base = static_cast<std::uint32_t>(ts_query_pattern_count(lang_.Query));
  for (const TSRange& r : spans) {
    ts_parser_reset(inlineParser_);
    if (!ts_parser_set_included_ranges(inlineParser_, &r, 1)) continue;
    TSInput input{this, &Highlighter::read, TSInputEncodingUTF8, nullptr};
    TSTree* t = ts_parser_parse(inlineParser_, nullptr, input);
    if (t == nullptr) continue;
    captures(*inline_, t, first, count, base, caps);
    ts_tree_delete(t);
  }
}

const std::vector<RowFaces>& Highlighter::Rows(std::int64_t first, std::int64_t count) {
  count = std::max<std::int64_t>(0, count);
  CatchUp();
  const Cover cover = buffer_ != nullptr && fit_ == Fit::Fits && count > 0 && first >= 0 && regionInUse()
                          ? covers(first, count)
                          : Cover::Inside;
  if (cover == Cover::Near && !moveTo_) moveTo_ = std::pair{first, count};
  if (cover == Cover::Outside) {
    // Rows outside the region (or before any parse): a region around
    // them, parsed now as far as a short wait allows.
    moveTo_.reset();
    placeRegion(first, count);
    step(part_, true, kRegionParse);
  }
  if (rowsVersion_ == version_ && rowsFirst_ == first && rowsCount_ == count) return rows_;
  rowsVersion_ = version_;
  rowsFirst_ = first;
  rowsCount_ = count;
  rows_.assign(static_cast<std::size_t>(count), {});
  TSTree* tree = whole_ && all_.Tree != nullptr ? all_.Tree : part_.Tree;
  if (tree == nullptr || buffer_ == nullptr || fit_ != Fit::Fits || count == 0 || first < 0) return rows_;

  std::vector<Capture> caps;
  captures(lang_, tree, first, count, 0, caps);
  if (inline_ != nullptr) inlineCaptures(tree, first, count, caps);
  // Outer nodes first, so the inner ones paint over them; of two captures
  // of the same node, the later pattern wins, as the queries expect (a
  // general "(identifier) @variable" comes before the rules for kinds of
  // names).
  std::sort(caps.begin(), caps.end(), [](const Capture& a, const Capture& b) {
    if (a.Start.row != b.Start.row || a.Start.column != b.Start.column) return before(a.Start, b.Start);
    if (a.End.row != b.End.row || a.End.column != b.End.column) return before(b.End, a.End);
    return a.Pattern < b.Pattern;
  });
  std::vector<std::vector<Face>> cells(static_cast<std::size_t>(count));
  for (std::int64_t r = 0; r < count; ++r) {
    const auto len = std::min<std::size_t>(buffer_->Line(first + r).size(), static_cast<std::size_t>(limits_.LineBytes));
    cells[static_cast<std::size_t>(r)].assign(len, Face::None);
  }
  for (const Capture& c : caps) {
    const std::int64_t from = std::max<std::int64_t>(c.Start.row, first);
    const std::int64_t to = std::min<std::int64_t>(c.End.row, first + count - 1);
    for (std::int64_t r = from; r <= to; ++r) {
      auto& row = cells[static_cast<std::size_t>(r - first)];
      const std::size_t a = r == static_cast<std::int64_t>(c.Start.row) ? c.Start.column : 0;
      const std::size_t b = r == static_cast<std::int64_t>(c.End.row) ? c.End.column : row.size();
      for (std::size_t x = a; x < std::min(b, row.size()); ++x) row[x] = c.What;
    }
  }
  for (std::int64_t r = 0; r < count; ++r) {
    const auto& row = cells[static_cast<std::size_t>(r)];
    RowFaces& out = rows_[static_cast<std::size_t>(r)];
    for (std::size_t x = 0; x < row.size();) {
      std::size_t y = x + 1;
      while (y < row.size() && row[y] == row[x]) ++y;
      if (row[x] != Face::None) {
        out.push_back(FaceRun{static_cast<std::int64_t>(x), static_cast<std::int64_t>(y), row[x]});
      }
      x = y;
    }
  }
  return rows_;
}

}  // namespace vell::syntax
