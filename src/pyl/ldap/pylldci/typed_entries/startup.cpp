// Start-up entries.
#include "pylldci/typed_entries/pyl_startup.h"

pylStartupImpl::pylStartupImpl() : pylTypedEntryImpl(pylETStartup, m_sciNumAttrs, {20069, 20070}) {}
