// Columns the in-flight and end-to-end detail rows share in kind, at their
// own offsets: the row's level, its zoom names, the node's location and
// nickname, as the request's level and zoom direction show them.
#pragma once

#include <cstddef>
#include <string>

#include "hozbase/anchor_layout.h"
#include "inflight/detail_item.h"
#include "rows/row_request.h"

namespace hoz {

// The client of a row: its name, its user, and whether the detail is the
// client's own step (a client service and the detail's element its name).
struct RowClient {
  std::string name;
  std::string user;
  bool ownStep = false;
};
RowClient ClientOf(const InlineServiceInfo& service, const InflightDetailItem& detail);

struct LocationColumns {
  size_t level, zoomOut, zoomIn, location, nickname;
};

// LEVEL, ID_ZOOMOUT and ID_ZOOMIN (64), LOCATION (256), NICKNAME (132).
void PutNodeLocation(unsigned char* row, const LocationColumns& at, const std::string& node,
                     const RowRequest& request);

}  // namespace hoz
