// Member and parameter names compared as GetIDsOfNames compares them:
// ASCII letters without regard to case, every other unit exactly.
#pragma once

#include <string_view>

namespace com::detail {

bool sameName(std::u16string_view a, std::u16string_view b);

}  // namespace com::detail
