// The visibility of the classes the directory API shares with its
// implementation: each is defined in whichever library implements it
// (pylDirEntry is header-only, pylRouteDef lives in pylldci) and seen by
// all of them as one class.
#pragma once

#define PYLDIR_EXPORT __attribute__((visibility("default")))
