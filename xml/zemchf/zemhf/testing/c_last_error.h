/* The thread's last error for C programs of the handle API: a version-2
 * record with both error parts set up, filled by zemGetLastError. */
#ifndef ZEMHF_TESTING_C_LAST_ERROR_H
#define ZEMHF_TESTING_C_LAST_ERROR_H

#include <string.h>

#include "zemhf/zemhf.h"

static inline ZEMERROR zemTestLastError(void) {
  ZEMERROR error;
  memset(&error, 0, sizeof error);
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = 2;
  error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Secondary.Version = 2;
  zemGetLastError(&error);
  return error;
}

#endif
