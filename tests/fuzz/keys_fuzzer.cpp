// Key sequences into a fresh editor model: whatever is typed, the
// invariants hold after every key, and nothing crashes, hangs or tries a
// huge allocation.
//
// Input: an 8-byte header, then the keys.
//   bytes 0-1  width  (little endian, modulo 301: 0 to 300)
//   byte  2    height (modulo 101: 0 to 100)
//   bytes 3-4  the key index at which the terminal is resized
//   bytes 5-6  the width after the resize, byte 7 the height after it
// A shorter input is padded with zero bytes (a 0x0 terminal).
//
// The keys are the key notation (tui/notation.h) read leniently, so the
// dictionary's words are keys and every input means something: a UTF-8
// character is one key (a line feed or carriage return is the enter key
// and a tab the tab key, as the terminal sends them; other control
// characters are keys of those characters), a byte that starts no valid
// character is a paste of that byte alone, "<name>" is the named key,
// "<[" ... "]>" a paste of the text between (or up to the end), and
// "<resize>" switches between the two terminal sizes. A "<" that does not
// start a known name of up to 32 bytes closed by ">" is the key "<".
//
// After the keys (or the quit), esc (as often as it takes to get back to
// normal mode) ends what is under way, and then
// undoing everything must give the start text (when no step was dropped
// for memory) and redoing everything the text the keys left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/budget.h"
#include "core/buffer.h"
#include "editor/invariants.h"
#include "editor/model.h"
#include "syntax/highlighter.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace {

// Bounds one execution: the view is drawn after every key, so a key costs
// about the bytes of the lines on screen.
constexpr std::size_t kMaxKeys = 1000;
// The growth budget during fuzzing: refusals come after 64 KiB instead of
// after building a gigabyte, and a screen full of the longest lines costs
// little enough per key.
constexpr std::int64_t kFuzzBudgetBytes = std::int64_t{64} << 10;
// Likewise the work of a key-by-key insert replay.
constexpr std::int64_t kFuzzReplayWorkBytes = std::int64_t{64} << 20;
// The undo history's budget: small enough that long runs drop old steps.
constexpr std::int64_t kFuzzHistoryBytes = std::int64_t{1} << 20;
// A macro that calls itself plays this many keys before it stops, so such
// an input costs milliseconds, not seconds.
constexpr std::int64_t kFuzzMacroKeys = 20'000;

struct Size {
  std::int64_t w = 0, h = 0;
};

// With VELL_FUZZ_TRACE set, every event is printed before it is sent (to
// reduce a finding by hand).
bool trace = false;

