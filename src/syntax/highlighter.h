// The colours of one buffer: its parse tree, kept up to date as the text
// changes without ever making typing wait. Each change edits the tree
// (so the colours already known move with the text) and marks it for a
// parse, which runs in slices of a bounded time (Work) between keys and
// in idle moments; until a region is parsed again it keeps its old
// colours. The faces of the rows on screen come from the highlight query
// run over those rows only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tree_sitter/api.h>

#include "core/buffer.h"
#include "syntax/faces.h"
#include "syntax/language.h"
#include "syntax/line_offsets.h"

namespace vell::syntax {

// The longest a parse runs at once on the editor's thread: a key that
// arrives meanwhile waits no longer.
constexpr std::chrono::microseconds kParseSlice{2000};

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
// are worth.
struct Limits {
  std::int64_t Bytes = std::int64_t{32} << 20;
  std::int64_t LineBytes = 10000;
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

  // Whether the text changed since the last parse finished.
  bool Pending() const { return dirty_ || stale(); }
  // Parses for at most budget (a parse that does not finish goes on at
  // the next call, or starts over after an edit); true when the tree
  // matches the text.
  bool Work(std::chrono::microseconds budget);
  // Parses to the end, however long that takes.
  void Finish();
  // An edit made a line longer than the limit, or the text larger.
  Fit Fitness() const { return fit_; }

  // The faces of lines [first, first + count), one list a line. Valid
  // until the next change or parse.
  const std::vector<RowFaces>& Rows(std::int64_t first, std::int64_t count);

  // Figures for benchmarks and tests: the time the last finished parse
  // took over all its slices, and how many parses finished.
  std::chrono::microseconds LastParseTime() const { return lastParse_; }
  std::int64_t ParsesDone() const { return parses_; }

 private:
  const core::Buffer* buffer_;
  core::ChangeReader reader_;
  const Language& lang_;
  Limits limits_;
  TSParser* parser_ = nullptr;
  TSTree* tree_ = nullptr;  // the last finished parse, edited since
  TSQueryCursor* cursor_ = nullptr;
  LineOffsets offsets_;
  bool dirty_ = true;     // the text changed since tree_ was parsed
  bool parsing_ = false;  // the parser holds a parse it stopped
  Fit fit_ = Fit::Fits;
  std::chrono::microseconds spent_{0};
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
  void noteText(const core::Buffer& b);
  void startOver();
  void changed();
  void edit(const TSInputEdit& e);
  void checkLine(std::string_view line);
  void replaced(const core::ChangeRecord& r);
  void rewritten(const core::ChangeRecord& r);
  // Changes seen together: one edit over the lines from the first one
  // changed to the last, in the text as it is now.
  void composed(const std::vector<core::ChangeRecord>& records);
  std::string_view nodeText(TSNode node, std::string& scratch) const;
  static const char* read(void* payload, std::uint32_t byte, TSPoint at, std::uint32_t* bytesRead);
};

}  // namespace vell::syntax
