/*
 * Rebuilds a text by running recorded changes, in order, against a core::Buffer. The Buffer
 * overload of Replay does the work and the other entry points lead to it; RecoverInto first swaps
 * in the snapshot's lines when the journal has one. Positions in a change refer to the text as the
 * changes before it left it, so none can be skipped or reordered.
 */
#include "journal/replay.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "core/budget.h"
#include "format/size_words.h"

namespace vell::journal {
namespace {

class SnapshotLines final : public core::LineSource {
 public:
  explicit SnapshotLines(SnapshotText t) : text_(std::move(t)) {}
  std::int64_t LineCount() const override { return static_cast<std::int64_t>(text_.Lines.size()); }
  std::string_view Line(std::int64_t i) const override { return text_.Lines[static_cast<std::size_t>(i)]; }

 private:
  SnapshotText text_;
};

std::int64_t linesBytes(const std::vector<std::string>& lines) {
  std::int64_t n = 0;
  for (const auto& l : lines) n = core::SatAdd(n, core::SatAdd(static_cast<std::int64_t>(l.size()), core::kLineCostBytes));
  return n;
}

Status misfit(const Change& c, std::int64_t size) {
  return Status::Failure(fmt::format("a change at line {} removing {} does not fit a text of {}", c.FirstLine + 1,
                                     format::CountWords(c.Removed, "line", "lines"),
                                     format::CountWords(size, "line", "lines")));
}

}  // namespace

Status Replay(core::Buffer& text, std::span<const Change> changes) {
  // The records some restore names keep the lines they removed.
  std::unordered_map<std::size_t, core::SharedLines> kept;
  // A first pass marks the records that a later restore names, so lines removed by the others need
  // not be held. With i = 5 and Back = 2, record 3 is marked; back <= i keeps the subtraction from
  // wrapping below zero.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const auto back = static_cast<std::size_t>(changes[i].Back);
    if (changes[i].Back > 0 && back <= i) kept.emplace(i - back, nullptr);
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    auto fail = [&](Status s) {
      return Status::Failure(fmt::format("change {} of {}: {}", i + 1, changes.size(), s.Message()));
    };
    const std::int64_t size = text.LineCount();
    // Comparing Removed with size - FirstLine avoids a sum that could overflow. In a text of 10
    // lines, FirstLine 8 with Removed 3 is refused (3 > 2), while FirstLine 10 with Removed 0
    // inserts at the end.
    if (c.FirstLine < 0 || c.Removed < 0 || c.Count < 0 || c.FirstLine > size || c.Removed > size - c.FirstLine)
      return fail(misfit(c, size));
    core::NewLines lines;
    if (c.Back > 0) {
      // When Back exceeds i this unsigned subtraction wraps, so the result may be used only after
      // the comparison with i below.
      auto it = kept.find(i - static_cast<std::size_t>(c.Back));
      if (c.Back > static_cast<std::int64_t>(i) || it == kept.end() || it->second == nullptr)
        return fail(Status::Failure("a restore names a record that is not there"));
      lines.Copies = it->second;
    } else {
      lines.Copies = std::make_shared<const std::vector<std::string>>(c.Inserted);
    }
    lines.Times = c.Count;
    // Saturating sums make a huge Count hit the budget instead of wrapping past it. Lines about to
    // be removed are not credited.
    const std::int64_t added = core::SatMul(linesBytes(*lines.Copies), c.Count);
    if (core::SatAdd(text.Bytes(), added) > core::BufferBudgetBytes())
      return fail(Status::Failure(fmt::format(
          "a change inserting {} of {} is too large", format::CountWords(c.Count, "copy", "copies"),
          format::CountWords(static_cast<std::int64_t>(lines.Copies->size()), "line", "lines"))));
    core::SharedLines removed = text.Replace(c.FirstLine, c.Removed, std::move(lines));
    if (auto it = kept.find(i); it != kept.end()) it->second = std::move(removed);
  }
  return {};
}

Status Replay(std::vector<std::string>& lines, std::span<const Change> changes) {
  core::Buffer text(lines);
  Status s = Replay(text, changes);
  // Copied back on failure too, so the caller gets the changes applied before the failing one.
  lines = text.ToVector();
  return s;
}

Status ApplyChange(std::vector<std::string>& lines, const Change& change) {
  if (change.Back > 0) return Status::Failure("a restore names a record that is not there");
  std::vector<std::string> copy = lines;
  // Replay prefixes its message with "change 1 of 1: "; the failure branch cuts through the first
  // ": " to leave the bare reason.
  Status s = Replay(copy, std::span<const Change>(&change, 1));
  if (s) lines = std::move(copy);
  else return Status::Failure(s.Message().substr(s.Message().find(": ") + 2));
  return {};
}

std::shared_ptr<const core::LineSource> SnapshotSource(const SnapshotText& snapshot) {
  return std::make_shared<SnapshotLines>(snapshot);
}

Status RecoverInto(const Journal& journal, core::Buffer& text) {
  if (journal.Snapshot) {
    core::Buffer fromSnapshot(SnapshotSource(*journal.Snapshot));
    text = std::move(fromSnapshot);
  }
  return Replay(text, journal.Changes);
}

Result<std::vector<std::string>> Recover(const Journal& journal, std::vector<std::string> base) {
  core::Buffer text(std::move(base));
  if (Status s = RecoverInto(journal, text); !s) return s;
  return text.ToVector();
}

}  // namespace vell::journal
