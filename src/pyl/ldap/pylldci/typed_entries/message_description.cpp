// Message description entries.
#include "pylldci/typed_entries/pyl_message_description.h"

pylMessageDescriptionImpl::pylMessageDescriptionImpl()
    : pylTypedEntryImpl(pylETMessageDescription, m_sciNumAttrs, {20071, 20072}) {}
