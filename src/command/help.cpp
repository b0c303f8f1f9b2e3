/*
 * Builds the help text in memory and finds the line in it that a topic stands on. The roff manual
 * page is turned into plain lines first, then a row for each command and option is added from
 * their tables, along with an index of topics. That text is built at the first request and kept,
 * so the line numbers a lookup returns stay valid for the lines handed out beside them. The help
 * command joins its arguments into one topic, looks it up, and passes the lines and the number
 * found to the model's file commands for display.
 */
#include "command/help.h"

#include <algorithm>

#include "command/registry.h"
#include "command/usage.h"
#include "core/files.h"
#include "core/option_table.h"

namespace vell::command {

namespace {

// A roff escape made plain: fonts dropped, \- a minus, \e a backslash.
std::string plainText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end escapes nothing and is kept as it is.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'f' && i + 1 < s.size()) {
      // Skips the one letter naming the font, so \fBdd\fR comes out as dd.
      ++i;  // \fB, \fI, \fR, \fP
    } else if (c == '-') {
      out += '-';
    } else if (c == 'e' || c == '\\') {
      out += '\\';
    } else if (c == '&') {
    } else if (c == '(' && i + 2 < s.size()) {
      // At this point i is on the parenthesis. Adding 2 leaves it on the second letter of the
      // name, and the loop steps past that. A name not listed here prints nothing.
      const std::string_view name = s.substr(i + 1, 2);
      out += name == "em" ? "--" : name == "aq" ? "'" : name == "dq" ? "\"" : name == "ga" ? "`" : "";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The arguments of a font macro (.B, .BR, ...) joined as they print:
// quoted ones whole, no blanks between them.
std::string fontArguments(std::string_view s, bool join) {
  // With join, the arguments "a b" and c give "a bc"; without it, "a b c". Escapes are made plain
  // only after the split, so a quote written as \(dq cannot end an argument.
  std::string out;
  std::size_t i = 0;
  bool first = true;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::string arg;
    if (s[i] == '"') {
      const std::size_t end = s.find('"', i + 1);
      // A quote that is never closed takes the rest of the line.
      arg = std::string(s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else {
      const std::size_t end = s.find(' ', i);
      arg = std::string(s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      i = end == std::string_view::npos ? s.size() : end;
    }
    if (!first && !join) out += ' ';
    out += arg;
    first = false;
  }
  return plainText(out);
}

// Each topic holds an index into Lines, so lines may only be appended once topics exist; inserting
// one earlier would shift every topic after it.
struct Help {
  std::vector<std::string> Lines;
  std::vector<std::pair<std::string, std::int64_t>> Topics;  // exact topics, in order
};

// Text gathers in para until a request ends the paragraph, which then becomes one line indented by
// two blanks. Headings start at the first column, and findInText relies on that difference to see
// where a section ends.
void addManual(Help& h) {
  const std::string page = ExpandManual(ManualSource());
  std::string_view src = page;
  std::string para;
  auto flush = [&] {
    if (!para.empty()) h.Lines.push_back("  " + para);
    para.clear();
  };
  auto text = [&](const std::string& t) {
    if (!para.empty()) para += ' ';
    para += t;
  };
  while (!src.empty()) {
    const std::size_t nl = src.find('\n');
    const std::string_view line = src.substr(0, nl);
    src = nl == std::string_view::npos ? std::string_view() : src.substr(nl + 1);
    // These are dropped without a flush, so the text on both sides of a .br or .nf runs on in the
    // same paragraph.
    if (line.starts_with(".\\\"") || line.starts_with(".TH") || line == ".nf" || line == ".fi" ||
        line.starts_with(".RS") || line.starts_with(".RE") || line == ".br") {
      continue;
    }
    if (line.starts_with(".SH") || line.starts_with(".SS")) {
      flush();
      h.Lines.emplace_back();
      std::string title = fontArguments(line.substr(3), false);
      h.Lines.push_back(title);
      continue;
    }
    // Only the paragraph before is ended here. The tag after a .TP and its description then gather
    // into one line, so a search that hits a key also lands on its explanation.
    if (line == ".TP" || line == ".PP" || line == ".LP" || line == ".P" || line.starts_with(".IP")) {
      flush();
      continue;
    }
    if (line.starts_with(".B ") || line.starts_with(".I ")) {
      text(fontArguments(line.substr(3), false));
    } else if (line.size() > 3 && line[0] == '.' && (line.substr(1, 2) == "BR" || line.substr(1, 2) == "RB" ||
                                                     line.substr(1, 2) == "IR" || line.substr(1, 2) == "RI" ||
                                                     line.substr(1, 2) == "BI" || line.substr(1, 2) == "IB")) {
      text(fontArguments(line.substr(3), true));
    } else if (line.starts_with(".")) {
      continue;  // a request that prints nothing here
    } else {
      text(plainText(line));
    }
  }
  // No request follows the last paragraph, so without this it would be lost.
  flush();
}

void addTables(Help& h) {
  h.Lines.emplace_back();
  h.Lines.emplace_back("COLON COMMANDS (every one, from the command table)");
  std::vector<const Command*> cmds;
  for (const Command& c : DefaultRegistry().Commands()) cmds.push_back(&c);
  std::sort(cmds.begin(), cmds.end(), [](const Command* a, const Command* b) { return a->Name < b->Name; });
  for (const Command* c : cmds) {
    // Taken before the row is pushed, so it is the index the row will have. The full name and the
    // short form both lead there.
    const auto at = static_cast<std::int64_t>(h.Lines.size());
    std::string row = "  :" + c->Name;
    if (c->ShortForm != c->Name) row += " (:" + c->ShortForm + ")";
    row += "  " + (c->Doc.empty() ? std::string("(no description yet)") : c->Doc);
    h.Lines.push_back(std::move(row));
    h.Topics.emplace_back(":" + c->Name, at);
    if (c->ShortForm != c->Name) h.Topics.emplace_back(":" + c->ShortForm, at);
  }
  h.Lines.emplace_back();
  h.Lines.emplace_back("OPTIONS (every one, from the option table; :set all shows their values)");
  std::vector<const core::Option*> opts;
  for (const core::Option& o : core::Options()) opts.push_back(&o);
  std::sort(opts.begin(), opts.end(), [](const auto* a, const auto* b) { return a->Name < b->Name; });
  // Defaults come from a fresh settings object, not from the values now in use.
  const core::Settings defaults = core::NewDefaultSettings();
  for (const core::Option* o : opts) {
    const auto at = static_cast<std::int64_t>(h.Lines.size());
    const char* kind = o->Kind == core::OptionKind::Bool ? "on/off" : o->Kind == core::OptionKind::Int ? "number" : "text";
    const char* scope = o->Scope == core::OptionScope::Global ? "global" : o->Scope == core::OptionScope::Buffer ? "buffer" : "window";
    std::string row = "  '" + std::string(o->Name) + "'";
    if (!o->Short.empty()) row += " ('" + std::string(o->Short) + "')";
    row += "  " + std::string(kind) + ", " + scope + ", default " + core::OptionText(*o, defaults) + ": " +
           std::string(o->Doc);
    h.Lines.push_back(std::move(row));
    h.Topics.emplace_back("'" + std::string(o->Name) + "'", at);
    if (!o->Short.empty()) h.Topics.emplace_back("'" + std::string(o->Short) + "'", at);
  }
}

const Help& help() {
  // Initialized once, at the first call; a command registered after that would not be listed.
  static const Help h = [] {
    Help out;
    out.Lines.emplace_back("vell help: :help TOPIC finds a key (dd, ctrl+r), a command (:s) or an option ('tabstop').");
    addManual(out);
    addTables(out);
    return out;
  }();
  return h;
}

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where text first stands on its own (not inside a longer word) in a
// line of the manual: in the part under the heading `from` (up to the
// next heading), or anywhere when from is empty.
std::optional<std::int64_t> findInText(const Help& h, std::string_view text, std::string_view from) {
  std::size_t start = 0, end = h.Lines.size();
  if (!from.empty()) {
    // If the heading is not found, start stays at the end and nothing is searched.
    start = end;
    for (std::size_t i = 0; i < h.Lines.size(); ++i) {
      if (h.Lines[i] == from) {
        start = i;
        break;
      }
    }
    for (std::size_t i = start + 1; i < h.Lines.size(); ++i) {
      if (!h.Lines[i].empty() && h.Lines[i][0] != ' ') {
        end = i;
        break;
      }
    }
  }
  for (std::size_t i = start; i < end; ++i) {
    const std::string& l = h.Lines[i];
    for (std::size_t at = l.find(text); at != std::string::npos; at = l.find(text, at + 1)) {
      // text must not be empty, which the callers check. A side is tested only where text itself
      // has a word byte there: dd is not found inside add, nor ctrl+r inside ctrl+right.
      const bool before = at == 0 || !isWordByte(l[at - 1]) || !isWordByte(text.front());
      const bool after = at + text.size() >= l.size() || !isWordByte(l[at + text.size()]) || !isWordByte(text.back());
      if (before && after) return static_cast<std::int64_t>(i);
    }
  }
  return std::nullopt;
}

}  // namespace

const std::vector<std::string>& HelpLines() { return help().Lines; }

std::vector<std::string> HelpTopics() {
  std::vector<std::string> out;
  for (const auto& [t, line] : help().Topics) out.push_back(t);
  return out;
}

// Tries the closest meaning first: an exact topic, a key, a bare option name, a bare command name,
// the start of a topic, and last the topic without its marks. An empty topic gives the first line.
std::optional<std::int64_t> FindHelpTopic(std::string_view topic) {
  const Help& h = help();
  if (topic.empty()) return 0;
  for (const auto& [t, line] : h.Topics) {
    if (t == topic) return line;
  }
  // A key, as the manual's keys name it; then an option or a command
  // written without its marks.
  if (topic.front() != ':' && topic.front() != '\'') {
    if (auto at = findInText(h, topic, "KEYS")) return at;
    for (const auto& [t, line] : h.Topics) {
      if (t == "'" + std::string(topic) + "'") return line;
    }
    for (const auto& [t, line] : h.Topics) {
      if (t == ":" + std::string(topic)) return line;
    }
  }
  std::vector<std::pair<std::string, std::int64_t>> begun;
  for (const auto& [t, line] : h.Topics) {
    if (t.starts_with(topic)) begun.emplace_back(t, line);
  }
  // Pairs compare by name first, so of several topics begun this way the alphabetically first
  // wins, whatever the table order.
  if (!begun.empty()) return std::min_element(begun.begin(), begun.end())->second;
  // Lets a wrong mark still find its topic: :tabstop, when no command starts that way, becomes
  // tabstop and matches 'tabstop'.
  std::string bare(topic);
  if (bare.front() == '\'' || bare.front() == ':') bare.erase(0, 1);
  if (!bare.empty() && bare.back() == '\'') bare.pop_back();
  if (bare.empty()) return std::nullopt;
  for (const auto& [t, line] : h.Topics) {
    if (t == ":" + bare || t == "'" + bare + "'") return line;
  }
  // The last resort searches every line, table rows included, so a word from a description can
  // match too.
  return findInText(h, bare, "");
}

core::MaybeError cmdHelp(core::Model& m, const std::vector<std::string>& args) {
  std::string topic;
  for (const auto& a : args) topic += (topic.empty() ? "" : " ") + a;
  const std::optional<std::int64_t> line = FindHelpTopic(topic);
  if (!line) return core::Error{"Sorry, no help for " + topic};
  core::Files* f = m.FileCommands();
  if (f == nullptr) return core::Error{"no files can be opened here"};
  return f->ShowHelp(HelpLines(), *line);
}

}  // namespace vell::command
