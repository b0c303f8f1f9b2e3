/*
 * Gives the fixed command bar text for each outcome of a history move, which TextHistory::Go uses
 * when the move did not happen.
 */
#include "history/move.h"

namespace vell::history {

const char* StatusMessage(Status s) {
  switch (s) {
    case Status::Moved:
      return "";
    case Status::AtOldest:
      return "Already at oldest change";
    case Status::OldestDropped:
      return "Oldest changes were dropped (memory limit)";
    case Status::AtNewest:
      return "Already at newest change";
    case Status::NotFound:
      return "No change with that number";
    case Status::Dropped:
      return "That change was dropped (memory limit)";
  }
  // Reached only by a value outside the enum.
  return "";
}

}  // namespace vell::history
