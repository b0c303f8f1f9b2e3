/*
 * Makes, lists and removes key mappings. The command functions at the end only choose the modes
 * and whether the mapping is a "nore" one, then hand the text to map or unmap. Both read the keys
 * through readKeys, while map also lists when no replacement is given. <leader> is filled in as
 * the command runs, so changing the option later does not alter the keys of a mapping already
 * made. The mapping table belongs to the model and may be absent, which map and unmap check before
 * anything else.
 */
#include "command/map_commands.h"

#include <string>
#include <vector>

#include "core/key_mappings.h"

namespace vell::command {

using core::Error;
using core::MapMode;
using core::MaybeError;

namespace {

using Modes = std::vector<MapMode>;
// The forms without a mode letter cover these two modes, not insert mode or the command line.
const Modes kNormalVisual{MapMode::Normal, MapMode::Visual};

char modeLetter(MapMode mode) {
  switch (mode) {
    case MapMode::Normal: return 'n';
    case MapMode::Visual: return 'v';
    case MapMode::Insert: return 'i';
    default: return 'c';
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// <leader> written as the mapleader option says.
std::string withLeader(core::Model& m, std::string_view text) {
  const std::string leader = m.Settings().MapLeader;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // Near the end substr returns fewer than 8 characters, which simply compare unequal. With a
    // leader of "," the text "<leader>w" becomes ",w".
    if (text.substr(i, 8) == "<leader>") {
      out += leader;
      i += 8;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Appends to keys, so callers pass an empty vector. A parsed stroke may be something other than a
// key; that is refused here, though map accepts it in the replacement. Errors quote the text as
// typed, before <leader> is filled in.
MaybeError readKeys(core::Model& m, std::string_view text, std::vector<tui::Key>& keys) {
  const tui::ParsedKeys p = tui::ParseKeys(withLeader(m, text));
  if (!p.Error.empty()) return Error{"Invalid keys: " + std::string(text) + " (" + p.Error + ")"};
  for (const tui::Stroke& s : p.Strokes) {
    const auto* k = std::get_if<tui::Key>(&s);
    if (k == nullptr) return Error{"Invalid keys: " + std::string(text) + " (keys only)"};
    keys.push_back(*k);
  }
  if (keys.empty()) return Error{"Argument required"};
  return std::nullopt;
}

// Lists the rows of the given modes whose keys begin with start; an empty start matches every row
// of those modes. The caller must have checked that the mapping table exists.
MaybeError listing(core::Model& m, const Modes& modes, const std::vector<tui::Key>& start) {
  std::string out;
  for (const core::Mapping& r : m.Mappings()->Rows()) {
    bool inMode = false;
    for (MapMode mode : modes) inMode = inMode || r.Mode == mode;
    // The size test has to come before std::equal, which would otherwise read past the end of a
    // row shorter than start.
    if (!inMode || r.Keys.size() < start.size() || !std::equal(start.begin(), start.end(), r.Keys.begin())) continue;
    if (!out.empty()) out += '\n';
    out += std::string(1, modeLetter(r.Mode)) + "  " + r.KeysText + "  " + (r.NoRemap ? "* " : "") + r.StrokesText;
  }
  if (out.empty()) return Error{"No mapping found"};
  m.SetCommandOutput(std::move(out));
  return std::nullopt;
}

// The first blank ends the keys, and the rest of the line is the replacement, its trailing blanks
// included: "x  dd " maps "x" to "dd ".
MaybeError map(core::Model& m, std::string_view text, const Modes& modes, bool noRemap) {
  core::KeyMappings* maps = m.Mappings();
  if (maps == nullptr) return Error{"No mappings can be made here"};
  text = trimLeft(text);
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  const std::string_view lhs = text.substr(0, end);
  const std::string_view rhs = trimLeft(text.substr(end));
  std::vector<tui::Key> keys;
  // Listed without calling readKeys, which treats having no keys as an error.
  if (lhs.empty()) return listing(m, modes, keys);
  if (auto err = readKeys(m, lhs, keys)) return err;
  if (rhs.empty()) return listing(m, modes, keys);
  const tui::ParsedKeys strokes = tui::ParseKeys(withLeader(m, rhs));
  if (!strokes.Error.empty()) return Error{"Invalid keys: " + std::string(rhs) + " (" + strokes.Error + ")"};
  // Both sides have been parsed by now, so bad notation cannot leave the mapping set in one mode
  // and missing in another.
  for (MapMode mode : modes) {
    maps->Set(core::Mapping{mode, keys, strokes.Strokes, noRemap, std::string(lhs), std::string(rhs)});
  }
  return std::nullopt;
}

// Trailing blanks are dropped here, but a blank inside the text stays part of the keys.
MaybeError unmap(core::Model& m, std::string_view text, const Modes& modes) {
  core::KeyMappings* maps = m.Mappings();
  if (maps == nullptr) return Error{"No such mapping"};
  text = trimLeft(text);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::vector<tui::Key> keys;
  if (auto err = readKeys(m, text, keys)) return err;
  bool removed = false;
  // Remove stands before the || so that it runs for every mode even after one has succeeded. Keys
  // mapped with :nmap alone can thus be removed by :unmap, which fails only when neither mode had
  // them.
  for (MapMode mode : modes) removed = maps->Remove(mode, keys) || removed;
  if (!removed) return Error{"No such mapping: " + std::string(text)};
  return std::nullopt;
}

}  // namespace

// The range is ignored in all of these. They take the line command's form because it passes the
// text unsplit, blanks and all, which a replacement needs.
MaybeError cmdMap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, kNormalVisual, false); }
MaybeError cmdNmap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::Normal}, false); }
MaybeError cmdVmap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::Visual}, false); }
MaybeError cmdImap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::Insert}, false); }
MaybeError cmdCmap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::CommandLine}, false); }
MaybeError cmdNoremap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, kNormalVisual, true); }
MaybeError cmdNnoremap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::Normal}, true); }
MaybeError cmdVnoremap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::Visual}, true); }
MaybeError cmdInoremap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::Insert}, true); }
MaybeError cmdCnoremap(core::Model& m, const search::LineRange&, std::string_view t) { return map(m, t, {MapMode::CommandLine}, true); }
MaybeError cmdUnmap(core::Model& m, const search::LineRange&, std::string_view t) { return unmap(m, t, kNormalVisual); }
MaybeError cmdNunmap(core::Model& m, const search::LineRange&, std::string_view t) { return unmap(m, t, {MapMode::Normal}); }
MaybeError cmdVunmap(core::Model& m, const search::LineRange&, std::string_view t) { return unmap(m, t, {MapMode::Visual}); }
MaybeError cmdIunmap(core::Model& m, const search::LineRange&, std::string_view t) { return unmap(m, t, {MapMode::Insert}); }
MaybeError cmdCunmap(core::Model& m, const search::LineRange&, std::string_view t) { return unmap(m, t, {MapMode::CommandLine}); }

}  // namespace vell::command
