// :set, :setlocal and :setglobal over the option table (core/option_table.h).
//
// Each argument is one of: name (a switch on; any other option shows its
// value), noname (off), invname or name! (toggle), name? (show), name&
// (the default), name=value, name+=value, name-=value, name^=value, and
// all (every option, one a row). Arguments before a failing one stay
// applied; later ones are not tried.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace vell::command {

enum class SetWhere {
  Both,    // :set: the value in force and the one new buffers and windows take
  Local,   // :setlocal: the value in force here only
  Global,  // :setglobal: the value new buffers and windows take only
};

core::MaybeError SetOptions(core::Model& m, const std::vector<std::string>& args, SetWhere where);

core::MaybeError cmdSet(core::Model& m, const std::vector<std::string>& args);
core::MaybeError cmdSetLocal(core::Model& m, const std::vector<std::string>& args);
core::MaybeError cmdSetGlobal(core::Model& m, const std::vector<std::string>& args);

// A signed 64-bit decimal: an optional sign and digits, nothing else.
bool ParseOptionNumber(std::string_view text, std::int64_t& out);

}  // namespace vell::command
