/* A user's own C program, built against the installed suite with the flags
 * pkg-config gives: the messaging core refuses a handle it never gave, and
 * the helper-function API answers with its last error. */
#include <stdio.h>

#include "pyl/pyl.h"
#include "user_zem_error.h"
#include "zemhf/zemhf.h"

int main(void) {
  HPYL handle = 0;
  const int32_t terminated = pylTerminate(&handle);
  ZEMERROR error;
  zemHfResetError();
  const int read = readZemError(&error);
  printf("pylTerminate %d, zemGetLastError %d\n", (int)terminated, read);
  return terminated == 0 && read == 1 ? 0 : 1;
}
