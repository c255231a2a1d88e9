/*
 * Keeps one exit routine per module and leaves through it on a Fatal condition, with a FatalStop
 * throw behind it.
 */
#include "support/exit_hooks.h"

#include "support/messages.h"

namespace vobcbl {
namespace {

ExitRoutine routines[static_cast<int>(Module::Count)] = {};

}  // namespace

void default_exit() { throw FatalStop{}; }

void set_exit_routine(Module module, ExitRoutine routine) {
  routines[static_cast<int>(module)] = routine;
}

void leave_module(Module module) {
  if (ExitRoutine routine = routines[static_cast<int>(module)]) routine();
  default_exit();
}

void memory_exhausted(const char* what) {
  // With message storing off this call returns, so the exit below is still needed.
  report_text("rMemory.Alloc out of memory", kFatal, no_position, MessageInfo::of_text(what));
  leave_module(Module::Errors);
}

}  // namespace vobcbl
