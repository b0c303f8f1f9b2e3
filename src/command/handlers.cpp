#include "command/handlers.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/budget.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

// ---- :undo, :redo, :earlier, :later ----------------------------------------

namespace {

using Kind = core::HistoryMove::Kind;

// Digits only, saturating past the 64-bit range (no change or time is
// that far, so a huge number just reaches the end); nullopt otherwise.
std::optional<std::int64_t> parseCount(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = core::SatAdd(core::SatMul(n, 10), c - '0');
  }
  return n;
}

// ":earlier N" and ":later N": N states, or with a suffix a time (10s,
// 2m, 1h, 1d); no argument is one state.
MaybeError moveByArg(Model& m, const Args& args, Kind steps, Kind time) {
  if (args.size() > 1) return Error{"Too many arguments"};
  if (args.empty()) return m.MoveInHistory({steps, 1});
  std::string_view arg = args[0];
  std::int64_t unit = 0;
  switch (arg.back()) {
    case 's': unit = 1; break;
    case 'm': unit = 60; break;
    case 'h': unit = 60 * 60; break;
    case 'd': unit = 24 * 60 * 60; break;
    default: break;
  }
  if (unit != 0) arg.remove_suffix(1);
  const auto n = parseCount(arg);
  if (!n) return Error{"Invalid argument: " + args[0] + " (a count, or a time such as 10s, 2m, 1h, 1d)"};
  if (unit == 0) return m.MoveInHistory({steps, *n});
  return m.MoveInHistory({time, core::SatMul(*n, unit)});
}

}  // namespace

// ":undo" is u; ":undo N" goes to the state right after change N (0: the
// text as it started).
MaybeError cmdUndo(Model& m, const Args& args) {
  if (args.size() > 1) return Error{"Too many arguments"};
  if (args.empty()) return m.MoveInHistory({Kind::Undo, 1});
  const auto n = parseCount(args[0]);
  if (!n) return Error{"Invalid argument: " + args[0] + " (a change number)"};
  return m.MoveInHistory({Kind::ToChange, *n});
}

MaybeError cmdRedo(Model& m, const Args& args) {
  if (!args.empty()) return Error{"Too many arguments"};
  return m.MoveInHistory({Kind::Redo, 1});
}

MaybeError cmdEarlier(Model& m, const Args& args) { return moveByArg(m, args, Kind::Earlier, Kind::EarlierTime); }
MaybeError cmdLater(Model& m, const Args& args) { return moveByArg(m, args, Kind::Later, Kind::LaterTime); }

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
      row("hlsearch", "hls", BoolSetting, &core::Settings::HlSearch),
      row("incsearch", "is", BoolSetting, &core::Settings::IncSearch),
      row("ignorecase", "ic", BoolSetting, &core::Settings::IgnoreCase),
      row("smartcase", "scs", BoolSetting, &core::Settings::SmartCase),
      row("shiftwidth", "sw", IntSetting, &core::Settings::ShiftWidth),
      row("expandtab", "et", BoolSetting, &core::Settings::ExpandTab),
      row("autoindent", "ai", BoolSetting, &core::Settings::AutoIndent),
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
