// Reading a received exception trailer. The trailer comes from another
// process: no length in it is used before it was checked against the bytes
// that are there.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/function_ids.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/ems_trailer_layout.h"
#include "exceptions/exception_trace.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ems {
namespace {

// The position tells which check failed, from 1 to 6, since several of them share nearly the same
// text.
void invalidTrailer(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, position, PYLETYPE_ERROR, text);
}

void localise(char* text, uint32_t length) {
  pylDoLocaliseData(nullptr, text, length, PYLCODE_EBCDIC);
}

// The end block: signature, version, flags (into the exception at once) and
// the trailer's length, which must leave room for header and end block
// within the data.
bool readEndBlock(const char* data, uint32_t dataLength, PYLEXCEPTION& exception,
                  uint32_t& trailerLength) {
  char end[PYLEMS_END_LENGTH];
  // The block is converted in a copy because the caller's data is const. The caller has checked
  // that dataLength exceeds 24, so the subtraction cannot wrap.
  std::memcpy(end, data + dataLength - PYLEMS_END_LENGTH, sizeof end);
  localise(end, sizeof end);
  uint32_t signature = 0;
  if (!readHex(end + kEndSignatureAt, kLongWidth, signature)) {
    invalidTrailer(1, "Invalid Signature in EMS trailer");
    return false;
  }
  if (signature != PYLMT_EXCEPTION) {
    invalidTrailer(2, "Invalid Signature in EMS Trailer");
    return false;
  }
  uint32_t version = 0;
  if (!readHex(end + kEndVersionAt, kShortWidth, version)) {
    invalidTrailer(3, "Invalid Version in EMS trailer");
    return false;
  }
  uint32_t flags = 0;
  const bool flagsRead = readHex(end + kEndFlagsAt, kShortWidth, flags);
  // The flags are replaced, not merged, and stay in the exception even when a later check refuses
  // the trailer.
  if (flagsRead) exception.ExceptionFlags = flags;
  // Both bounds protect the caller's pointer arithmetic: with 500 bytes of data, lengths from 196
  // to 500 pass, so the header start lies within the data and 172 characters can be copied from
  // it.
  if (!flagsRead || !readHex(end + kEndTrailerLengthAt, kShortWidth, trailerLength) ||
      trailerLength > dataLength || trailerLength < PYLEMS_FIXED_LENGTH) {
    invalidTrailer(4, "Invalid EMS Trailer length");
    return false;
  }
  return true;
}

// Holds the parsed header until all lengths are checked, so that bad contents leave the record's
// numbers and texts untouched. The array indexes are those of the layout tables.
struct Header {
  uint32_t headerLength = 0;
  std::array<uint32_t, kNumberCount> numbers{};
  std::array<uint32_t, kTextCount> textLengths{};
  uint32_t userLength = 0;
};

// Stops at the first field that is not a number; the fields after it keep their 0.
bool parseHeader(const char* header, Header& parsed) {
  bool valid = readHex(header + kHeaderLengthAt, kShortWidth, parsed.headerLength) &&
               readHex(header + kUserDataLengthAt, kLongWidth, parsed.userLength);
  for (size_t i = 0; valid && i < kNumberCount; ++i) {
    const NumberField& field = numberFields()[i];
    valid = readHex(header + field.headerOffset, field.width, parsed.numbers[i]);
  }
  for (size_t i = 0; valid && i < kTextCount; ++i)
    valid = readHex(header + textFields()[i].lengthOffset, kShortWidth, parsed.textLengths[i]);
  return valid;
}

// Each text fits its field with its NUL, and header, texts and user data
// lie in front of the end block.
bool lengthsFit(const Header& parsed, uint32_t trailerLength) {
  // A header longer than 172 is accepted: its extra characters are skipped, because the texts are
  // looked for behind the stated length.
  if (parsed.headerLength < PYLEMS_HEADER_LENGTH) return false;
  // The sum needs 64 bits because the user data length has eight digits. With FFFFFFFF, 172 +
  // 4294967295 + 24 would wrap to 195 in 32 bits and pass as fitting a trailer of 196.
  uint64_t used = uint64_t{parsed.headerLength} + parsed.userLength + PYLEMS_END_LENGTH;
  for (size_t i = 0; i < kTextCount; ++i) {
    if (parsed.textLengths[i] >= textFields()[i].size) return false;
    used += parsed.textLengths[i];
  }
  return used <= trailerLength;
}

