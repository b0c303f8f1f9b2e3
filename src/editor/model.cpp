#include "editor/model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/budget.h"

namespace vell::editor {

using core::SatAdd;
using core::SatSub;

// Set by the entry point so the terminal is restored before the fatal
// message is printed; the editor itself knows nothing of terminals.
void (*beforeFatal)() = nullptr;

void FatalNoWindow() {
  if (beforeFatal != nullptr) beforeFatal();
  std::fputs("Could not find window\n", stderr);
  std::exit(1);
}

std::unique_ptr<Model> NewModel(std::vector<std::string> lines, Position pos) {
  std::unique_ptr<Model> m(new Model());
  m->input = input::NewHandler();
  m->settings = core::NewDefaultSettings();
  for (auto& [name, reg] : core::DefaultRegisters()) {
    m->registers[name] = Model::StoredRegister{
        reg.Type, std::make_shared<const std::vector<std::string>>(std::move(reg.Content))};
  }
  auto wb = core::NewEmptyWindow(std::move(lines), 0, 0);
  wb.window->Cursor = pos;
  m->activeWindow = wb.window->Id;
  m->buffers.push_back(std::move(wb.buffer));
  m->windows.push_back(std::move(wb.window));
  return m;
}

// ---- windows -------------------------------------------------------------

core::Window& Model::ActiveWindow() {
  for (auto& w : windows) {
    if (w->Id == activeWindow) return *w;
  }
  FatalNoWindow();
}

const core::Window& Model::activeWindowConst() const {
  for (const auto& w : windows) {
    if (w->Id == activeWindow) return *w;
  }
  FatalNoWindow();
}

core::Buffer& Model::buf() { return *ActiveWindow().Buffer; }
const core::Buffer& Model::Text() { return buf(); }

// ---- lines ---------------------------------------------------------------

std::string_view Model::Line(std::int64_t i) { return buf().Line(i); }
std::int64_t Model::LineCount() { return buf().LineCount(); }
std::int64_t Model::Bytes() { return buf().Bytes(); }

core::SharedLines Model::Replace(std::int64_t first, std::int64_t n, core::NewLines lines) {
  ++edits;
  if (editObserver_ != nullptr) {
    const std::int64_t count = LineCount();
    const std::int64_t at = std::clamp<std::int64_t>(first, 0, count);
    editObserver_->Replaced(at, std::clamp<std::int64_t>(n, 0, count - at), lines.Count());
  }
  return buf().Replace(first, n, std::move(lines));
}

// ---- cursor, anchor, scroll ----------------------------------------------

std::int64_t Model::CursorX() { return ActiveWindow().Cursor.Col; }
std::int64_t Model::CursorY() { return ActiveWindow().Cursor.Line; }
void Model::SetCursorX(std::int64_t x) { ActiveWindow().Cursor.Col = x; }
void Model::SetCursorY(std::int64_t y) { ActiveWindow().Cursor.Line = y; }
std::int64_t Model::AnchorX() { return ActiveWindow().Anchor.Col; }
std::int64_t Model::AnchorY() { return ActiveWindow().Anchor.Line; }
void Model::SetAnchorX(std::int64_t x) { ActiveWindow().Anchor.Col = x; }
void Model::SetAnchorY(std::int64_t y) { ActiveWindow().Anchor.Line = y; }
void Model::ClampCursorX() { ActiveWindow().ClampCursorX(); }
std::int64_t Model::ScrollY() { return ActiveWindow().ScrollY; }
void Model::SetScrollY(std::int64_t y) { ActiveWindow().ScrollY = y; }
std::int64_t Model::ViewPortH() { return SatSub(ActiveWindow().Height, 2); }

Position Model::GetCursorPosition() { return ActiveWindow().Cursor; }

// ---- command line ----------------------------------------------------------

void Model::SetCommandCursor(std::int64_t cur) {
  auto len = static_cast<std::int64_t>(command.size());
  if (cur < 0) {
    commandCursor = 0;
  } else if (cur >= len) {
    commandCursor = len;
  } else {
    commandCursor = cur;
  }
}

// ---- viewport ----------------------------------------------------------------

void Model::AdjustScroll() {
  auto& w = ActiveWindow();
  const std::int64_t h = SatSub(w.Height, 2);
  if (h <= 0) return;
  const std::int64_t off = std::min(settings.ScrollOff, h / 2);
  const std::int64_t cy = w.Cursor.Line;
  std::int64_t s = w.ScrollY;
  if (cy < SatAdd(s, off)) s = SatSub(cy, off);
  // cy > s + h - off - 1, computed without overflow for any off.
  if (cy > SatSub(SatSub(SatAdd(s, h), off), 1)) s = SatAdd(SatAdd(SatSub(cy, h), off), 1);
  const std::int64_t maxScroll = std::max<std::int64_t>(0, LineCount() - h);
  s = std::min(s, maxScroll);
  if (s < 0) s = 0;
  w.ScrollY = s;
}

}  // namespace vell::editor
