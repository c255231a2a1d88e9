// Message description entries.
#include "pylldci/pyl_message_description.h"

// Hands the message description type and its attribute count to the base class.
pylMessageDescriptionImpl::pylMessageDescriptionImpl()
    : pylTypedEntryImpl(pylETMessageDescription, m_sciNumAttrs, {20071, 20072}) {}
