#include "inflight/row_parts.h"

#include <cstring>

#include "hozbase/agent_framework.h"
#include "hozbase/text_fields.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/report_table.h"
#include "rows/row_fields.h"

namespace hoz {

RowClient ClientOf(const InlineServiceInfo& service, const InflightDetailItem& detail) {
  RowClient client;
  client.name.assign(service.ObjName, strnlen(service.ObjName, kObjNameBytes));
  client.user.assign(service.InitDtl.UserId, strnlen(service.InitDtl.UserId, kInitDtlText));
  client.ownStep = service.ElementType == kElementClient && detail.element == client.name;
  return client;
}

void PutNodeLocation(unsigned char* row, const LocationColumns& at, const std::string& node,
                     const RowRequest& request) {
  char unpadded[65];
  char padded[64];
  CopyBlankPadded(padded, node.c_str(), sizeof padded, sizeof padded);
  AVO_CopyUnpad(unpadded, padded, 64);
  const NodeLocation* location = Agent().GetNodesLocation(unpadded);
  int level = request.level;
  if (request.zoom == kZoomOut)
    level = level - 1 < 1 ? 1 : level - 1;
  else if (request.zoom == kZoomIn)
    level = level + 1;
  PutWord(row, at.level, static_cast<uint32_t>(level));
  const size_t names = location ? location->names.size() : 0;
  if (level <= 1 || !location || static_cast<size_t>(level - 1) > names)
    PutText(row, at.zoomOut, 64, "NA");
  else
    PutText(row, at.zoomOut, 64, ConstructName(*location, static_cast<size_t>(level - 1)));
  if (!location || level < 0 || static_cast<size_t>(level) >= names)
    PutText(row, at.zoomIn, 64, "NA");
  else
    PutText(row, at.zoomIn, 64, ConstructName(*location, static_cast<size_t>(level + 1)));
  Agent().FindLocation(location, reinterpret_cast<char*>(row + at.location), 256,
                       reinterpret_cast<char*>(row + at.nickname), 132);
}

}  // namespace hoz
