// The far server of a dispatcher under test, on a connection of its own:
// takes the next request (or datagram) to its service, its buffers freed.
#pragma once

#include <cstdio>
#include <string>

#include "pyl/pyl.h"
#include "vela_test/far_client.h"

namespace vela_test {

// A server connection under the element's name; 0 when none could be made.
inline HPYL startFarServer(const char* element) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "%s", element);
  HPYL handle = 0;
  if (!pylServerInitialize(&def, &handle)) return 0;
  return handle;
}

struct FarRequest {
  std::string data;
  HTHEME theme = 0;
  bool datagram = false;
};

// The next request within waitMs, in native form when it is one; false
// when none came.
inline bool takeFarRequest(HPYL hpyl, PYLSYNC& sync, FarRequest* out, int32_t waitMs = 50) {
  PYLMSG request = farMessage();
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = PYLGOPT_ALLOWNATIVE | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
  options.WaitLen = waitMs;
  out->theme = 0;
  if (!pylGetRequest(hpyl, &request, &options, &sync, &out->theme)) return false;
  out->data.assign(static_cast<const char*>(request.MsgBuffer.pBuffer), request.MsgLen);
  out->datagram = request.MsgType == PYLMSGTYPE_DATAGRAM;
  pylFreeBuffer(hpyl, &request.MsgBuffer);
  if (request.TagBuffer.pBuffer) pylFreeBuffer(hpyl, &request.TagBuffer);
  return true;
}

}  // namespace vela_test
