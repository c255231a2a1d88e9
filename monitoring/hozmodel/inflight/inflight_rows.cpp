#include "inflight/inflight_rows.h"

#include <cstring>
#include <string>

#include "hozbase/agent_framework.h"
#include "hozbase/text_fields.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/report_table.h"
#include "inflight/row_parts.h"
#include "oslayer/ascii_text.h"
#include "requests/queue_location.h"
#include "rows/row_fields.h"

namespace hoz {
namespace {

constexpr size_t kName = 132;
// Columns of JUQ.INFLIGHT.
constexpr size_t kOriginNode = 0, kNode = 64, kInit = 128, kThemeId = 144, kUserName = 192,
                 kBusComp = 324, kClName = 456, kBusElmt = 588, kBusSvce = 720, kBusCmpElmt = 852,
                 kApplTime = 1116, kMsgRcvd = 1120, kMsgSnd = 1136, kByteRecvd = 1152,
                 kByteSent = 1156, kRowType = 1160, kLocation = 1164, kSubsystem = 1420,
                 kNickname = 1468, kLevel = 1600, kZoomOutColumn = 1604, kZoomInColumn = 1668,
                 kRspType = 1732, kMsgFormat = 1736, kTransport = 1868, kNetHigh = 1872,
                 kNetLow = 2004, kSubnet = 2136, kBranch = 2268, kMsgName = 2400, kElapsed = 2532,
                 kTranTime = 2536, kBusFlow = 2540, kBusSvceI = 2672, kOperId = 2804;
constexpr size_t kCombined = 264;

char* field(unsigned char* row, size_t offset) { return reinterpret_cast<char*>(row + offset); }

// The branch text with a closing "CLOSETHEME" shown as 10000.
std::string branchShown(const std::string& branch) {
  const size_t word = 10;
  if (branch.size() >= word &&
      osl::asciiCaseCompare(branch.c_str() + branch.size() - word, "CLOSETHEME") == 0)
    return branch.substr(0, branch.size() - word) + "10000";
  return branch;
}

// The first row types of the newest entry lose their first-path mark in
// older ones.
uint32_t rowTypeShown(uint32_t rowType, int firstMessage) {
  if (firstMessage) return rowType;
  switch (rowType) {
    case 11:
    case 12:
    case 13:
    case 111:
    case 112:
    case 113:
      return rowType - kFirstPathMark;
    default:
      return rowType;
  }
}

void putQueue(unsigned char* row, const std::string& queue) {
  if (queue.empty()) {
    PutText(row, kNetHigh, kName, "NA");
    PutText(row, kNetLow, kName, "NA");
    PutText(row, kSubnet, kName, "NA");
    PutWord(row, kTransport, static_cast<uint32_t>(kTransportUnknown));
    return;
  }
  int32_t transport = kTransportUnknown;
  SplitQueueLocation(queue.c_str(), field(row, kNetHigh), kName, field(row, kNetLow), kName,
                     field(row, kSubnet), kName, &transport);
  PutWord(row, kTransport, static_cast<uint32_t>(transport));
}

}  // namespace

int GetInflightRowData(const InflightDetailItem& detail, const RowRequest& request,
                       const InlineServiceInfo& service, int firstMessage) {
  unsigned char row[kInflightRowBytes];
  std::memset(row, 0, sizeof row);
  const RowClient client = ClientOf(service, detail);
  const std::string& clientName = client.name;
  const std::string& userName = client.user;
  const bool clientRow = client.ownStep;
  PutText(row, kOriginNode, 64, request.originNode, 32);
  PutText(row, kBusSvce, kName, detail.service);
  PutText(row, kUserName, kName, userName);
  PutText(row, kClName, kName, clientName);
  PutText(row, kNode, 64, detail.node);
  PutText(row, kMsgFormat, kName, detail.messageFormat);
  PutText(row, kMsgName, kName, detail.messageName);
  PutText(row, kBusFlow, kName, detail.businessFlow);
  PutText(row, kOperId, kName, detail.operation);
  PutStamp(row, kInit, LoadProcInfo(service.Process).InitTime);
  HexTheme(field(row, kThemeId), detail.themeId);
  const std::string branch = branchShown(detail.branchText);
  PutText(row, kBranch, kName, branch);
  PutText(row, kBusSvceI, kName, branch);
  AppendBlankPadded(field(row, kBusSvceI), "_", kName, kName);
  AppendBlankPadded(field(row, kBusSvceI), detail.service.c_str(), kName, kName);
  UnderscoresToBlanks(field(row, kBusSvceI), kName);
  putQueue(row, detail.queueName);
  PutNodeLocation(row, {kLevel, kZoomOutColumn, kZoomInColumn, kLocation, kNickname}, detail.node,
                  request);
  PutWord(row, kApplTime, TimeToHundredths(detail.applicationTime));
  PutWord(row, kElapsed, TimeToHundredths(detail.responseTime));
  PutWord(row, kTranTime, TimeToHundredths(detail.transportTime));
  PutStampOrBlank(row, kMsgRcvd, detail.received);
  PutStampOrBlank(row, kMsgSnd, detail.sent);
  PutWord(row, kByteRecvd, detail.bytesReceived);
  PutWord(row, kByteSent, detail.bytesSent);
  PutWord(row, kRspType, detail.responseType);
  PutWord(row, kRowType, rowTypeShown(detail.rowType, firstMessage));
  char* combined = field(row, kBusCmpElmt);
  auto append = [combined](const std::string& piece, size_t width) {
    AppendBlankPadded(combined, piece.c_str(), width, width);
  };
  if (clientRow) {
    PutText(row, kBusComp, kName, "NA");
    PutText(row, kBusElmt, kName, "NA");
    EnvToString(service.InitDtl.Marker, field(row, kSubsystem), 48);
    for (const std::string& piece :
         {branch, std::string("_"), detail.service, std::string("."), clientName, std::string("_("),
          userName, std::string(")"), std::string(OperationText(detail.operationKind))})
      append(piece, kCombined);
  } else {
    PutText(row, kBusComp, kName, detail.component);
    PutText(row, kBusElmt, kName, detail.element);
    EnvToString(detail.environmentType, field(row, kSubsystem), 48);
    const size_t kept = detail.indent < kCombined ? kCombined - detail.indent : 0;
    for (const std::string& piece :
         {branch, std::string("_"), detail.component, std::string("."), detail.element})
      append(piece, kept);
    if (kept < kCombined) std::memset(combined + kept, ' ', kCombined - kept);
    append(OperationText(detail.operationKind), kCombined);
  }
  UnderscoresToBlanks(combined, kCombined);
  return request.addRow && request.addRow(row) ? 1 : 0;
}

}  // namespace hoz
