/*
 * Completes the word before the cursor on the colon command line. Complete decides from the text
 * whether a command name or an argument is being typed, and returns where that word starts, the
 * texts to insert and the labels to show. CompleteNext and CompletePrevious open a menu from that
 * result on the first press and step through it on later ones. The menu lives in the model's
 * search state with the line as it was typed, and put builds every new line from that copy, so one
 * candidate replaces another instead of piling up.
 */
#include "command/completion.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "command/registry.h"
#include "core/files.h"
#include "core/option_table.h"
#include "core/register.h"
#include "search/search_state.h"
#include "syntax/filetype.h"

namespace vell::command {

namespace {

// Shared by the whole program and null until SetHelpTopics is called; till then topicNames offers
// nothing.
TopicsFn helpTopics = nullptr;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the word before cursor begins: after the last blank that no
// backslash escapes.
std::size_t wordStart(std::string_view head) {
  std::size_t start = head.size();
  while (start > 0) {
    if (isBlank(head[start - 1])) {
      std::size_t slashes = 0;
      while (start - 1 > slashes && head[start - 2 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) break;
    }
    --start;
  }
  return start;
}

// Undoes EscapeName, so typed names can be compared with real ones. A backslash at the very end
// has nothing to escape and is kept.
std::string unescape(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '\\' && i + 1 < word.size()) ++i;
    out += word[i];
  }
  return out;
}

// Takes pairs of inserted text and label, so that sorting and dropping duplicates keep Items and
// Labels matched index by index.
void addSorted(Candidates& c, std::vector<std::pair<std::string, std::string>> items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  for (auto& [item, label] : items) {
    c.Items.push_back(std::move(item));
    c.Labels.push_back(std::move(label));
  }
}

void commandNames(Candidates& c, std::string_view prefix) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const Command& cmd : DefaultRegistry().Commands()) {
    if (!cmd.Name.empty() && isLetter(cmd.Name[0]) && cmd.Name.starts_with(prefix)) items.emplace_back(cmd.Name, cmd.Name);
  }
  addSorted(c, std::move(items));
}

void optionNames(core::Model& m, Candidates& c, std::string_view word) {
  std::vector<std::pair<std::string, std::string>> items;
  // After "name=" (or +=, -=, ^=) with nothing yet: the value now.
  const std::size_t eq = word.find('=');
  if (eq != std::string_view::npos) {
    // For "tabstop+=" the "=" is at 8 and n steps back to 7, which leaves "tabstop" to look up.
    std::size_t n = eq;
    if (n > 0 && (word[n - 1] == '+' || word[n - 1] == '-' || word[n - 1] == '^')) --n;
    const core::Option* o = core::FindOption(word.substr(0, n));
    if (o != nullptr && o->Field == core::OptionField{&core::Settings::Filetype}) {
      // The file types known, by the start typed.
      const std::string_view typed = word.substr(eq + 1);
      for (const std::string& t : syntax::KnownFiletypes()) {
        if (t.starts_with(typed)) items.emplace_back(std::string(word.substr(0, eq + 1)) + t, t);
      }
      addSorted(c, std::move(items));
      return;
    }
    // The present value is offered only right after the "=", so a value already begun is never
    // overwritten.
    if (o == nullptr || eq + 1 != word.size() || o->Kind == core::OptionKind::Bool) return;
    const std::string shown = core::OptionText(*o, m.Settings());
    // If the text has no "=", npos + 1 wraps to 0 and the whole text is the value.
    const std::string value = shown.substr(shown.find('=') + 1);
    items.emplace_back(std::string(word) + EscapeName(value), value);
    addSorted(c, std::move(items));
    return;
  }
  // A Bool option can also be completed behind "no" or "inv": "nowr" matches one named wrap and
  // gives "nowrap". The plain names are tested as well, so an option whose own name begins with
  // "no" is still found.
  const bool no = word.starts_with("no"), inv = word.starts_with("inv");
  for (const core::Option& o : core::Options()) {
    const std::string name(o.Name);
    if (name.starts_with(word)) items.emplace_back(name, name);
    if (o.Kind != core::OptionKind::Bool) continue;
    if (no && name.starts_with(word.substr(2))) items.emplace_back("no" + name, "no" + name);
    if (inv && name.starts_with(word.substr(3))) items.emplace_back("inv" + name, "inv" + name);
  }
  if (std::string_view("all").starts_with(word)) items.emplace_back("all", "all");
  addSorted(c, std::move(items));
}

// The words :syntax takes.
void syntaxWords(Candidates& c, std::string_view word) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const char* w : {"on", "off"}) {
    if (std::string_view(w).starts_with(word)) items.emplace_back(w, w);
  }
  addSorted(c, std::move(items));
}

