// Command lines into the default registry, run on a fresh editor model.
// Every message a command leaves (the returned error, the command error and
// the command output) must be one of the system's own formats, and it must
// be the one the command line calls for: the fuzzer finds the command and
// works out each :set and :register result from the tables below, kept
// apart from the registry's own lookup and parsing. Nothing but :set may
// change the settings, no command changes a register or the buffer, and
// the model's invariants hold (checked whenever the settings changed, and
// after the last command). Each line is also typed at the command line of a
// second model, which must end the same way.
//
// Input: lines separated by '\n'. The first line fills registers before
// the commands run: its first byte names a register, the second (modulo 3)
// gives the type, and the rest, split at tabs, is the content; it is written
// to that register and saved as a yank (the unnamed register and 0). Every
// later line is one command line.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <tuple>
#include <vector>

#include "core/budget.h"
#include "command/shell_filter.h"
#include "core/buffer.h"
#include "core/key_mappings.h"
#include "core/option_table.h"
#include "core/windows.h"
#include "command/line_commands.h"
#include "command/registry.h"
#include "editor/invariants.h"
#include "editor/model.h"
#include "search/search_state.h"
#include "fuzz/fuzz_text.h"
#include "tui/event.h"
#include "tui/style.h"

namespace {

using vell::fuzz::Fail;
namespace core = vell::core;
namespace tui = vell::tui;

constexpr std::size_t kMaxCommands = 64;

// ---- The message formats -----------------------------------------------------

// A format is literal text with placeholders: %s any text, %d a decimal
// integer, %t true or false, %c one character.
const char* const kErrorFormats[] = {
    "no command given",
    "unknown command: %s",
    "ambiguous command: %s (could be: %s)",
    "Unknown option: %s",
    "Invalid argument: %s",
    "Could not find register '%c'.",
    "no files can be opened here",
    "No marks set.",
};
const char* const kOutputFormats[] = {
    ("{Number:%t RelativeNumber:%t GutterSize:%d TabSize:%d ScrollOff:%d HlSearch:%t IncSearch:%t IgnoreCase:%t "
     "SmartCase:%t ShiftWidth:%d ExpandTab:%t AutoIndent:%t}"),
    "Type: %d Name: \"%c Content: %s",
    "Every register is empty.",
    "\"%s",  // the listing: rows of a name, a type and content
    "Reg Type   Content%s",  // the same over several rows, under a heading
};

bool matches(std::string_view f, std::string_view s) {
  if (f.empty()) return s.empty();
  if (f[0] != '%' || f.size() < 2) return !s.empty() && s[0] == f[0] && matches(f.substr(1), s.substr(1));
  const std::string_view rest = f.substr(2);
  switch (f[1]) {
    case 's':
      for (std::size_t n = 0; n <= s.size(); ++n)
        if (matches(rest, s.substr(n))) return true;
      return false;
    case 'd': {
      std::size_t n = (!s.empty() && s[0] == '-') ? 1 : 0;
      const std::size_t start = n;
      while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
      return n > start && matches(rest, s.substr(n));
    }
    case 't':
      for (std::string_view b : {"true", "false"})
        if (s.substr(0, b.size()) == b && matches(rest, s.substr(b.size()))) return true;
      return false;
    case 'c': {
      if (s.empty()) return false;
      const auto st = vell::fuzz::NextUtf8(s, 0);
      return st.cp >= 0 && matches(rest, s.substr(st.len));
    }
    default: return false;
  }
}

template <std::size_t N>
bool anyFormat(const char* const (&formats)[N], const std::string& s) {
  for (const char* f : formats)
    if (matches(f, s)) return true;
  return false;
}

// ---- The commands and options, by every spelling ---------------------------

// NoFiles: a command of files or buffers, which a model without files
// refuses whatever its arguments.
enum class Cmd { None, Quit, Write, Set, Register, NoFiles, Marks };

struct Spelling {
  const char* text;
  Cmd cmd;
};

// Full names, short forms and every abbreviation in between.
const Spelling kCommands[] = {
    {"q", Cmd::Quit},        {"qu", Cmd::Quit},       {"qui", Cmd::Quit},
    {"quit", Cmd::Quit},     {"qa", Cmd::Quit},       {"qal", Cmd::Quit},
    {"qall", Cmd::Quit},     {"wq", Cmd::Quit},       {"w", Cmd::Write},
    {"wr", Cmd::Write},      {"wri", Cmd::Write},     {"writ", Cmd::Write},
    {"write", Cmd::Write},   {"wa", Cmd::Write},      {"wal", Cmd::Write},
    {"wall", Cmd::Write},    {"se", Cmd::Set},        {"set", Cmd::Set},
    {"reg", Cmd::Register},  {"regi", Cmd::Register}, {"regis", Cmd::Register},
    {"regist", Cmd::Register}, {"registe", Cmd::Register}, {"register", Cmd::Register},
    {"registers", Cmd::Register}, {"marks", Cmd::Marks},
};

// The options are the option table's rows (their names, kinds, defaults
// and rules are data); how an argument names one and what each form does
// is worked out here, apart from the command's own parsing.
using Opt = const core::Option*;

// The commands of files and buffers: full name, the length of the short
// form (any longer start of the name is an abbreviation).
struct Named {
  std::string_view name;
  std::size_t shortLen;
  Cmd cmd;
};
const Named kFileCommands[] = {
    {"xit", 1, Cmd::Quit},        {"edit", 1, Cmd::NoFiles},      {"ls", 2, Cmd::NoFiles},
    {"buffers", 7, Cmd::NoFiles}, {"bnext", 2, Cmd::NoFiles},     {"bprevious", 2, Cmd::NoFiles},
    {"buffer", 1, Cmd::NoFiles},  {"bdelete", 2, Cmd::NoFiles},
};

Cmd findPlainCommand(const std::string& name) {
  for (const auto& s : kCommands)
    if (name == s.text) return s.cmd;
  for (const auto& c : kFileCommands)
    if (name.size() >= c.shortLen && c.name.starts_with(name)) return c.cmd;
  return Cmd::None;
}

// A name ending in "!" is the command before it, for those that take one
// (all but :set and :register).
Cmd findCommand(const std::string& name) {
  const Cmd c = findPlainCommand(name);
  if (c != Cmd::None || name.size() < 2 || name.back() != '!') return c;
  const Cmd plain = findPlainCommand(name.substr(0, name.size() - 1));
  return plain == Cmd::Set || plain == Cmd::Register ? Cmd::None : plain;
}

std::vector<std::string> fields(std::string_view line);

// Whether the line is a command this target models: no range before it,
// and a name the registry does not know, or knows as one of the commands
// modelled here.
bool isModelled(const std::string& line) {
  const std::vector<std::string> f = fields(line);
  if (f.empty()) return true;
  const std::string& name = f.front();
  const unsigned char c0 = static_cast<unsigned char>(name[0]);
  if ((c0 < 'a' || c0 > 'z') && (c0 < 'A' || c0 > 'Z')) return false;
  if (findCommand(name) != Cmd::None) return true;
  auto [cmd, err] = vell::command::DefaultRegistry().Lookup(name);
  if (err && name.back() == '!') std::tie(cmd, err) = vell::command::DefaultRegistry().Lookup(name.substr(0, name.size() - 1));
  // Not a command at all: "unknown command" is modelled; a command in an
  // unusual spelling (letters then more, as "d3") is not.
  if (err) {
    for (char ch : name) {
      if ((ch < 'a' || ch > 'z') && (ch < 'A' || ch > 'Z')) return false;
    }
    return true;
  }
  return false;
}

// A name is a row's name or short name, or else an abbreviation of
// exactly one row's name at least as long as that row's short name.
Opt findOption(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const auto& o : core::Options())
    if (name == o.Name || name == o.Short) return &o;
  Opt found = nullptr;
  for (const auto& o : core::Options()) {
    if (name.size() < o.Short.size() || !o.Name.starts_with(name)) continue;
    if (found != nullptr) return nullptr;
    found = &o;
  }
  return found;
}

