/*
 * Both functions first compare against the connection's memo with memcmp and go to the full writer
 * or reader only when it differs; a result without fault then replaces the memo through keep.
 * Sends use sentHeader and receives readHeader, so neither direction displaces what the other has
 * kept.
 */
#include "ete/trailer_header_memo.h"

#include <cstring>

#include "core/ete_info.h"

namespace pyl::ete {
namespace {

static_assert(PYLETE_TRAILER_HEADER == kHeaderV2 && kHeaderV1 < kHeaderV2);
// Lets a header and the memo's fields be copied and compared as one block.
static_assert(sizeof(TrailerHeader) == sizeof(PylEteHeaderMemo::fields));

uint32_t bytesOf(const TrailerHeader& header) {
  return header.version >= 2 ? kHeaderV2 : kHeaderV1;
}

// A header's bytes in one of its two sizes, each a copy of known length:
// no string instruction for a few dozen bytes.
void copyHeaderBytes(char* to, const char* from, uint32_t length) {
  if (length == kHeaderV2)
    std::memcpy(to, from, kHeaderV2);
  else
    std::memcpy(to, from, kHeaderV1);
}

void keep(PylEteHeaderMemo& memo, const char* trailer, const TrailerHeader& header, uint32_t code) {
  memo.length = bytesOf(header);
  memo.code = code;
  copyHeaderBytes(memo.bytes, trailer, memo.length);
  std::memcpy(memo.fields, &header, sizeof header);
}

}  // namespace

void writeKeptTrailerHeader(PylEteConnection& kept, char* trailer, const TrailerHeader& header,
                            uint32_t code) {
  PylEteHeaderMemo& memo = kept.sentHeader;
  // The whole struct is compared, so even a changed field that a version 1 header leaves out leads
  // to a fresh write.
  if (memo.length == bytesOf(header) && memo.code == code &&
      std::memcmp(memo.fields, &header, sizeof header) == 0) {
    copyHeaderBytes(trailer, memo.bytes, memo.length);
    return;
  }
  writeTrailerHeader(trailer, header, code);
  keep(memo, trailer, header, code);
}

HeaderFault readKeptTrailerHeader(PylEteConnection& kept, const char* trailer, uint32_t length,
                                  TrailerHeader& header) {
  PylEteHeaderMemo& memo = kept.readHeader;
  // What is read is decided by the header's bytes alone.
  if (memo.length && memo.length <= length && std::memcmp(memo.bytes, trailer, memo.length) == 0) {
    std::memcpy(&header, memo.fields, sizeof header);
    return HeaderFault::None;
  }
  const HeaderFault fault = readTrailerHeader(trailer, length, header);
  // A faulty read leaves the memo as it was: a bad header between two equal good ones does not
  // cost the second its match.
  if (fault == HeaderFault::None) keep(memo, trailer, header, kHexLocal);
  return fault;
}

}  // namespace pyl::ete
