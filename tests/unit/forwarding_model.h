// The real editor model seen through the contract alone: every call goes
// to it, and the bulk line moves (TakeLines, InsertLines) are the
// contract's own line-by-line forms. Tests override what they change.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "action/interface.h"

namespace vell::testsupport {

class ForwardingModel : public action::Model {
 public:
  explicit ForwardingModel(action::Model& m) : m_(m) {}

  std::pair<action::Register, bool> GetRegister(char32_t name) override {
    return m_.GetRegister(name);
  }
  action::Window& ActiveWindow() override { return m_.ActiveWindow(); }
  std::int64_t ActiveWindowId() override { return m_.ActiveWindowId(); }
  std::vector<action::Window*> Windows() override { return m_.Windows(); }
  const action::LineList& Lines() override { return m_.Lines(); }
  const std::string& Line(std::int64_t i) override { return m_.Line(i); }
  void SetLine(std::int64_t i, std::string c) override { m_.SetLine(i, std::move(c)); }
  void InsertLine(std::int64_t i, std::string c) override { m_.InsertLine(i, std::move(c)); }
  void DeleteLine(std::int64_t i) override { m_.DeleteLine(i); }
  std::int64_t LineCount() override { return m_.LineCount(); }
  std::int64_t CursorX() override { return m_.CursorX(); }
  std::int64_t CursorY() override { return m_.CursorY(); }
  void SetCursorX(std::int64_t x) override { m_.SetCursorX(x); }
  void SetCursorY(std::int64_t y) override { m_.SetCursorY(y); }
  std::int64_t AnchorX() override { return m_.AnchorX(); }
  std::int64_t AnchorY() override { return m_.AnchorY(); }
  void SetAnchorX(std::int64_t x) override { m_.SetAnchorX(x); }
  void SetAnchorY(std::int64_t y) override { m_.SetAnchorY(y); }
  void ClampCursorX() override { m_.ClampCursorX(); }
  std::int64_t ScrollY() override { return m_.ScrollY(); }
  void SetScrollY(std::int64_t y) override { m_.SetScrollY(y); }
  std::int64_t ViewPortH() override { return m_.ViewPortH(); }
  std::int64_t WinH() override { return m_.WinH(); }
  std::int64_t WinW() override { return m_.WinW(); }
  action::Mode Mode() override { return m_.Mode(); }
  void SetMode(action::Mode mode) override { m_.SetMode(mode); }
  const std::string& Command() override { return m_.Command(); }
  void SetCommand(std::string c) override { m_.SetCommand(std::move(c)); }
  std::int64_t CommandCursor() override { return m_.CommandCursor(); }
  void SetCommandCursor(std::int64_t c) override { m_.SetCommandCursor(c); }
  const action::MaybeError& CommandError() override { return m_.CommandError(); }
  void SetCommandError(action::MaybeError e) override { m_.SetCommandError(std::move(e)); }
  const std::string& CommandOutput() override { return m_.CommandOutput(); }
  void SetCommandOutput(std::string o) override { m_.SetCommandOutput(std::move(o)); }
  action::Settings Settings() override { return m_.Settings(); }
  void SetSettings(action::Settings s) override { m_.SetSettings(s); }
  action::MaybeError SetRegister(char32_t n, action::RegisterType t,
                                 std::vector<std::string> c) override {
    return m_.SetRegister(n, t, std::move(c));
  }
  void UpdateDefaultRegister(action::RegisterType t, std::vector<std::string> c) override {
    m_.UpdateDefaultRegister(t, std::move(c));
  }
  const action::RegisterTable& Registers() override { return m_.Registers(); }
  std::vector<action::InsertInput>& InsertKeys() override { return m_.InsertKeys(); }
  void SetInsertKeys(std::vector<action::InsertInput> k) override { m_.SetInsertKeys(std::move(k)); }
  void SetInsertRecording(std::int64_t n, std::shared_ptr<const action::Action> a) override {
    m_.SetInsertRecording(n, std::move(a));
  }
  void ExitInsertMode() override { m_.ExitInsertMode(); }

 protected:
  action::Model& m_;
};

}  // namespace vell::testsupport
