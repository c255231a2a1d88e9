// A peer's route message: the route data must lie inside the message.
#include <cstdlib>
#include <vector>

#include "wub_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 17)) return 0;
  WUB_Translate translate;
  std::vector<uint8_t> message(data, data + size);
  uint8_t* msg = message.empty() ? nullptr : message.data();
  WUB_Hdr hdr;
  if (translate.translateInputMsgHdr(msg, size, &hdr, true) != WUB_Success) return 0;
  WUB_RouteData route;
  if (translate.translateInputRouteMsg(&hdr, msg, size, &route) != WUB_Success) return 0;
  if (route.routeData < msg || route.routeData + route.routeLength > msg + size) std::abort();
  return 0;
}
