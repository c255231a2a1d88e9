// The receive response and the route message, both led by a header.
#include <cstring>

#include "wub_trace.h"
#include "wub_translate.h"
#include "wub_wire_fields.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr size_t kResponseFields = WUB_MSG_HDR_SIZE;
constexpr size_t kResponseFieldsSize = WUB_RECEIVE_RESPONSE_SIZE - WUB_MSG_HDR_SIZE;

}  // namespace

WUB_Status WUB_Translate::translateInputReceiveResponseMsg(const WUB_Hdr* hdr, uint8_t* msg,
                                                           size_t size, WUB_ReceiveResponse* rr) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(rr, 0, sizeof *rr);
  if (msg == nullptr || size < WUB_RECEIVE_RESPONSE_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg + kResponseFields, kResponseFieldsSize);
  WUB_WireReader in(msg, WUB_RECEIVE_RESPONSE_SIZE);
  rr->status = static_cast<int32_t>(in.number32(3196));
  rr->flags = in.number32(3206);
  rr->restartPosition = in.number32(3216);
  rr->restartDatagram = in.number32(3226);
  rr->fileSpecHandle = in.number32(3236);
  in.text(3246, 1025, rr->errorValue);
  in.text(4271, 129, rr->targetBE);
  if (rr->flags & WUB_RESPONSE_ERROR_INFO) in.text(4400, 1025, rr->errorInfo);
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputReceiveResponseMsg(const WUB_ReceiveResponse* rr,
                                                            uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_RECEIVE_RESPONSE_SIZE);
  translateOutputMsgHdr(&rr->header, msg);
  out.number(3196, 10, static_cast<uint32_t>(rr->status));
  out.number(3206, 10, rr->flags);
  out.number(3216, 10, rr->restartPosition);
  out.number(3226, 10, rr->restartDatagram);
  out.number(3236, 10, rr->fileSpecHandle);
  out.text(3246, 1025, rr->errorValue);
  out.text(4271, 129, rr->targetBE);
  out.text(4400, 1025, rr->errorInfo);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::translateInputRouteMsg(const WUB_Hdr* hdr, uint8_t* msg, size_t size,
                                                 WUB_RouteData* rd) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(rd, 0, sizeof *rd);
  if (msg == nullptr || size < WUB_ROUTE_DATA_OFFSET) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  // The two numbers are read as received, before any conversion.
  WUB_WireReader in(msg, WUB_ROUTE_DATA_OFFSET);
  rd->routeFlags = in.number32(3196);
  rd->routeLength = in.number32(3206);
  if (!in.ok() || rd->routeLength > size - WUB_ROUTE_DATA_OFFSET) {
    rd->routeFlags = 0;
    rd->routeLength = 0;
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  WUB_ConvertIfNeeded(hdr->drep, msg + WUB_ROUTE_DATA_OFFSET, rd->routeLength);
  rd->routeData = msg + WUB_ROUTE_DATA_OFFSET;
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::translateOutputRouteMsg(const WUB_RouteData* rd, uint8_t* msg,
                                                  size_t capacity) {
  RAS1_DEFINE_FUNCTION(trace);
  if (capacity < WUB_ROUTE_DATA_OFFSET + 4 || rd->routeLength > capacity - WUB_ROUTE_DATA_OFFSET ||
      (rd->routeLength != 0 && rd->routeData == nullptr)) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InsufficientBufferSize);
  }
  WUB_WireWriter out(msg, WUB_ROUTE_DATA_OFFSET + 4);
  translateOutputMsgHdr(&rd->header, msg);
  out.number(3196, 10, rd->routeFlags);
  out.number(3206, 10, rd->routeLength);
  if (rd->routeLength != 0)
    std::memcpy(msg + WUB_ROUTE_DATA_OFFSET, rd->routeData, rd->routeLength);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
