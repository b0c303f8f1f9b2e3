// The windows: splitting, closing, moving between them and sizing them
// (the colon commands and ctrl+w), over the model's layout.
#include <algorithm>

#include "core/budget.h"
#include "core/files.h"
#include "core/windows.h"
#include "editor/model.h"

namespace vell::editor {

using core::Error;
using core::MaybeError;

class WindowCommands final : public core::Windows {
 public:
  explicit WindowCommands(Model& m) : m_(m) {}

  MaybeError Split(bool sideBySide, const std::string& file, bool empty, std::int64_t size) override {
    core::Window& cur = m_.ActiveWindow();
    auto w = std::make_unique<core::Window>(cur);
    w->Id = core::CurrentWindowId++;
    if (!m_.layout_.Split(cur.Id, w->Id, sideBySide, false, size)) {
      --core::CurrentWindowId;
      return Error{"Not enough room"};
    }
    const std::int64_t id = w->Id;
    // The new window takes the options of the one it splits.
    m_.windowSettings_[id] = m_.settings_;
    m_.windows_.push_back(std::move(w));
    m_.arrangeWindows();
    switchTo(id);
    if (empty) {
      // A new empty buffer, as :enew would make it.
      buffers::Entry e;
      e.Buffer = std::make_unique<core::Buffer>(core::NewEmptyBuffer({""}));
      core::Buffer* b = m_.buffers_.Add(std::move(e));
      core::Window& nw = m_.ActiveWindow();
      m_.leavingBuffer();
      // The buffer left keeps its options (its other window shows it).
      m_.SwapBufferSettings(nw.Buffer->Id, b->Id);
      nw.Buffer = b;
      nw.Cursor = nw.Anchor = core::Position{};
      nw.ScrollY = nw.ScrollX = 0;
      m_.enteredBuffer();
    } else if (!file.empty()) {
      core::Files* f = m_.FileCommands();
      if (f == nullptr) return Error{"No files in this run"};
      if (MaybeError err = f->Edit(file, false)) {
        (void)Close();
        return err;
      }
    }
    m_.followWindows();
    return std::nullopt;
  }

  MaybeError Close() override {
    if (Count() <= 1) return Error{"Cannot close last window"};
    const std::int64_t id = m_.activeWindow_;
    const auto order = m_.layout_.Windows();
    // The window that takes the closed one's room becomes the active one:
    // the previous one if it is still there, else the next in order.
    std::int64_t next = m_.previousWindow_;
    if (next == id || std::find(order.begin(), order.end(), next) == order.end()) {
      const auto at = std::find(order.begin(), order.end(), id);
      next = at + 1 != order.end() ? *(at + 1) : *(at - 1);
    }
    switchTo(next);
    remove(id);
    return std::nullopt;
  }

  MaybeError Only() override {
    const std::int64_t keep = m_.activeWindow_;
    for (const std::int64_t id : m_.layout_.Windows()) {
      if (id != keep) remove(id);
    }
    m_.layout_.Only(keep);
    m_.arrangeWindows();
    return std::nullopt;
  }

  std::int64_t Count() override { return m_.layout_.Count(); }

  // After a resize: windows the screen has no room for are closed, unless
  // a window is the last view of a modified buffer; those keep their
  // minimum, and other windows that may go make room for them.
  void Fit() {
    for (std::size_t round = 0; round <= m_.windows_.size(); ++round) {
      m_.arrangeWindows();
      if (m_.winW_ <= 0 || m_.winH_ <= 1) return;  // no room for any: nothing to choose
      const auto order = m_.layout_.Windows();
      auto hidden = [&](std::int64_t id) {
        const Rect r = m_.layout_.RectOf(id).value_or(Rect{});
        return r.Width <= 0 || r.Height <= 0;
      };
      auto mayGo = [&](std::int64_t id) {
        if (id == m_.activeWindow_) return false;
        const core::Window* w = windowOf(id);
        if (w == nullptr || !w->Buffer->Modified) return true;
        return std::count_if(m_.windows_.begin(), m_.windows_.end(),
                             [&](const auto& o) { return o->Buffer == w->Buffer; }) > 1;
      };
      if (std::none_of(order.begin(), order.end(), hidden)) return;
      std::int64_t close = -1;
      // The hidden ones first, from the last; then those shown.
      for (auto it = order.rbegin(); it != order.rend() && close < 0; ++it) {
        if (hidden(*it) && mayGo(*it)) close = *it;
      }
      for (auto it = order.rbegin(); it != order.rend() && close < 0; ++it) {
        if (mayGo(*it)) close = *it;
      }
      if (close < 0) return;
      remove(close);
    }
  }

