// The process's route cache, held for the directory interfaces; touched
// only under lock 1.
#pragma once

#include <memory>

#include "pylldci/routing/pyl_route_list.h"

namespace pylldci {

std::unique_ptr<pylRouteList>& routeCacheHolder();

}  // namespace pylldci
