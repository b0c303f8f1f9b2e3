// The handlers of the colon commands and the option table of :set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "action/interface.h"

namespace vell::command {

using Args = std::vector<std::string>;

action::Cmd cmdQuit(action::Model& m, const Args& args);
action::Cmd cmdQuitAll(action::Model& m, const Args& args);
action::Cmd cmdWrite(action::Model& m, const Args& args);
action::Cmd cmdWriteAll(action::Model& m, const Args& args);
action::Cmd cmdWriteQuit(action::Model& m, const Args& args);
action::Cmd cmdSet(action::Model& m, const Args& args);
action::Cmd cmdRegisters(action::Model& m, const Args& args);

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
  std::function<SettingValue(const action::Settings&)> Get;
  std::function<void(action::Model&, const SettingValue&)> Set;
};

const std::vector<Setting>& settingsMap();
const Setting* lookupSetting(const std::string& name);
action::MaybeError parseSetOption(action::Model& m, const std::string& opt);

}  // namespace vell::command