  MaybeError Key(char32_t key, std::int64_t count) override {
    const auto order = m_.layout_.Windows();
    const auto at = std::find(order.begin(), order.end(), m_.activeWindow_) - order.begin();
    const auto n = static_cast<std::int64_t>(order.size());
    const std::int64_t by = std::max<std::int64_t>(count, 1);
    switch (key) {
      case U's':
      case U'S':
        return Split(false, "", false, count);
      case U'v':
        return Split(true, "", false, count);
      case U'n':
        return Split(false, "", true, count);
      case U'c':
        return Close();
      case U'q':
        return quit();
      case U'o':
        return Only();
      case U'w':
      case U'W': {
        // With a count: that window; else the next (previous) one.
        std::int64_t to = count > 0 ? std::min(count, n) - 1 : (key == U'w' ? at + 1 : at - 1 + n) % n;
        switchTo(order[static_cast<std::size_t>(to)]);
        return std::nullopt;
      }
      case U't':
        switchTo(order.front());
        return std::nullopt;
      case U'b':
        switchTo(order.back());
        return std::nullopt;
      case U'p':
        if (m_.previousWindow_ < 0 || std::find(order.begin(), order.end(), m_.previousWindow_) == order.end()) {
          return core::QuietFailure();
        }
        switchTo(m_.previousWindow_);
        return std::nullopt;
      case U'h':
      case U'j':
      case U'k':
      case U'l':
        for (std::int64_t k = 0; k < by; ++k) {
          if (!step(key)) break;
        }
        return std::nullopt;
      case U'+':
        m_.layout_.Resize(m_.activeWindow_, false, by);
        break;
      case U'-':
        m_.layout_.Resize(m_.activeWindow_, false, -by);
        break;
      case U'>':
        m_.layout_.Resize(m_.activeWindow_, true, by);
        break;
      case U'<':
        m_.layout_.Resize(m_.activeWindow_, true, -by);
        break;
      case U'_':
        m_.layout_.SetSize(m_.activeWindow_, false, count > 0 ? count + 1 : INT64_MAX / 4);
        break;
      case U'|':
        m_.layout_.SetSize(m_.activeWindow_, true, count > 0 ? count : INT64_MAX / 4);
        break;
      case U'=':
        m_.layout_.Equalize();
        break;
      default:
        return core::QuietFailure();
    }
    m_.arrangeWindows();
    return std::nullopt;
  }

 private:
  Model& m_;

  MaybeError quit() {
    if (Count() > 1) return Close();
    core::Files* f = m_.FileCommands();
    if (f != nullptr) {
      if (MaybeError err = f->MayQuit(false)) return err;
    }
    m_.RequestQuit();
    return std::nullopt;
  }

  const core::Window* windowOf(std::int64_t id) const {
    for (const auto& w : m_.windows_) {
      if (w->Id == id) return w.get();
    }
    return nullptr;
  }

  // Makes window id the active one; the undo step of the buffer left is
  // closed, one opened on the buffer entered.
  void switchTo(std::int64_t id) {
    if (id == m_.activeWindow_) return;
    m_.followWindows();
    m_.leavingBuffer();
    const std::int64_t leftBuffer = m_.ActiveWindow().Buffer->Id;
    m_.previousWindow_ = m_.activeWindow_;
    m_.swapWindowSettings(m_.activeWindow_, id);
    m_.activeWindow_ = id;
    m_.SwapBufferSettings(leftBuffer, m_.ActiveWindow().Buffer->Id);
    // Where there is no room for all, the active window's room comes first.
    m_.arrangeWindows();
    m_.followWindows();
    m_.enteredBuffer();
  }

  void remove(std::int64_t id) {
    m_.layout_.Remove(id);
    m_.windowReaders_.erase(id);
    m_.windowSettings_.erase(id);
    std::erase_if(m_.windows_, [id](const auto& w) { return w->Id == id; });
    if (m_.previousWindow_ == id) m_.previousWindow_ = -1;
    m_.arrangeWindows();
  }

