// The server's module: its class table over the type library.
#pragma once

#include "com/server.h"
#include "zemxhf.h"

namespace zemxhf {

com::Module& module();

}  // namespace zemxhf
