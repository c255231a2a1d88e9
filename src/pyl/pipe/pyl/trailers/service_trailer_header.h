// The text header at the end of every service trailer.
#pragma once

#include <cstdint>

#include "core/hex_fields.h"
#include "trailers/service_trailers.h"

namespace pyl {

// What a header says. The last 24 characters of a version 2 header have the
// layout of a whole version 1 header; the flags stand in front of them.
struct ServiceTrailerHeader {
  uint32_t method;
  uint32_t totalLength;
  uint32_t headerLength;
  uint32_t version;
  uint32_t signature;
  uint32_t flags;  // version 2 only
};

// The header's length for a version: 24 for version 1, else 28.
inline uint32_t serviceHeaderLength(uint32_t version) {
  return version == 1 ? PYLST_V1_HEADER : PYLST_V2_HEADER;
}

// The largest data a header of the version can announce.
inline uint32_t serviceDataLimit(uint32_t version) {
  return PYLST_FIELD_MAX - serviceHeaderLength(version);
}

// Writes the header of a trailer of dataLength bytes (within the limit) in
// the code given: a header is all hexadecimal digits, so writing it in the
// wire code gives the bytes its normalisation would.
void writeServiceHeader(char* out, uint32_t version, uint32_t flags, uint32_t method,
                        uint32_t dataLength, uint32_t code = kHexLocal);

// Reads signature and version from the 24 characters at tail, written in
// the code given (the local code by default); false when either is not
// hexadecimal.
// Inline: a receive walk reads every header several times.
inline bool readServiceSignature(const char* tail, ServiceTrailerHeader& header,
                                 uint32_t code = 0) {
  return readHexIn(code, tail + 16, 8, header.signature) &&
         readHexIn(code, tail + 12, 4, header.version);
}

// The same for the usual header: true, with signature and version set,
// when the 12 characters of version and signature are those of a valid
// version 1 or 2 header in the code; false leaves the header untouched.
bool readKnownServiceSignature(const char* tail, ServiceTrailerHeader& header, uint32_t code);

// Reads method, total length and header length from the 24 characters at
// tail; false when any is not hexadecimal.
// Method and total length stand side by side: read as one 8-digit field.
inline bool readServiceLengths(const char* tail, ServiceTrailerHeader& header) {
  uint32_t methodAndTotal;
  if (!readHex(tail, 8, methodAndTotal) || !readHex(tail + 8, 4, header.headerLength)) return false;
  header.method = methodAndTotal >> 16;
  header.totalLength = methodAndTotal & 0xFFFF;
  return true;
}

// True for the signature and a version of 1 or 2.
bool serviceSignatureValid(const ServiceTrailerHeader& header);

// Where the data of a trailer whose header (flags included) starts at
// headerStart begins, when the lengths agree with the version and the data
// lies at or above lower; null otherwise. Inline: every step of every walk
// asks it.
inline const char* serviceDataStart(const ServiceTrailerHeader& header, const char* headerStart,
                                    const char* lower) {
  if (header.headerLength != serviceHeaderLength(header.version) ||
      header.totalLength < header.headerLength || headerStart < lower)
    return nullptr;
  const uint32_t dataLength = header.totalLength - header.headerLength;
  if (static_cast<uint64_t>(headerStart - lower) < dataLength) return nullptr;
  return headerStart - dataLength;
}

}  // namespace pyl
