// The handlers of the colon commands and the option table of :set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/model.h"

namespace vell::command {

using Args = std::vector<std::string>;

core::MaybeError cmdSet(core::Model& m, const Args& args);
core::MaybeError cmdSyntax(core::Model& m, const Args& args);
// :registers with no names lists every register that holds something,
// one row each (name, type, content cut to the screen's width); with
// names, those registers; with one name, its type and whole content.
core::MaybeError cmdRegisters(core::Model& m, const Args& args);
core::MaybeError cmdUndo(core::Model& m, const Args& args);
core::MaybeError cmdRedo(core::Model& m, const Args& args);
core::MaybeError cmdEarlier(core::Model& m, const Args& args);
core::MaybeError cmdLater(core::Model& m, const Args& args);
// :marks lists the marks set (or those named): name, line:column, and the
// start of the line.
core::MaybeError cmdMarks(core::Model& m, const Args& args);

enum SettingType : std::int64_t {
  BoolSetting = 0,
  IntSetting = 1,
  StringSetting = 2,
};

using SettingValue = std::variant<bool, std::int64_t, std::string>;

struct Setting {
  std::string Name;
  std::string ShortForm;
  SettingType Type;
  std::function<SettingValue(const core::Settings&)> Get;
  std::function<void(core::Model&, const SettingValue&)> Set;
};

const std::vector<Setting>& settingsMap();
const Setting* lookupSetting(const std::string& name);
core::MaybeError parseSetOption(core::Model& m, const std::string& opt);

}  // namespace vell::command
