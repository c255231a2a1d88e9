// When the route cache cannot route a service, the entry to blame: the
// core reports every such failure as an unknown service, and the exit's own
// result beneath it says which entry is missing or wrong.
#pragma once

#include <string>

#include "pyl/pyl_exit.h"

namespace pylldap {

// Walks the service's route entries, components and elements through the
// directory and records, as the exit's result, the first entry that keeps
// the service from a route: a service without route entries, a component or
// element that is not there, a component that lists no element, an element
// that lacks an attribute it needs or has no valid input queue, or a
// component none of whose elements is available. False when every entry looks sound (the cache's
// own result then stands).
bool blameMissingRoute(PYLXCTL* ctl, const std::string& service);

}  // namespace pylldap
