// The server's module: its class table over the type library VELAXLib.
#pragma once

#include "com/server.h"
#include "velaxlib.h"

namespace pylx {

com::Module& module();

}  // namespace pylx
