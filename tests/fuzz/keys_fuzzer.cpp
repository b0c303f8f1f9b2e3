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
// The keys use the notation of the case files, so the dictionary's words
// are keys: a UTF-8 character is one key, a byte that starts no valid
// character is a key of that byte alone (a line feed or carriage return is
// "enter" and a tab "tab", as the terminal names them), "<name>" is the
// named key "name" ("<lt>" is "<", "<space>" is " "), "<[" ... "]>" is one
// key holding the text between (a pasted run; a line feed, carriage return
// or tab in it is its own "enter" or "tab" key, as the terminal delivers
// them), and "<resize>" switches between the two terminal sizes. A "<"
// that does not start a name of up to 32 bytes closed by ">" is the key "<".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/budget.h"
#include "core/buffer.h"
#include "editor/invariants.h"
#include "editor/model.h"
#include "tui/event.h"
#include "tui/utf8.h"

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
constexpr std::size_t kMaxNameBytes = 32;

struct Size {
  std::int64_t w = 0, h = 0;
};

// With VELL_FUZZ_TRACE set, every key is printed before it is typed (to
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
    resize(0);
  }

  // Types one key; false once the editor has quit or the key budget is
  // spent.
  bool key(std::string k) {
    if (done_) return false;
    if (typed_ == resizeAt_) resize(1);
    if (++typed_ > kMaxKeys) return !(done_ = true);
    vell::tui::KeyEvent ev{k, k == "ctrl+c" ? vell::tui::KeyType::Interrupt
                                             : vell::tui::KeyType::Text};
    if (trace) std::fprintf(stderr, "key %zu: %s\n", typed_, printable(k).c_str());
    const bool quit = m_->Update(ev) == vell::tui::Cmd::Quit;
    check(k);
    if (quit) done_ = true;
    return !done_;
  }

  void toggleSize() {
    resize(1 - current_);
    check("<resize>");
  }

 private:
  void resize(int which) {
    current_ = which;
    m_->Update(vell::tui::WindowSizeEvent{sizes_[which].w, sizes_[which].h});
  }

  void check(const std::string& k) {
    if (const auto broken = vell::editor::CheckInvariants(*m_)) {
      std::fprintf(stderr, "broken invariant after key %zu (%s): %s\n", typed_, printable(k).c_str(),
                   broken->c_str());
      if (trace) std::fprintf(stderr, "screen:\n%s\n", printable(m_->View()).c_str());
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
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      // A pasted run: every byte up to "]>" (or the end) is text.
      if (s.substr(i, 2) == "<[") {
        std::size_t end = s.find("]>", i + 2);
        if (end == std::string_view::npos) end = s.size();
        std::string_view text = s.substr(i + 2, end - i - 2);
        i = std::min(s.size(), end + 2);
        std::string piece;
        for (char c : text) {
          if (c == '\n' || c == '\r' || c == '\t') {
            if (!piece.empty() && !run.key(piece)) return;
            piece.clear();
            if (!run.key(c == '\t' ? "tab" : "enter")) return;
          } else {
            piece += c;
          }
        }
        if (!piece.empty() && !run.key(piece)) return;
        continue;
      }
      const std::size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos && close > i + 1 && close - i - 1 <= kMaxNameBytes) {
        std::string name(s.substr(i + 1, close - i - 1));
        i = close + 1;
        if (name == "resize") {
          run.toggleSize();
          continue;
        }
        if (name == "lt") name = "<";
        else if (name == "space") name = " ";
        if (!run.key(name)) return;
        continue;
      }
    }
    // The terminal never delivers a key holding a line feed, carriage
    // return or tab (it names them, also inside a paste): these bytes are
    // the keys it makes of them.
    if (s[i] == '\n' || s[i] == '\r' || s[i] == '\t') {
      if (!run.key(s[i] == '\t' ? "tab" : "enter")) return;
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 1;
    // A byte that starts no valid character is a key of its own.
    if (vell::tui::utf8::Decode(s.substr(i), cp, len) != vell::tui::utf8::Status::Ok) len = 1;
    if (!run.key(std::string(s.substr(i, len)))) return;
    i += len;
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
  return 0;
}
