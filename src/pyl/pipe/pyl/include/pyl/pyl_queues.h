// Storage-queue and queue-manager definitions of the messaging function API:
// PYLSTORQUEUEDEF, PYLQMGRDEF and the PYLSQOPT_ options, as pyl.h declares
// them for the calls that take them.
#pragma once

#include "pyl/pyl.h"
