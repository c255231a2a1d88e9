/* A user's own C program, built against the installed suite with the flags
 * pkg-config gives: the messaging core refuses a handle it never gave, and
 * the helper-function API answers with its last error. */
#include <stdio.h>
#include <string.h>

#include "pyl/pyl.h"
#include "zemhf/zemhf.h"

int main(void) {
  HPYL handle = 0;
  const int32_t terminated = pylTerminate(&handle);
  ZEMERROR error;
  memset(&error, 0, sizeof error);
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = 2;
  error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Secondary.Version = 2;
  zemHfResetError();
  const int read = zemGetLastError(&error);
  printf("pylTerminate %d, zemGetLastError %d\n", (int)terminated, read);
  return terminated == 0 && read == 1 ? 0 : 1;
}
