/*
 * Turns each argument into a read or a write of one option, or of the whole option table.
 * SetOptions passes the arguments in order to setOne with one shared Target, which picks the
 * settings record to read, the records to write, and gathers the texts to show; those reach the
 * model in one piece after the loop. setOne reads the record afresh on each call, so a later
 * argument builds on what an earlier one stored. A value given with = or an operator is parsed,
 * combined with the current one if needed, and put to the option's Check before anything is
 * stored.
 */
#include "command/set_command.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "core/option_table.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Option;
using core::OptionKind;
using core::OptionValue;

// Writes out only on success, so a caller's value survives a refused text. A lone sign is refused
// like an empty text.
bool ParseOptionNumber(std::string_view s, std::int64_t& out) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // Accumulated as a negative number, whose range holds the minimum too.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const std::int64_t d = c - '0';
    // Tests before multiplying, since signed overflow is undefined. The division rounds toward
    // zero: with v at -922337203685477580 a digit 8 passes and gives exactly the minimum, while a
    // 9 makes the bound -922337203685477579 and is refused.
    if (v < (kMin + d) / 10) return false;
    v = v * 10 - d;
  }
  if (!negative) {
    // 9223372036854775808 without a minus ends here: its digits fit as a negative number, but the
    // positive one does not exist in 64 bits.
    if (v == kMin) return false;
    v = -v;
  }
  out = v;
  return true;
}

namespace {

const char* kindWords(OptionKind k) {
  switch (k) {
    case OptionKind::Bool: return "is on or off";
    case OptionKind::Int: return "is a number";
    default: return "is a text";
  }
}

Error invalid(const std::string& form, const std::string& rule) {
  return Error{"Invalid argument: " + form + " (" + rule + ")"};
}

// a op b for +=, -= and ^= on numbers; nullopt past the 64-bit range.
std::optional<std::int64_t> combine(std::int64_t a, char op, std::int64_t b) {
  std::int64_t r = 0;
  bool over = false;
  switch (op) {
    case '+': over = __builtin_add_overflow(a, b, &r); break;
    case '-': over = __builtin_sub_overflow(a, b, &r); break;
    // The remaining operator, ^, multiplies: 4 with ^=3 becomes 12.
    default: over = __builtin_mul_overflow(a, b, &r); break;
  }
  if (over) return std::nullopt;
  return r;
}

// The comma list text with item added at the end (+=) or the start
// (^=), or taken out (-=); a text that is no list is joined as it is.
std::string combineText(const std::string& cur, char op, const std::string& v, bool list) {
  if (op == '-') {
    if (!list) {
      // Only the first occurrence goes: "abcabc" less "bc" leaves "aabc". A text that is not
      // found, or an empty one, changes nothing.
      const std::size_t at = cur.find(v);
      return at == std::string::npos || v.empty() ? cur : cur.substr(0, at) + cur.substr(at + v.size());
    }
    std::string out;
    std::string_view rest = cur;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view item = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      // Whole items are compared and each equal one is dropped: "a,b,ab,b" less "b" leaves "a,ab".
      if (item == v) continue;
      if (!out.empty()) out += ',';
      out += item;
    }
    return out;
  }
  // With one side empty there is nothing to separate, so no stray comma is written.
  if (cur.empty() || v.empty()) return cur + v;
  const char* sep = list ? "," : "";
  return op == '+' ? cur + sep + v : v + sep + cur;
}

struct Target {
  core::Model& M;
  SetWhere Where;
  std::vector<std::string> Shown;
  bool Listing = false;  // :set all: one option a row

  // The record the value is read from.
  core::Settings from() { return Where == SetWhere::Global ? M.GlobalSettings() : M.Settings(); }

  void store(const Option& o, const OptionValue& v) {
    // An option of the editor as a whole has one value wherever it is set.
    const bool global = o.Scope == core::OptionScope::Global;
    // Each record is copied, changed and handed back whole. Both fails neither test, so it writes
    // the two records; an editor-wide option does the same even under Local or Global, which keeps
    // the records from disagreeing.
    if (Where != SetWhere::Global || global) {
      core::Settings s = M.Settings();
      o.Put(s, v);
      M.SetSettings(s);
    }
    if (Where != SetWhere::Local || global) {
      core::Settings g = M.GlobalSettings();
      o.Put(g, v);
      M.SetGlobalSettings(g);
    }
  }
};

MaybeError setAll(Target& t) {
  std::vector<const Option*> rows;
  for (const Option& o : core::Options()) rows.push_back(&o);
  // Pointers are sorted, so the option table itself keeps its order.
  std::sort(rows.begin(), rows.end(), [](const Option* a, const Option* b) { return a->Name < b->Name; });
  const core::Settings s = t.from();
  for (const Option* o : rows) t.Shown.push_back(core::OptionText(*o, s));
  // Stays set for the rest of the command, so single values asked for beside "all" are put on rows
  // of their own too.
  t.Listing = true;
  return std::nullopt;
}

