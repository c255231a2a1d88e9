// Where a call reports through a return code what the engine raised.
#pragma once
#include "vobutil/error.h"
#include "vobutil/rc.h"

// Stores a caught error in rc: its code, with its detail text when rc keeps
// messages. The internal error 21020 is raised again: call it only from
// the handler of that error.
void zemStoreFullError(VobRc& rc, const VobErrorFull& error);
