#include "conversion/message_utilities.h"
#include "core/core_trace.h"
#include "core/record_error.h"
#include "cwo/nls1.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

int32_t pylTranslateString(int32_t targetCodePage, char* target, int32_t targetSize,
                           int32_t sourceCodePage, const char* source, int32_t sourceLength,
                           int32_t* targetLength) {
  PYL_TRACE_FUNCTION("to=%d from=%d length=%d size=%d", targetCodePage, sourceCodePage,
                     sourceLength, targetSize);
  int32_t unused = 0;
  int32_t error = 0;
  const int32_t written = NLS1_TranslateString(targetCodePage, target, targetSize, sourceCodePage,
                                               source, sourceLength, &unused, 0, &error);
  if (written >= 0) {
    if (targetLength) *targetLength = written;
    return pylTrace.exit(1);
  }
  const auto reason = static_cast<uint32_t>(error);
  switch (error) {
    case NLS1_INVALID_OPTION:
      PYL_RECORD_ERROR(PYLRC_INVALID_OPTIONS, PYLOPTYPE_CTLIB, reason, 1, PYLETYPE_ERROR,
                       "Invalid NLS option");
      break;
    case NLS1_BUFFER_TOO_SMALL:
      PYL_RECORD_ERROR(PYLRC_BUFFER_TOO_SMALL, PYLOPTYPE_CTLIB, reason, 2, PYLETYPE_ERROR,
                       "NLS buffer too small");
      break;
    default:
      PYL_RECORD_ERROR(PYLRC_CONFIG_ERROR, PYLOPTYPE_CTLIB, reason, 3, PYLETYPE_ERROR,
                       "Unexpected NLS error");
      break;
  }
  return pylTrace.exit(0);
}

void pylConvertString(const char* source, char* target, uint32_t length, uint32_t direction) {
  PYL_TRACE_FUNCTION("source=%p target=%p length=%u direction=%u", source, target, length,
                     direction);
  if (!source || !target) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Supplied data buffers to convert string are NULL");
    return;
  }
  const bool toEbcdic = direction == 0;
  const auto size = static_cast<int32_t>(length);
  pylTranslateString(toEbcdic ? PYLCP_EBCDIC : PYLCP_LOCAL, target, size,
                     toEbcdic ? PYLCP_LOCAL : PYLCP_EBCDIC, source, size, nullptr);
}
