// The message header every file-transfer message starts with.
#include <cstring>

#include "wub_trace.h"
#include "wub_translate.h"
#include "wub_wire_fields.h"

RAS1_DEFINE_UNIT("wub");

namespace {

bool knownKind(uint16_t kind) {
  switch (kind) {
    case WUB_MSG_REQUEST:
    case WUB_MSG_REQUEST_RESPONSE:
    case WUB_MSG_COMPLETION_RESPONSE:
    case WUB_MSG_LOAD_BALANCE_REQUEST:
    case WUB_MSG_LOAD_BALANCE_RESPONSE:
    case WUB_MSG_ROUTE_REQUEST:
    case WUB_MSG_ROUTE_RESPONSE:
    case WUB_MSG_DATAGRAM:
    case WUB_MSG_ERROR_DELETE:
    case WUB_MSG_DELETE_RESPONSE:
      return true;
    default:
      return false;
  }
}

// Kinds about one file of a request must name a file inside it.
bool fileNumberFits(const WUB_Hdr& hdr) {
  bool aboutOneFile = hdr.msgType == WUB_MSG_REQUEST || hdr.msgType == WUB_MSG_DATAGRAM ||
                      hdr.msgType == WUB_MSG_ERROR_DELETE || hdr.fileCount != 0;
  return !aboutOneFile || hdr.fileNumber < hdr.fileCount;
}

}  // namespace

WUB_Status WUB_Translate::translateInputMsgHdr(uint8_t* msg, size_t size, WUB_Hdr* hdr,
                                               bool translate) {
  RAS1_DEFINE_FUNCTION(trace);
  std::memset(hdr, 0, sizeof *hdr);
  if (msg == nullptr || size < WUB_MSG_HDR_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  bool detail = (RAS1_Level(&trace) & WUB_TRACE_DETAIL) != 0;
  if (detail) RAS1_Dump(&trace, __LINE__, msg, WUB_MSG_HDR_SIZE, "Message Header");
  hdr->drep = WUB_UnpackDrep(msg + 4);
  if (translate) {
    if (detail) RAS1_Dump(&trace, __LINE__, msg + 4, 4, "Remote Drep");
    if (WUB_NeedsConversion(hdr->drep)) {
      WUB_ConvertArray(hdr->drep, WUB_TO_LOCAL, msg + 8, msg + 8, WUB_MSG_HDR_SIZE - 8);
      if (detail) RAS1_Dump(&trace, __LINE__, msg, WUB_MSG_HDR_SIZE, "Message Header");
    }
  } else if (detail) {
    RAS1_Printf(&trace, __LINE__, "Header data translation bypassed");
  }
  WUB_WireReader in(msg, WUB_MSG_HDR_SIZE);
  hdr->version = in.number16(8);
  hdr->msgType = in.number16(13);
  hdr->requestTimestamp = in.number32(18);
  in.raw(28, hdr->requestTID, 24);
  in.text(52, 129, hdr->requestorBE);
  in.raw(181, hdr->requestorTID, 24);
  hdr->requestFlags = in.number32(205);
  hdr->fileCount = in.number16(215);
  hdr->fileNumber = in.number16(220);
  hdr->expiry = in.number32(225);
  in.text(235, 129, hdr->receiverNotifyBE);
  in.text(364, 129, hdr->sourceBE);
  in.text(493, 129, hdr->targetBE);
  in.text(622, 261, hdr->sourceFilename);
  in.text(883, 261, hdr->targetFilename);
  in.text(1144, 1025, hdr->sourcePath);
  in.text(2169, 1025, hdr->targetPath);
  if (hdr->version != WUB_MSG_VERSION) {
    RAS1_Printf(&trace, __LINE__, "Unsupported message version - %d\n", hdr->version);
    return WUB_TraceExit(&trace, __LINE__, WUB_UnsupportedMessageVersion);
  }
  if (!knownKind(hdr->msgType)) return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgType);
  if (!in.ok() || !fileNumberFits(*hdr)) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Translate::translateOutputMsgHdr(const WUB_Hdr* hdr, uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_WireWriter out(msg, WUB_MSG_HDR_SIZE);
  out.raw(4, WUB_LocalPackedDrep, 4);
  out.number(8, 5, hdr->version);
  out.number(13, 5, hdr->msgType);
  out.number(18, 10, hdr->requestTimestamp);
  out.raw(28, hdr->requestTID, 24);
  out.text(52, 129, hdr->requestorBE);
  out.raw(181, hdr->requestorTID, 24);
  out.number(205, 10, hdr->requestFlags);
  out.number(215, 5, hdr->fileCount);
  out.number(220, 5, hdr->fileNumber);
  out.number(225, 10, hdr->expiry);
  out.text(235, 129, hdr->receiverNotifyBE);
  out.text(364, 129, hdr->sourceBE);
  out.text(493, 129, hdr->targetBE);
  out.text(622, 261, hdr->sourceFilename);
  out.text(883, 261, hdr->targetFilename);
  out.text(1144, 1025, hdr->sourcePath);
  out.text(2169, 1025, hdr->targetPath);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
