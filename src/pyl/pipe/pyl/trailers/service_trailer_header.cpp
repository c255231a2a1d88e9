#include "trailers/service_trailer_header.h"

#include <cstring>

#include "core/hex_fields.h"
#include "trailers/service_trailers.h"

namespace pyl {
namespace {

// The last 16 characters of a header: header length and version, then the
// signature, by code (local, EBCDIC) and version (1, 2).
struct FixedTail {
  char text[16];
  constexpr operator const char*() const { return text; }
};

constexpr FixedTail fixedTail(uint32_t code, uint32_t version) {
  const uint32_t headerLength = version == 1 ? PYLST_V1_HEADER : PYLST_V2_HEADER;
  const uint64_t words[2] = {hex_detail::digitCharacters(headerLength << 16 | version, code),
                             hex_detail::digitCharacters(PYLST_SIGNATURE, code)};
  FixedTail tail{};
  // digitCharacters gives the characters in storing order of a little-endian word.
  for (int i = 0; i < 16; ++i) tail.text[i] = static_cast<char>(words[i / 8] >> (8 * (i % 8)));
  return tail;
}

constexpr FixedTail kFixedTail[2][2] = {{fixedTail(kHexLocal, 1), fixedTail(kHexLocal, 2)},
                                        {fixedTail(kHexEbcdic, 1), fixedTail(kHexEbcdic, 2)}};

}  // namespace

void writeServiceHeader(char* out, uint32_t version, uint32_t flags, uint32_t method,
                        uint32_t dataLength, uint32_t code) {
  const uint32_t headerLength = serviceHeaderLength(version);
  if (headerLength == PYLST_V2_HEADER) {
    writeHexIn(code, out, 4, flags);
    out += 4;
  }
  // Method and total length as one 8-digit field; header length, version
  // and signature are fixed for a version and a code.
  writeHexIn(code, out, 8, (method & 0xFFFF) << 16 | ((dataLength + headerLength) & 0xFFFF));
  std::memcpy(out + 8, kFixedTail[code == kHexEbcdic][headerLength == PYLST_V2_HEADER], 16);
}

bool readKnownServiceSignature(const char* tail, ServiceTrailerHeader& header, uint32_t code) {
  // The fixed tails hold the header length first: version and signature follow.
  const FixedTail(&tails)[2] = kFixedTail[code == kHexEbcdic];
  for (const uint32_t version : {1u, 2u}) {
    if (std::memcmp(tail + 12, tails[version - 1].text + 4, 12) != 0) continue;
    header.signature = PYLST_SIGNATURE;
    header.version = version;
    return true;
  }
  return false;
}

bool serviceSignatureValid(const ServiceTrailerHeader& header) {
  return header.signature == PYLST_SIGNATURE && (header.version == 1 || header.version == 2);
}

}  // namespace pyl
