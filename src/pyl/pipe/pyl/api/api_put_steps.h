// Steps the put calls share: formats in step, the theme of a put.
#pragma once

#include <cstdint>

#include "api_frame.h"
#include "put_get_control.h"

namespace pyl {

struct PylTheme;

// The working copy and a caller's record that holds a format name.
void keepFormatsInStep(PYLMSG& caller, PYLPUTCTL& control);

// A new theme with its identifier, not yet registered with the context.
bool newTheme(HPYL handle, HTHEME& theme, PylTheme** block = nullptr);

// The theme of a put: the caller's with the use-theme option, else a new
// one; its close mark and confirmation flags from the options. 1 or 0.
int32_t putThemeSetUp(ApiCall& call, PYLPUTCTL& control);

}  // namespace pyl
