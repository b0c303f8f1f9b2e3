// The colours of one buffer: its parse tree, kept up to date as the text
// changes without ever making typing wait. Each change edits the tree
// (so the colours already known move with the text) and marks it for a
// parse, which runs in slices of a bounded time (Work) between keys and
// in idle moments; until a region is parsed again it keeps its old
// colours. The faces of the rows on screen come from the highlight query
// run over those rows only.
//
// A text up to a size (Limits::WholeBytes) is parsed whole. A parse tree
// costs some thirty times the bytes it covers, so a larger text is parsed
// only in a region around the rows asked for (Limits::RegionBytes), moved
// when they leave it; the region reuses what its old tree holds of the
// text both share. Until the whole text's first parse is done, a region
// around the rows shown gives them their colours at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include <tree_sitter/api.h>

#include "core/buffer.h"
#include "syntax/enclosing_lines.h"
#include "syntax/faces.h"
#include "syntax/language.h"
#include "syntax/line_offsets.h"

namespace vell::syntax {

// The longest a parse runs at once on the editor's thread: a key that
// arrives meanwhile waits no longer.
constexpr std::chrono::microseconds kParseSlice{1000};
// The longest the rows asked for wait for a region placed around them to
// be parsed (when they are first shown, or moved out of the region):
// longer, they are shown plain and coloured by the slices that follow.
constexpr std::chrono::microseconds kRegionParse{4000};

// Bytes [First, End) of a line shown in a face.
struct FaceRun {
  std::int64_t First = 0;
  std::int64_t End = 0;
  Face What = Face::None;
  bool operator==(const FaceRun&) const = default;
};
using RowFaces = std::vector<FaceRun>;

// A buffer above Bytes, or with a line above LineBytes, is not
// highlighted: parsing it would cost more memory and time than colours
// are worth. Above WholeBytes only a region of about RegionBytes around
// the rows shown is parsed (sizes count each line's break).
struct Limits {
  std::int64_t Bytes = std::int64_t{32} << 20;
  std::int64_t LineBytes = 10000;
  std::int64_t WholeBytes = std::int64_t{1} << 20;
  std::int64_t RegionBytes = std::int64_t{32} << 10;
};

// Why a buffer is not highlighted, or Fits.
enum class Fit { Fits, TooLarge, LineTooLong };
Fit CheckFit(const core::Buffer& b, const Limits& limits);

class Highlighter {
 public:
  // Reads b's changes from now on (b must outlive it), and parses all of
  // its text first.
  Highlighter(const core::Buffer& b, const Language& lang, Limits limits);
  ~Highlighter();
  Highlighter(const Highlighter&) = delete;
  Highlighter& operator=(const Highlighter&) = delete;

  const Language& Lang() const { return lang_; }
  // Edits the tree by the buffer's changes since the last call. Reads the
  // lines a change put in: called after each change, it edits exactly; a
  // run of changes it sees at once is one edit over the lines between.
  void CatchUp();

  // Whether a parse is due: the text changed since the last one finished.
  bool Pending() const;
  // Parses for at most budget (a parse that does not finish goes on at
  // the next call, or starts over after an edit); true when the tree
  // matches the text.
  // stop, when given, is asked as the parse goes (every hundred steps or
  // so): true ends the slice at once (a key is waiting).
  bool Work(std::chrono::microseconds budget, const std::function<bool()>* stop = nullptr);
  // Parses to the end, however long that takes.
  void Finish();
  // An edit made a line longer than the limit, or the text larger.
  Fit Fitness() const { return fit_; }
  // Another size limit: past it, Fitness says so.
  void SetSizeLimit(std::int64_t bytes);

  // The faces of lines [first, first + count), one list a line. Valid
  // until the next change or parse. Parsed in a region, rows outside it
  // move the region to them (and wait for its parse up to kRegionParse).
  const std::vector<RowFaces>& Rows(std::int64_t first, std::int64_t count);

  // Whether the whole text is parsed (else a region), and the lines of
  // the region while there is one: for tests and benchmarks.
  bool ParsesWhole() const { return whole_; }
  bool HasRegion() const { return hasRegion_; }
  std::int64_t RegionFirst() const { return regionFirst_; }
  std::int64_t RegionEnd() const { return regionEnd_; }
  // Puts the region at lines [first, end), for tests that compare a
  // region's colours with those of a fresh parse of the same lines.
  void PlaceRegion(std::int64_t first, std::int64_t end);
  // Puts the region where other's is, with the same lines around it.
  void PlaceRegionLike(const Highlighter& other);

