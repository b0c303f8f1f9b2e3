#include "core/buffer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "format/record.h"

namespace vell::core {

std::int64_t CurrentBufferId = 1;
std::int64_t CurrentWindowId = 1000;


std::int64_t NewLines::Count() const {
  const std::int64_t copies = Copies == nullptr ? 0 : static_cast<std::int64_t>(Copies->size());
  return static_cast<std::int64_t>(Moved.size()) + copies * std::max<std::int64_t>(Times, 0);
}

Buffer::Buffer(const Buffer& o)
    : LineSource(o),
      Id(o.Id),
      Filename(o.Filename),
      Filetype(o.Filetype),
      Modified(o.Modified),
      Loaded(o.Loaded),
      Listed(o.Listed),
      NewFile(o.NewFile),
      Dos(o.Dos),
      ReadOnly(o.ReadOnly),
      lines_(o.lines_),
      changeCount_(o.changeCount_),
      pending_(o.pending_) {
  // A Rewrite's edits change as they are undone and redone: each copy
  // gets its own.
  for (Pending& p : pending_) {
    if (p.Rewritten != nullptr) p.Rewritten = std::make_shared<LineEdits>(*p.Rewritten);
  }
}

Buffer& Buffer::operator=(const Buffer& o) {
  if (this != &o) {
    ReplaceListener* keep = listener_;
    ReplaceListener* keepWatcher = watcher_;
    Buffer copy(o);
    *this = std::move(copy);
    listener_ = keep;
    watcher_ = keepWatcher;
  }
  return *this;
}

Buffer::Buffer(Buffer&& o) noexcept
    : LineSource(o),
      Id(o.Id),
      Filename(std::move(o.Filename)),
      Filetype(std::move(o.Filetype)),
      Modified(o.Modified),
      Loaded(o.Loaded),
      Listed(o.Listed),
      NewFile(o.NewFile),
      Dos(o.Dos),
      ReadOnly(o.ReadOnly),
      lines_(std::move(o.lines_)),
      changeCount_(o.changeCount_),
      pending_(std::move(o.pending_)) {}

Buffer& Buffer::operator=(Buffer&& o) noexcept {
  if (this != &o) {
    Id = o.Id;
    Filename = std::move(o.Filename);
    Filetype = std::move(o.Filetype);
    Modified = o.Modified;
    Loaded = o.Loaded;
    Listed = o.Listed;
    NewFile = o.NewFile;
    Dos = o.Dos;
    ReadOnly = o.ReadOnly;
    lines_ = std::move(o.lines_);
    changeCount_ = o.changeCount_;
    pending_ = std::move(o.pending_);
  }
  return *this;
}

namespace {

const SharedLines& noLines() {
  static const SharedLines kNone = std::make_shared<const std::vector<std::string>>();
  return kNone;
}

// A copy of a buffer's lines that nobody changes.
class FrozenLines final : public LineSource {
 public:
  explicit FrozenLines(LineList lines) : lines_(std::move(lines)) {}
  std::int64_t LineCount() const override { return lines_.size(); }
  std::string_view Line(std::int64_t i) const override { return lines_[i]; }

