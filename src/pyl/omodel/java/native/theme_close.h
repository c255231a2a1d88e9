// Closing a theme handle the natives made and hand to nobody.
#pragma once

#include "pyl/pyl.h"

namespace pyljni {

// The core clears the handle it closes; ours is a copy, so the caller's
// variable keeps its value for the checks that follow.
inline void closeTheme(HPYL context, HTHEME theme) {
  PYLHANDLE closed = theme;
  pylCloseHandle(context, &closed);
}

}  // namespace pyljni
