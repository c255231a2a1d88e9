// Exit routines of the front-end modules. A module that meets a Fatal
// condition reports it and leaves through its routine; the driver installs
// one that returns to its recovery point (by throwing). Without one, the
// module throws FatalStop: a library call never ends the process.
#pragma once

namespace vobcbl {

struct FatalStop {};

using ExitRoutine = void (*)();

enum class Module { Errors, Scanner, Tree, Trafo, Parser, Count };

[[noreturn]] void default_exit();
void set_exit_routine(Module module, ExitRoutine routine);
// Calls the module's routine; should that routine return, throws as
// default_exit does, so no caller continues after a Fatal condition.
[[noreturn]] void leave_module(Module module);
// "rMemory.Alloc out of memory" (Fatal) for a table that reached its limit,
// then the message store's exit.
[[noreturn]] void memory_exhausted(const char* what);

}  // namespace vobcbl
