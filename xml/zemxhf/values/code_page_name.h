// A code page name from a client goes into an encoding whole or not at all:
// the encoding's field would cut a long name, and a C text would end at a
// NUL inside, either way naming another code page than the one asked for.
#pragma once

#include "com/server.h"
#include "zemutil/encoding.h"

namespace zemxhf {

// Sets the name (null or empty: the default code page); false and the
// encoding unchanged for a name with a NUL inside or longer, in the native
// code page, than ZemEncoding::kCodePageLength bytes.
bool setCodePageName(ZemEncoding& encoding, BSTR name);

// The detail a refused name is traced with.
inline constexpr const char* kBadCodePageName = ZemEncoding::kCodePageRefused;

}  // namespace zemxhf
