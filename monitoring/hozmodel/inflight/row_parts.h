// Columns the in-flight and end-to-end detail rows share in kind, at their
// own offsets: the row's level, its zoom names, the node's location and
// nickname, as the request's level and zoom direction show them.
#pragma once

#include <cstddef>
#include <string>

#include "rows/row_request.h"

namespace hoz {

struct LocationColumns {
  size_t level, zoomOut, zoomIn, location, nickname;
};

// LEVEL, ID_ZOOMOUT and ID_ZOOMIN (64), LOCATION (256), NICKNAME (132).
void PutNodeLocation(unsigned char* row, const LocationColumns& at, const std::string& node,
                     const RowRequest& request);

}  // namespace hoz