// ---- What a command line must do ---------------------------------------------

std::vector<std::string> fields(std::string_view line) {
  std::vector<std::string> out;
  std::string cur;
  bool in = false;
  std::size_t slashes = 0;  // backslashes just before: an odd run escapes a blank
  for (std::size_t i = 0; i < line.size();) {
    const auto st = vell::fuzz::NextUtf8(line, i);
    const bool escaped = slashes % 2 == 1;
    slashes = line[i] == '\\' ? slashes + 1 : 0;
    if (st.cp >= 0 && vell::fuzz::IsWhiteSpace(st.cp) && !escaped) {
      if (in) out.push_back(cur);
      cur.clear();
      in = false;
    } else {
      cur.append(line.substr(i, st.len));
      in = true;
    }
    i += st.len;
  }
  if (in) out.push_back(cur);
  return out;
}

// A decimal integer as the option parser must read it: an optional sign
// and at least one digit, within the signed 64-bit range.
bool readInt(const std::string& v, std::int64_t& out) {
  std::string_view d = v;
  bool neg = false;
  if (!d.empty() && (d[0] == '+' || d[0] == '-')) {
    neg = d[0] == '-';
    d.remove_prefix(1);
  }
  if (d.empty()) return false;
  for (char c : d)
    if (c < '0' || c > '9') return false;
  while (d.size() > 1 && d[0] == '0') d.remove_prefix(1);
  const std::string_view limit = neg ? "9223372036854775808" : "9223372036854775807";
  if (d.size() > limit.size() || (d.size() == limit.size() && d > limit)) return false;
  std::uint64_t mag = 0;
  for (char c : d) mag = mag * 10 + static_cast<std::uint64_t>(c - '0');
  out = neg ? static_cast<std::int64_t>(0 - mag) : static_cast<std::int64_t>(mag);
  return true;
}

struct Expected {
  vell::tui::Cmd cmd = vell::tui::Cmd::None;
  std::optional<std::string> returned;  // the error Execute gives back
  std::optional<std::string> error;     // the command error a handler sets
  std::string output;
  // A listing of registers: the rows in full, each of which the output
  // shows cut to the screen's width.
  std::optional<std::vector<std::string>> rows;
  core::Settings settings;
  bool unmodelled = false;  // a form this target does not work out
};

std::string showSettings(const core::Settings& s) {
  const auto b = [](bool v) { return v ? "true" : "false"; };
  return std::string("{Number:") + b(s.Number) + " RelativeNumber:" + b(s.RelativeNumber) +
         " GutterSize:" + std::to_string(s.GutterSize) + " TabSize:" + std::to_string(s.TabSize) +
         " ScrollOff:" + std::to_string(s.ScrollOff) + " HlSearch:" + b(s.HlSearch) +
         " IncSearch:" + b(s.IncSearch) + " IgnoreCase:" + b(s.IgnoreCase) + " SmartCase:" + b(s.SmartCase) +
         " ShiftWidth:" + std::to_string(s.ShiftWidth) +
         " ExpandTab:" + b(s.ExpandTab) + " AutoIndent:" + b(s.AutoIndent) + "}";
}

