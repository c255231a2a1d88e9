// Reader of failure-trace dump files.
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pylxtra/pyl_ffdc_reader.h"

namespace {

uint32_t littleEndianWord(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int32_t checkHeader(const unsigned char* header) {
  if (littleEndianWord(header) != PYLFFDC_SIGNATURE) return PYLFFDC_BAD_SIGNATURE;
  const uint32_t version = littleEndianWord(header + 4);
  if (version == PYLFFDC_VERSION) return PYLFFDC_OK;
  if (version == PYLFFDC_OLD_VERSION) return PYLFFDC_UNSUPPORTED_VERSION;
  return PYLFFDC_BAD_VERSION;
}

// Reads one whole block into a zeroed work area; false when it is not all there.
template <size_t N>
bool readWhole(FILE* stream, unsigned char (&work)[N]) {
  std::memset(work, 0, N);
  return std::fread(work, N, 1, stream) == 1;
}

}  // namespace

extern "C" {

int32_t pylFFDCOpen(const char* path, FILE** stream) {
  if (!stream || !path || !*path) return PYLFFDC_MISSING_ARGUMENT;
  FILE* opened = std::fopen(path, "rb");
  if (!opened) return PYLFFDC_IO_ERROR;
  *stream = opened;
  return PYLFFDC_OK;
}

int32_t pylFFDCReadHdr(FILE* stream, void* header, int32_t raw) {
  if (!stream || !header) return PYLFFDC_MISSING_ARGUMENT;
  if (fseeko(stream, 0, SEEK_SET) != 0) return PYLFFDC_IO_ERROR;
  unsigned char work[PYLFFDC_HEADER_SIZE];
  if (!readWhole(stream, work)) return PYLFFDC_IO_ERROR;
  const int32_t result = raw ? PYLFFDC_OK : checkHeader(work);
  if (result == PYLFFDC_OK) std::memcpy(header, work, sizeof work);
  return result;
}

int32_t pylFFDCReadRecord(FILE* stream, uint32_t recordNumber, void* record) {
  if (!stream || !record) return PYLFFDC_MISSING_ARGUMENT;
  const off_t offset = static_cast<off_t>(PYLFFDC_HEADER_SIZE) +
                       static_cast<off_t>(PYLFFDC_RECORD_SIZE) * recordNumber;
  if (fseeko(stream, offset, SEEK_SET) != 0) return PYLFFDC_IO_ERROR;
  std::memset(record, 0, PYLFFDC_RECORD_SIZE);
  unsigned char work[PYLFFDC_RECORD_SIZE];
  if (!readWhole(stream, work)) return PYLFFDC_IO_ERROR;
  std::memcpy(record, work, sizeof work);
  return PYLFFDC_OK;
}

int32_t pylFFDCReadSummary(const char* path, void* header) {
  if (!header || !path || !*path) return PYLFFDC_MISSING_ARGUMENT;
  FILE* stream = nullptr;
  const int32_t opened = pylFFDCOpen(path, &stream);
  if (opened != PYLFFDC_OK) return opened;
  const int32_t result = pylFFDCReadHdr(stream, header, 0);
  const int32_t closed = pylFFDCClose(stream);
  return result != PYLFFDC_OK ? result : closed;
}

int32_t pylFFDCClose(FILE* stream) {
  if (!stream) return PYLFFDC_MISSING_ARGUMENT;
  return std::fclose(stream) == 0 ? PYLFFDC_OK : PYLFFDC_IO_ERROR;
}

}  // extern "C"
