// Who owns a unit of work, a held message or a sleeping get: oslayer's
// process identity (a process id with the process's start time, so a
// reused id is not taken for the old owner).
#pragma once

#include "oslayer/process_identity.h"

namespace mqs {

using osl::processAlive;
using osl::ProcessIdentity;
using osl::thisProcess;

}  // namespace mqs
