/*
 * Links without any terminal loop: Run returns an error at once.
 */
#include "pending/pending.h"
#include "tui/program.h"
namespace vell::tui {
Program::Program(ProgramModel& model, ProgramOptions opts) : model_(model), opts_(opts) {}
RunResult Program::Run() { return RunResult{&model_, "not built yet", 0}; }
void RestoreTerminal() {}
}