std::string shown(Opt o, const core::Settings& s) {
  const core::OptionValue v = o->Get(s);
  const std::string name(o->Name);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? name : "no" + name;
  if (const auto* n = std::get_if<std::int64_t>(&v)) return name + "=" + std::to_string(*n);
  return name + "=" + std::get<std::string>(v);
}

// One argument; false when it fails, e.error then says why.
bool expectSetArg(const std::string& a, Expected& e, std::vector<std::string>& show, bool& listing) {
  core::Settings& st = e.settings;
  if (a == "all") {
    std::vector<Opt> rows;
    for (const auto& o : core::Options()) rows.push_back(&o);
    std::sort(rows.begin(), rows.end(), [](Opt x, Opt y) { return x->Name < y->Name; });
    for (Opt o : rows) show.push_back(shown(o, st));
    listing = true;
    return true;
  }
  if (a == "all&") {
    for (const auto& o : core::Options()) o.Put(st, o.Default);
    return true;
  }
  std::size_t n = 0;
  while (n < a.size() && std::isalpha(static_cast<unsigned char>(a[n]))) ++n;
  const std::string name = a.substr(0, n), rest = a.substr(n);
  Opt o = findOption(name);
  std::string prefix;
  if (!o && name.starts_with("no") && (o = findOption(name.substr(2)))) prefix = "no";
  if (!o && name.starts_with("inv") && (o = findOption(name.substr(3)))) prefix = "inv";
  if (!o) {
    e.error = "Unknown option: " + (name.empty() ? a : name);
    return false;
  }
  const std::string full(o->Name);
  const std::string typed = prefix + full + rest;
  const bool isBool = o->Kind == core::OptionKind::Bool;
  const char* kind = isBool ? "is on or off" : o->Kind == core::OptionKind::Int ? "is a number" : "is a text";
  const auto invalid = [&](const std::string& why) {
    e.error = "Invalid argument: " + typed + (why.empty() ? "" : " (" + why + ")");
    return false;
  };
  if (rest == "?" || (rest.empty() && prefix.empty() && !isBool)) {
    show.push_back(shown(o, st));
    return true;
  }
  if (rest == "&") {
    o->Put(st, o->Default);
    return true;
  }
  if (!prefix.empty() || rest == "!") {
    if (!isBool || (!prefix.empty() && !rest.empty())) return invalid(full + " " + kind);
    const bool on = std::get<bool>(o->Get(st));
    o->Put(st, prefix == "no" ? false : !on);
    return true;
  }
  if (rest.empty()) {
    o->Put(st, true);
    return true;
  }
  char op = '=';
  std::string v;
  if (rest[0] == '=') {
    v = rest.substr(1);
  } else if (rest.size() >= 2 && rest[1] == '=' && std::string_view("+-^").find(rest[0]) != std::string_view::npos) {
    op = rest[0];
    v = rest.substr(2);
  } else {
    return invalid("");
  }
  core::OptionValue value;
  if (isBool) {
    if (op != '=') return invalid(full + " " + kind);
    value = v == "true" || v == "1" || v == "yes";
  } else if (o->Kind == core::OptionKind::Int) {
    std::int64_t k = 0;
    if (!readInt(v, k)) return invalid("must be a number of at most 19 digits");
    if (op != '=') {
      const std::int64_t cur = std::get<std::int64_t>(o->Get(st));
      const __int128 r = op == '+' ? __int128(cur) + k : op == '-' ? __int128(cur) - k : __int128(cur) * k;
      if (r > INT64_MAX || r < INT64_MIN) return invalid("the result is too large");
      k = static_cast<std::int64_t>(r);
    }
    value = k;
  } else {
    // Texts: only the plain value form is modelled here.
    if (op != '=') {
      e.unmodelled = true;
      return false;
    }
    value = v;
  }
  if (const std::string rule = o->Check(value); !rule.empty()) return invalid(rule);
  o->Put(st, value);
  return true;
}

void expectSet(const std::vector<std::string>& args, Expected& e) {
  if (args.empty()) {
    e.output = showSettings(e.settings);
    return;
  }
  std::vector<std::string> show;
  bool listing = false;
  for (const std::string& a : args) {
    if (!expectSetArg(a, e, show, listing)) break;
  }
  for (const std::string& s : show) e.output += (e.output.empty() ? "" : listing ? "\n" : "  ") + s;
}

