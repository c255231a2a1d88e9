// Making the typed entry of an entry type, as the directory interface does
// before it imports one.
#pragma once

#include <memory>

#include "pylldci/typed_entries/pyl_typed_entry.h"

// A new, empty typed entry of the type; null for the gateway domain (which
// has no class), 0 and values outside 1 to 20.
PYLLDCI_EXPORT std::unique_ptr<pylTypedEntryImpl> pylMakeTypedEntry(pylEntryType type);
