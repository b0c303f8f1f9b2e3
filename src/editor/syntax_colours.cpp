// The editor's side of syntax highlighting: a highlighter for each buffer
// whose file type has a grammar, while highlighting is on and the buffer
// is within the limits; the parse slices; the runs of the rows drawn.

#include <fmt/format.h>

#include "editor/model.h"
#include "editor/row_faces.h"
#include "syntax/language.h"

namespace vell::editor {

namespace {

// Meant for a fit other than Fits: whatever is not TooLarge gets the line-length text. The shift
// turns bytes into whole megabytes, so 5242880 reads as 5.
std::string refusal(syntax::Fit fit, const syntax::Limits& limits) {
  if (fit == syntax::Fit::TooLarge) {
    return fmt::format("Syntax highlighting off for this buffer: it is larger than {} MB",
                       limits.Bytes >> 20);
  }
  return fmt::format("Syntax highlighting off for this buffer: a line is longer than {} bytes",
                     limits.LineBytes);
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// face added later. None and Count fall out of it to plain text.
Face screenFace(syntax::Face f) {
  switch (f) {
    case syntax::Face::Keyword: return Face::SyntaxKeyword;
    case syntax::Face::String: return Face::SyntaxString;
    case syntax::Face::Comment: return Face::SyntaxComment;
    case syntax::Face::Function: return Face::SyntaxFunction;
    case syntax::Face::Type: return Face::SyntaxType;
    case syntax::Face::Constant: return Face::SyntaxConstant;
    case syntax::Face::Number: return Face::SyntaxNumber;
    case syntax::Face::Variable: return Face::SyntaxVariable;
    case syntax::Face::Operator: return Face::SyntaxOperator;
    case syntax::Face::Punctuation: return Face::SyntaxPunctuation;
    case syntax::Face::Property: return Face::SyntaxProperty;
    case syntax::Face::Tag: return Face::SyntaxTag;
    case syntax::Face::Attribute: return Face::SyntaxAttribute;
    case syntax::Face::Label: return Face::SyntaxLabel;
    case syntax::Face::Escape: return Face::SyntaxEscape;
    case syntax::Face::Heading: return Face::SyntaxHeading;
    case syntax::Face::Link: return Face::SyntaxLink;
    case syntax::Face::Emphasis: return Face::SyntaxEmphasis;
    case syntax::Face::None:
    case syntax::Face::Count: break;
  }
  return Face::Text;
}

// The runs of a row from its buffer's highlighter: the faces of the
// window's rows are found once (the query runs over them only), then
// each row takes its own.
class SyntaxRuns final : public RunProvider {
 public:
  explicit SyntaxRuns(const Model& m) : m_(m) {}
  // Adds nothing for a buffer without a highlighter, which leaves its rows plain. Otherwise the
  // highlighter is asked for the same span of lines for each row of the window, and the row picks
  // its own entry.
  void Runs(const RowAsk& a, std::vector<FaceRun>& out) const override {
    syntax::Highlighter* h = m_.HighlighterOf(a.W.Buffer);
    if (h == nullptr) return;
    const std::int64_t top = std::max<std::int64_t>(0, a.W.ScrollY);
    // At least one row, so a window without height still gives a valid span, and at most 4096, so
    // a huge height cannot ask for unbounded work.
    const std::int64_t rows = std::clamp<std::int64_t>(a.W.Height, 1, 4096);
    if (a.Line < top || a.Line >= top + rows) {
      // A row outside the window's own (a test's ask): its faces alone.
      for (const syntax::FaceRun& r : h->Rows(a.Line, 1).front()) add(r, a, out);
      return;
    }
    const auto& faces = h->Rows(top, rows);
    for (const syntax::FaceRun& r : faces[static_cast<std::size_t>(a.Line - top)]) add(r, a, out);
  }

 private:
  const Model& m_;
  // Both ranges are half-open, so a run ending exactly at From is left out. A run [5, 12) asked
  // for over [8, 20) is given as [8, 12).
  static void add(const syntax::FaceRun& r, const RowAsk& a, std::vector<FaceRun>& out) {
    if (r.End <= a.From || r.First >= a.To) return;
    out.push_back({std::max(r.First, a.From), std::min(r.End, a.To), screenFace(r.What)});
  }
};

}  // namespace

// The file type belongs to the buffer, not to the stored settings, so the copy handed out takes it
// from the active one.
core::Settings Model::Settings() {
  core::Settings s = settings_;
  s.Filetype = ActiveWindowView().Buffer->Filetype;
  return s;
}

// Both comparisons are made before s is moved into settings_, since afterwards the old size is
// gone. A changed size goes through SetSyntaxLimits, which ends in syncSyntax and so covers a
// changed file type too; only a type change alone needs its own sync.
void Model::SetSettings(core::Settings s) {
  const bool retyped = s.Filetype != ActiveWindowView().Buffer->Filetype;
  if (retyped) ActiveWindow().Buffer->Filetype = s.Filetype;
  const bool resized = s.SyntaxMaxSize != settings_.SyntaxMaxSize;
  settings_ = std::move(s);
  if (resized) {
    syntax::Limits limits = syntaxLimits_;
    // The setting counts megabytes: 5 becomes 5242880 bytes. The upper bound of 4095 keeps the
    // result below 2^32.
    limits.Bytes = std::clamp<std::int64_t>(settings_.SyntaxMaxSize, 1, 4095) << 20;
    SetSyntaxLimits(limits);
  } else if (retyped) {
    syncSyntax();
  }
}

MaybeError Model::SetFiletype(std::string name) {
  // Checked before anything is stored, so a refused name leaves the buffer's type and its
  // highlighter as they were.
  if (!core::ValidFiletypeName(name)) return core::Error{"Invalid argument: filetype=" + name};
  ActiveWindow().Buffer->Filetype = std::move(name);
  syncSyntax();
  return std::nullopt;
}

// Switching off makes syncSyntax find no language for any buffer, which drops every highlighter;
// switching on builds them anew.
void Model::SetSyntax(bool on) {
  syntaxOn_ = on;
  syncSyntax();
}

void Model::SetSyntaxLimits(syntax::Limits limits) {
  // Must be worked out before syntaxLimits_ is overwritten below.
  const bool sizeOnly = limits.LineBytes == syntaxLimits_.LineBytes && limits.WholeBytes == syntaxLimits_.WholeBytes &&
                        limits.RegionBytes == syntaxLimits_.RegionBytes;
  syntaxLimits_ = limits;
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    buffers::Entry& e = buffers_.At(i);
    if (sizeOnly && e.Colours != nullptr) {
      // Its tree stays: only a buffer now past the size loses it.
      e.Colours->SetSizeLimit(limits.Bytes);
      continue;
    }
    // Highlighters built with the old limits are dropped and refusals forgotten, so the sync below
    // measures these buffers afresh. A buffer refused earlier comes here after a size change too,
    // and may now fit.
    e.Colours.reset();
    e.ColoursRefused = syntax::Fit::Fits;
  }
  syncSyntax();
}

// Brings each buffer's highlighter in line with its file type, the on/off switch and the limits.
// Gives true when one was made, dropped or refused. Anything that changes one of those inputs has
// to call this for it to take effect.
bool Model::syncSyntax() {
  if (syntaxColours_ == nullptr) {
    syntaxColours_ = std::make_unique<SyntaxRuns>(*this);
    // A provider already set is left in place.
    if (SyntaxProvider() == nullptr) SetSyntaxProvider(syntaxColours_.get());
  }
  bool changed = false;
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    buffers::Entry& e = buffers_.At(i);
    const syntax::Language* lang = syntaxOn_ ? syntax::FindLanguage(e.Buffer->Filetype) : nullptr;
    // Languages are compared by address. A null lang differs from any highlighter's, so this also
    // drops them when highlighting is off.
    if (e.Colours != nullptr && &e.Colours->Lang() != lang) {
      e.Colours.reset();
      changed = true;
    }
    if (lang == nullptr) {
      // Another file type, or highlighting off: it may be tried again.
      e.ColoursRefused = syntax::Fit::Fits;
      continue;
    }
    if (e.Colours == nullptr && e.ColoursRefused == syntax::Fit::Fits) {
      // The outcome is kept in the entry: while it is not Fits the test above fails, so the buffer
      // is not measured and the message not repeated on each sync.
      e.ColoursRefused = syntax::CheckFit(*e.Buffer, syntaxLimits_);
      changed = true;
      if (e.ColoursRefused == syntax::Fit::Fits) {
        e.Colours = std::make_unique<syntax::Highlighter>(*e.Buffer, *lang, syntaxLimits_);
      } else {
        bar_.Output = refusal(e.ColoursRefused, syntaxLimits_);
      }
    }
    if (e.Colours != nullptr && e.Colours->Fitness() != syntax::Fit::Fits) {
      // An edit took the buffer past a limit: off for it, said once.
      e.ColoursRefused = e.Colours->Fitness();
      e.Colours.reset();
      bar_.Output = refusal(e.ColoursRefused, syntaxLimits_);
      changed = true;
    }
  }
  return changed;
}

