#include "command/handlers.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

// ---- :set ------------------------------------------------------------------

namespace {

// A row's Set: read the settings, replace one field, write them back whole.
template <class T>
std::function<void(Model&, const SettingValue&)> setter(T core::Settings::*field) {
  return [field](Model& m, const SettingValue& v) {
    core::Settings s = m.Settings();
    s.*field = std::get<T>(v);
    m.SetSettings(s);
  };
}

template <class T>
std::function<SettingValue(const core::Settings&)> getter(T core::Settings::*field) {
  return [field](const core::Settings& s) { return SettingValue{s.*field}; };
}

template <class T>
Setting row(std::string name, std::string shortForm, SettingType type,
            T core::Settings::*field) {
  return Setting{std::move(name), std::move(shortForm), type, getter(field), setter(field)};
}

// A signed 64-bit decimal: an optional sign and one or more digits, and
// nothing else.
std::pair<std::int64_t, MaybeError> parseInt(const std::string& text) {
  auto fail = [&](const char* reason) {
    return std::pair<std::int64_t, MaybeError>{
        0, Error{"parseInt: parsing \"" + text + "\": " + reason}};
  };
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return fail("invalid syntax");
  for (char c : s) {
    if (c < '0' || c > '9') return fail("invalid syntax");
  }
  // Accumulated as a negative number, whose range holds the minimum too.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t v = 0;
  for (char c : s) {
    const std::int64_t d = c - '0';
    if (v < (kMin + d) / 10) return fail("value out of range");
    v = v * 10 - d;
  }
  if (!negative) {
    if (v == kMin) return fail("value out of range");
    v = -v;
  }
  return {v, std::nullopt};
}

}  // namespace

const std::vector<Setting>& settingsMap() {
  static const std::vector<Setting> rows = {
      row("number", "nu", BoolSetting, &core::Settings::Number),
      row("relativenumber", "rnu", BoolSetting, &core::Settings::RelativeNumber),
      row("tabstop", "ts", IntSetting, &core::Settings::TabSize),
      row("scrolloff", "so", IntSetting, &core::Settings::ScrollOff),
  };
  return rows;
}

const Setting* lookupSetting(const std::string& name) {
  for (const auto& r : settingsMap()) {
    if (name == r.Name || name == r.ShortForm) return &r;
    if (name.size() >= r.ShortForm.size() && r.Name.compare(0, name.size(), name) == 0) return &r;
  }
  return nullptr;
}

MaybeError parseSetOption(Model& m, const std::string& opt) {
  // Forms that do not fit the option's kind, and unknown names, are
  // ignored without a message.
  if (!opt.empty() && opt.back() == '!') {
    const Setting* s = lookupSetting(opt.substr(0, opt.size() - 1));
    if (s != nullptr && s->Type == BoolSetting) {
      s->Set(m, !std::get<bool>(s->Get(m.Settings())));
    }
    return std::nullopt;
  }
  if (opt.rfind("no", 0) == 0) {
    const Setting* s = lookupSetting(opt.substr(2));
    if (s != nullptr && s->Type == BoolSetting) s->Set(m, false);
    return std::nullopt;
  }
  const auto eq = opt.find('=');
  if (eq == std::string::npos) {
    const Setting* s = lookupSetting(opt);
    if (s != nullptr && s->Type == BoolSetting) s->Set(m, true);
    return std::nullopt;
  }
  const Setting* s = lookupSetting(opt.substr(0, eq));
  if (s == nullptr) return std::nullopt;
  const std::string value(opt.substr(eq + 1));
  switch (s->Type) {
    case BoolSetting:
      s->Set(m, value == "true" || value == "1" || value == "yes");
      break;
    case IntSetting: {
      auto [v, err] = parseInt(value);
      if (err) return err;
      s->Set(m, v);
      break;
    }
    case StringSetting:
      s->Set(m, value);
      break;
  }
  return std::nullopt;
}

MaybeError cmdSet(Model& m, const Args& args) {
  if (args.empty()) {
    m.SetCommandOutput(core::PlusV(m.Settings()));
    return std::nullopt;
  }
  // Arguments before a failing one stay applied; later ones are not tried.
  for (const auto& a : args) {
    if (auto err = parseSetOption(m, a)) return err;
  }
  return std::nullopt;
}

// ---- :register ---------------------------------------------------------------

MaybeError cmdRegisters(Model& m, const Args& args) {
  if (args.empty()) return Error{"Please provide a name. Register dump not yet implemented."};
  // One byte exactly: a character of several bytes is refused too.
  if (args.front().size() != 1) return Error{"Name should be a single character."};
  const char32_t name = static_cast<unsigned char>(args.front()[0]);
  auto [reg, found] = m.GetRegister(name);
  if (!found) return Error{"Could not find register '" + core::NameText(name) + "'."};
  std::string content;
  for (std::size_t i = 0; i < reg.Content.size(); ++i) {
    if (i > 0) content += "\\n";
    content += reg.Content[i];
  }
  m.SetCommandOutput("Type: " + std::to_string(static_cast<std::int64_t>(reg.Type)) +
                     " Name: \"" + core::NameText(name) + " Content: " + content);
  return std::nullopt;
}

}  // namespace vell::command
