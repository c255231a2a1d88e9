// A peer's route message: the route data must lie inside the message.
#include <cstdlib>
#include <vector>

#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  std::vector<uint8_t> message;
  WUB_Hdr hdr;
  if (!wub_fuzz::readMessage(data, size, message, hdr)) return 0;
  uint8_t* msg = message.data();
  WUB_Translate translate;
  WUB_RouteData route;
  if (translate.translateInputRouteMsg(&hdr, msg, size, &route) != WUB_Success) return 0;
  if (route.routeData < msg || route.routeData + route.routeLength > msg + size) std::abort();
  return 0;
}
