// A test double: a service exit whose on-send function throws, to show
// that nothing thrown in an exit escapes into the core. Its on-receive
// function answers normally.
#include <stdexcept>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_exit_entry.h"

namespace {

int32_t initialise(PYLXCTL*, PYLXINIT*, uint32_t) { return 1; }
int32_t terminate(PYLXCTL*, uint32_t) { return 1; }
int32_t onSend(PYLXCTL*) { throw std::runtime_error("thrown by the test exit"); }
int32_t onReceive(PYLXCTL*) { return 1; }

const PYLXFUNC kTable[] = {
    reinterpret_cast<PYLXFUNC>(initialise), reinterpret_cast<PYLXFUNC>(terminate),
    reinterpret_cast<PYLXFUNC>(onSend), reinterpret_cast<PYLXFUNC>(onReceive)};

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_SERVICE, 5, 9, 0, 4, kTable);

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
