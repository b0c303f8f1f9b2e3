/*
 * Fills a new Settings from the option table, checks the spelling of file type names, and writes a
 * chosen set of fields out as text.
 */
#include "core/settings.h"

#include "core/option_table.h"
#include "format/record.h"

namespace vell::core {

// The table's defaults; the fields' own initializers only cover what is
// no option (the gutter's size).
Settings NewDefaultSettings() {
  Settings s;
  for (const Option& o : Options()) o.Put(s, o.Default);
  return s;
}

bool ValidFiletypeName(std::string_view name) {
  // Counts bytes: 64 pass, 65 do not. An empty name skips the loop and is valid, meaning no file
  // type.
  if (name.size() > 64) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.' || c == '+';
    if (!ok) return false;
  }
  return true;
}

// Writes just the fields listed, so a new option stays out until a Field call is added.
std::string PlusV(const Settings& s) {
  return format::Record()
      .Field("Number", s.Number)
      .Field("RelativeNumber", s.RelativeNumber)
      .Field("GutterSize", s.GutterSize)
      .Field("TabSize", s.TabSize)
      .Field("ScrollOff", s.ScrollOff)
      .Field("HlSearch", s.HlSearch)
      .Field("IncSearch", s.IncSearch)
      .Field("IgnoreCase", s.IgnoreCase)
      .Field("SmartCase", s.SmartCase)
      .Field("ShiftWidth", s.ShiftWidth)
      .Field("ExpandTab", s.ExpandTab)
      .Field("AutoIndent", s.AutoIndent)
      .Str();
}

}  // namespace vell::core