bool isRegisterName(std::int32_t c) {
  return (c < 0x80 && std::string_view("\"_*+.%:#").find(static_cast<char>(c)) != std::string_view::npos) ||
         (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string contentText(const core::Register& r) {
  std::string content;
  for (std::size_t i = 0; i < r.Content.size(); ++i) content += (i > 0 ? "\\n" : "") + r.Content[i];
  return content;
}

std::string fullRow(std::int32_t c, const core::Register& r) {
  const char* type = r.Type == core::LinewiseRegister ? "lines" : r.Type == core::BlockwiseRegister ? "block" : "chars";
  return "\"" + vell::fuzz::EncodeUtf8(c) + "  " + type + "  " + contentText(r);
}

void expectRegister(const std::vector<std::string>& args, const core::RegisterTable& regs,
                    Expected& e) {
  std::string names;
  for (const auto& a : args) names += a;
  std::vector<std::int32_t> asked;
  for (std::size_t at = 0; at < names.size();) {
    const auto st = vell::fuzz::NextUtf8(names, at);
    asked.push_back(st.cp >= 0 ? st.cp : 0xFFFD);
    at += st.len;
  }
  if (asked.size() == 1) {
    const std::int32_t c = asked.front();
    const std::string shown = vell::fuzz::EncodeUtf8(c);
    if (!isRegisterName(c)) {
      e.error = "Could not find register '" + shown + "'.";
      return;
    }
    const core::Register& r = regs.at(static_cast<char32_t>(c));
    e.output = "Type: " + std::to_string(static_cast<int>(r.Type)) + " Name: \"" + shown +
               " Content: " + contentText(r);
    return;
  }
  std::vector<std::string> rows;
  if (asked.empty()) {
    for (const auto& [name, r] : regs) {
      if (!r.Content.empty()) rows.push_back(fullRow(static_cast<std::int32_t>(name), r));
    }
    if (rows.empty()) {
      e.output = "Every register is empty.";
      return;
    }
  } else {
    for (const std::int32_t c : asked) {
      if (!isRegisterName(c)) {
        e.error = "Could not find register '" + vell::fuzz::EncodeUtf8(c) + "'.";
        return;
      }
      rows.push_back(fullRow(c, regs.at(static_cast<char32_t>(c))));
    }
  }
  // Under the columns' heading.
  rows.insert(rows.begin(), "Reg Type   Content");
  e.rows = std::move(rows);
}

std::vector<std::string> split(std::string_view s, char sep);

// Each row shown is the start of its full row, and the whole of it when
// the cut did not have to take anything off the screen's width.
bool rowsMatch(const std::vector<std::string>& want, const std::string& out) {
  const std::vector<std::string> got = split(out, '\n');
  if (got.size() != want.size()) return false;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (want[i].compare(0, got[i].size(), got[i]) != 0) return false;
    if (got[i] != want[i] && vell::tui::TextWidth(got[i]) > 80) return false;
    if (got[i] != want[i] && got[i].size() < 12) return false;
  }
  return true;
}

// windows: how many the editor shows; with more than one, a quit that is
// not of all (:q, :wq, :x) closes the current window instead, which is
// left unmodelled.
Expected expect(const std::string& line, const core::Settings& s,
                const core::RegisterTable& regs, std::int64_t windows) {
  Expected e;
  e.settings = s;
  std::vector<std::string> f = fields(line);
  if (f.empty()) {
    e.returned = "no command given";
    return e;
  }
  const std::string name = f.front();
  f.erase(f.begin());
  switch (findCommand(name)) {
    case Cmd::None: e.returned = "unknown command: " + name; break;
    case Cmd::Quit: {
      std::string plain = name;
      if (plain.size() > 1 && plain.back() == '!') plain.pop_back();
      const bool all = plain.size() >= 2 && plain.starts_with("qa");
      if (all || windows <= 1) {
        e.cmd = vell::tui::Cmd::Quit;
      } else {
        // Closing the window shows another one's buffer: the windows'
        // own tests follow that; here it is run for the invariants.
        e.unmodelled = true;
      }
      break;
    }
    case Cmd::Write: break;
    case Cmd::Set: expectSet(f, e); break;
    case Cmd::Register: expectRegister(f, regs, e); break;
    case Cmd::NoFiles: e.returned = "no files can be opened here"; break;
    case Cmd::Marks: e.error = "No marks set."; break;  // when none is set (see below)
  }
  // A handler's error comes back from the registry like a lookup error.
  if (e.error) e.returned = std::exchange(e.error, std::nullopt);
  return e;
}

// ---- Ranges, the line commands and :s ----------------------------------------
//
// A line in the strict form below is worked out from the text, the cursor
// line and the marks before it, by a model of its own: the resulting text,
// the cursor, the error or the message. Other lines with ranges or these
// commands are only run for the invariants and the typed check.
//
//   line    := [range] [command]
//   range   := '%' | address [',' address]
//   address := (digits | '.' | '$' | "'" letter) [('+' | '-') digits]
//   command := delete [' ' count] | move [' '] address | copy [' '] address
//            | substitute '/' literal '/' replacement ['/' flags] [' ' count]
//   literal := one or more of [A-Za-z0-9 ] (matching itself), replacement: any number
//   flags   := any of g n i I
// Numbers have at most six digits.

struct State {
  std::vector<std::string> Text;
  std::int64_t Cursor = 0;  // line, 0-based
  std::optional<std::int64_t> MarkA, MarkB;
  core::Settings Settings;
};

struct LineExpected {
  std::optional<std::string> Error;
  std::string Output;
  std::vector<std::string> Text;
  std::int64_t CursorY = 0;
  std::int64_t CursorX = 0;
  bool CursorMoves = false;  // else the cursor stays where it was
  // :d: what the unnamed register must hold.
  std::optional<std::vector<std::string>> Deleted;
};

class Strict {
 public:
  explicit Strict(std::string_view s) : s_(s) {}
  bool AtEnd() const { return i_ == s_.size(); }
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  // At most six digits; false when there are more.
  bool Digits(std::int64_t& n, bool& any) {
    n = 0;
    any = false;
    std::size_t k = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      n = n * 10 + (s_[i_++] - '0');
      any = true;
      if (++k > 6) return false;
    }
    return true;
  }
  std::string_view Word() {
    const std::size_t from = i_;
    while ((Peek() >= 'a' && Peek() <= 'z') || (Peek() >= 'A' && Peek() <= 'Z')) ++i_;
    return s_.substr(from, i_ - from);
  }
  std::string_view Literal(bool allowEmpty) {
    const std::size_t from = i_;
    while ((Peek() >= 'a' && Peek() <= 'z') || (Peek() >= 'A' && Peek() <= 'Z') || (Peek() >= '0' && Peek() <= '9') ||
           Peek() == ' ')
      ++i_;
    if (!allowEmpty && i_ == from) return {};
    return s_.substr(from, i_ - from);
  }
  std::size_t Pos() const { return i_; }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// One address: nullopt when the form is not the strict one. `error` is set
// for a mark that is not set.
struct Address {
  std::int64_t Line = 0;  // 1-based, 0 above the first
  std::string Error;
};
std::optional<Address> strictAddress(Strict& p, const State& st) {
  Address a;
  bool any = false;
  std::int64_t n = 0;
  if (p.Eat('.')) {
    a.Line = st.Cursor + 1;
  } else if (p.Eat('$')) {
    a.Line = static_cast<std::int64_t>(st.Text.size());
  } else if (p.Eat('\'')) {
    const char c = p.Peek();
    if (c < 'a' || c > 'z') return std::nullopt;
    p.Eat(c);
    const std::optional<std::int64_t>& mark = c == 'a' ? st.MarkA : c == 'b' ? st.MarkB : std::nullopt;
    if (!mark) {
      a.Error = "Mark not set";
    } else {
      a.Line = *mark + 1;
    }
  } else {
    if (!p.Digits(n, any) || !any) return std::nullopt;
    a.Line = n;
  }
  if (p.Peek() == '+' || p.Peek() == '-') {
    const bool plus = p.Peek() == '+';
    p.Eat(p.Peek());
    if (!p.Digits(n, any) || !any) return std::nullopt;
    a.Line += plus ? n : -n;
  }
  return a;
}

enum class LineCmd { None, Delete, Move, Copy, Substitute };

LineCmd lineCommandNamed(std::string_view w) {
  const auto abbreviates = [&](std::string_view full, std::size_t shortLen) {
    return w.size() >= shortLen && full.starts_with(w);
  };
  if (abbreviates("delete", 1)) return LineCmd::Delete;
  if (abbreviates("move", 1)) return LineCmd::Move;
  if (w == "t" || abbreviates("copy", 2)) return LineCmd::Copy;
  if (abbreviates("substitute", 1)) return LineCmd::Substitute;
  return LineCmd::None;
}

// The first non-blank of the line, as the line commands leave the cursor.
std::int64_t firstNonBlank(std::string_view line) {
  std::int64_t x = 0;
  while (x < static_cast<std::int64_t>(line.size()) && (line[static_cast<std::size_t>(x)] == ' ' || line[static_cast<std::size_t>(x)] == '\t')) ++x;
  if (x == static_cast<std::int64_t>(line.size()) && x > 0) --x;
  return x;
}

void placeOn(LineExpected& e, std::int64_t line) {
  line = std::clamp<std::int64_t>(line, 0, static_cast<std::int64_t>(e.Text.size()) - 1);
  e.CursorMoves = true;
  e.CursorY = line;
  e.CursorX = firstNonBlank(e.Text[static_cast<std::size_t>(line)]);
}

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The places of `pat` in `line`, left to right without overlaps (the first
// only unless `all`).
std::vector<std::size_t> literalMatches(std::string_view line, std::string_view pat, bool fold, bool all) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i + pat.size() <= line.size();) {
    bool same = true;
    for (std::size_t k = 0; k < pat.size() && same; ++k) {
      same = fold ? foldAscii(line[i + k]) == foldAscii(pat[k]) : line[i + k] == pat[k];
    }
    if (!same) {
      ++i;
      continue;
    }
    at.push_back(i);
    if (!all) break;
    i += pat.size();
  }
  return at;
}

