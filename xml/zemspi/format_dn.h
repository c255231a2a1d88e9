// The repository identifier of a message format's directory entry, read
// from its DN by RFC 4514 (escapes resolved, blanks inside values kept):
//   cn=<format>,dc=MessageFormat,dc=Metadata,<root DN>
//   cn=<format>,dc=MessageFormat,dc=Metadata,cn=<inner>,...,cn=<outer>,dc=Namespace,<root DN>
// Attribute types and the fixed values compare without regard to case. A
// DN of another shape raises VOBRC_INTERNAL_ERROR naming it; a name that
// no identifier can hold raises VOBRC_INVALID_IDSTR.
#pragma once

#include <string_view>

#include "vobcore/id.h"

namespace zemspi {

VobId formatIdFromDn(std::string_view dn, std::string_view rootDn);

}  // namespace zemspi
