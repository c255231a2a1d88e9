// The class factory of one class of a module: CreateInstance builds an
// object (aggregated when an outer unknown is given), LockServer moves the
// module's lock count. The factory itself holds no lock, so a cached
// factory does not keep its server loaded.
#pragma once

#include "com/module.h"

namespace com::detail {

// A new factory (reference count 1) for the entry.
IClassFactory* newClassFactory(Module& module, const ClassEntry& entry);

}  // namespace com::detail
