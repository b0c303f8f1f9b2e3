// Lines given other texts, the count of lines staying the same: what a
// substitution over a range makes, and what undoing it puts back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vell::core {

// One edit as read: the line and its text (a view into the edits, valid
// until they next change).
struct LineEdit {
  std::int64_t Line = 0;
  std::string_view Text;
};

// Edits of distinct lines in rising order of line. The texts are kept end
// to end in one block, not a string each: half a million edited lines cost
// their bytes and two numbers each, and no allocation per line.
class LineEdits {
 public:
  LineEdits() = default;
  LineEdits(std::initializer_list<LineEdit> edits);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  LineEdit operator[](std::size_t k) const { return {lines_[k], text(k)}; }
  LineEdit front() const { return (*this)[0]; }
  LineEdit back() const { return (*this)[size() - 1]; }
  // The sum of the texts' lengths.
  std::size_t Bytes() const { return bytes_.size(); }

  void reserve(std::size_t edits, std::size_t bytes);
  // Adds an edit after the last (the text is copied in).
  void push_back(LineEdit e);
  // A text built in place: whatever is appended to Texts() after the last
  // edit's text is the next edit's, which Commit ends with its line.
  std::string& Texts() { return bytes_; }
  void Commit(std::int64_t line);
  // Keeps only the edits for which keep(line) is true, in order.
  template <class Keep>
  void KeepIf(Keep keep);
  // For each edit in order, exchange(line, text, old) puts the edit's text
  // in the line and its old text in old (empty when called); the old texts
  // become the edits'. They are written over the new texts already used
  // while they fit there (a substitution that keeps or grows its lines
  // takes no memory for them), else into a block of their own.
  template <class Exchange>
  void ExchangeTexts(Exchange exchange);

 private:
  std::vector<std::int64_t> lines_;
  std::vector<std::size_t> ends_;  // where each text ends in bytes_
  std::string bytes_;

  std::string_view text(std::size_t k) const {
    const std::size_t from = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(bytes_).substr(from, ends_[k] - from);
  }
};

template <class Keep>
void LineEdits::KeepIf(Keep keep) {
  // The texts kept move down over those dropped, in one pass.
  std::size_t out = 0, outBytes = 0, from = 0;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const std::size_t end = ends_[k];
    if (keep(lines_[k])) {
      if (outBytes != from) std::copy(bytes_.begin() + from, bytes_.begin() + end, bytes_.begin() + outBytes);
      outBytes += end - from;
      lines_[out] = lines_[k];
      ends_[out] = outBytes;
      ++out;
    }
    from = end;
  }
  lines_.resize(out);
  ends_.resize(out);
  bytes_.resize(outBytes);
}

template <class Exchange>
void LineEdits::ExchangeTexts(Exchange exchange) {
  std::string old;  // one old text, its room kept from edit to edit
  std::string elsewhere;
  bool inPlace = true;
  std::size_t written = 0;
  std::size_t readFrom = 0;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const std::size_t readEnd = ends_[k];
    old.clear();
    exchange(lines_[k], std::string_view(bytes_).substr(readFrom, readEnd - readFrom), old);
    // Every text from readEnd on is still to be read.
    if (inPlace && written + old.size() > readEnd) {
      inPlace = false;
      elsewhere.reserve(bytes_.size() + old.size());
      elsewhere.assign(bytes_, 0, written);
    }
    if (inPlace) {
      std::copy(old.begin(), old.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(written));
    } else {
      elsewhere += old;
    }
    written += old.size();
    ends_[k] = written;
    readFrom = readEnd;
  }
  if (inPlace) {
    bytes_.resize(written);
  } else {
    bytes_ = std::move(elsewhere);
  }
}

}  // namespace vell::core
