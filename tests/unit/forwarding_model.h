// The real editor model seen through the contract alone: every call goes
// to it. Tests override what they change.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"

namespace vell::testsupport {

// Passes calls on to another model held by reference and hands back what it returns, keeping no
// state of its own. A subclass replaces single methods and inherits the rest. An override is seen
// only by callers that go through the wrapper: calls the wrapped model makes on itself don't reach
// it.
class ForwardingModel : public core::Model {
 public:
  // Nothing is copied or owned, so m must outlive this object.
  explicit ForwardingModel(core::Model& m) : m_(m) {}

  std::pair<core::Register, bool> GetRegister(char32_t name) override {
    return m_.GetRegister(name);
  }
  core::SharedLines Replace(std::int64_t first, std::int64_t n, core::NewLines l) override {
    return m_.Replace(first, n, std::move(l));
  }
  core::MaybeError MoveInHistory(core::HistoryMove mv) override { return m_.MoveInHistory(mv); }
  // The caller gets the wrapped model's own object, so what it does through the reference doesn't
  // pass through this class again.
  core::Window& ActiveWindow() override { return m_.ActiveWindow(); }
  std::int64_t WinW() override { return m_.WinW(); }
  core::RunEnd& End() override { return m_.End(); }
  core::Mode Mode() override { return m_.Mode(); }
  void SetMode(core::Mode mode) override { m_.SetMode(mode); }
  core::CommandBar& Bar() override { return m_.Bar(); }
  core::Settings Settings() override { return m_.Settings(); }
  void SetSettings(core::Settings s) override { m_.SetSettings(s); }
  core::Settings GlobalSettings() override { return m_.GlobalSettings(); }
  core::KeyMappings* Mappings() override { return m_.Mappings(); }
  void SetGlobalSettings(core::Settings s) override { m_.SetGlobalSettings(s); }
  core::MaybeError SetRegister(char32_t n, core::RegisterType t,
                                 std::vector<std::string> c) override {
    return m_.SetRegister(n, t, std::move(c));
  }
  using core::Model::UpdateDefaultRegister;
  // Declaring this override alone would hide the base's other overloads of the name; the
  // using-declaration keeps them callable here.
  void UpdateDefaultRegister(core::RegisterType t, core::SharedLines c) override {
    m_.UpdateDefaultRegister(t, std::move(c));
  }
  void SetInsertRecording(std::int64_t n, core::InsertEntry e) override {
    m_.SetInsertRecording(n, e);
  }
  void ExitInsertMode() override { m_.ExitInsertMode(); }
  using core::Model::StoreRegister;
  // The same name hiding applies here, hence the using-declaration before it.
  void StoreRegister(char32_t n, core::RegisterType t, core::SharedLines c) override {
    m_.StoreRegister(n, t, std::move(c));
  }
  void SetMark(char32_t name, core::Position at) override { m_.SetMark(name, at); }
  std::optional<core::Position> Mark(char32_t name) override { return m_.Mark(name); }
  std::uint64_t TextChanges() override { return m_.TextChanges(); }
  void SuspendInsertMode() override { m_.SuspendInsertMode(); }
  void StartBlockInsert(core::BlockInsert b) override { m_.StartBlockInsert(b); }
  core::CommandMemory& Memory() override { return m_.Memory(); }

  core::SearchState& Search() override { return m_.Search(); }
  const core::Buffer& Text() override { return m_.Text(); }

 protected:
  // Protected so that an override can still reach the wrapped model, for example to alter one
  // result and forward the rest.
  core::Model& m_;
};

}  // namespace vell::testsupport