// Null means either a buffer not in the list or one without a highlighter. The entry owns the
// result, and syncSyntax may destroy it, so do not keep the pointer across a sync.
syntax::Highlighter* Model::HighlighterOf(const core::Buffer* b) const {
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    if (buffers_.At(i).Buffer.get() == b) return buffers_.At(i).Colours.get();
  }
  return nullptr;
}

syntax::Highlighter* Model::ActiveHighlighter() const { return HighlighterOf(ActiveWindowView().Buffer); }

// Spends the budget on one highlighter at most. True means a parse was completed in this slice,
// not merely that work was done.
bool Model::syntaxWork(std::chrono::microseconds budget) {
  // The active buffer first, then the others shown in a window.
  syntax::Highlighter* h = ActiveHighlighter();
  if (h == nullptr || !h->Pending()) {
    h = nullptr;
    for (const auto& w : windows_) {
      syntax::Highlighter* other = HighlighterOf(w->Buffer);
      if (other != nullptr && other->Pending() && other->Fitness() == syntax::Fit::Fits) {
        h = other;
        break;
      }
    }
  }
  if (h == nullptr) return false;
  const std::int64_t before = h->ParsesDone();
  h->Work(budget, inputWaiting_ ? &inputWaiting_ : nullptr);
  return h->ParsesDone() != before;
}

// Tells whether the active buffer or one shown in a window still has parsing to do; buffers not on
// screen do not count.
bool Model::syntaxPending() const {
  auto pending = [&](const core::Buffer* b) {
    for (std::size_t i = 0; i < buffers_.Size(); ++i) {
      const buffers::Entry& e = buffers_.At(i);
      if (e.Buffer.get() != b) continue;
      if (e.Colours != nullptr) return e.Colours->Pending() && e.Colours->Fitness() == syntax::Fit::Fits;
      // Not seen yet (just opened, or its type just set).
      return syntaxOn_ && e.ColoursRefused == syntax::Fit::Fits && syntax::FindLanguage(b->Filetype) != nullptr;
    }
    return false;
  };
  if (pending(ActiveWindowView().Buffer)) return true;
  for (const auto& w : windows_) {
    if (pending(w->Buffer)) return true;
  }
  return false;
}

// The first sync makes the missing highlighters so that there is something to finish; the second
// drops those found past a limit by then.
void Model::FinishSyntax() {
  syncSyntax();
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    if (buffers_.At(i).Colours != nullptr) buffers_.At(i).Colours->Finish();
  }
  syncSyntax();
}

}  // namespace vell::editor
