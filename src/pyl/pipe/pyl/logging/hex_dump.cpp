#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "logging/pyl_log.h"
#include "oslayer/ascii_text.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kBytesPerLine = 16;
constexpr size_t kLineLength = 79;

// " |OFFSET| " + 16 x "HH " + "|" + 16 characters + "|\n".
void formatLine(char* out, uint32_t offset, const unsigned char* bytes, uint32_t count) {
  char* p = out;
  *p++ = ' ';
  *p++ = '|';
  writeHex(p, 8, offset);
  p += 8;
  *p++ = '|';
  *p++ = ' ';
  for (uint32_t i = 0; i < kBytesPerLine; ++i) {
    if (i < count)
      writeHex(p, 2, bytes[i]);
    else
      p[0] = p[1] = ' ';
    p[2] = ' ';
    p += 3;
  }
  *p++ = '|';
  for (uint32_t i = 0; i < kBytesPerLine; ++i)
    *p++ = i < count ? (osl::isAsciiPrint(bytes[i]) ? static_cast<char>(bytes[i]) : '.') : ' ';
  *p++ = '|';
  *p++ = '\n';
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t FormatBinaryDump(char** dump, const void* data, uint32_t length, int* dumpLength) {
  PYL_CORE_FUNCTION(fid::FormatBinaryDump, "data=%p length=%u", data, length);
  if (pylTrace.on() && data) RAS1_Dump(&pylTraceBlock_, __LINE__, data, length, "Buffer to format");
  const auto* bytes = static_cast<const unsigned char*>(data);
  const uint32_t lines = bytes ? (length + kBytesPerLine - 1) / kBytesPerLine : 0;
  // One more byte than the lines need keeps the result a terminated text.
  char* out = static_cast<char*>(std::malloc(size_t{lines} * kLineLength + 1));
  if (!out) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, static_cast<uint32_t>(errno), 1,
                     PYLETYPE_ERROR, "Memeory allocation failed for hex dump");
    PYL_RETURN(0);
  }
  for (uint32_t line = 0; line < lines; ++line) {
    const uint32_t offset = line * kBytesPerLine;
    formatLine(out + size_t{line} * kLineLength, offset, bytes + offset,
               std::min(kBytesPerLine, length - offset));
  }
  const size_t written = size_t{lines} * kLineLength;
  out[written] = '\0';
  if (pylTrace.on()) RAS1_Dump(&pylTraceBlock_, __LINE__, out, written, "Formatted buffer");
  *dump = out;
  *dumpLength = static_cast<int>(written);
  PYL_RETURN(1);
}
