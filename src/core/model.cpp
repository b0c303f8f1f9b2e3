/*
 * Line edits here go through Replace, which gets the index, the number of lines to remove and the
 * new text packed in a NewLines. Rewrite makes one such call per edit and leaves the replaced
 * texts in the caller's block. The register calls that take a vector move it into a shared block
 * and pass that to the overload for shared lines.
 */
#include "core/model.h"

#include <algorithm>

#include "core/budget.h"

namespace vell::core {

void Model::SetLine(std::int64_t i, std::string content) {
  // Writing a line as it is changes nothing, and records nothing.
  if (i < 0 || i >= LineCount() || Line(i) == content) return;
  NewLines l;
  l.Moved.push_back(std::move(content));
  Replace(i, 1, std::move(l));
}

void Model::InsertLine(std::int64_t i, std::string content) {
  NewLines l;
  l.Moved.push_back(std::move(content));
  Replace(i, 0, std::move(l));
}

void Model::DeleteLine(std::int64_t i) {
  if (i < 0 || i >= LineCount()) return;
  Replace(i, 1, {});
}

SharedLines Model::TakeLines(std::int64_t i, std::int64_t n) {
  // Nothing to take gives an empty block, not null, so the result can be read without a test.
  if (i < 0 || i >= LineCount() || n <= 0) return std::make_shared<const std::vector<std::string>>();
  return Replace(i, n, {});
}

void Model::InsertLines(std::int64_t i, const std::vector<std::string>& lines, std::int64_t times) {
  if (lines.empty() || times <= 0) return;
  NewLines l;
  l.Copies = std::make_shared<const std::vector<std::string>>(lines);
  l.Times = times;
  Replace(i, 0, std::move(l));
}

// Afterwards edits holds the replaced texts at the same lines, so a second call with it swaps them
// back.
void Model::Rewrite(const std::shared_ptr<LineEdits>& edits) {
  if (edits == nullptr) return;
  const std::int64_t count = LineCount();
  std::int64_t last = -1;
  edits->KeepIf([&](std::int64_t line) {
    if (line <= last || line >= count) return false;
    last = line;
    return true;
  });
  LineEdits old;
  for (std::size_t k = 0; k < edits->size(); ++k) {
    const LineEdit e = (*edits)[k];
    NewLines l;
    l.Moved.emplace_back(e.Text);
    // One line goes out and one comes in, so the line numbers of the edits still to come stay
    // right.
    const SharedLines gone = Replace(e.Line, 1, std::move(l));
    old.push_back({e.Line, gone->empty() ? std::string_view() : std::string_view(gone->front())});
  }
  *edits = std::move(old);
}

void Model::SetCommandCursor(std::int64_t cur) {
  CommandBar& bar = Bar();
  // The upper bound is the size itself, so the cursor may stand after the end: with "abc", 7
  // becomes 3 and -1 becomes 0.
  bar.Cursor = std::clamp<std::int64_t>(cur, 0, static_cast<std::int64_t>(bar.Command.size()));
}

std::int64_t Model::ViewPortH() { return SatSub(ActiveWindow().Height, 2); }

void Model::UpdateDefaultRegister(RegisterType t, std::vector<std::string> cnt) {
  UpdateDefaultRegister(t, std::make_shared<const std::vector<std::string>>(std::move(cnt)));
}

void Model::StoreRegister(char32_t name, RegisterType t, std::vector<std::string> cnt) {
  StoreRegister(name, t, std::make_shared<const std::vector<std::string>>(std::move(cnt)));
}

}  // namespace vell::core