void fileNames(Candidates& c, std::string_view word) {
  const std::string typed = unescape(word);
  const std::size_t slash = typed.rfind('/');
  // dir stays as typed and goes back into the line, while path is what is opened: "~/" is expanded
  // only in path, so the user's "~/" survives completion.
  const std::string dir = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? typed : typed.substr(slash + 1);
  std::string path = dir.empty() ? "." : dir;
  if (path == "~/" || path.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    path = std::string(home != nullptr ? home : "") + path.substr(1);
  }
  std::vector<std::pair<std::string, std::string>> items;
  if (typed == "~") {
    items.emplace_back("~/", "~/");
    addSorted(c, std::move(items));
    return;
  }
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !name.starts_with(base)) continue;
    if (name[0] == '.' && !base.starts_with(".")) continue;
    struct stat st {};
    // stat follows symbolic links, so a link to a folder gets the slash too, and the next Tab can
    // go on inside it.
    const bool folder = ::stat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const std::string label = name + (folder ? "/" : "");
    items.emplace_back(EscapeName(dir) + EscapeName(name) + (folder ? "/" : ""), label);
  }
  ::closedir(d);
  addSorted(c, std::move(items));
}

void bufferNames(core::Model& m, Candidates& c, std::string_view word) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return;
  const std::string typed = unescape(word);
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& b : f->Buffers()) {
    // Matches the typed text anywhere in the name, not just at its start, so the item may not
    // begin with what was typed; open allows for that.
    if (!b.Name.empty() && b.Name.find(typed) != std::string::npos) items.emplace_back(EscapeName(b.Name), b.Name);
  }
  addSorted(c, std::move(items));
}

void registerNames(core::Model& m, Candidates& c, std::string_view word) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& [name, unused] : core::DefaultRegisters()) {
    auto [reg, found] = m.GetRegister(name);
    const std::string text = core::NameText(name);
    if (found && !reg.Content.empty() && text.starts_with(word)) items.emplace_back(text, text);
  }
  addSorted(c, std::move(items));
}

void topicNames(Candidates& c, std::string_view word) {
  if (helpTopics == nullptr) return;
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& t : helpTopics()) {
    if (t.starts_with(word)) items.emplace_back(EscapeName(t), t);
  }
  addSorted(c, std::move(items));
}

}  // namespace

void SetHelpTopics(TopicsFn topics) { helpTopics = topics; }

std::string EscapeName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    if (isBlank(ch) || ch == '\\' || ch == '%' || ch == '#') out += '\\';
    out += ch;
  }
  return out;
}

Candidates Complete(core::Model& m, std::string_view line, std::size_t cursor) {
  const std::string_view head = line.substr(0, std::min(cursor, line.size()));
  Candidates c;
  // A range before the name: numbers, marks, . $ % , ; + - and patterns.
  std::size_t i = 0;
  // With "'<,'>so" the two marks and the comma take i to 5, and "so" is left as the command name.
  while (i < head.size()) {
    const char ch = head[i];
    if (ch == '/' || ch == '?') {
      const std::size_t end = head.find(ch, i + 1);
      // The pattern is still being typed, so there is no command name to complete yet.
      if (end == std::string_view::npos) return c;
      i = end + 1;
    } else if (ch == '\'') {
      i += 2;
    } else if ((ch >= '0' && ch <= '9') || std::string_view(" .,;$%+-").find(ch) != std::string_view::npos) {
      ++i;
    } else {
      break;
    }
  }
  // A lone "'" at the end moves i past the text, where substr would throw.
  if (i > head.size()) return c;
  std::size_t n = i;
  while (n < head.size() && isLetter(head[n])) ++n;
  if (n == head.size()) {
    c.From = i;
    commandNames(c, head.substr(i));
    return c;
  }
  const std::string name(head.substr(i, n - i));
  if (n < head.size() && head[n] == '!') ++n;
  // An argument counts only after a blank, so "s/foo" gets no candidates.
  if (n >= head.size() || !isBlank(head[n])) return c;
  auto [cmd, err] = DefaultRegistry().Lookup(name);
  if (err) return c;
  c.From = wordStart(head);
  const std::string_view word = head.substr(c.From);
  switch (cmd->Args) {
    case ArgKind::File: fileNames(c, word); break;
    case ArgKind::Buffer: bufferNames(m, c, word); break;
    case ArgKind::Option: optionNames(m, c, word); break;
    case ArgKind::Register: registerNames(m, c, word); break;
    case ArgKind::Help: topicNames(c, word); break;
    case ArgKind::Command: commandNames(c, word); break;
    case ArgKind::Syntax: syntaxWords(c, word); break;
    case ArgKind::None: break;
  }
  return c;
}