// The outcome of a strict line, nullopt for any other line.
std::optional<LineExpected> expectLine(const std::string& line, const State& st) {
  Strict p(line);
  LineExpected e;
  e.Text = st.Text;
  const auto count = static_cast<std::int64_t>(st.Text.size());
  std::vector<Address> addresses;
  if (p.Eat('%')) {
    addresses = {Address{1, ""}, Address{count, ""}};
  } else if (p.Peek() != '\0' && std::string_view(".$'0123456789").find(p.Peek()) != std::string_view::npos) {
    auto a = strictAddress(p, st);
    if (!a) return std::nullopt;
    addresses.push_back(*a);
    if (p.Eat(',')) {
      auto b = strictAddress(p, st);
      if (!b) return std::nullopt;
      addresses.push_back(*b);
    }
  }
  const std::string_view name = p.Word();
  const LineCmd cmd = name.empty() ? LineCmd::None : lineCommandNamed(name);
  if (!name.empty() && cmd == LineCmd::None) return std::nullopt;
  if (name.empty() && (addresses.empty() || !p.AtEnd())) return std::nullopt;

  // The range: an error at the first address that has one, then whether
  // both are in the text (0 counts as the first line).
  for (const Address& a : addresses) {
    if (!a.Error.empty()) {
      e.Error = a.Error;
      return e;
    }
  }
  std::int64_t first = st.Cursor, last = st.Cursor;
  if (!addresses.empty()) {
    std::int64_t lo = addresses.front().Line, hi = addresses.back().Line;
    if (lo < 0 || lo > count || hi < 0 || hi > count) {
      e.Error = "Invalid range";
      return e;
    }
    lo = std::max<std::int64_t>(lo, 1);
    hi = std::max<std::int64_t>(hi, 1);
    if (lo > hi) std::swap(lo, hi);
    first = lo - 1;
    last = hi - 1;
  }
  std::int64_t n = 0;
  bool any = false;
  switch (cmd) {
    case LineCmd::None:
      placeOn(e, last);
      return e;
    case LineCmd::Delete: {
      if (p.Eat(' ')) {
        if (!p.Digits(n, any) || !any || !p.AtEnd()) return std::nullopt;
        if (n == 0) {
          e.Error = "Positive count required";
          return e;
        }
        first = last;
        last = std::min(last + n - 1, count - 1);
      }
      if (!p.AtEnd()) return std::nullopt;
      e.Deleted = std::vector<std::string>(e.Text.begin() + first, e.Text.begin() + last + 1);
      e.Text.erase(e.Text.begin() + first, e.Text.begin() + last + 1);
      if (e.Text.empty()) e.Text.emplace_back();
      placeOn(e, first);
      return e;
    }
    case LineCmd::Move:
    case LineCmd::Copy: {
      p.Eat(' ');
      if (p.AtEnd()) {
        e.Error = "Invalid address";
        return e;
      }
      auto to = strictAddress(p, st);
      if (!to || !p.AtEnd()) return std::nullopt;
      if (!to->Error.empty()) {
        e.Error = to->Error;
        return e;
      }
      if (to->Line < 0 || to->Line > count) {
        e.Error = "Invalid range";
        return e;
      }
      const std::int64_t after = to->Line - 1;
      const std::int64_t k = last - first + 1;
      std::vector<std::string> lines(e.Text.begin() + first, e.Text.begin() + last + 1);
      if (cmd == LineCmd::Copy) {
        e.Text.insert(e.Text.begin() + after + 1, lines.begin(), lines.end());
        placeOn(e, after + k);
        return e;
      }
      if (after >= first && after < last) {
        e.Error = "Move lines into themselves";
        return e;
      }
      if (after == last || after == first - 1) {
        placeOn(e, last);
        return e;
      }
      e.Text.erase(e.Text.begin() + first, e.Text.begin() + last + 1);
      const std::int64_t at = after > last ? after - k + 1 : after + 1;
      e.Text.insert(e.Text.begin() + at, lines.begin(), lines.end());
      placeOn(e, at + k - 1);
      return e;
    }
    case LineCmd::Substitute: {
      if (!p.Eat('/')) return std::nullopt;
      const std::string pat(p.Literal(false));
      if (pat.empty() || !p.Eat('/')) return std::nullopt;
      const std::string rep(p.Literal(true));
      bool global = false, countOnly = false;
      std::optional<bool> ignore;
      if (p.Eat('/')) {
        for (;;) {
          if (p.Eat('g')) {
            global = true;
          } else if (p.Eat('n')) {
            countOnly = true;
          } else if (p.Eat('i')) {
            ignore = true;
          } else if (p.Eat('I')) {
            ignore = false;
          } else {
            break;
          }
        }
      }
      if (p.Eat(' ')) {
        if (!p.Digits(n, any) || !any) return std::nullopt;
        if (n == 0) {
          if (!p.AtEnd()) return std::nullopt;
          e.Error = "Positive count required";
          return e;
        }
        first = last;
        last = std::min(last + n - 1, count - 1);
      }
      if (!p.AtEnd()) return std::nullopt;
      const bool hasUpper = std::any_of(pat.begin(), pat.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      const bool fold = ignore ? *ignore : st.Settings.IgnoreCase && !(st.Settings.SmartCase && hasUpper);
      std::int64_t matches = 0, lines = 0, lastLine = -1;
      for (std::int64_t i = first; i <= last; ++i) {
        std::string& l = e.Text[static_cast<std::size_t>(i)];
        const std::vector<std::size_t> at = literalMatches(l, pat, fold, global);
        if (at.empty()) continue;
        matches += static_cast<std::int64_t>(at.size());
        ++lines;
        lastLine = i;
        if (countOnly) continue;
        std::string out;
        std::size_t copied = 0;
        for (std::size_t a : at) {
          out += l.substr(copied, a - copied);
          out += rep;
          copied = a + pat.size();
        }
        out += l.substr(copied);
        l = std::move(out);
      }
      if (matches == 0) {
        e.Error = "Pattern not found: " + pat;
        return e;
      }
      e.Output = plural(matches, countOnly ? "match" : "substitution", countOnly ? "matches" : "substitutions") +
                 " on " + plural(lines, "line", "lines");
      if (!countOnly) placeOn(e, lastLine);
      return e;
    }
  }
  return std::nullopt;
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

void check(bool ok, const char* what, const std::string& line, const std::string& detail = "") {
  if (!ok) Fail(what, line + (detail.empty() ? "" : " => " + detail));
}

}  // namespace

// The keys target's growth budget: a copy or a global command that would
// grow the text past 64 KiB is refused at once, instead of growing 44
// lines to millions and ending the run on a timeout.
constexpr std::int64_t kFuzzBudgetBytes = std::int64_t{64} << 10;
// The keys one @ (or the runs one @:) may play, as in the keys target.
constexpr std::int64_t kFuzzMacroKeys = 20'000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vell::core::SetBufferBudgetBytes(kFuzzBudgetBytes);
  vell::command::AllowShell(false);  // random keys must not reach the shell
  // A macro or @: with a huge count (played by :normal) stops soon.
  vell::core::SetMacroKeys(kFuzzMacroKeys);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = split(input, '\n');

  // Lines with a tab and more lines than the screen holds, the cursor in
  // the middle, so that :set tabstop and scrolloff show on the screen.
  std::vector<std::string> text = {"alpha beta", "\tx\ty", "\xc3\xa9t\xc3\xa9", ""};
  for (int i = 0; i < 40; ++i) text.push_back("line " + std::to_string(i));
  // m runs the commands through the registry; typed runs the same lines
  // typed at the command line, ":" and "enter" around them.
  auto m = vell::editor::NewModel(text, {20, 1});
  auto typed = vell::editor::NewModel(text, {20, 1});
  const std::string& setup = lines.front();
  for (auto* model : {m.get(), typed.get()}) {
    model->Update(vell::tui::Event{vell::tui::WindowSizeEvent{80, 24}});
    // Marks a and b, when the setup line's length is odd, for ranges to
    // name.
    if (setup.size() % 2 == 1) {
      model->SetMark(U'a', {2, 0});
      model->SetMark(U'b', {30, 0});
    }
    if (setup.size() >= 2) {
      auto type = static_cast<core::RegisterType>(static_cast<unsigned char>(setup[1]) % 3);
      const auto content = split(std::string_view(setup).substr(2), '\t');
      (void)model->SetRegister(static_cast<unsigned char>(setup[0]), type, content);
      model->UpdateDefaultRegister(type, content);
    }
  }
  const auto key = [&](vell::tui::Key k) { return typed->Update(vell::tui::Event{vell::tui::KeyEvent{k}}); };
  const auto& registry = vell::command::DefaultRegistry();
  for (std::size_t i = 1; i < lines.size() && i <= kMaxCommands; ++i) {
    const std::string& line = lines[i];
    // A ! may hand the rest of the line to the shell: random text must not
    // run as commands on this machine (the filters have their own tests).
    if (line.find('!') != std::string::npos) continue;
    // As the command line leaves them: opening it clears both.
    m->SetCommandError(std::nullopt);
    m->SetCommandOutput("");
    const core::Settings before = m->Settings();
    const core::RegisterTable regs = m->Registers();
    const std::vector<std::string> text = m->Text().ToVector();
    core::Windows* shown = m->WindowCommands();
    const Expected want = expect(line, before, regs, shown != nullptr ? shown->Count() : 1);
    const std::size_t windowsBefore = m->WindowList().size();
    State state{text, m->CursorY(), std::nullopt, std::nullopt, before};
    if (auto a = m->Mark(U'a')) state.MarkA = a->Line;
    if (auto b = m->Mark(U'b')) state.MarkB = b->Line;
    const std::optional<LineExpected> wantLine = expectLine(line, state);
    const std::int64_t cursorY = m->CursorY(), cursorX = m->CursorX();

    // Each command one undo step, as the editor makes it around each
    // event, so that an undo here undoes what it undoes when typed.
    m->History().Begin(m->Text(), {cursorY, cursorX});
    const core::MaybeError err = registry.Execute(*m, line);
    (void)m->History().Close(*m->ActiveWindow().Buffer);
    // As the command line keeps it once run, for @: (typed at the command
    // line, or played by :normal).
    if (!line.empty()) m->Search().LastCommandLine = line;
    const vell::tui::Cmd cmd = m->TakeQuitRequest() ? vell::tui::Cmd::Quit : vell::tui::Cmd::None;
    // The viewport follows, as after every key.
    m->AdjustScroll();
    const core::MaybeError& cmdErr = m->CommandError();
    const std::string& out = m->CommandOutput();

    // A line with a range, or naming a command this target does not
    // model (search, substitute, the line commands, undo, marks), is run
    // for the invariants and the typed check below; its messages and
    // effects are those commands' own tests' business.
    const std::vector<std::string> words = fields(line);
    // Marks are set by the setup (a and b) or by a jump (:N sets '), and
    // then :marks lists them: that listing is the marks tests' business.
    const bool anyMark = setup.size() % 2 == 1 || m->Mark(U'\'').has_value();
    const bool listsMarks = anyMark && !words.empty() && findCommand(words.front()) == Cmd::Marks;
    const bool modelled = isModelled(line) && !listsMarks && !want.unmodelled;
    // A value :set shows is checked whole below, not against a format.
    const bool showsValues = !words.empty() && findCommand(words.front()) == Cmd::Set;
    if (modelled && err) check(anyFormat(kErrorFormats, err->message), "an error of no known format", line, err->message);
    if (modelled && cmdErr) check(anyFormat(kErrorFormats, cmdErr->message), "a command error of no known format", line, cmdErr->message);
    if (modelled && !out.empty() && !showsValues) check(anyFormat(kOutputFormats, out), "an output of no known format", line, out);

    if (modelled) {
    check(err.has_value() == want.returned.has_value() && (!err || err->message == *want.returned),
          "the wrong error from the registry", line, err ? err->message : "none");
    check(cmdErr.has_value() == want.error.has_value() && (!cmdErr || cmdErr->message == *want.error),
          "the wrong command error", line, cmdErr ? cmdErr->message : "none");
    if (want.rows) {
      check(rowsMatch(*want.rows, out), "the wrong register listing", line, out);
    } else {
      check(out == want.output, "the wrong command output", line, out + " | want " + want.output);
    }
    check(cmd == want.cmd, "the wrong framework command", line);
    check(m->Settings() == want.settings, "the wrong settings", line,
          showSettings(m->Settings()) + " | want " + showSettings(want.settings));
    check(m->Registers() == regs, "a command changed a register", line);
    // A closed window leaves another active, maybe on another buffer.
    if (m->WindowList().size() == windowsBefore)
      check(m->Text().ToVector() == text, "a command changed the buffer", line);
    }
    // Past the budget the editor refuses what the model would do: then
    // nothing at all may have changed.
    const bool overBudget = wantLine && !wantLine->Error && err && err->message == core::BudgetMessage();
    if (overBudget) {
      check(m->Text().ToVector() == text, "a command refused for the budget changed the text", line);
      check(m->Registers() == regs, "a command refused for the budget changed a register", line);
    }
    if (wantLine && !overBudget) {
      const LineExpected& w = *wantLine;
      check(err.has_value() == w.Error.has_value() && (!err || err->message == *w.Error),
            "the wrong error from a line command", line, (err ? err->message : "none") + " | want " + w.Error.value_or("none"));
      check(!cmdErr, "a line command set a command error", line, cmdErr ? cmdErr->message : "");
      check(out == w.Output, "the wrong line command output", line, out + " | want " + w.Output);
      const std::vector<std::string> now = m->Text().ToVector();
      std::string shown;
      for (const auto& l : now) shown += "[" + l + "]";
      check(now == (w.Error ? text : w.Text), "a line command made the wrong text", line, shown);
      const bool moves = !w.Error && w.CursorMoves;
      check(m->CursorY() == (moves ? w.CursorY : cursorY) && m->CursorX() == (moves ? w.CursorX : cursorX),
            "a line command left the cursor in the wrong place", line,
            std::to_string(m->CursorY()) + ":" + std::to_string(m->CursorX()) + " | want " +
                std::to_string(moves ? w.CursorY : cursorY) + ":" + std::to_string(moves ? w.CursorX : cursorX));
      if (w.Deleted && !w.Error) {
        const core::RegisterTable now = m->Registers();
        const core::Register& unnamed = now.at(U'"');
        check(unnamed.Type == core::LinewiseRegister && unnamed.Content == *w.Deleted,
              ":d left the wrong lines in the unnamed register", line);
      } else {
        check(m->Registers() == regs, "a line command changed a register", line);
      }
      check(m->Settings() == before && cmd == vell::tui::Cmd::None, "a line command changed the settings or quit", line);
    }
    // Typed, each character is one key (control characters too, as keys
    // that type them; bytes that are no character can only be pasted).
    // The command line runs no empty text, so that gives no message.
    // A mapping made by an earlier line changes what the keys typed here
    // mean (":" itself, or any part of the command line), which the
    // registry run never sees: from then on the typed run only has to
    // keep the invariants.
    core::KeyMappings* maps = typed->Mappings();
    const bool mapped = maps != nullptr && (maps->AnyIn(core::MapMode::Normal) || maps->AnyIn(core::MapMode::CommandLine));
    key(vell::tui::Key(U':'));
    for (std::size_t at = 0; at < line.size();) {
      const auto st = vell::fuzz::NextUtf8(line, at);
      if (st.cp >= 0) {
        key(vell::tui::Key(static_cast<char32_t>(st.cp)));
      } else {
        typed->Update(vell::tui::Event{vell::tui::PasteEvent{line.substr(at, st.len)}});
      }
      at += st.len;
    }
    const vell::tui::Cmd typedCmd = key(vell::tui::Key(vell::tui::NamedKey::Enter));
    // :messages lists what the command line said so far; typed, that holds
    // the errors typing made, which the registry run never shows, so the
    // two listings differ by design.
    const bool listsMessages = [&] {
      if (words.empty()) return false;
      // A count may follow the name at once (":messages2").
      std::string name = words.front();
      while (name.size() > 1 && name.back() >= '0' && name.back() <= '9') name.pop_back();
      const auto [found, lookupErr] = registry.Lookup(name);
      return !lookupErr && found != nullptr && found->Name == "messages";
    }();
    const auto& typedErr = typed->CommandError();
    const std::string shownErr = err ? err->message : cmdErr ? cmdErr->message : "";
    if (!mapped) {
      check(typedCmd == cmd && typedErr.has_value() == (!line.empty() && (err || cmdErr)) &&
                (!typedErr || typedErr->message == shownErr) && (listsMessages || typed->CommandOutput() == out) &&
                typed->Settings() == m->Settings(),
            "typed at the command line, the command did otherwise", line,
            typedErr ? typedErr->message : typed->CommandOutput());
    }

    // A `c` flag leaves both asking about a match: typed, the next line's
    // keys would answer it, so the session ends here, by the same answer
    // on both (all of them, or none), and both must agree on the text.
    if (m->Search().Confirm || typed->Search().Confirm) {
      check(mapped || m->Search().Confirm.has_value() == typed->Search().Confirm.has_value(),
            "typed, a confirmed substitution asked otherwise", line);
      const vell::tui::Key answer = line.size() % 2 == 0 ? vell::tui::Key(U'a') : vell::tui::Key(vell::tui::NamedKey::Esc);
      m->History().Begin(m->Text(), {m->CursorY(), m->CursorX()});
      if (m->Search().Confirm) vell::command::AnswerConfirm(*m, answer);
      (void)m->History().Close(*m->ActiveWindow().Buffer);
      key(answer);
      check(!m->Search().Confirm && (mapped || !typed->Search().Confirm), "an answer left the substitution asking", line);
      check(mapped || m->Text().ToVector() == typed->Text().ToVector(), "typed, a confirmed substitution made other text",
            line);
    }

    // Drawing the screen is most of the cost: it is checked when the
    // settings it depends on changed, and after the last command with the
    // message that command left.
    if (m->Settings() == before && i + 1 < lines.size() && i < kMaxCommands) continue;
    for (auto* model : {m.get(), typed.get()})
      if (auto broken = vell::editor::CheckInvariants(*model)) check(false, "an invariant broke", line, *broken);
  }
  return 0;
}
