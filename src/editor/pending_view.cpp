/*
 * Gives the model a view that is always the empty string.
 */
#include "pending/pending.h"
#include "editor/model.h"
namespace vell::editor {
std::string Model::View() const { return ""; }
}
