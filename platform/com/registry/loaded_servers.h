// The servers this process loaded, by bare name: each is loaded once and
// kept for the life of the process, so the objects and factories it made
// stay valid.
#pragma once

#include <string>
#include <string_view>

#include "com/types.h"

namespace com::detail {

// An entry point of the named server; E_ACCESSDENIED for a name that is not
// a bare library name, CO_E_DLLNOTFOUND when the server does not load or
// lacks the symbol (error then says why).
HRESULT serverEntry(std::string_view bareName, const char* symbol, void** entry,
                    std::string* error);

}  // namespace com::detail
