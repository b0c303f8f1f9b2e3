/*
 * Keeps a buffer's lines and logs their changes for readers that follow along. Replace swaps a run
 * of lines and Rewrite exchanges scattered ones; both raise version_ and, while readers are
 * registered, log a ChangeRecord. A ChangeReader registers itself when made and remembers the
 * version it has seen, and trim drops the records that all readers have passed. WritePlusV prints
 * the buffer in pieces, and PlusV gathers them into one string.
 */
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
  // A negative Times counts as 0. With 2 moved lines and a block of 3 put in 4 times, this gives
  // 14.
  return static_cast<std::int64_t>(Moved.size()) + copies * std::max<std::int64_t>(Times, 0);
}

// The readers and the log are not copied: a reader points at one buffer and stays with the
// original.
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
      version_(o.version_) {}

Buffer& Buffer::operator=(const Buffer& o) {
  if (this != &o) {
    // Going through the move assignment keeps this buffer's own readers registered and brings them
    // to the new version.
    Buffer copy(o);
    *this = std::move(copy);
  }
  return *this;
}

Buffer::~Buffer() {
  // A reader may outlive its buffer; the null pointer makes its Skip and destructor do nothing.
  for (ChangeReader* r : readers_) r->buffer_ = nullptr;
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
      version_(o.version_) {}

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
    // Higher than both, so a version remembered from either buffer does not match the new lines: 5
    // and 9 give 10.
    version_ = std::max(version_, o.version_) + 1;
    // The old records describe lines that are gone, so they are dropped and the readers start from
    // the new version.
    log_.clear();
    for (ChangeReader* r : readers_) r->seen_ = version_;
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
  // Unlike Buffer::Line this does not check the range, so i must be from 0 to LineCount() - 1.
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
  // first is clamped before n, whose limit depends on it. Of 10 lines, first 8 and n 5 take 2; a
  // first of 12 becomes 10 and appends.
  first = std::clamp<std::int64_t>(first, 0, count);
  n = std::clamp<std::int64_t>(n, 0, count - first);
  const std::int64_t inserted = lines.Count();
  if (n == 0 && inserted == 0) return noLines();

  std::vector<std::string> removed;
  // Counted now, because Moved is emptied below and the record still needs the number.
  const auto moved = static_cast<std::int64_t>(lines.Moved.size());
  // Kept for the readers: the copies are shared, and may be moved in.
  SharedLines copies = readers_.empty() ? nullptr : lines.Copies;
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
    // The copies go after the moved lines, so with first 5 and 2 moved lines they start at 7. This
    // too must be read before Moved is moved away.
    const std::int64_t at = first + static_cast<std::int64_t>(lines.Moved.size());
    lines_.insert(first, std::move(lines.Moved));
    if (lines.Copies != nullptr && lines.Times == 1) {
      lines_.insertShared(at, std::move(lines.Copies));
    } else if (lines.Copies != nullptr && lines.Times > 0) {
      lines_.insertCopies(at, *lines.Copies, lines.Times);
    }
  }
  SharedLines gone = whole != nullptr ? std::move(whole)
                                      : std::make_shared<const std::vector<std::string>>(std::move(removed));
  ++version_;
  if (!readers_.empty()) record(ChangeRecord{version_, first, gone, moved, std::move(copies), times, nullptr});
  return gone;
}

void Buffer::Rewrite(const std::shared_ptr<LineEdits>& edits) {
  if (edits == nullptr) return;
  const std::int64_t count = lines_.size();
  std::int64_t last = -1;
  // Keeps only lines inside the buffer in rising order: of 3, 3, 7 and 12 in a buffer of 10 lines,
  // 3 and 7 stay. Span relies on this order when it reads the last edit.
  edits->KeepIf([&](std::int64_t line) {
    if (line <= last || line >= count) return false;
    last = line;
    return true;
  });
  if (edits->empty()) return;
  lines_.exchangeEach(*edits);
  ++version_;
  // The record shares the edits with the caller, so they must not be altered afterwards while it
  // is in the log.
  if (!readers_.empty()) record(ChangeRecord{version_, edits->front().Line, noLines(), 0, nullptr, 0, edits});
}

void Buffer::record(ChangeRecord r) { log_.push_back(std::move(r)); }

void Buffer::trim() const {
  // Starting from version_ empties the whole log when there are no readers. With readers at 4 and
  // 7, records up to 4 go.
  std::uint64_t least = version_;
  for (const ChangeReader* r : readers_) least = std::min(least, r->seen_);
  while (!log_.empty() && log_.front().Version <= least) log_.pop_front();
}

std::int64_t ChangeRecord::Inserted() const {
  if (Rewritten != nullptr) return 0;
  const std::int64_t copies = Copies == nullptr ? 0 : static_cast<std::int64_t>(Copies->size());
  return Moved + copies * std::max<std::int64_t>(Times, 0);
}

ChangeRecord::Lines ChangeRecord::Span() const {
  if (Rewritten != nullptr && !Rewritten->empty()) {
    // Covers the untouched lines between the edits as well: edits at 3 and 7 give 5 lines before
    // and 5 after.
    const std::int64_t n = Rewritten->back().Line - First + 1;
    return {First, n, n};
  }
  return {First, Removed == nullptr ? 0 : static_cast<std::int64_t>(Removed->size()), Inserted()};
}

// Starts at the current version, so earlier changes do not count as unseen.
ChangeReader::ChangeReader(const Buffer& b) : buffer_(&b), seen_(b.version_) { b.readers_.push_back(this); }

ChangeReader::~ChangeReader() {
  if (buffer_ == nullptr) return;
  // Must come before trim, or this reader's seen_ would still hold records back.
  std::erase(buffer_->readers_, this);
  buffer_->trim();
}

void ChangeReader::Skip() {
  if (buffer_ == nullptr) return;
  seen_ = buffer_->version_;
  buffer_->trim();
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
    // Tested after a whole line is added, so a piece can be longer than kPiece. The sink must use
    // or copy the view before it returns, as the string is cleared and filled again.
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
