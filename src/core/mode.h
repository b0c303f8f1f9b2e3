// The editor's enumerations: modes, motion types and register types.
#pragma once

#include <cstdint>
#include <string>

namespace vell::core {

enum Mode : std::int64_t {
  NormalMode = 0,
  InsertMode = 1,
  CommandMode = 2,
  VisualMode = 3,
  VisualLineMode = 4,
  VisualBlockMode = 5,
};

// "NORMAL", "INSERT", ...; "-----" for a value that names no mode.
std::string ToString(Mode m);
bool IsVisualMode(Mode m);

enum MotionType : std::int64_t {
  CharwiseExclusive = 0,
  CharwiseInclusive = 1,
  Linewise = 2,
};

bool IsCharwise(MotionType t);

enum RegisterType : std::int64_t {
  CharwiseRegister = 0,
  LinewiseRegister = 1,
  BlockwiseRegister = 2,
};

}  // namespace vell::core
