// The quick look of a search after conversion, in line in the caller.
#pragma once

#include <cstdint>

#include "trailers/service_header_memo.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"
#include "trailers/thread_header_memo.h"

namespace pyl {

// After conversion a walk step localises and stores nothing: what it finds
// follows from the header's text alone. When the thread's memo knows the
// version 1 header that ends at position and it names the method, fills
// the match as pylFindNxtTrailerOnRec would (position stays) and returns
// true; false leaves the search to it, which reports what is wrong.
inline bool recallTrailerAt(const PylTrailerArea& area, const char* position, const char* processed,
                            uint32_t method, PylTrailerMatch& match) {
  const char* const end = area.start + area.length;
  if (position < area.start || position > end || processed < area.start || processed > end ||
      position - area.start < static_cast<ptrdiff_t>(PYLST_V1_HEADER))
    return false;
  const char* tail = position - PYLST_V1_HEADER;
  ServiceTrailerHeader header;
  if (!threadHeaderMemo().recall(tail, header) || header.version != 1 || header.method != method)
    return false;
  const char* data = serviceDataStart(header, tail, area.start);
  if (!data) return false;
  match.data = data;
  match.length = header.totalLength - header.headerLength;
  return true;
}

}  // namespace pyl
