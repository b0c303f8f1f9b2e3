#include "command/handlers.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>
#include <optional>

#include <utf8proc.h>

#include "core/budget.h"
#include "core/character.h"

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

// ":syntax on" and ":syntax off": highlighting for every buffer.
MaybeError cmdSyntax(Model& m, const Args& args) {
  if (args.size() != 1) return Error{"Argument required: on or off"};
  if (args[0] == "on" || args[0] == "enable") {
    m.SetSyntax(true);
  } else if (args[0] == "off") {
    m.SetSyntax(false);
  } else {
    return Error{"Invalid argument: " + args[0] + " (on or off)"};
  }
  return std::nullopt;
}

// ---- :registers and :marks -------------------------------------------------

namespace {

// The code points of text; a byte that starts no character is U+FFFD.
std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  for (utf8proc_ssize_t i = 0; i < size;) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + i, size - i, &cp);
    if (n <= 0) {
      n = 1;
      cp = 0xFFFD;
    }
    out.push_back(static_cast<char32_t>(cp));
    i += n;
  }
  return out;
}

// text cut to whole characters that fill at most width cells as the screen
// draws them (the screen's own count: a byte that is no character or a
// control is one picture cell, a lone format character too). Before the
// first size is known (a width of 0) nothing is cut.
std::string cutToWidth(std::string_view text, std::int64_t width) {
  if (width <= 0) return std::string(text);  // no screen size known yet
  // Character by character, as the screen counts cells: a control and an
  // invalid byte are one picture each, a mark with no base before it one
  // (it stands on a dotted circle), a base with its marks one, a wide
  // character two. Counting code points instead left a lone mark no cell,
  // so a row cut to the width could still be a cell too wide.
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t used = 0, i = 0;
  while (i < size) {
    const std::int64_t next = core::NextCharStart(text, i);
    const std::int64_t w = core::CharCells(text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(next - i)));
    if (used + w > width) break;
    used += w;
    i = next;
  }
  return std::string(text.substr(0, static_cast<std::size_t>(i)));
}

const char* typeWord(core::RegisterType t) {
  switch (t) {
    case core::LinewiseRegister:
      return "lines";
    case core::BlockwiseRegister:
      return "block";
    default:
      return "chars";
  }
}

// One row of the listing: the name, the type and the content with its
// line breaks written \n, cut to the screen's width.
std::string registerRow(Model& m, char32_t name, const core::Register& reg) {
  std::string row = "\"" + core::NameText(name) + "  " + typeWord(reg.Type) + "  ";
  // No more of the content is joined than the row can show.
  const std::size_t room =
      m.WinW() > 0 ? static_cast<std::size_t>(m.WinW()) * 4 + 8 : std::size_t{1} << 16;
  for (std::size_t i = 0; i < reg.Content.size() && row.size() < room; ++i) {
    if (i > 0) row += "\\n";
    row.append(reg.Content[i], 0, room);
  }
  return cutToWidth(row, m.WinW());
}

// Above the rows of every register listing: the columns of registerRow.
constexpr const char* kRegistersHeading = "Reg Type   Content";

std::string joinRows(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += '\n';
    out += rows[i];
  }
  return out;
}

}  // namespace

MaybeError cmdRegisters(Model& m, const Args& args) {
  std::string names;
  for (const auto& a : args) names += a;
  const std::vector<char32_t> asked = codePoints(names);
  if (asked.size() == 1) {
    // One register: its type and whole content on one line.
    const char32_t name = asked.front();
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
  std::vector<std::string> rows;
  if (asked.empty()) {
    // Every register that holds something.
    for (const auto& [name, unused] : core::DefaultRegisters()) {
      auto [reg, found] = m.GetRegister(name);
      if (found && !reg.Content.empty()) rows.push_back(registerRow(m, name, reg));
    }
    if (rows.empty()) {
      rows.emplace_back("Every register is empty.");
    } else {
      rows.insert(rows.begin(), kRegistersHeading);
    }
  } else {
    // Those asked for, in the order given, empty or not.
    for (const char32_t name : asked) {
      auto [reg, found] = m.GetRegister(name);
      if (!found) return Error{"Could not find register '" + core::NameText(name) + "'."};
      rows.push_back(registerRow(m, name, reg));
    }
    rows.insert(rows.begin(), kRegistersHeading);
  }
  m.SetCommandOutput(joinRows(rows));
  return std::nullopt;
}

MaybeError cmdMarks(Model& m, const Args& args) {
  std::string names;
  for (const auto& a : args) names += a;
  std::vector<char32_t> asked = codePoints(names);
  if (asked.empty()) {
    for (char32_t c = U'a'; c <= U'z'; ++c) asked.push_back(c);
    asked.push_back(U'\'');
  }
  std::vector<std::string> rows;
  for (const char32_t name : asked) {
    const std::optional<core::Position> at = m.Mark(name);
    if (!at) continue;
    std::string row = core::NameText(name) + "  " + std::to_string(at->Line) + ":" +
                      std::to_string(at->Col) + "  ";
    const std::string_view line = m.Line(at->Line);
    const std::size_t room =
        m.WinW() > 0 ? static_cast<std::size_t>(m.WinW()) * 4 : std::size_t{1} << 16;
    row.append(line.substr(0, std::min(line.size(), room)));
    rows.push_back(cutToWidth(row, m.WinW()));
  }
  if (rows.empty()) return Error{"No marks set."};
  rows.insert(rows.begin(), "Mark  Line:Col  Text");
  m.SetCommandOutput(joinRows(rows));
  return std::nullopt;
}

MaybeError cmdMessages(Model& m, const Args&) {
  std::vector<std::string> rows = m.MessageListing();
  // Nothing said yet: nothing to show, and nothing to wait for.
  m.SetCommandOutput(joinRows(rows));
  return std::nullopt;
}

MaybeError cmdJumps(Model& m, const Args&) {
  std::vector<std::string> rows = m.JumpListing();
  for (std::string& r : rows) r = cutToWidth(r, m.WinW());
  m.SetCommandOutput(joinRows(rows));
  return std::nullopt;
}

}  // namespace vell::command
