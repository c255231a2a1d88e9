// Utilities of the send and receive paths: checksum, code-page conversion
// and subject styles.
#pragma once

#include <cstdint>

#include "pyl/pyl_convert.h"
#include "pyl/pyl_types.h"

// Subject styles and the size of a subject field.
inline constexpr uint32_t PYLSUBJECT_DOTS = 1;
inline constexpr uint32_t PYLSUBJECT_SLASHES = 2;
inline constexpr uint32_t PYLSUBJECT_SLASHES_ALT = 3;
inline constexpr int PYL_SUBJECT_FIELD = 500;

// CRC-32 (the zlib polynomial) of the data. A null handle, data or result
// pointer is refused.
void pylChecksumData(HPYL handle, const void* data, uint32_t length, uint32_t* checksum);

// Converts between two code pages through the national-language service. 1
// or 0 with the error recorded.
int32_t pylTranslateString(int32_t targetCodePage, char* target, int32_t targetSize,
                           int32_t sourceCodePage, const char* source, int32_t sourceLength,
                           int32_t* targetLength);

// Rewrites the 500-character subject field between styles. 1 when converted
// or the styles are equal, 0 for any other pair.
int32_t pylConvertSubjectStyle(char* subject, uint32_t fromStyle, uint32_t toStyle);
