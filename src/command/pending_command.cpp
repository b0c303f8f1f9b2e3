/*
 * Defines DefaultRegistry with the VELL_PENDING macro as its whole body.
 */
#include "pending/pending.h"
#include "command/registry.h"
namespace vell::command {
const Registry& DefaultRegistry() { VELL_PENDING(); }
}
