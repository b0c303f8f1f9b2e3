// The option table: one row per option, naming its field of Settings.
// :set, :setlocal, :setglobal, completion, :help and the defaults of a new
// editor all read these rows; adding an option is adding a field to
// Settings and a row here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/settings.h"

namespace vell::core {

enum class OptionKind { Bool, Int, String };

// Where an option's value lives: one for the editor, one per buffer (a
// buffer shown again brings its own back), or one per window. :set
// changes the value in force and the one new buffers and windows take;
// :setlocal only the first, :setglobal only the second.
enum class OptionScope { Global, Buffer, Window };

using OptionValue = std::variant<bool, std::int64_t, std::string>;

// The rule a value must keep: empty when it does, otherwise the rule in
// words ("must be at least 1"), which the error quotes.
using OptionRule = std::string (*)(const OptionValue& v);

using OptionField = std::variant<bool Settings::*, std::int64_t Settings::*, std::string Settings::*>;

struct Option {
  std::string_view Name;
  std::string_view Short;  // empty when the option has none
  OptionKind Kind;
  OptionValue Default;
  OptionRule Rule;  // null: any value of the kind
  OptionScope Scope;
  OptionField Field;
  std::string_view Doc;  // one line, for :help and the listings
  // A text option that is a comma list: += and ^= add an item, -= takes
  // one out.
  bool CommaList = false;

  OptionValue Get(const Settings& s) const;
  void Put(Settings& s, const OptionValue& v) const;
  // Empty when v keeps the rule, otherwise the rule.
  std::string Check(const OptionValue& v) const { return Rule == nullptr ? std::string() : Rule(v); }
};

std::span<const Option> Options();

// The row named by its name, its short name or an abbreviation of its
// name at least as long as its short name that no other name shares;
// null when none.
const Option* FindOption(std::string_view name);

// A value as :set shows it: "tabstop=2", "nonumber", "listchars=eol:$".
std::string OptionText(const Option& o, const Settings& s);

}  // namespace vell::core
