// Subnet utilities entries.
#include "pylldci/typed_entries/pyl_subnet_utils.h"

pylSubnetUtilsImpl::pylSubnetUtilsImpl()
    : pylTypedEntryImpl(pylETSubnetUtils, m_sciNumAttrs, {20077, 20078}) {}
