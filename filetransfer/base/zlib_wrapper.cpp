/*
 * Hands the buffers to zlib's compress2 and uncompress, with *destLen going in as the room in dest
 * and coming back as the length zlib reports.
 */
#include "zlib_wrapper.h"

#include <zlib.h>

int ZLIB_Compress2(uint8_t* dest, unsigned long* destLen, const uint8_t* source,
                   unsigned long sourceLen, int level) {
  uLongf length = *destLen;
  int rc = compress2(dest, &length, source, sourceLen, level);
  *destLen = length;
  return rc;
}

int ZLIB_Uncompress(uint8_t* dest, unsigned long* destLen, const uint8_t* source,
                    unsigned long sourceLen) {
  uLongf length = *destLen;
  int rc = uncompress(dest, &length, source, sourceLen);
  *destLen = length;
  return rc;
}
