#include "core/model.h"

#include <algorithm>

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

void Model::Rewrite(const std::shared_ptr<LineEdits>& edits) {
  if (edits == nullptr) return;
  const std::int64_t count = LineCount();
  std::int64_t last = -1;
  std::erase_if(*edits, [&](const LineEdit& e) {
    if (e.Line <= last || e.Line >= count) return true;
    last = e.Line;
    return false;
  });
  for (LineEdit& e : *edits) {
    NewLines l;
    l.Moved.push_back(std::move(e.Text));
    const SharedLines gone = Replace(e.Line, 1, std::move(l));
    e.Text = gone->empty() ? std::string() : gone->front();
  }
}

void Model::StoreRegister(char32_t name, RegisterType t, std::vector<std::string> cnt) {
  StoreRegister(name, t, std::make_shared<const std::vector<std::string>>(std::move(cnt)));
}

}  // namespace vell::core
