// Sizing and writing the exception trailer.
#include <cstring>

#include "core/function_ids.h"
#include "core/hex_fields.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/ems_trailer_layout.h"
#include "exceptions/exception_trace.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ems {
namespace {

// Shared by the sizing and the writing, so both agree as long as the exception does not change
// between the two calls.
uint32_t variableLength(const PYLEXCEPTION& exception) {
  uint32_t length = userDataLength(exception);
  for (const TextField& field : textFields()) length += textLength(exception, field);
  return length;
}

// A reader starts from this block, as it ends the message; the trailer length in it leads back to
// the header.
void writeEndBlock(const PYLEXCEPTION& exception, uint32_t trailerLength, char* end) {
  writeHex(end + kEndFlagsAt, kShortWidth, exception.ExceptionFlags);
  writeHex(end + kEndTrailerLengthAt, kShortWidth, trailerLength);
  writeHex(end + kEndBlockLengthAt, kShortWidth, PYLEMS_END_LENGTH);
  writeHex(end + kEndVersionAt, kShortWidth, PYLEMS_TRAILER_VERSION);
  writeHex(end + kEndSignatureAt, kLongWidth, PYLMT_EXCEPTION);
}

}  // namespace
}  // namespace pyl::ems

using namespace pyl;
using namespace pyl::ems;

void pylCoreEMSTrailerSize(HPYL handle, const PYLEXCEPTION* exception, uint32_t* size) {
  PYL_CORE_FUNCTION(fid::CoreEMSTrailerSize, "hPyl=%X exception=%p", handle,
                    static_cast<const void*>(exception));
  *size = PYLEMS_FIXED_LENGTH + variableLength(*exception);
  PYL_TRACE_NOTE("EMS Trailer length is %x", *size);
}

void pylCoreBuildEMSInfo(HPYL handle, const PYLEXCEPTION* exception, uint32_t totalLength,
                         char* destination) {
  PYL_CORE_FUNCTION(fid::CoreBuildEMSInfo, "hPyl=%X exception=%p total=%u", handle,
                    static_cast<const void*>(exception), totalLength);
  // Despite its name, this counts the user data too, and so does the field at kHeaderAndTextsAt.
  // With 30 characters of text and 10 bytes of user data it is 40, that field is 212 and the
  // trailer 236.
  const uint32_t texts = variableLength(*exception);
  const uint32_t trailerLength = PYLEMS_FIXED_LENGTH + texts;
  char* header = destination;
  writeHex(header + kHeaderLengthAt, kShortWidth, PYLEMS_HEADER_LENGTH);
  writeHex(header + kHeaderAndTextsAt, kShortWidth, PYLEMS_HEADER_LENGTH + texts);
  for (const NumberField& field : numberFields())
    writeHex(header + field.headerOffset, field.width, readNumber(*exception, field));
  char* at = header + PYLEMS_HEADER_LENGTH;
  for (const TextField& field : textFields()) {
    const uint32_t length = textLength(*exception, field);
    // A text that does not count is written as length 0 and adds no characters, so the header
    // keeps its fixed layout.
    writeHex(header + field.lengthOffset, kShortWidth, length);
    std::memcpy(at, textOf(*exception, field), length);
    at += length;
  }
  const uint32_t userLength = userDataLength(*exception);
  writeHex(header + kUserDataLengthAt, kLongWidth, userLength);
  if (userLength) std::memcpy(at, exception->UserData.UserBuf.pBuffer, userLength);
  at += userLength;
  // The bytes in front of the trailer: 1000 in total with a trailer of 236 gives 764. A total
  // shorter than the trailer gives 0 instead of wrapping.
  const uint32_t front = totalLength >= trailerLength ? totalLength - trailerLength : 0;
  writeHex(header + kFrontLengthAt, kLongWidth, front);
  writeEndBlock(*exception, trailerLength, at);
  // The dump comes before the conversion, so the trace shows the local code.
  PYL_TRACE_DUMP(destination, trailerLength, "Outbound EMS Trailer data");
  // Converts the trailer in place as the last step, user data included; anything written after it
  // would stay in the local code.
  pylDoNormaliseData(nullptr, destination, trailerLength, PYLCODE_EBCDIC);
}
