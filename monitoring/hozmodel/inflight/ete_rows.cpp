#include "inflight/ete_rows.h"

#include <cstring>
#include <string>

#include "hozbase/text_fields.h"
#include "rows/row_fields.h"

namespace hoz {
namespace {

constexpr size_t kName = 132;

std::string text(const char* bytes, size_t width) {
  return std::string(bytes, strnlen(bytes, width));
}

}  // namespace

int GetEteSummaryData(const InflightDetailItem& detail, const RowRequest& request,
                      const InlineServiceInfo& service, int) {
  if (detail.rowType != 3 && detail.rowType != 13) return 0;
  unsigned char row[kEteSummaryRowBytes];
  PutBlanks(row, 0, sizeof row);
  PutText(row, 0, 64, request.originNode, 32);
  PutText(row, 64, kName, text(service.ObjName, kObjNameBytes));
  PutStamp(row, 196, LoadProcInfo(service.Process).InitTime);
  PutText(row, 212, 64, detail.node);
  PutText(row, 276, kName, text(service.InitDtl.UserId, kInitDtlText));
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

}  // namespace hoz
