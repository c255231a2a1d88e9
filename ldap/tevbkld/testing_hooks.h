/* Test hooks of tevbkld: exported for its tests, not part of its public headers. */
#ifndef TEVBKLD_TESTING_HOOKS_H
#define TEVBKLD_TESTING_HOOKS_H

#include "tevbkld_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A DNS TXT query: fills answer (size bytes) with the wire-format reply for
 * name and returns its length, or -1; res_query's contract. */
typedef int (*cext_txt_resolver)(const char* name, unsigned char* answer, int size);

/* Replaces the resolver of the server-list look-up; null restores the
 * system resolver. */
TEVBKLD_EXPORT void cext_set_txt_resolver_for_testing(cext_txt_resolver resolver);

#ifdef __cplusplus
}
#endif

#endif
