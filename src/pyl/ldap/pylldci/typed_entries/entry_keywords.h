// Keyword tables of the transaction and profile types, which the bridge and
// both profile entries share.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

namespace pylldci {

inline constexpr pylKeyword kTransWords[] = {
    {pylTransNone, "none"}, {pylTransLocal, "local"}, {pylTransGlobal, "global"}};
inline constexpr pylKeyword kProfileTypeWords[] = {{pylProfOverride, "override"},
                                                   {pylProfDefault, "default"}};

}  // namespace pylldci