std::string printable(const std::string& k) {
  std::string out;
  for (unsigned char c : k) {
    if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class Run {
 public:
  Run(Size first, Size second, std::size_t resizeAt)
      : sizes_{first, second}, resizeAt_(resizeAt) {
    // A fresh start, as the case runner makes it.
    vell::core::CurrentBufferId = 1;
    vell::core::CurrentWindowId = 1000;
    m_ = vell::editor::NewModel({""}, vell::core::Position{0, 0});
    m_->Init();
    m_->History().SetBudgetBytes(kFuzzHistoryBytes);
    // Highlighted as C: every key edits the parse tree too.
    (void)m_->SetFiletype("c");
    resize(0);
  }

  // Esc, then the whole history back and forth: redo to the end of the
  // branch, undo to the start, redo to the end again (the same text), and
  // back to the state the keys left.
  void checkUndo() {
    using Kind = vell::core::HistoryMove::Kind;
    constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
    // An esc may end only the innermost thing under way (a ctrl+r waiting
    // in insert mode): esc until the editor is back in normal mode.
    for (int i = 0; i < 4 && (i == 0 || m_->Mode() != vell::core::NormalMode); ++i) {
      m_->Update(vell::tui::KeyEvent{vell::tui::Key(vell::tui::NamedKey::Esc)});
    }
    const std::vector<std::string> last = m_->Text().ToVector();
    const std::int64_t lastState = m_->History().States().Current();
    const bool fromStart = m_->History().States().Root() == 0;
    move({Kind::Redo, kAll});
    const std::vector<std::string> end = m_->Text().ToVector();
    move({Kind::Undo, kAll});
    if (fromStart && m_->Text().ToVector() != std::vector<std::string>{""}) {
      fail("undoing everything did not give the start text");
    }
    move({Kind::Redo, kAll});
    if (m_->Text().ToVector() != end) fail("redoing everything did not give the text at the end of the branch");
    move({Kind::ToChange, lastState});
    if (m_->Text().ToVector() != last) fail("going back to the last state did not give the last text");
  }

  // Sends one key or paste; false once the editor has quit or the key
  // budget is spent.
  bool send(const vell::tui::Stroke& st) {
    if (done_) return false;
    if (typed_ == resizeAt_) resize(1);
    if (++typed_ > kMaxKeys) return !(done_ = true);
    const auto ev = vell::tui::EventOf(st);
    if (!ev) return true;
    if (trace) std::fprintf(stderr, "key %zu: %s\n", typed_, printable(shown(st)).c_str());
    const bool quit = m_->Update(*ev) == vell::tui::Cmd::Quit;
    check(st);
    if (typed_ % 16 == 0) checkColours(st);
    if (quit) done_ = true;
    return !done_;
  }

  void toggleSize() {
    resize(1 - current_);
    check(vell::tui::Resize{});
  }

 private:
  void resize(int which) {
    current_ = which;
    m_->Update(vell::tui::WindowSizeEvent{sizes_[which].w, sizes_[which].h});
  }

  void move(vell::core::HistoryMove mv) {
    (void)m_->MoveInHistory(mv);
    m_->AdjustScroll();
    check(vell::tui::Resize{});
  }

  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }

  static std::string shown(const vell::tui::Stroke& st) { return vell::tui::PrintKeys(std::vector{st}); }

  void check(const vell::tui::Stroke& st) {
    if (const auto broken = vell::editor::CheckInvariants(*m_)) {
      std::fprintf(stderr, "broken invariant after key %zu (%s): %s\n", typed_, printable(shown(st)).c_str(),
                   broken->c_str());
      if (trace) std::fprintf(stderr, "screen:\n%s\n", printable(m_->View()).c_str());
      std::abort();
    }
  }

  // The colours the edited tree gives, once parsed again, are those of a
  // parse of the text from scratch.
  void checkColours(const vell::tui::Stroke& st) {
    m_->FinishSyntax();
    vell::syntax::Highlighter* h = m_->ActiveHighlighter();
    if (h == nullptr) return;
    const auto& w = m_->ActiveWindowView();
    const std::int64_t top = std::max<std::int64_t>(0, w.ScrollY);
    const std::int64_t rows = std::clamp<std::int64_t>(w.Height, 1, 64);
    vell::syntax::Highlighter fresh(m_->Text(), h->Lang(), vell::syntax::Limits{});
    fresh.Finish();
    if (h->Rows(top, rows) != fresh.Rows(top, rows)) {
      std::fprintf(stderr, "colours after key %zu (%s) differ from a fresh parse's\n", typed_,
                   printable(shown(st)).c_str());
      std::abort();
    }
  }

  std::unique_ptr<vell::editor::Model> m_;
  Size sizes_[2];
  std::size_t resizeAt_;
  int current_ = 0;
  std::size_t typed_ = 0;
  bool done_ = false;
};

void typeKeys(Run& run, std::string_view s) {
  const vell::tui::ParsedKeys parsed = vell::tui::ParseKeys(s, vell::tui::Reading::Lenient);
  for (const auto& st : parsed.Strokes) {
    if (std::holds_alternative<vell::tui::Resize>(st)) {
      run.toggleSize();
      continue;
    }
    if (!run.send(st)) return;
  }
}

std::uint32_t le(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vell::core::SetBufferBudgetBytes(kFuzzBudgetBytes);
  vell::core::SetReplayWorkBytes(kFuzzReplayWorkBytes);
  vell::core::SetMacroKeys(kFuzzMacroKeys);
  trace = std::getenv("VELL_FUZZ_TRACE") != nullptr;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[8] = {};
  const std::size_t headerLen = std::min<std::size_t>(size, sizeof header);
  std::copy(data, data + headerLen, header);
  const Size first{le(header, 2) % 301, header[2] % 101};
  const Size second{le(header + 5, 2) % 301, header[7] % 101};
  Run run(first, second, le(header + 3, 2));
  typeKeys(run, std::string_view(reinterpret_cast<const char*>(data) + headerLen, size - headerLen));
  run.checkUndo();
  return 0;
}
