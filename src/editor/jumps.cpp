// The list of jumps: where each jump began (the place the ' mark takes),
// for :jumps.
#include <fmt/format.h>

#include <algorithm>

#include "editor/model.h"
#include "editor/view.h"

namespace vell::editor {

namespace {

// :jumps keeps this many; a jump from a line already in the list takes
// the older entry's place at the end.
constexpr std::size_t kJumpListSize = 100;

}  // namespace

void Model::noteJump(Position at) {
  const std::int64_t id = buf().Id;
  std::erase_if(jumps_, [&](const auto& j) { return j.first == id && j.second.Line == at.Line; });
  jumps_.emplace_back(id, at);
  while (jumps_.size() > kJumpListSize) jumps_.pop_front();
}

std::vector<std::string> Model::JumpListing() {
  std::vector<std::string> rows;
  rows.emplace_back("Jump  Line:Col  Text");
  const std::int64_t room = winW_ > 0 ? winW_ * 4 : 1 << 16;
  std::size_t n = jumps_.size();
  for (const auto& [id, at] : jumps_) {
    const buffers::Entry* e = buffers_.FindId(id);
    const core::Buffer* b = e != nullptr ? e->Buffer.get() : nullptr;
    std::string text;
    if (b == nullptr) {
      text = "-invalid-";
    } else if (b != ActiveWindowView().Buffer) {
      text = b->Filename.empty() ? "[No Name]" : b->Filename;
    } else if (at.Line >= 0 && at.Line < b->LineCount()) {
      const std::string_view line = b->Line(at.Line);
      text = line.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(line.size()))));
    }
    // Counted back from the newest, as the jumps are taken back.
    rows.push_back(fmt::format("{:>4}  {}:{}  {}", n--, at.Line, at.Col, SafeText(text)));
  }
  return rows;
}

}  // namespace vell::editor