void storeTexts(const Header& parsed, const char* texts, PYLEXCEPTION& exception) {
  for (size_t i = 0; i < kTextCount; ++i) {
    const TextField& field = textFields()[i];
    char* target = textOf(exception, field);
    const uint32_t length = parsed.textLengths[i];
    // Zeroing the whole field removes an older, longer text and supplies the NUL, as lengthsFit
    // has made sure that length is below the field's size.
    std::memset(target, 0, field.size);
    std::memcpy(target, texts, length);
    localise(target, length);
    texts += length;
  }
}

// A buffer of at least length bytes: the caller's, or a new application
// block of the thread in place of one that is too small (a library block
// it held is released).
bool userBufferFor(HPYL handle, uint32_t length, PYLBUFFER& buffer) {
  // No user data means no buffer is needed, so the descriptor stays as it is, even an empty one.
  if (length == 0 || (buffer.pBuffer && buffer.BufLen >= length)) return true;
  // A block without PYLBUFFER_LIBRARY is not released here; the descriptor merely stops pointing
  // to it, so its owner must hold the address elsewhere.
  if (buffer.Status & PYLBUFFER_LIBRARY) releaseDescriptorBlock(buffer);
  void* block = nullptr;
  if (!pylBufferAlloc(handle, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, length, &block))
    return false;
  // The library status lets a later call that needs more room release this block.
  buffer = PYLBUFFER{PYLBUFFER_LIBRARY, length, block};
  return true;
}

}  // namespace
}  // namespace pyl::ems

using namespace pyl;
using namespace pyl::ems;

int32_t pylCoreGetEMSInfo(HPYL handle, const void* data, uint32_t* dataLength,
                          PYLEXCEPTION* exception) {
  PYL_CORE_FUNCTION(fid::CoreGetEMSInfo, "hPyl=%X data=%p length=%u", handle, data,
                    dataLength ? *dataLength : 0);
  // A null data or length pointer counts as length 0 and ends in the same error as a short buffer.
  const uint32_t length = (data && dataLength) ? *dataLength : 0;
  if (length <= PYLEMS_END_LENGTH || !exception) {
    invalidTrailer(6, "Buffer too small for EMS trailer");
    PYL_RETURN(0);
  }
  const char* bytes = static_cast<const char*>(data);
  uint32_t trailerLength = 0;
  if (!readEndBlock(bytes, length, *exception, trailerLength)) PYL_RETURN(0);

  // With 1000 bytes of data and a trailer of 220, the header starts at 780, which is also what
  // *dataLength becomes.
  const char* headerStart = bytes + (length - trailerLength);
  char header[PYLEMS_HEADER_LENGTH];
  std::memcpy(header, headerStart, sizeof header);
  localise(header, sizeof header);
  Header parsed;
  const bool parsedAll = parseHeader(header, parsed);
  // The header length is still unchecked here and may exceed the 172 characters of the local copy,
  // hence the minimum.
  PYL_TRACE_DUMP(header, std::min(parsed.headerLength, PYLEMS_HEADER_LENGTH),
                 "Inbound EMS Trailer data");
  if (!parsedAll || !lengthsFit(parsed, trailerLength)) {
    invalidTrailer(5, "Invalid EMS trailer contents");
    PYL_RETURN(0);
  }
  for (size_t i = 0; i < kNumberCount; ++i)
    storeNumber(*exception, numberFields()[i], parsed.numbers[i]);
  const char* texts = headerStart + parsed.headerLength;
  storeTexts(parsed, texts, *exception);
  // storeTexts advanced only its own copy of the pointer, so the texts are stepped over again to
  // reach the user data.
  for (uint32_t textLength : parsed.textLengths) texts += textLength;

  PYLUSERDATA& user = exception->UserData;
  // The cast cannot turn negative: lengthsFit keeps the user data below the trailer length, which
  // has only four hexadecimal digits.
  user.UserBufLen = static_cast<int32_t>(parsed.userLength);
  // When no buffer can be had, the numbers and texts are already stored, but *dataLength still
  // includes the trailer.
  if (!userBufferFor(handle, parsed.userLength, user.UserBuf)) PYL_RETURN(0);
  if (parsed.userLength) {
    std::memcpy(user.UserBuf.pBuffer, texts, parsed.userLength);
    localiseExactly(user.UserBuf.pBuffer, parsed.userLength);
  }
  *dataLength = length - trailerLength;
  PYL_TRACE_EXCEPTION(exception);
  PYL_RETURN(1);
}
