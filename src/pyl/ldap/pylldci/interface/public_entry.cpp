// The public entry base: its destructor is its one definition.
#include "pylldci/interface/pyl_public_entry.h"

pylDirEntry::~pylDirEntry() = default;