 private:
  LineList lines_;
};

}  // namespace

std::shared_ptr<const LineSource> Buffer::Freeze() const { return std::make_shared<FrozenLines>(lines_); }

std::string_view Buffer::Line(std::int64_t i) const {
  if (i < 0 || i >= lines_.size()) return {};
  return lines_[i];
}

SharedLines Buffer::Replace(std::int64_t first, std::int64_t n, NewLines lines) {
  const std::int64_t count = lines_.size();
  first = std::clamp<std::int64_t>(first, 0, count);
  n = std::clamp<std::int64_t>(n, 0, count - first);
  const std::int64_t inserted = lines.Count();
  if (n == 0 && inserted == 0) return noLines();

  std::vector<std::string> removed;
  const auto moved = static_cast<std::int64_t>(lines.Moved.size());
  // Kept for the listener: the copies are shared, and may be moved in.
  SharedLines copies = listener_ != nullptr || watcher_ != nullptr ? lines.Copies : nullptr;
  const std::int64_t times = lines.Times;
  SharedLines whole;  // the removed lines when they were one shared block
  if (n == 1 && lines.Moved.size() == 1 && inserted == 1) {
    // A line edited in place: the common case of typing.
    removed.push_back(lines_.exchange(first, std::move(lines.Moved.front())));
  } else if (n == inserted && lines.Copies == nullptr && lines_.swapOwned(first, lines.Moved)) {
    // As many lines in as out, over lines of the buffer's own (a shift
    // or a case change over a range): the new lines and the old ones
    // trade places, and the vector that brought the new ones takes the
    // old ones away.
    removed = std::move(lines.Moved);
  } else {
    if (n > 0) whole = lines_.takeWhole(first, n);
    if (n > 0 && whole == nullptr) removed = lines_.take(first, n);
    const std::int64_t at = first + static_cast<std::int64_t>(lines.Moved.size());
    lines_.insert(first, std::move(lines.Moved));
    if (lines.Copies != nullptr && lines.Times == 1) {
      lines_.insertShared(at, std::move(lines.Copies));
    } else if (lines.Copies != nullptr && lines.Times > 0) {
      lines_.insertCopies(at, *lines.Copies, lines.Times);
    }
  }
  ++changeCount_;
  if (whole != nullptr) {
    merge(first, n, inserted, nullptr, whole);
    if (listener_ != nullptr) listener_->Replaced(*this, first, whole, moved, copies, times);
    if (watcher_ != nullptr) watcher_->Replaced(*this, first, whole, moved, copies, times);
    return whole;
  }
  auto shared = std::make_shared<std::vector<std::string>>(std::move(removed));
  merge(first, n, inserted, shared, nullptr);
  if (listener_ != nullptr) listener_->Replaced(*this, first, shared, moved, copies, times);
  if (watcher_ != nullptr) watcher_->Replaced(*this, first, shared, moved, copies, times);
  return shared;
}

void Buffer::Rewrite(const std::shared_ptr<LineEdits>& edits) {
  if (edits == nullptr) return;
  const std::int64_t count = lines_.size();
  std::int64_t last = -1;
  edits->KeepIf([&](std::int64_t line) {
    if (line <= last || line >= count) return false;
    last = line;
    return true;
  });
  if (edits->empty()) return;
  lines_.exchangeEach(*edits);
  ++changeCount_;
  Pending p;
  p.First = edits->front().Line;
  p.Whole = noLines();
  p.Rewritten = edits;
  pending_.push_back(std::move(p));
  if (listener_ != nullptr) listener_->Rewritten(*this, edits);
  if (watcher_ != nullptr) watcher_->Rewritten(*this, edits);
}

void Buffer::merge(std::int64_t first, std::int64_t n, std::int64_t inserted,
                   std::shared_ptr<std::vector<std::string>> removed, SharedLines whole) {
  // The last entry covers the lines F .. F+I-1 of the text as it was just
  // before this change; this change covers first .. first+n-1 of it.
  if (pending_.empty() || pending_.back().Rewritten != nullptr ||
      first > pending_.back().First + pending_.back().Inserted || first + n < pending_.back().First) {
    pending_.push_back(Pending{first, {}, std::move(removed), std::move(whole), inserted, nullptr});
    return;
  }
  const std::vector<std::string>& gone = whole != nullptr ? *whole : *removed;
  // The two touch or overlap: the merged entry covers both. This change's
  // removed lines that fall inside the entry are not the old text (the
  // entry holds the older text for them); those outside it are.
  Pending& p = pending_.back();
  const std::int64_t entryEnd = p.First + p.Inserted;
  const std::int64_t lo = std::min(p.First, first);
  const std::int64_t hi = std::max(entryEnd, first + n);
  if (lo < p.First || hi > entryEnd) {
    // A line of the old text at index y (lo <= y < hi, outside the
    // entry): the two ranges touch, so it is one this change removed.
    auto oldLine = [&](std::int64_t y) -> std::string {
      return gone[static_cast<std::size_t>(y - first)];
    };
    for (std::int64_t y = p.First - 1; y >= lo; --y) p.Front.push_back(oldLine(y));
    if (hi > entryEnd) {
      if (p.Whole != nullptr) {
        p.Removed = std::make_shared<std::vector<std::string>>(*p.Whole);
        p.Whole = nullptr;
      } else if (p.Removed.use_count() > 1) {
        p.Removed = std::make_shared<std::vector<std::string>>(*p.Removed);
      }
      for (std::int64_t y = entryEnd; y < hi; ++y) p.Removed->push_back(oldLine(y));
    }
  }
  p.First = lo;
  p.Inserted = (hi - lo) - n + inserted;
}

std::vector<Change> Buffer::TakeChanges() {
  std::vector<Change> out;
  out.reserve(pending_.size());
  for (Pending& p : pending_) {
    SharedLines removed = p.Whole != nullptr ? std::move(p.Whole) : SharedLines(std::move(p.Removed));
    if (!p.Front.empty()) {
      std::vector<std::string> all(std::make_move_iterator(p.Front.rbegin()),
                                   std::make_move_iterator(p.Front.rend()));
      all.insert(all.end(), removed->begin(), removed->end());
      removed = std::make_shared<const std::vector<std::string>>(std::move(all));
    }
    out.push_back(Change{p.First, std::move(removed), p.Inserted, std::move(p.Rewritten)});
  }
  pending_.clear();
  return out;
}

Buffer NewEmptyBuffer(std::vector<std::string> lines) {
  Buffer b(std::move(lines));
  b.Id = CurrentBufferId++;
  return b;
}

void WritePlusV(const Buffer& b, bool escapeControls, const TextSink& out) {
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  // The fields around the lines come from the record writer itself: the
  // lines stand where its placeholder list "[]" would.
  const std::string head = format::Record()
                               .Field("Id", b.Id)
                               .Field("Filename", b.Filename)
                               .Field("Filetype", b.Filetype)
                               .Raw("Lines", "[")
                               .Str();
  const std::string tail = format::Record()
                               .Field("Modified", b.Modified)
                               .Field("Loaded", b.Loaded)
                               .Field("Listed", b.Listed)
                               .Str();
  std::string piece(head.substr(0, head.size() - 1));  // without its "}"
  bool first = true;
  for (std::int64_t i = 0; i < b.LineCount(); ++i) {
    const std::string_view l = b.Line(i);
    if (!first) piece += ' ';
    first = false;
    if (escapeControls) {
      piece += format::EscapeControls(l);
    } else {
      piece += l;
    }
    if (piece.size() >= kPiece) {
      out(piece);
      piece.clear();
    }
  }
  piece += "] ";
  piece.append(tail, 1);  // without its "{"
  out(piece);
}

std::string PlusV(const Buffer& b, bool escapeControls) {
  std::string s;
  WritePlusV(b, escapeControls, [&s](std::string_view p) { s += p; });
  return s;
}

}  // namespace vell::core
