/* Test support for C test programs: CHECK counts the checks that fail in
 * `failures` (the program's exit status follows it) and names each one.
 * Included by the one source file of a program. */
#ifndef VELA_TEST_C_CHECK_H
#define VELA_TEST_C_CHECK_H

#include <stdio.h>

static int failures = 0;

#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

#endif
