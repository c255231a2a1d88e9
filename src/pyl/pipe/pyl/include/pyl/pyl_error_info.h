// The detailed error information of the calling thread's last call, as
// pylGetError hands it out (declared in the public header).
#pragma once

#include "pyl/pyl.h"
#include "pylxtra/pyl_error.h"