  // Figures for benchmarks and tests: the time the last finished parse
  // took over all its slices, and how many parses finished.
  std::chrono::microseconds LastParseTime() const { return lastParse_; }
  std::int64_t ParsesDone() const { return parses_; }

 private:
  // One parse tree and the parser that makes it (which holds a parse
  // stopped at the end of a slice, to go on at the next).
  struct Parse {
    TSParser* Parser = nullptr;
    TSTree* Tree = nullptr;  // the last finished parse, edited since
    bool Dirty = true;       // the text changed since Tree was parsed
    bool Parsing = false;    // the parser holds a parse it stopped
    std::chrono::microseconds Spent{0};
  };

  const core::Buffer* buffer_;
  core::ChangeReader reader_;
  const Language& lang_;
  Limits limits_;
  TSQueryCursor* cursor_ = nullptr;
  LineOffsets offsets_;
  Parse all_;   // the whole text, while whole_
  Parse part_;  // the region's lines, while hasRegion_
  bool whole_ = true;
  bool hasRegion_ = false;
  std::int64_t regionFirst_ = 0;
  std::int64_t regionEnd_ = 0;
  std::int64_t regionMargin_ = 0;  // the fewest lines it had beyond the rows it was placed for
  std::int64_t placedBytes_ = 0;   // its size when placed (rows of long lines make it larger)
  // Lines parsed with the region: those opening and closing the brackets
  // it lies inside (see enclosing_lines.h).
  std::vector<std::int64_t> openers_;
  std::vector<std::int64_t> closers_;
  // Rows shown near the region's edge: where idle work places it next.
  std::optional<std::pair<std::int64_t, std::int64_t>> moveTo_;  // the fewest lines it had beyond the rows it was placed for
  Fit fit_ = Fit::Fits;
  std::chrono::microseconds lastParse_{0};
  std::int64_t parses_ = 0;
  // The buffer's version and size when last caught up: a text put in
  // place whole (a file read again) is parsed afresh.
  std::uint64_t seenVersion_ = 0;
  std::int64_t seenLines_ = 0;
  std::int64_t seenBytes_ = 0;
  // The rows last asked for, and the tree and text they came from.
  std::uint64_t version_ = 0;
  std::uint64_t rowsVersion_ = ~std::uint64_t{0};
  std::int64_t rowsFirst_ = -1;
  std::int64_t rowsCount_ = -1;
  std::vector<RowFaces> rows_;

  bool stale() const;
  bool regionInUse() const { return !whole_ || all_.Tree == nullptr; }
  void noteText(const core::Buffer& b);
  void startOver();
  void chooseMode();
  void dropRegion();
  void placeRegion(std::int64_t first, std::int64_t count);
  // Whether rows lie in the region, and far enough from its edges.
  enum class Cover { Inside, Near, Outside };
  Cover covers(std::int64_t first, std::int64_t count) const;
  // Parses p for at most budget; true when its tree matches the text.
  bool step(Parse& p, bool region, std::chrono::microseconds budget, const std::function<bool()>* stop = nullptr);
  void changed();
  void edit(const TSInputEdit& e);
  void editAround(const TSInputEdit& e);
  void checkLine(std::string_view line);
  void replaced(const core::ChangeRecord& r);
  void rewritten(const core::ChangeRecord& r);
  // Changes seen together: one edit over the lines from the first one
  // changed to the last, in the text as it is now.
  void composed(const std::vector<core::ChangeRecord>& records);
  std::string_view nodeText(TSNode node, std::string& scratch) const;
  struct Capture;
  // The captures of lang's query in tree over the rows, their patterns
  // numbered from patternBase.
  void captures(const Language& lang, TSTree* tree, std::int64_t first, std::int64_t count, std::uint32_t patternBase,
                std::vector<Capture>& caps);
  void inlineCaptures(TSTree* tree, std::int64_t first, std::int64_t count, std::vector<Capture>& caps);
  // Markdown's spans inside its blocks: the inline grammar, a parser for
  // it, and the query finding the block grammar's inline nodes.
  const Language* inline_ = nullptr;
  TSParser* inlineParser_ = nullptr;
  TSQuery* inlineNodes_ = nullptr;
  static const char* read(void* payload, std::uint32_t byte, TSPoint at, std::uint32_t* bytesRead);
};

}  // namespace vell::syntax
