// The editor's side of syntax highlighting: a highlighter for each buffer
// whose file type has a grammar, while highlighting is on and the buffer
// is within the limits; the parse slices; the faces of the rows shown.

#include <fmt/format.h>

#include "editor/model.h"
#include "syntax/language.h"

namespace vell::editor {

namespace {

bool validFiletype(std::string_view name) {
  if (name.size() > 64) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.' || c == '+';
    if (!ok) return false;
  }
  return true;
}

std::string refusal(syntax::Fit fit, const syntax::Limits& limits) {
  if (fit == syntax::Fit::TooLarge) {
    return fmt::format("Syntax highlighting off for this buffer: it is larger than {} MB",
                       limits.Bytes >> 20);
  }
  return fmt::format("Syntax highlighting off for this buffer: a line is longer than {} bytes",
                     limits.LineBytes);
}

}  // namespace

const std::string& Model::Filetype() { return buf().Filetype; }

MaybeError Model::SetFiletype(std::string name) {
  if (!validFiletype(name)) return core::Error{"Invalid argument: filetype=" + name};
  buf().Filetype = std::move(name);
  syncSyntax();
  return std::nullopt;
}

void Model::SetSyntax(bool on) {
  syntaxOn_ = on;
  syncSyntax();
}

void Model::SetSyntaxLimits(syntax::Limits limits) {
  syntaxLimits_ = limits;
  syntax_.clear();
  syncSyntax();
}

void Model::syncSyntax() {
  // Highlighters of buffers that left the list: their buffers are gone.
  for (auto it = syntax_.begin(); it != syntax_.end();) {
    const buffers::Entry* e = buffers_.Find(const_cast<core::Buffer*>(it->first));
    if (e == nullptr || e->Buffer->Id != it->second.BufferId) {
      if (it->second.Colours) it->second.Colours->Forget();
      it = syntax_.erase(it);
    } else {
      ++it;
    }
  }
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    core::Buffer& b = *buffers_.At(i).Buffer;
    const syntax::Language* lang = syntaxOn_ ? syntax::FindLanguage(b.Filetype) : nullptr;
    auto it = syntax_.find(&b);
    if (it != syntax_.end() && (it->second.Filetype != b.Filetype || lang == nullptr)) {
      syntax_.erase(it);
      it = syntax_.end();
    }
    if (lang == nullptr) continue;
    if (it == syntax_.end()) {
      SyntaxState st;
      st.BufferId = b.Id;
      st.Filetype = b.Filetype;
      st.Refused = syntax::CheckFit(b, syntaxLimits_);
      if (st.Refused == syntax::Fit::Fits) {
        st.Colours = std::make_unique<syntax::Highlighter>(b, *lang, syntaxLimits_);
      } else {
        commandOutput_ = refusal(st.Refused, syntaxLimits_);
      }
      it = syntax_.emplace(&b, std::move(st)).first;
    }
    SyntaxState& st = it->second;
    if (st.Colours && st.Colours->Fitness() != syntax::Fit::Fits) {
      // An edit took the buffer past a limit: off for it, said once.
      st.Refused = st.Colours->Fitness();
      st.Colours.reset();
      commandOutput_ = refusal(st.Refused, syntaxLimits_);
    }
  }
}

syntax::Highlighter* Model::ActiveHighlighter() const {
  const core::Buffer* b = ActiveWindowView().Buffer;
  auto it = syntax_.find(b);
  if (it == syntax_.end() || it->second.BufferId != b->Id) return nullptr;
  return it->second.Colours.get();
}

void Model::syntaxWork(std::chrono::microseconds budget) {
  if (syntax::Highlighter* h = ActiveHighlighter()) h->Work(budget);
}

bool Model::syntaxPending() const {
  const core::Buffer* b = ActiveWindowView().Buffer;
  auto it = syntax_.find(b);
  if (it == syntax_.end() || it->second.BufferId != b->Id) {
    // A buffer not seen yet (just opened, or its type just set).
    return syntaxOn_ && syntax::FindLanguage(b->Filetype) != nullptr;
  }
  return it->second.Colours != nullptr && it->second.Colours->Pending();
}

void Model::FinishSyntax() {
  syncSyntax();
  for (auto& [b, st] : syntax_) {
    if (st.Colours) st.Colours->Finish();
  }
  syncSyntax();
}

const std::vector<syntax::RowFaces>* Model::SyntaxRows(std::int64_t first, std::int64_t count) const {
  syntax::Highlighter* h = ActiveHighlighter();
  if (h == nullptr) return nullptr;
  return &h->Rows(first, count);
}

}  // namespace vell::editor
