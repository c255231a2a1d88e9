#include "inflight/ete_rows.h"

#include <cstring>
#include <string>

#include "hozbase/agent_framework.h"
#include "hozbase/text_fields.h"
#include "inflight/row_parts.h"
#include "rows/row_fields.h"

namespace hoz {
namespace {

constexpr size_t kName = 132;

char* field(unsigned char* row, size_t offset) { return reinterpret_cast<char*>(row + offset); }

bool summaryRow(uint32_t rowType) { return rowType == 3 || rowType == 13; }

// Columns of JUQ.ETECOMPD.
constexpr size_t kOriginNode = 0, kNode = 64, kInit = 128, kThemeId = 144, kUserName = 192,
                 kBusComp = 324, kClName = 456, kBusElmt = 588, kBusSvce = 720, kBusCmpElmt = 852,
                 kTransport = 1116, kApplTime = 1120, kAccSvcTime = 1124, kMsgRcvd = 1128,
                 kMsgSnd = 1144, kByteRecvd = 1160, kByteSent = 1164, kRowType = 1168,
                 kLocation = 1172, kSubsystem = 1428, kNickname = 1476, kLevel = 1608,
                 kZoomOutColumn = 1612, kZoomInColumn = 1676, kRspType = 1740, kMsgFormat = 1744,
                 kBranch = 1876, kBusFlow = 2008, kBusSvceI = 2140, kOperId = 2272;
constexpr size_t kCombined = 264;

// A closing "CLOSETHEME" (exact case) shows as 10000.
std::string branchShown(const std::string& branch) {
  static const std::string word = "CLOSETHEME";
  if (branch.size() >= word.size() &&
      branch.compare(branch.size() - word.size(), word.size(), word) == 0)
    return branch.substr(0, branch.size() - word.size()) + "10000";
  return branch;
}

// Above 10 a row type loses 7 in the newest entry and 10 in older ones.
uint32_t rowTypeShown(uint32_t rowType, int firstMessage) {
  if (rowType <= 10) return rowType;
  return rowType - (firstMessage ? 7 : 10);
}

}  // namespace

int GetEteSummaryData(const InflightDetailItem& detail, const RowRequest& request,
                      const InlineServiceInfo& service, int) {
  if (detail.rowType != 3 && detail.rowType != 13) return 0;
  unsigned char row[kEteSummaryRowBytes];
  PutBlanks(row, 0, sizeof row);
  PutText(row, 0, 64, request.originNode, 32);
  const RowClient client = ClientOf(service, detail);
  PutText(row, 64, kName, client.name);
  PutStamp(row, 196, LoadProcInfo(service.Process).InitTime);
  PutText(row, 212, 64, detail.node);
  PutText(row, 276, kName, client.user);
  PutStamp(row, 408, detail.startTime);
  PutStamp(row, 424, detail.received);
  const uint32_t response = TimeToHundredths(detail.responseTime);
  const uint32_t applied = TimeToHundredths(detail.accumulatedServiceTime);
  PutWord(row, 440, response);
  PutWord(row, 444, applied);
  PutWord(row, 448, response - applied);
  HexTheme(reinterpret_cast<char*>(row + 452), detail.themeId);
  PutText(row, 500, kName, detail.service);
  PutWord(row, 632, detail.responseType);
  PutText(row, 636, kName, detail.branchText);
  PutText(row, 768, kName, detail.businessFlow);
  return request.addRow ? request.addRow(row) : 0;
}

int GetEteDetailData(const InflightDetailItem& detail, const RowRequest& request,
                     const InlineServiceInfo& service, int firstMessage) {
  unsigned char row[kEteDetailRowBytes];
  std::memset(row, 0, sizeof row);
  const RowClient client = ClientOf(service, detail);
  const std::string& clientName = client.name;
  const std::string& userName = client.user;
  const bool clientRow = client.ownStep;
  const std::string branch = branchShown(detail.branchText);
  PutText(row, kOriginNode, 64, request.originNode, 32);
  PutText(row, kNode, 64, detail.node);
  PutStamp(row, kInit, LoadProcInfo(service.Process).InitTime);
  HexTheme(field(row, kThemeId), detail.themeId);
  PutText(row, kUserName, kName, userName);
  PutText(row, kBusComp, kName, clientRow ? std::string("NA") : detail.component);
  PutText(row, kClName, kName, clientName);
  PutText(row, kBusElmt, kName, clientRow ? std::string("NA") : detail.element);
  PutText(row, kBusSvce, kName, detail.service);
  const uint32_t response = TimeToHundredths(detail.responseTime);
  const uint32_t accumulated = TimeToHundredths(detail.accumulatedServiceTime);
  const bool clientSummary = clientRow && summaryRow(detail.rowType);
  PutWord(row, kTransport, clientSummary ? response - accumulated : 0);
  PutWord(row, kApplTime, clientSummary ? response : TimeToHundredths(detail.applicationTime));
  PutWord(row, kAccSvcTime, accumulated);
  if (detail.bytesReceived)
    PutStamp(row, kMsgRcvd, detail.received);
  else
    PutBlanks(row, kMsgRcvd, 16);
  if (detail.bytesSent)
    PutStamp(row, kMsgSnd, detail.sent);
  else
    PutBlanks(row, kMsgSnd, 16);
  PutWord(row, kByteRecvd, detail.bytesReceived);
  PutWord(row, kByteSent, detail.bytesSent);
  PutWord(row, kRowType, rowTypeShown(detail.rowType, firstMessage));
  PutNodeLocation(row, {kLevel, kZoomOutColumn, kZoomInColumn, kLocation, kNickname}, detail.node,
                  request);
  EnvToString(clientRow ? service.InitDtl.Marker : detail.environmentType, field(row, kSubsystem),
              48);
  PutWord(row, kRspType, detail.responseType);
  PutText(row, kMsgFormat, kName, detail.messageFormat);
  PutText(row, kBranch, kName, branch);
  PutText(row, kBusFlow, kName, detail.businessFlow);
  PutText(row, kBusSvceI, kName, branch);
  AppendBlankPadded(field(row, kBusSvceI), "_", kName, kName);
  AppendBlankPadded(field(row, kBusSvceI), detail.service.c_str(), kName, kName);
  UnderscoresToBlanks(field(row, kBusSvceI), kName);
  PutText(row, kOperId, kName, detail.operation);
  char* combined = field(row, kBusCmpElmt);
  PutBlanks(row, kBusCmpElmt, kCombined);
  const std::string operation = OperationText(detail.operationKind);
  const std::string pieces[] = {branch,
                                "_",
                                clientRow ? detail.service : detail.component,
                                ".",
                                clientRow ? clientName + "_(" + userName + ")" : detail.element,
                                operation};
  for (const std::string& piece : pieces)
    AppendBlankPadded(combined, piece.c_str(), kCombined, kCombined);
  UnderscoresToBlanks(combined, kCombined);
  return request.addRow ? request.addRow(row) : 0;
}

}  // namespace hoz
