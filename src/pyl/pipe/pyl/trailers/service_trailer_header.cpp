#include "trailers/service_trailer_header.h"

#include "core/hex_fields.h"
#include "trailers/service_trailers.h"

namespace pyl {

uint32_t serviceHeaderLength(uint32_t version) {
  return version == 1 ? PYLST_V1_HEADER : PYLST_V2_HEADER;
}

uint32_t serviceDataLimit(uint32_t version) {
  return PYLST_FIELD_MAX - serviceHeaderLength(version);
}

void writeServiceHeader(char* out, uint32_t version, uint32_t flags, uint32_t method,
                        uint32_t dataLength, uint32_t code) {
  const uint32_t headerLength = serviceHeaderLength(version);
  if (headerLength == PYLST_V2_HEADER) {
    writeHexIn(code, out, 4, flags);
    out += 4;
  }
  // Method and total length, header length and version: two 8-digit fields.
  writeHexIn(code, out, 8, (method & 0xFFFF) << 16 | ((dataLength + headerLength) & 0xFFFF));
  writeHexIn(code, out + 8, 8, headerLength << 16 | (version == 1 ? 1 : 2));
  writeHexIn(code, out + 16, 8, PYLST_SIGNATURE);
}

bool serviceSignatureValid(const ServiceTrailerHeader& header) {
  return header.signature == PYLST_SIGNATURE && (header.version == 1 || header.version == 2);
}

}  // namespace pyl