namespace {

std::string commonStart(const std::vector<std::string>& items) {
  if (items.empty()) return "";
  std::string common = items.front();
  for (const std::string& s : items) {
    std::size_t k = 0;
    while (k < common.size() && k < s.size() && common[k] == s[k]) ++k;
    common.resize(k);
  }
  // Never a cut through a character.
  while (!common.empty() && (static_cast<unsigned char>(common.back()) & 0xC0) == 0x80) common.pop_back();
  if (!common.empty() && static_cast<unsigned char>(common.back()) >= 0xC0) common.pop_back();
  return common;
}

// The line with the menu's word replaced by text.
void put(core::Model& m, const std::string& text) {
  const core::CommandMenu& menu = m.Search().Menu;
  const auto cursor = static_cast<std::size_t>(std::clamp<std::int64_t>(menu.TypedCursor, 0, static_cast<std::int64_t>(menu.Typed.size())));
  // Typed "e fo bar" with From 2, the cursor at 4 and text "foo.c" gives "e foo.c bar", with the
  // cursor at 7.
  std::string line = menu.Typed.substr(0, menu.From) + text + menu.Typed.substr(cursor);
  const auto at = static_cast<std::int64_t>(menu.From + text.size());
  m.SetCommand(std::move(line));
  m.SetCommandCursor(at);
}

// The first Tab (or shift+tab): true when a menu opened.
bool open(core::Model& m) {
  const std::string typed = m.Command();
  const auto cursor = static_cast<std::size_t>(std::clamp<std::int64_t>(m.CommandCursor(), 0, static_cast<std::int64_t>(typed.size())));
  Candidates c = Complete(m, typed, cursor);
  core::CommandMenu& menu = m.Search().Menu;
  menu = {};
  if (c.Items.empty()) return false;
  menu.Typed = typed;
  menu.TypedCursor = static_cast<std::int64_t>(cursor);
  menu.From = c.From;
  menu.Common = commonStart(c.Items);
  const std::string word = typed.substr(c.From, cursor - c.From);
  // Buffer names can match in the middle, so their common start may be shorter than the word; Tab
  // must not take away what was typed.
  if (menu.Common.size() < word.size()) menu.Common = word;
  // A single candidate goes in at once and Active stays false, so the next Tab completes afresh,
  // for instance inside the folder just inserted. Typed and From are set before this because put
  // reads them.
  if (c.Items.size() == 1) {
    put(m, c.Items.front());
    return false;
  }
  menu.Items = std::move(c.Items);
  menu.Labels = std::move(c.Labels);
  menu.Active = true;
  put(m, menu.Common);
  return true;
}

// With 3 items the stops are -1, 0, 1 and 2: forward from 2 gives (2+1+1+4)%4-1 = -1, and back
// from -1 gives (-1+1-1+4)%4-1 = 2. The added n + 1 keeps the dividend from going negative.
void step(core::Model& m, std::int64_t by) {
  core::CommandMenu& menu = m.Search().Menu;
  const auto n = static_cast<std::int64_t>(menu.Items.size());
  // -1 (the common start) is one stop of the round.
  menu.Selected = (menu.Selected + 1 + by + (n + 1)) % (n + 1) - 1;
  put(m, menu.Selected < 0 ? menu.Common : menu.Items[static_cast<std::size_t>(menu.Selected)]);
}

}  // namespace

core::MaybeError CompleteNext(core::Model& m, const core::Params&) {
  if (m.Search().Prompt != ':') return std::nullopt;
  if (!m.Search().Menu.Active) {
    (void)open(m);
    return std::nullopt;
  }
  step(m, 1);
  return std::nullopt;
}

core::MaybeError CompletePrevious(core::Model& m, const core::Params&) {
  if (m.Search().Prompt != ':') return std::nullopt;
  if (!m.Search().Menu.Active) {
    // With no candidate, or one already inserted, open returns false and there is nothing to step
    // through.
    if (open(m)) step(m, -1);
    return std::nullopt;
  }
  step(m, -1);
  return std::nullopt;
}

// Does nothing without an open menu, so a single candidate that was inserted directly is not taken
// back. The menu is cleared last, as the typed line is read from it.
void RestoreTyped(core::Model& m) {
  core::CommandMenu& menu = m.Search().Menu;
  if (!menu.Active) return;
  m.SetCommand(menu.Typed);
  m.SetCommandCursor(menu.TypedCursor);
  menu = {};
}

// Unlike RestoreTyped, leaves the line as the menu last set it.
void CloseMenu(core::Model& m) { m.Search().Menu = {}; }

}  // namespace vell::command
