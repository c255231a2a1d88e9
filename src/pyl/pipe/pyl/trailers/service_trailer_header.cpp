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
                        uint32_t dataLength) {
  const uint32_t headerLength = serviceHeaderLength(version);
  if (headerLength == PYLST_V2_HEADER) {
    writeHex(out, 4, flags);
    out += 4;
  }
  writeHex(out, 4, method);
  writeHex(out + 4, 4, dataLength + headerLength);
  writeHex(out + 8, 4, headerLength);
  writeHex(out + 12, 4, version == 1 ? 1 : 2);
  writeHex(out + 16, 8, PYLST_SIGNATURE);
}

bool serviceSignatureValid(const ServiceTrailerHeader& header) {
  return header.signature == PYLST_SIGNATURE && (header.version == 1 || header.version == 2);
}

const char* serviceDataStart(const ServiceTrailerHeader& header, const char* headerStart,
                             const char* lower) {
  if (header.headerLength != serviceHeaderLength(header.version) ||
      header.totalLength < header.headerLength || headerStart < lower)
    return nullptr;
  const uint32_t dataLength = header.totalLength - header.headerLength;
  if (static_cast<uint64_t>(headerStart - lower) < dataLength) return nullptr;
  return headerStart - dataLength;
}

}  // namespace pyl
