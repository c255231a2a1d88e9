// The options word of the data core: one unsigned 32-bit word passed with
// every typed access, text form, conversion, clone and set. Every bit that
// any part of the library reads is defined here, once.
#pragma once
#include <cstdint>
#include <string>

#include "zem_export.h"

namespace ZemDcOptions {
inline constexpr uint32_t NONE = 0;
// The conversion rules of the helper-function APIs.
inline constexpr uint32_t MH_API = 0x1;
inline constexpr uint32_t NO_CONVERT = 0x2;
inline constexpr uint32_t NO_TO_STRING = 0x4;
// Named for callers that want failures reported rather than raised; nothing
// in the data core reads it, the operations report through their VobRc.
inline constexpr uint32_t NO_EXCEPTION = 0x8;
// The data formats of the earlier release.
inline constexpr uint32_t COMPAT_FORMATS = 0x10;
inline constexpr uint32_t OPT_BINARY_HEX = 0x80;
inline constexpr uint32_t SHARE_ON_CLONE = 0x100;
// A wildcard path search reports more than one match as ambiguous.
inline constexpr uint32_t UNIQUE_MATCH = 0x400;
// The path walk skips the wildcards at the front of the path.
inline constexpr uint32_t SKIP_LEADING_WILDCARDS = 0x800;
// An invalid array index sets its code without a message text.
inline constexpr uint32_t NO_INDEX_MESSAGE = 0x1000;
// Inside a wildcard path search: "not a group" is reported by code alone.
inline constexpr uint32_t IN_WILDCARD_SEARCH = 0x1000;
// The first attempt of a path lookup: without a schema only existing
// children are given.
inline constexpr uint32_t EXISTING_CHILDREN_FIRST = 0x2000;
inline constexpr uint32_t OPT_BINARY_BASE64 = 0x4000;
// Added by ZemDcSettable::set for the operations nested in a set.
inline constexpr uint32_t IN_SET = 0x40000;
// The child identifier list of an element also lists what the element's
// schema type declares, not only what its DOM node holds.
inline constexpr uint32_t LIST_DECLARED_FIELDS = 0x20;
// Element child lookups: the single view unless the declaration repeats,
// the repeating view, the single view.
inline constexpr uint32_t SINGLE_UNLESS_REPEATING = 0x8000;
inline constexpr uint32_t REPEATING_VIEW = 0x10000;
inline constexpr uint32_t SINGLE_VIEW = 0x80000;
// A temporal child field while the element has cached none.
inline constexpr uint32_t TEMPORAL_CHILD = 0x100000;
// A temporal element field is created and never searched for.
inline constexpr uint32_t CREATE_ONLY = 0x200000;
// An index 0 counts as a scalar index.
inline constexpr uint32_t ZERO_IS_SCALAR = 0x400000;
}  // namespace ZemDcOptions

// The text of an options word for trace lines: "label(MH_API & NO_CONVERT)",
// "label(NONE)" for 0; bits without a name are not shown.
ZEM_EXPORT std::string zemDcOptionsText(uint32_t options, const char* label);
