/* What the user's C programs over the helper-function API share: the
 * calling thread's last error read into a version-2 record. */
#ifndef USER_ZEM_ERROR_H
#define USER_ZEM_ERROR_H

#include <string.h>

#include "zemhf/zemhf.h"

/* zemGetLastError's result; *error holds the record it filled. */
static int readZemError(ZEMERROR* error) {
  memset(error, 0, sizeof *error);
  error->Signature = ZEMERROR_SIGNATURE;
  error->Version = 2;
  error->Error.Signature = ZEMERRORINFO_SIGNATURE;
  error->Error.Version = 2;
  error->Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error->Secondary.Version = 2;
  return zemGetLastError(error);
}

#endif
