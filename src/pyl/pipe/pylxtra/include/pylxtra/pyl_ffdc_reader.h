// Reading failure-trace dump files: a 1208-byte header, then 32-byte
// records. Only the header's signature and version are interpreted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "pylxtra_export.h"

inline constexpr uint32_t PYLFFDC_SIGNATURE = 0x5A464443;
inline constexpr uint32_t PYLFFDC_VERSION = 2;
inline constexpr uint32_t PYLFFDC_OLD_VERSION = 1;
inline constexpr size_t PYLFFDC_HEADER_SIZE = 1208;
inline constexpr size_t PYLFFDC_RECORD_SIZE = 32;

// Results of the reader.
inline constexpr int32_t PYLFFDC_OK = 0;
inline constexpr int32_t PYLFFDC_IO_ERROR = -1;  // open, seek, read or close failed
inline constexpr int32_t PYLFFDC_BAD_SIGNATURE = 10;
inline constexpr int32_t PYLFFDC_BAD_VERSION = 11;          // neither 1 nor 2
inline constexpr int32_t PYLFFDC_UNSUPPORTED_VERSION = 12;  // version 1
inline constexpr int32_t PYLFFDC_MISSING_ARGUMENT = 20;

extern "C" {

// Opens the dump for binary reading into *stream.
PYLXTRA_EXPORT int32_t pylFFDCOpen(const char* path, FILE** stream);

// Reads the header into header (PYLFFDC_HEADER_SIZE bytes). Without raw it
// is copied only when signature and version 2 are right; with raw always.
PYLXTRA_EXPORT int32_t pylFFDCReadHdr(FILE* stream, void* header, int32_t raw);

// Reads record number recordNumber into record (PYLFFDC_RECORD_SIZE bytes).
// When positioning worked but reading did not, record is left zeroed.
PYLXTRA_EXPORT int32_t pylFFDCReadRecord(FILE* stream, uint32_t recordNumber, void* record);

// Opens path, reads and checks its header as pylFFDCReadHdr without raw,
// and closes the file again.
PYLXTRA_EXPORT int32_t pylFFDCReadSummary(const char* path, void* header);

// Closes a stream of pylFFDCOpen.
PYLXTRA_EXPORT int32_t pylFFDCClose(FILE* stream);

}  // extern "C"
