/*
 * Reads the messaging core's counted binary records into small views, and builds workflow, trailer
 * and confirm records from values. A query result is split into items first, and an item's bytes
 * can then go to the reader for its kind. Views and trailers point into the caller's bytes, so
 * those must stay alive while they are used. Lengths are tested against what remains, so a large
 * length word cannot wrap the check. The builders start from zeroed vectors, and what they do not
 * write stays zero.
 */
#include "buffers/theme_buffers.h"

#include <algorithm>
#include <cstring>

namespace theme_buffers {

namespace {

constexpr size_t kResultHead = 16;
constexpr size_t kItemHead = 16;
constexpr size_t kTrailerHead = 20;

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
size_t round4(size_t n) { return (n + 3) & ~size_t{3}; }

void putWord(std::vector<uint8_t>& out, size_t at, uint32_t word) {
  std::memcpy(out.data() + at, &word, sizeof word);
}

// Bytes left from `at`, 0 when `at` is past the end.
size_t left(size_t length, size_t at) { return length - std::min(length, at); }

}  // namespace

// Copies the word in host byte order, since a record need not be aligned for uint32_t. The caller
// must have checked that four bytes are there.
uint32_t wordAt(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

bool readQueryItems(Bytes result, QueryItems& items) {
  items = QueryItems{};
  if (!result.data || result.length < kResultHead) return false;
  const uint32_t count = wordAt(result.data + 8);
  size_t at = kResultHead;
  for (uint32_t i = 0; i < count; ++i) {
    if (left(result.length, at) < kItemHead) return false;
    const size_t size = wordAt(result.data + at + 12);
    const size_t begin = at + kItemHead;
    // The head check above proves that begin is not past the end, so this subtraction cannot wrap.
    if (size > result.length - begin) return false;
    const Bytes item{result.data + begin, size};
    std::optional<Bytes>* slot = nullptr;
    switch (wordAt(result.data + at + 8)) {
      case kItemThemeId:
        slot = &items.themeId;
        break;
      case kItemRetry:
        slot = &items.retry;
        break;
      case kItemWorkflow:
        slot = &items.workflow;
        break;
      case kItemClientWorkflow:
        slot = &items.clientWorkflow;
        break;
      case kItemEte:
        slot = &items.ete;
        break;
      case kItemTrailers:
        slot = &items.trailers;
        break;
      case kItemConfirm:
        slot = &items.confirm;
        break;
      default:
        break;
    }
    // An empty item fills its slot too, so a later one of the same type is ignored. An unknown
    // type leaves slot null and is only stepped over.
    if (slot && !*slot) *slot = item;
    // The last item's padding may be missing.
    at = begin + std::min(round4(size), result.length - begin);
  }
  return true;
}

bool readWorkflow(Bytes record, WorkflowView& view) {
  view = WorkflowView{};
  if (!record.data || record.length < 8) return false;
  view.current = wordAt(record.data) == 5;
  view.routes = wordAt(record.data + 4);
  const size_t serviceSize = view.current ? sizeof(PYLWSERVICE_5) : sizeof(PYLWSERVICE_4);
  const size_t routeSize = view.current ? sizeof(PYLWROUTE_4) : sizeof(PYLWROUTE_3);
  const size_t routesAt = 8 + serviceSize;
  // Dividing the remaining bytes keeps a large route count from overflowing a multiplication. On
  // refusal both pointers stay null, so serviceOf and routeOf return zeroed structures.
  if (record.length < routesAt || view.routes > (record.length - routesAt) / routeSize)
    return false;
  view.service = record.data + 8;
  view.firstRoute = record.data + routesAt;
  return true;
}

PYLWSERVICE_5 serviceOf(const WorkflowView& view) {
  PYLWSERVICE_5 service{};
  if (view.service)
    std::memcpy(&service, view.service,
                view.current ? sizeof(PYLWSERVICE_5) : offsetof(PYLWSERVICE_4, Padding));
  return service;
}

// An index outside the record's routes yields a zeroed route. The index is widened to size_t
// before it is multiplied by the route size.
PYLWROUTE_4 routeOf(const WorkflowView& view, uint32_t index) {
  PYLWROUTE_4 route{};
  if (!view.firstRoute || index >= view.routes) return route;
  if (view.current) {
    std::memcpy(&route, view.firstRoute + size_t{index} * sizeof(PYLWROUTE_4), sizeof route);
  } else {
    // The older route ends after its code page: padding, no sources.
    std::memcpy(&route, view.firstRoute + size_t{index} * sizeof(PYLWROUTE_3),
                offsetof(PYLWROUTE_3, Padding2));
  }
  return route;
}

bool readTrailers(Bytes item, std::vector<Trailer>& trailers) {
  trailers.clear();
  if (!item.data || item.length < 8) return false;
  const uint32_t count = wordAt(item.data + 4);
  // An entry takes at least its 20-byte head, which bounds the count before reserve uses it: a
  // 48-byte item can hold at most 2.
  if (count > (item.length - 8) / kTrailerHead) return false;
  trailers.reserve(count);
  size_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (left(item.length, at) < kTrailerHead) return false;
    const uint8_t* entry = item.data + at;
    const size_t size = wordAt(entry + 16);
    if (size > item.length - at - kTrailerHead) return false;
    trailers.push_back(Trailer{wordAt(entry + 4), wordAt(entry + 8), Bytes{entry + 20, size}});
    // The last entry's padding may carry this past the end; left then gives 0 and a further entry
    // is refused. Five data bytes move it on by 28.
    at += kTrailerHead + round4(size);
  }
  return true;
}

// A nonzero word sets its flag, whatever its value. The first word is not examined.
std::optional<uint32_t> readConfirm(Bytes item) {
  if (!item.data || item.length < 12) return std::nullopt;
  return (wordAt(item.data + 4) ? kConfirmArrival : 0u) |
         (wordAt(item.data + 8) ? kConfirmDelivery : 0u);
}

std::vector<uint8_t> workflowRecord(const PYLWSERVICE_5* service,
                                    const std::vector<const PYLWROUTE_4*>& routes) {
  const auto count = static_cast<uint32_t>(routes.size());
  std::vector<uint8_t> out(std::max(pylWorkflowSize5(count), sizeof(PYLWFLOW_5)));
  putWord(out, 0, 5);
  putWord(out, 4, count);
  // A null service leaves its part zeroed. The route pointers, in contrast, must not be null.
  if (service) std::memcpy(out.data() + 8, service, sizeof *service);
  size_t at = offsetof(PYLWFLOW_5, Routes);
  for (const PYLWROUTE_4* route : routes) {
    std::memcpy(out.data() + at, route, sizeof *route);
    at += sizeof *route;
  }
  return out;
}

std::vector<uint8_t> trailerRecord(const std::vector<Trailer>& trailers) {
  // This sum must grow exactly as the write position does below, or the copies would leave the
  // vector. One trailer with 5 bytes takes 8 + 20 + 8 = 36.
  size_t size = 8;
  for (const Trailer& t : trailers) size += kTrailerHead + round4(t.data.length);
  std::vector<uint8_t> out(size);
  putWord(out, 0, 1);
  putWord(out, 4, static_cast<uint32_t>(trailers.size()));
  size_t at = 8;
  for (const Trailer& t : trailers) {
    putWord(out, at, 1);
    putWord(out, at + 4, t.type);
    putWord(out, at + 8, t.method);
    putWord(out, at + 16, static_cast<uint32_t>(t.data.length));
    // An empty trailer may carry a null data pointer, which memcpy must not be given.
    if (t.data.length) std::memcpy(out.data() + at + 20, t.data.data, t.data.length);
    at += kTrailerHead + round4(t.data.length);
  }
  return out;
}

// The inverse of readConfirm; bits other than the two confirm flags are dropped.
std::vector<uint8_t> confirmRecord(uint32_t flags) {
  std::vector<uint8_t> out(12);
  putWord(out, 0, 1);
  putWord(out, 4, (flags & kConfirmArrival) ? 1 : 0);
  putWord(out, 8, (flags & kConfirmDelivery) ? 1 : 0);
  return out;
}

}  // namespace theme_buffers
