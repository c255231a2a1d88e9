// The two zlib calls of the compression wrapper, with zlib's own arguments
// and result codes.
#pragma once

#include <cstdint>

extern "C" {
int ZLIB_Compress2(uint8_t* dest, unsigned long* destLen, const uint8_t* source,
                   unsigned long sourceLen, int level);
int ZLIB_Uncompress(uint8_t* dest, unsigned long* destLen, const uint8_t* source,
                    unsigned long sourceLen);
}
