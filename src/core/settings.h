// The editor's options: a plain value, copied when read, replaced whole.
#pragma once

#include <cstdint>
#include <string>

namespace vell::core {

struct Settings {
  bool Number = true;
  bool RelativeNumber = true;
  std::int64_t GutterSize = 5;
  std::int64_t TabSize = 2;
  std::int64_t ScrollOff = 8;
  // Searching: every match on screen highlighted, the view following the
  // pattern as it is typed, case ignored, and case kept again when the
  // pattern has an upper-case letter.
  bool HlSearch = true;
  bool IncSearch = true;
  bool IgnoreCase = false;
  bool SmartCase = false;
  // The columns > and < shift by (0: the tabstop); whether the tab key
  // and shifts write spaces only; whether a new line takes the
  // indentation of the line it was opened from.
  std::int64_t ShiftWidth = 8;
  bool ExpandTab = true;
  bool AutoIndent = false;

  bool operator==(const Settings&) const = default;
};

Settings NewDefaultSettings();

// The record form: {Number:true RelativeNumber:true GutterSize:5 ...}
std::string PlusV(const Settings& s);

}  // namespace vell::core