MaybeError setOne(Target& t, const std::string& arg) {
  if (arg == "all") return setAll(t);
  if (arg == "all&") {
    for (const Option& o : core::Options()) t.store(o, o.Default);
    return std::nullopt;
  }
  // The name: the letters up to the first character that is none.
  std::size_t n = 0;
  while (n < arg.size() && ((arg[n] >= 'a' && arg[n] <= 'z') || (arg[n] >= 'A' && arg[n] <= 'Z'))) ++n;
  const std::string name = arg.substr(0, n);
  const std::string rest = arg.substr(n);
  const Option* o = core::FindOption(name);
  enum { Plain, No, Inv } prefix = Plain;
  // The name as typed is looked up first, so an option whose own name starts with "no" or "inv" is
  // not mistaken for a switched one. The prefix counts only if the remainder names an option.
  if (o == nullptr && name.rfind("no", 0) == 0) {
    if (const Option* off = core::FindOption(std::string_view(name).substr(2))) {
      o = off;
      prefix = No;
    }
  }
  if (o == nullptr && name.rfind("inv", 0) == 0) {
    if (const Option* inv = core::FindOption(std::string_view(name).substr(3))) {
      o = inv;
      prefix = Inv;
    }
  }
  // An argument that starts with no letter, such as "=5", has an empty name and is reported whole.
  if (o == nullptr) return Error{"Unknown option: " + (name.empty() ? arg : name)};
  const std::string full(o->Name);
  const core::Settings cur = t.from();
  const bool isBool = o->Kind == OptionKind::Bool;
  // Error texts show the option's name from the table, whichever spelling found it.
  const std::string typed = (prefix == No ? "no" : prefix == Inv ? "inv" : "") + full + rest;

  // Tested before the prefixes, so "no" or "inv" in front of a name with "?" still only shows the
  // value.
  if (rest == "?" || (rest.empty() && prefix == Plain && !isBool)) {
    t.Shown.push_back(core::OptionText(*o, cur));
    return std::nullopt;
  }
  if (rest == "&") {
    t.store(*o, o->Default);
    return std::nullopt;
  }
  if (prefix != Plain || rest == "!") {
    // The prefixes and "!" need a switch, and a prefix allows nothing after the name: "noname=1"
    // is refused.
    if (!isBool || (prefix != Plain && !rest.empty())) return invalid(typed, full + " " + kindWords(o->Kind));
    const bool on = std::get<bool>(o->Get(cur));
    t.store(*o, prefix == No ? false : (prefix == Inv || rest == "!") ? !on : true);
    return std::nullopt;
  }
  if (rest.empty()) {
    t.store(*o, true);
    return std::nullopt;
  }
  char op = '=';
  std::string value;
  // The operator is split from its operand here: "+=4" gives op '+' and value "4", while a plain
  // "=" leaves op as it was set.
  if (rest[0] == '=') {
    value = rest.substr(1);
  } else if (rest.size() >= 2 && rest[1] == '=' && (rest[0] == '+' || rest[0] == '-' || rest[0] == '^')) {
    op = rest[0];
    value = rest.substr(2);
  } else {
    return Error{"Invalid argument: " + typed};
  }
  OptionValue v;
  switch (o->Kind) {
    case OptionKind::Bool:
      if (op != '=') return invalid(typed, full + " " + kindWords(o->Kind));
      // The texts that mean on, as they always did; anything else is off.
      v = value == "true" || value == "1" || value == "yes";
      break;
    case OptionKind::Int: {
      std::int64_t k = 0;
      if (!ParseOptionNumber(value, k)) return invalid(typed, "must be a number of at most 19 digits");
      if (op != '=') {
        // The current value comes from the record this form of the command reads, so :setglobal
        // adds to the global value and the others to the one in force.
        const auto r = combine(std::get<std::int64_t>(o->Get(cur)), op, k);
        if (!r) return invalid(typed, "the result is too large");
        k = *r;
      }
      v = k;
      break;
    }
    case OptionKind::String:
      v = op == '=' ? value : combineText(std::get<std::string>(o->Get(cur)), op, value, o->CommaList);
      break;
  }
  // The combined result is judged, not the operand: a small += can still be refused for where it
  // leads. Check answers with the broken rule, or an empty text when the value may be stored.
  if (std::string rule = o->Check(v); !rule.empty()) return invalid(typed, rule);
  t.store(*o, v);
  return std::nullopt;
}

}  // namespace

MaybeError SetOptions(core::Model& m, const std::vector<std::string>& args, SetWhere where) {
  Target t{m, where, {}};
  if (args.empty()) {
    // The record the command always showed; :setlocal and :setglobal show
    // every option.
    if (where == SetWhere::Both) {
      m.SetCommandOutput(core::PlusV(m.Settings()));
      return std::nullopt;
    }
    (void)setAll(t);
  }
  MaybeError err;
  for (const auto& a : args) {
    // Stops at the first error, yet the values gathered before it are still shown below and the
    // error is returned as well.
    if ((err = setOne(t, a))) break;
  }
  if (!t.Shown.empty()) {
    // A listing of every option goes one a row; values asked for one by
    // one share a row.
    std::string out;
    for (const std::string& s : t.Shown) {
      if (!out.empty()) out += t.Listing ? "\n" : "  ";
      out += s;
    }
    m.SetCommandOutput(std::move(out));
  }
  return err;
}

MaybeError cmdSet(core::Model& m, const std::vector<std::string>& args) {
  return SetOptions(m, args, SetWhere::Both);
}
MaybeError cmdSetLocal(core::Model& m, const std::vector<std::string>& args) {
  return SetOptions(m, args, SetWhere::Local);
}
MaybeError cmdSetGlobal(core::Model& m, const std::vector<std::string>& args) {
  return SetOptions(m, args, SetWhere::Global);
}

}  // namespace vell::command
