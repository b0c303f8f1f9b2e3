/*
 * Names and classifies enumeration values by plain comparison, keeping no state.
 */
#include "core/mode.h"

namespace vell::core {

std::string ToString(Mode m) {
  switch (m) {
    case NormalMode: return "NORMAL";
    case InsertMode: return "INSERT";
    case CommandMode: return "COMMAND";
    case VisualMode: return "VISUAL";
    case VisualLineMode: return "V-LINE";
    case VisualBlockMode: return "V-BLOCK";
  }
  // Reached only by a value outside the six enumerators, since each of those returns above.
  return "-----";
}

bool IsVisualMode(Mode m) {
  return m == VisualMode || m == VisualLineMode || m == VisualBlockMode;
}

bool IsCharwise(MotionType t) {
  return t == CharwiseExclusive || t == CharwiseInclusive;
}

}  // namespace vell::core