  // One window over in the direction of key (h j k l), from the cursor's
  // row or column: false when there is none.
  bool step(char32_t key) {
    const core::Window& cur = m_.ActiveWindow();
    const std::int64_t row = cur.Top + std::clamp<std::int64_t>(cur.Cursor.Line - cur.ScrollY, 0,
                                                                std::max<std::int64_t>(0, cur.Height - 3));
    const std::int64_t col = cur.Left;
    const std::int64_t rectHeight = cur.Height - 1;  // text rows and the status line
    const core::Window* best = nullptr;
    std::int64_t bestDistance = 0;
    for (const auto& w : m_.windows_) {
      if (w->Id == cur.Id || w->Width <= 0 || w->Height <= 1) continue;
      const std::int64_t h = w->Height - 1;
      bool beside = false;
      std::int64_t distance = 0;
      switch (key) {
        case U'h':
          beside = w->Left + w->Width < cur.Left && row >= w->Top && row < w->Top + h;
          distance = cur.Left - w->Left;
          break;
        case U'l':
          beside = w->Left > cur.Left + cur.Width - 1 && row >= w->Top && row < w->Top + h;
          distance = w->Left - cur.Left;
          break;
        case U'k':
          beside = w->Top + h <= cur.Top && col >= w->Left && col < w->Left + w->Width;
          distance = cur.Top - w->Top;
          break;
        default:  // j
          beside = w->Top >= cur.Top + rectHeight && col >= w->Left && col < w->Left + w->Width;
          distance = w->Top - cur.Top;
          break;
      }
      if (beside && (best == nullptr || distance < bestDistance)) {
        best = w.get();
        bestDistance = distance;
      }
    }
    if (best == nullptr) return false;
    switchTo(best->Id);
    return true;
  }
};

core::Windows* Model::WindowCommands() {
  if (!windowCommands_) windowCommands_ = std::make_unique<editor::WindowCommands>(*this);
  return windowCommands_.get();
}

void Model::fitWindows() {
  if (layout_.Count() <= 1) {
    arrangeWindows();
    return;
  }
  (void)WindowCommands();
  static_cast<editor::WindowCommands*>(windowCommands_.get())->Fit();
}

void Model::arrangeWindows() {
  // The rows above the command line are the windows'.
  layout_.SetFirst(activeWindow_);
  layout_.Arrange(winW_, std::max<std::int64_t>(0, winH_ - 1));
  std::int64_t number = 1;
  for (const std::int64_t id : layout_.Windows()) {
    for (auto& w : windows_) {
      if (w->Id != id) continue;
      const Rect r = layout_.RectOf(id).value_or(Rect{});
      w->Top = r.Top;
      w->Left = r.Left;
      w->Width = r.Width;
      w->Height = winH_ > 0 ? r.Height + 1 : 0;
      w->Number = number++;
    }
  }
}

namespace {

std::int64_t follow(std::int64_t line, const core::ChangeRecord::Lines& s) {
  if (line >= s.First + s.Removed) return line + s.Inserted - s.Removed;
  if (line >= s.First) return s.First + std::min(line - s.First, std::max<std::int64_t>(0, s.Inserted - 1));
  return line;
}

}  // namespace

void Model::followWindows() {
  if (windows_.size() < 2) {
    windowReaders_.clear();
    return;
  }
  for (auto& w : windows_) {
    // A window whose buffer left the list shows the active one's.
    if (buffers_.Find(w->Buffer) == nullptr) {
      w->Buffer = ActiveWindow().Buffer;
      w->Cursor = w->Anchor = core::Position{};
      w->ScrollY = w->ScrollX = 0;
    }
    auto& reader = windowReaders_[w->Id];
    if (reader == nullptr || reader->Source() != w->Buffer) {
      reader = std::make_unique<core::ChangeReader>(*w->Buffer);
      continue;
    }
    if (w->Id == activeWindow_) {
      reader->Skip();
      continue;
    }
    reader->CatchUp([&](const core::ChangeRecord& r) {
      const core::ChangeRecord::Lines s = r.Span();
      w->Cursor.Line = follow(w->Cursor.Line, s);
      w->Anchor.Line = follow(w->Anchor.Line, s);
      w->ScrollY = follow(w->ScrollY, s);
    });
    const std::int64_t last = std::max<std::int64_t>(0, w->Buffer->LineCount() - 1);
    w->Cursor.Line = std::clamp<std::int64_t>(w->Cursor.Line, 0, last);
    w->Anchor.Line = std::clamp<std::int64_t>(w->Anchor.Line, 0, last);
    w->ScrollY = std::clamp<std::int64_t>(w->ScrollY, 0, last);
    w->ClampCursorX();
  }
}

}  // namespace vell::editor
