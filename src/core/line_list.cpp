#include "core/line_list.h"

#include <algorithm>
#include <utility>

namespace vell::core {

namespace {

std::int64_t byteCount(const std::vector<std::string>& lines) {
  std::int64_t n = 0;
  for (const auto& l : lines) n += static_cast<std::int64_t>(l.size());
  return n;
}

}  // namespace

LineList::LineList(std::initializer_list<std::string> lines)
    : LineList(std::vector<std::string>(lines)) {}

LineList::LineList(std::vector<std::string> lines) {
  const auto n = static_cast<std::int64_t>(lines.size());
  if (n == 0) return;
  bytes_ = byteCount(lines);
  owned_ = GapLines(std::move(lines));
  pieces_.push_back(Piece{n, -1, 0, 0});
  gapStart_ = gapEnd_ = 1;
  size_ = n;
}

LineList::LineList(std::shared_ptr<const LineSource> source, std::int64_t bytes) {
  const std::int64_t n = source == nullptr ? 0 : source->LineCount();
  if (n <= 0) return;
  if (bytes >= 0) {
    bytes_ = bytes;
  } else {
    for (std::int64_t i = 0; i < n; ++i) bytes_ += static_cast<std::int64_t>(source->Line(i).size());
  }
  blocks_.push_back(Block{std::move(source), nullptr, bytes_, n});
  pieces_.push_back(Piece{n, 0, 0, 0, 0});
  gapStart_ = gapEnd_ = 1;
  size_ = n;
}

std::int64_t LineList::addBlock(Block b) {
  for (std::size_t k = 0; k < blocks_.size(); ++k) {
    if (blocks_[k].Shown == 0) {
      blocks_[k] = std::move(b);
      return static_cast<std::int64_t>(k);
    }
  }
  blocks_.push_back(std::move(b));
  return static_cast<std::int64_t>(blocks_.size()) - 1;
}

void LineList::unshow(std::int64_t k, std::int64_t n) {
  Block& b = blocks_[static_cast<std::size_t>(k)];
  b.Shown -= n;
  if (b.Shown > 0) return;
  // No line of it is shown: the list lets go of it (a file of hundreds of
  // megabytes, all deleted, is freed).
  b = Block{};
  while (!blocks_.empty() && blocks_.back().Shown == 0) blocks_.pop_back();
}

std::int64_t LineList::startOf(std::int64_t phys) const {
  return phys < gapStart_ ? piece(phys).Lines : size_ - piece(phys).Lines;
}

std::int64_t LineList::ownedStartOf(std::int64_t phys) const {
  return phys < gapStart_ ? piece(phys).Owned : owned_.Size() - piece(phys).Owned;
}

std::int64_t LineList::linesBeforeGap() const {
  if (gapStart_ == 0) return 0;
  const Piece& p = piece(gapStart_ - 1);
  return p.Lines + p.Count;
}

std::int64_t LineList::ownedBeforeGap() const {
  if (gapStart_ == 0) return 0;
  const Piece& p = piece(gapStart_ - 1);
  return p.Owned + (p.IsOwned() ? p.Count : 0);
}

LineList::Place LineList::find(std::int64_t i) const {
  std::int64_t phys;
  const std::int64_t before = linesBeforeGap();
  if (i >= before && gapEnd_ < static_cast<std::int64_t>(pieces_.size()) && i - before < piece(gapEnd_).Count) {
    // Just after the last edit: where a run of edits down the text goes
    // next.
    return {gapEnd_, i - before};
  }
  if (i < before) {
    // Before the gap the pieces' starts rise: the last one starting at or
    // before i.
    const auto first = pieces_.begin();
    const auto it = std::upper_bound(first, first + gapStart_, i,
                                     [](std::int64_t line, const Piece& p) { return line < p.Lines; });
    phys = (it - first) - 1;
  } else {
    // After it their distances to the end fall: the last one at least
    // size - i from the end.
    const std::int64_t fromEnd = size_ - i;
    const auto it = std::partition_point(pieces_.begin() + gapEnd_, pieces_.end(),
                                         [fromEnd](const Piece& p) { return p.Lines >= fromEnd; });
    phys = (it - pieces_.begin()) - 1;
  }
  return {phys, i - startOf(phys)};
}

std::string_view LineList::lineAt(const Place& at) const {
  const Piece& p = piece(at.Piece);
  if (p.IsOwned()) return owned_.At(ownedStartOf(at.Piece) + at.Offset);
  return blockLine(p, at.Offset);
}

StoredLines LineList::stored(std::int64_t first, std::int64_t most) const {
  const Place at = find(first);
  const Piece& p = piece(at.Piece);
  const std::int64_t n = std::min(most, p.Count - at.Offset);
  const Block* b = p.IsOwned() ? nullptr : &blocks_[static_cast<std::size_t>(p.Block)];
  // Owned and shared lines are kept as strings, not as bytes with breaks.
  if (b == nullptr || b->Source == nullptr) return {{}, 0, false, n};
  StoredLines s = b->Source->Stored(p.From + at.Offset, n);
  // What the source does not keep so is no further than the piece.
  if (s.Count == 0) s.Other = std::min(s.Other, n);
  return s;
}

void LineList::moveGap(std::int64_t k) {
  // A piece crossing the gap turns its counts from the start into counts
  // to the end, or back: either is the total less the other.
  const std::int64_t owned = owned_.Size();
  while (gapStart_ > k) {
    Piece p = piece(--gapStart_);
    p.Lines = size_ - p.Lines;
    p.Owned = owned - p.Owned;
    piece(--gapEnd_) = p;
  }
  while (gapStart_ < k) {
    Piece p = piece(gapEnd_++);
    p.Lines = size_ - p.Lines;
    p.Owned = owned - p.Owned;
    piece(gapStart_++) = p;
  }
}

void LineList::reserveGap(std::int64_t n) {
  if (gapLen() >= n) return;
  const std::int64_t count = pieceCount();
  const std::int64_t cap = std::max({std::int64_t{8}, count * 2, count + n});
  std::vector<Piece> next(static_cast<std::size_t>(cap));
  const std::int64_t after = static_cast<std::int64_t>(pieces_.size()) - gapEnd_;
  std::copy(pieces_.begin(), pieces_.begin() + gapStart_, next.begin());
  std::copy(pieces_.begin() + gapEnd_, pieces_.end(), next.end() - after);
  pieces_ = std::move(next);
  gapEnd_ = cap - after;
}

void LineList::splitAt(std::int64_t i) {
  if (i == linesBeforeGap()) return;
  if (i == size_) {
    moveGap(pieceCount());
    return;
  }
  reserveGap(1);
  const Place at = find(i);
  const std::int64_t k = at.Piece < gapStart_ ? at.Piece : at.Piece - gapLen();
  if (at.Offset == 0) {
    moveGap(k);
    return;
  }
  moveGap(k + 1);
  Piece& before = piece(gapStart_ - 1);
  Piece rest;
  rest.Count = before.Count - at.Offset;
  rest.From = before.IsOwned() ? -1 : before.From + at.Offset;
  rest.Lines = size_ - i;
  rest.Owned = owned_.Size() - (before.Owned + (before.IsOwned() ? at.Offset : 0));
  rest.Block = before.Block;
  before.Count = at.Offset;
  piece(--gapEnd_) = rest;
}

void LineList::joinAtGap() {
  if (gapStart_ == 0 || gapEnd_ == static_cast<std::int64_t>(pieces_.size())) return;
  Piece& before = piece(gapStart_ - 1);
  const Piece& after = piece(gapEnd_);
  const bool join = before.IsOwned() ? after.IsOwned()
                                     : !after.IsOwned() && before.Block == after.Block &&
                                           before.From + before.Count == after.From;
  if (join) {
    before.Count += after.Count;
    ++gapEnd_;
  }
}

void LineList::addOwnedAtGap(std::int64_t n) {
  if (gapStart_ > 0 && piece(gapStart_ - 1).IsOwned()) {
    piece(gapStart_ - 1).Count += n;
  } else {
    const Piece p{n, -1, linesBeforeGap(), ownedBeforeGap()};
    reserveGap(1);
    piece(gapStart_++) = p;
  }
  joinAtGap();
}

void LineList::set(std::int64_t i, std::string s) { exchange(i, std::move(s)); }

std::string LineList::exchange(std::int64_t i, std::string s) {
  const Place at = find(i);
  if (piece(at.Piece).IsOwned()) {
    std::string& slot = owned_.At(ownedStartOf(at.Piece) + at.Offset);
    bytes_ += static_cast<std::int64_t>(s.size()) - static_cast<std::int64_t>(slot.size());
    std::swap(slot, s);
    return s;
  }
  // A line of a block: its text is copied out.
  std::string old(lineAt(at));
  ownBlockLine(i, std::move(s));
  return old;
}

void LineList::ownBlockLine(std::int64_t i, std::string s) {
  // The line's place is taken from the front of the block's piece after
  // the gap, the new line put before it.
  splitAt(i);
  Piece& p = piece(gapEnd_);
  const std::size_t blockLineBytes = blockLine(p, 0).size();
  unshow(p.Block, 1);
  if (p.Count == 1) {
    ++gapEnd_;
  } else {
    --p.Count;
    --p.Lines;
    ++p.From;
  }
  --size_;
  bytes_ -= static_cast<std::int64_t>(blockLineBytes);
  insert(i, std::move(s));
}

void LineList::exchangeEach(LineEdits& edits) {
  // Every edit of a block's line makes it an owned line, and a run of
  // them next to each other splits the block's piece in two, around one
  // owned piece: the room for all of them is made first, in one step,
  // rather than by doubling as they come.
  std::int64_t onBlocks = 0, runs = 0;
  std::int64_t k = 0;
  std::int64_t start = 0;  // the first line of the k-th piece
  std::int64_t previous = -2;  // the last edit on a block's line
  const std::int64_t pieces = pieceCount();
  for (std::size_t j = 0; j < edits.size(); ++j) {
    const std::int64_t line = edits[j].Line;
    while (k < pieces && start + piece(physPiece(k)).Count <= line) start += piece(physPiece(k++)).Count;
    if (k == pieces || piece(physPiece(k)).IsOwned()) continue;
    ++onBlocks;
    if (line != previous + 1 || line == start) ++runs;
    previous = line;
  }
  if (onBlocks > 0) {
    reserveGap(2 * runs);
    owned_.Reserve(onBlocks);
  }
  edits.ExchangeTexts([this](std::int64_t line, std::string_view text, std::string& old) {
    const Place at = find(line);
    if (piece(at.Piece).IsOwned()) {
      std::string& slot = owned_.At(ownedStartOf(at.Piece) + at.Offset);
      old.assign(slot);
      bytes_ += static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(slot.size());
      slot.assign(text);
    } else {
      old.assign(lineAt(at));
      ownBlockLine(line, std::string(text));
    }
  });
}

void LineList::insert(std::int64_t i, std::string s) {
  splitAt(i);
  bytes_ += static_cast<std::int64_t>(s.size());
  owned_.Insert(ownedBeforeGap(), std::move(s));
  ++size_;
  addOwnedAtGap(1);
}

void LineList::insert(std::int64_t i, std::vector<std::string> lines) {
  const auto n = static_cast<std::int64_t>(lines.size());
  if (n == 0) return;
  splitAt(i);
  bytes_ += byteCount(lines);
  owned_.Insert(ownedBeforeGap(), std::move(lines));
  size_ += n;
  addOwnedAtGap(n);
}

void LineList::insertCopies(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times) {
  const auto per = static_cast<std::int64_t>(lines.size());
  if (times <= 0 || per == 0) return;
  splitAt(i);
  owned_.InsertCopies(ownedBeforeGap(), lines, times);
  size_ += per * times;
  bytes_ += byteCount(lines) * times;
  addOwnedAtGap(per * times);
}

void LineList::erase(std::int64_t i) { take(i, 1); }

bool LineList::swapOwned(std::int64_t i, std::vector<std::string>& lines) {
  const auto n = static_cast<std::int64_t>(lines.size());
  if (n == 0 || i < 0 || n > size_ - i) return false;
  const Place at = find(i);
  const Piece& p = piece(at.Piece);
  if (!p.IsOwned() || at.Offset + n > p.Count) return false;
  const std::int64_t first = ownedStartOf(at.Piece) + at.Offset;
  for (std::int64_t k = 0; k < n; ++k) {
    std::string& slot = owned_.At(first + k);
    std::string& mine = lines[static_cast<std::size_t>(k)];
    bytes_ += static_cast<std::int64_t>(mine.size()) - static_cast<std::int64_t>(slot.size());
    std::swap(slot, mine);
  }
  return true;
}

std::vector<std::string> LineList::take(std::int64_t i, std::int64_t n) {
  if (n <= 0) return {};
  splitAt(i);
  // The lines are the first n of the pieces after the gap; their owned
  // lines are consecutive in the owned store and go out in one take.
  std::int64_t ownedCount = 0;
  for (std::int64_t left = n, at = gapEnd_; left > 0; ++at) {
    const Piece& p = piece(at);
    const std::int64_t k = std::min(left, p.Count);
    if (p.IsOwned()) ownedCount += k;
    left -= k;
  }
  std::vector<std::string> moved = owned_.Take(ownedBeforeGap(), ownedCount);
  std::vector<std::string> out;
  if (ownedCount == n) {
    out = std::move(moved);
  } else {
    out.reserve(static_cast<std::size_t>(n));
    auto next = moved.begin();
    for (std::int64_t left = n, at = gapEnd_; left > 0; ++at) {
      const Piece& p = piece(at);
      const std::int64_t k = std::min(left, p.Count);
      if (p.IsOwned()) {
        out.insert(out.end(), std::make_move_iterator(next), std::make_move_iterator(next + k));
        next += k;
      } else {
        for (std::int64_t j = 0; j < k; ++j) out.emplace_back(blockLine(p, j));
      }
      left -= k;
    }
  }
  // Whole pieces leave the gap's far side; a piece cut short loses its
  // first lines (its counts to the end shrink by as many).
  for (std::int64_t left = n; left > 0;) {
    Piece& p = piece(gapEnd_);
    const std::int64_t k = std::min(left, p.Count);
    if (!p.IsOwned()) unshow(p.Block, k);
    if (k == p.Count) {
      ++gapEnd_;
    } else {
      p.Count -= k;
      p.Lines -= k;
      if (p.IsOwned()) {
        p.Owned -= k;
      } else {
        p.From += k;
      }
    }
    left -= k;
  }
  size_ -= n;
  bytes_ = size_ == 0 ? 0 : bytes_ - byteCount(out);
  joinAtGap();
  return out;
}

void LineList::insertShared(std::int64_t i, SharedLines lines) {
  const auto n = static_cast<std::int64_t>(lines->size());
  if (n < kShareAtLeastLines) {
    insertCopies(i, *lines, 1);
    return;
  }
  splitAt(i);
  reserveGap(1);
  const std::int64_t bytes = byteCount(*lines);
  const Piece p{n, 0, linesBeforeGap(), ownedBeforeGap(), addBlock(Block{nullptr, std::move(lines), bytes, n})};
  // The pieces after the gap count to the end, so none of them changes.
  piece(gapStart_++) = p;
  size_ += n;
  bytes_ += bytes;
}

SharedLines LineList::takeWhole(std::int64_t i, std::int64_t n) {
  if (n < kShareAtLeastLines) return nullptr;
  const Place at = find(i);
  const Piece& p = piece(at.Piece);
  if (at.Offset != 0 || p.IsOwned() || p.From != 0 || p.Count != n) return nullptr;
  const Block& b = blocks_[static_cast<std::size_t>(p.Block)];
  if (b.Lines == nullptr || static_cast<std::int64_t>(b.Lines->size()) != n) return nullptr;
  SharedLines out = b.Lines;
  const std::int64_t bytes = b.Bytes;
  // The piece starts at i, so this only moves the gap to before it.
  splitAt(i);
  unshow(piece(gapEnd_).Block, n);
  ++gapEnd_;
  size_ -= n;
  bytes_ = size_ == 0 ? 0 : bytes_ - bytes;
  joinAtGap();
  return out;
}

std::int64_t LineList::views(std::int64_t first, std::span<std::string_view> out) const {
  if (first < 0 || first >= size_) return 0;
  const std::int64_t n = std::min(static_cast<std::int64_t>(out.size()), size_ - first);
  const Place at = find(first);
  std::int64_t phys = at.Piece;
  std::int64_t offset = at.Offset;
  for (std::int64_t done = 0; done < n;) {
    const Piece& p = piece(phys);
    const std::int64_t k = std::min(p.Count - offset, n - done);
    const std::span<std::string_view> to = out.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(k));
    if (p.IsOwned()) {
      const std::int64_t o = ownedStartOf(phys) + offset;
      for (std::int64_t j = 0; j < k; ++j) to[static_cast<std::size_t>(j)] = owned_.At(o + j);
    } else if (const Block& b = blocks_[static_cast<std::size_t>(p.Block)]; b.Source != nullptr) {
      b.Source->LineViews(p.From + offset, to);
    } else {
      for (std::int64_t j = 0; j < k; ++j) to[static_cast<std::size_t>(j)] = (*b.Lines)[static_cast<std::size_t>(p.From + offset + j)];
    }
    done += k;
    offset = 0;
    if (++phys == gapStart_) phys = gapEnd_;
  }
  return n;
}

std::vector<std::string> LineList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(size_));
  for (std::int64_t i = 0; i < size_; ++i) out.emplace_back((*this)[i]);
  return out;
}

bool LineList::operator==(const LineList& o) const {
  return size() == o.size() && std::equal(begin(), end(), o.begin());
}

bool LineList::operator==(const std::vector<std::string>& v) const {
  return size() == static_cast<std::int64_t>(v.size()) && std::equal(begin(), end(), v.begin());
}

}  // namespace vell::core
