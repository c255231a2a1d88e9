#include <cstdio>
#include <cstring>

#include "core/core_trace.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr char kNumberedPrefix[] = "pylMsg";
constexpr size_t kNumberedLength = 14;

uint32_t formatNameLength(const PylMsgTrailer& info) {
  if (info.format != -1) return 0;
  size_t length = strnlen(info.formatName, PYL_FORMAT_NAME);
  while (length > 0 && info.formatName[length - 1] == ' ') --length;
  return static_cast<uint32_t>(length);
}

}  // namespace

void numberedFormatName(int32_t format, char (&name)[PYL_FORMAT_NAME + 1]) {
  std::snprintf(name, sizeof name, "pylMsg%.8d", format);
}

int32_t formatFromName(const char* name) {
  if (strnlen(name, kNumberedLength + 1) != kNumberedLength ||
      std::strncmp(name, kNumberedPrefix, sizeof kNumberedPrefix - 1) != 0)
    return -1;
  int32_t number = 0;
  for (size_t i = sizeof kNumberedPrefix - 1; i < kNumberedLength; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace pyl

using namespace pyl;

void pylCoreMsgTrailerSize(HPYL handle, const PylMsgTrailer* info, uint32_t* size,
                           uint32_t targetLevel) {
  PYL_TRACE_FUNCTION("handle=%X level=%u", handle, targetLevel);
  const uint32_t fixed =
      targetLevel < PYL_LEVEL_LOCAL_CODE ? PYL_MSG_TRAILER_SHORT : PYL_MSG_TRAILER_LONG;
  *size = fixed + formatNameLength(*info);
}

void pylCoreSetMsgTrailer(HPYL handle, const PylMsgTrailer* info, char* destination,
                          uint32_t mode) {
  PYL_TRACE_FUNCTION("handle=%X destination=%p", handle, static_cast<void*>(destination));
  const uint32_t fixed =
      info->targetLevel < PYL_LEVEL_LOCAL_CODE ? PYL_MSG_TRAILER_SHORT : PYL_MSG_TRAILER_LONG;
  const uint32_t nameLength = formatNameLength(*info);
  char* d = destination;
  writeHexIn(mode, d, 8, 0x594C4D54);  // "YLMT"
  const uint32_t lengths[] = {1, fixed, fixed + nameLength, info->contentFlags};
  writeHexFours(mode, d + 8, lengths, 4);
  writeHexIn(mode, d + 24, 8, info->userLength);
  const uint32_t kinds[] = {info->tagLength, static_cast<uint32_t>(info->msgType),
                            static_cast<uint32_t>(info->persistence),
                            static_cast<uint32_t>(info->codePage == -1 ? 0 : info->codePage), 1};
  writeHexFours(mode, d + 32, kinds, 5);
  writeHexIn(mode, d + 52, 8, static_cast<uint32_t>(info->feedback));
  writeHexIn(mode, d + 60, 8, static_cast<uint32_t>(info->format));
  writeHexIn(mode, d + 68, 4, nameLength);
  writeHexIn(mode, d + 72, 8, static_cast<uint32_t>(info->seconds));
  writeHexIn(mode, d + 80, 4, static_cast<uint32_t>(info->millis));
  writeHexIn(mode, d + 84, 8, static_cast<uint32_t>(info->retryCount));
  if (fixed == PYL_MSG_TRAILER_LONG) writeHexIn(mode, d + 92, 4, info->themeFlags);
  copyNormalised(d + fixed, info->formatName, nameLength, mode);
}

int32_t pylCoreGetMsgInfo(HPYL handle, const char* text, uint32_t length, PylMsgTrailer* info,
                          uint32_t mode) {
  PYL_TRACE_FUNCTION("handle=%X text=%p length=%u", handle, static_cast<const void*>(text), length);
  info->seconds = info->millis = -1;
  info->retryCount = 0;
  uint32_t fixed = 0;
  const bool fixedRead = readHexAt(text, length, 12, 4, fixed, mode);
  if (fixedRead && fixed < PYL_MSG_TRAILER_SHORT) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 2, PYLETYPE_ERROR,
                          "Invalid message trailer - possibly a Dax1.x message");
    return pylTrace.exit(0);
  }
  // Offsets 20 to 91 are eighteen four-digit groups; the eight-digit
  // numbers are two of them.
  uint32_t g[18];
  bool valid = fixedRead && length >= PYL_MSG_TRAILER_SHORT && readHexFours(mode, text + 20, 18, g);
  const auto wide = [&g](int first) { return g[first] << 16 | g[first + 1]; };
  uint32_t themeFlags = 0;
  if (valid && fixed > PYL_MSG_TRAILER_SHORT)
    valid = readHexAt(text, length, 92, 4, themeFlags, mode);
  // The format name follows the fixed part and must lie inside the trailer.
  const uint32_t nameLength = g[12];
  if (valid && (nameLength > PYL_FORMAT_NAME || fixed > length || nameLength > length - fixed))
    valid = false;
  if (!valid) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR, "Invalid message trailer");
    return pylTrace.exit(0);
  }
  info->contentFlags = g[0];
  info->userLength = wide(1);
  info->tagLength = g[3];
  info->msgType = static_cast<int32_t>(g[4]);
  info->persistence = static_cast<int32_t>(g[5]);
  info->codePage = static_cast<int32_t>(g[6]);
  info->encoding = static_cast<int32_t>(g[7]);
  info->feedback = static_cast<int32_t>(wide(8));
  info->format = static_cast<int32_t>(wide(10));
  info->seconds = static_cast<int32_t>(wide(13));
  info->millis = static_cast<int32_t>(g[15]);
  info->retryCount = static_cast<int32_t>(wide(16));
  info->themeFlags = themeFlags;
  copyLocalised(info->formatName, text + fixed, nameLength, mode);
  info->formatName[nameLength] = '\0';
  if (info->format != -1)
    numberedFormatName(info->format, info->formatName);
  else if (int32_t number = formatFromName(info->formatName); number != -1)
    info->format = number;
  return pylTrace.exit(1);
}
