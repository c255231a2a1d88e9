/* Whether a connection still exists, asked from any thread. */
#pragma once

#include "pyl/pyl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 while the handle names a connection that has not ended, on whichever
 * thread made it, else 0. Every other call refuses another thread's
 * connection just as one that ended: this one lets a holder on another
 * thread tell the two apart. It takes no lock, records nothing and leaves
 * the caller's last error alone. */
PYL_EXPORT int32_t pylConnectionExists(HPYL handle);

#ifdef __cplusplus
}
#endif
