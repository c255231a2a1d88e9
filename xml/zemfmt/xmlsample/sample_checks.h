// What a sample document may not hold: an abstract element where a member
// of its substitution group can stand, and a value its type's patterns
// refuse.
#pragma once

#include <string>

#include "vobdom/xml_schema.h"
#include "vobutil/uni_string.h"

namespace zemsample {

// The declaration itself when it is not abstract, else the first member of
// its substitution group (members of members included) that is not; null
// when none may stand for it (no member, or substitution blocked).
const VobSchElementDecl* standInFor(const VobSchElementDecl& decl);

// The first pattern of the type (or of a type it derives from) that the
// value does not match, or empty text when every pattern matches.
std::string patternRefusing(const VobSchTypeDef* type, const VobUniString& value);

}  // namespace zemsample
