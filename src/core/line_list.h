// The lines of a buffer: views into a shared text as read, or into a
// shared block of lines put back whole, where nobody changed them, their
// own strings where somebody did.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gap_lines.h"
#include "core/line_edits.h"
#include "core/line_source.h"

namespace vell::core {

// Lines that a change removed or a register holds: immutable once made,
// so the buffer's change log, the registers, the history and the line list
// can share one copy.
using SharedLines = std::shared_ptr<const std::vector<std::string>>;

// The list is a sequence of pieces, each a run of consecutive lines of one
// block (kept as {block, first line, count}, nothing per line) or a run
// of owned lines (in one gap buffer holding every owned line in the
// list's order). A list made from a source is one piece, so a file of ten
// million lines costs a few dozen bytes on top of the source; an edited
// line costs its own string and, where it splits a run of the source, two
// pieces.
//
// The pieces are themselves kept in a gap buffer, placed where the last
// edit was. Each piece before that gap knows where it starts, each piece
// after it how far its start is from the end, so an edit at the gap
// changes no other piece, a run of edits at or near one place costs
// constant amortised time per call, and finding a line is a binary search
// over the pieces. The list also keeps the total byte count, which the
// growth budget reads.
//
// A block is the backing source (a file as read) or a vector of shared
// lines put in whole (an undo giving back the lines a delete removed,
// shared with the history and the registers). Blocks are immutable and
// shared: every copy of the list, and every buffer made from it, holds a
// block alive while it shows a line of it, and lets go of it when it shows
// none.
class LineList {
 public:
  LineList() = default;
  LineList(std::initializer_list<std::string> lines);
  explicit LineList(std::vector<std::string> lines);
  // Every line of source, as one piece: nothing is made per line. bytes
  // is the sum of the source's line lengths when the caller knows it, or
  // -1 to have it summed here (one pass over the lines, some 6 ns a line).
  // A null source is an empty list.
  explicit LineList(std::shared_ptr<const LineSource> source, std::int64_t bytes = -1);

  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Sum of the byte lengths of all lines.
  std::int64_t bytes() const { return bytes_; }

  // Unchecked: 0 <= i < size(). Valid until the list next changes.
  std::string_view operator[](std::int64_t i) const {
    // Reads mostly fall in the piece before the gap: the last one edited,
    // or the whole of a list nobody edited.
    if (gapStart_ > 0) {
      const Piece& p = piece(gapStart_ - 1);
      if (i >= p.Lines && i - p.Lines < p.Count) {
        return p.IsOwned() ? std::string_view(owned_.At(p.Owned + i - p.Lines)) : blockLine(p, i - p.Lines);
      }
    }
    return lineAt(find(i));
  }

  // Unchecked: 0 <= first, 0 < most, first + most <= size(). The lines
  // from first as the source keeps them, within the one piece that holds
  // line first: a run of the source's lines goes on in the list only as
  // far as the piece does.
  StoredLines stored(std::int64_t first, std::int64_t most) const;

  // Unchecked: 0 <= i < size(), resp. 0 <= i <= size().
  void set(std::int64_t i, std::string s);
  // Unchecked: 0 <= i < size(). Puts s in line i's place and gives back
  // what was there (a copy when it was a line of a block).
  std::string exchange(std::int64_t i, std::string s);
  // Unchecked: each index in 0 .. size()-1, rising. Exchanges the text of
  // every edit with its line's: an owned line takes the new text into its
  // own string (no allocation when it fits), a line of a block becomes an
  // owned line, its piece split around it; the old texts go into the
  // edits' block. No line between the edits is touched.
  void exchangeEach(LineEdits& edits);
  void insert(std::int64_t i, std::string s);
  // Inserts the lines at i, moved in, making room once for all of them.
  void insert(std::int64_t i, std::vector<std::string> lines);
  void erase(std::int64_t i);
  // When lines i .. i+lines.size()-1 are all owned and in one piece: puts
  // each of lines in their places and the lines that were there in its
  // place, and gives true (no memory taken, no piece changed). Otherwise
  // changes nothing and gives false.
  bool swapOwned(std::int64_t i, std::vector<std::string>& lines);
  // Unchecked: 0 <= i, 0 <= n, i + n <= size(). Removes lines i .. i+n-1
  // and gives them back in order: owned lines moved out, never copied,
  // lines of a block copied.
  std::vector<std::string> take(std::int64_t i, std::int64_t n);
  // Unchecked: 0 <= i <= size(), times >= 0. Inserts times copies of lines
  // at i, making room once for all of them.
  void insertCopies(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times);
  // Unchecked: 0 <= i <= size(), lines not null. Inserts the lines at i
  // without copying them: from kShareAtLeastLines lines on they become one
  // piece viewing the shared block (constant time but for summing their
  // lengths); fewer are copied in as the list's own, which is as cheap and
  // keeps the list in fewer pieces.
  void insertShared(std::int64_t i, SharedLines lines);
  // Unchecked: 0 <= i, 0 <= n, i + n <= size(). When lines i .. i+n-1 are
  // exactly a block insertShared put in as a piece, none of its lines
  // changed or taken since, removes them and gives the block back: nothing
  // is copied, so undoing and redoing a large delete costs the same at any
  // size. Otherwise null, and the list is as it was.
  SharedLines takeWhole(std::int64_t i, std::int64_t n);

  // Blocks of fewer lines than this are copied in by insertShared.
  static constexpr std::int64_t kShareAtLeastLines = 64;

  // The views of lines first, first+1, ... into out (as LineSource::LineViews):
  // one search for the first piece, then piece after piece.
  std::int64_t views(std::int64_t first, std::span<std::string_view> out) const;

  std::vector<std::string> ToVector() const;
  bool operator==(const LineList& o) const;
  bool operator==(const std::vector<std::string>& v) const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const LineList* l, std::int64_t i) : l_(l), i_(i) {}
    reference operator*() const { return (*l_)[i_]; }
    const_iterator& operator++() { ++i_; return *this; }
    const_iterator operator++(int) { auto t = *this; ++i_; return t; }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const LineList* l_ = nullptr;
    std::int64_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  // A run of Count lines: lines From .. From+Count-1 of block Block, or
  // (From < 0) owned lines. Before the piece gap, Lines and Owned count
  // the lines and the owned lines before the piece; after it, the lines
  // and the owned lines from the piece's start to the end of the list.
  struct Piece {
    std::int64_t Count = 0;
    std::int64_t From = -1;
    std::int64_t Lines = 0;
    std::int64_t Owned = 0;
    std::int64_t Block = 0;
    bool IsOwned() const { return From < 0; }
  };
  // Lines the list views without owning them: a source, or shared lines.
  // Shown counts the lines of it the pieces show; at none, the block is
  // let go (both pointers null) and its slot is free for the next one.
  struct Block {
    std::shared_ptr<const LineSource> Source;
    SharedLines Lines;
    std::int64_t Bytes = 0;  // of every line of the block
    std::int64_t Shown = 0;
  };
  // Where a line is: its piece (by physical index) and its offset there.
  struct Place {
    std::int64_t Piece = 0;
    std::int64_t Offset = 0;
  };

  std::vector<Block> blocks_;
  GapLines owned_;
  std::vector<Piece> pieces_;  // pieces before the gap, the gap, pieces after
  std::int64_t gapStart_ = 0;
  std::int64_t gapEnd_ = 0;
  std::int64_t size_ = 0;
  std::int64_t bytes_ = 0;

  std::int64_t gapLen() const { return gapEnd_ - gapStart_; }
  std::int64_t pieceCount() const { return static_cast<std::int64_t>(pieces_.size()) - gapLen(); }
  std::int64_t physPiece(std::int64_t k) const { return k < gapStart_ ? k : k + gapLen(); }
  const Piece& piece(std::int64_t phys) const { return pieces_[static_cast<std::size_t>(phys)]; }
  Piece& piece(std::int64_t phys) { return pieces_[static_cast<std::size_t>(phys)]; }
  // The first line, and the first owned line, of the piece at phys.
  std::int64_t startOf(std::int64_t phys) const;
  std::int64_t ownedStartOf(std::int64_t phys) const;
  // Lines, and owned lines, in the pieces before the gap.
  std::int64_t linesBeforeGap() const;
  std::int64_t ownedBeforeGap() const;

  // Unchecked: 0 <= i < size().
  Place find(std::int64_t i) const;
  std::string_view lineAt(const Place& at) const;
  // Line offset of the (unowned) piece p.
  std::string_view blockLine(const Piece& p, std::int64_t offset) const {
    const Block& b = blocks_[static_cast<std::size_t>(p.Block)];
    const std::int64_t k = p.From + offset;
    return b.Lines != nullptr ? std::string_view((*b.Lines)[static_cast<std::size_t>(k)]) : b.Source->Line(k);
  }
  // A slot for b (a free one if there is one); its index.
  std::int64_t addBlock(Block b);
  // Counts n lines of block k as no longer shown, letting go of it at none.
  void unshow(std::int64_t k, std::int64_t n);
  // Moves the piece gap to before the k-th piece (0 <= k <= pieceCount()).
  void moveGap(std::int64_t k);
  // Room for n more pieces in the gap.
  void reserveGap(std::int64_t n);
  // Puts the piece gap at line i, splitting the piece around it if need be.
  void splitAt(std::int64_t i);
  // Joins the two pieces on either side of the gap when they can be one.
  void joinAtGap();
  // Counts n owned lines just inserted at the gap into the pieces.
  void addOwnedAtGap(std::int64_t n);
  // Puts s, as an owned line, in place of line i, a line of a block.
  void ownBlockLine(std::int64_t i, std::string s);
};

}  // namespace vell::core
