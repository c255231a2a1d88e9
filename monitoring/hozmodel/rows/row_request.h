// What a row builder needs of one report request: the element the rows
// are for, the request's mode, kind and filters, its table's level, zoom
// and interval, and the table's add road (filter, then insert).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hoz {

class StatRef;

struct RowRequest {
  std::string originNode;   // the element's subnode name
  std::string startGroup;   // the element's start group ("Start Record")
  std::string elementName;  // the element's name
  int DataType = 0;         // 0 "Interactive", otherwise "Intervalized"
  int SampleType = 0;
  bool hasFlowFilter = false;
  std::string flowFilter;
  int level = 0;
  int zoom = 0;  // 5 one level out, 6 one level in
  uint32_t interval = 0;
  // 1 when the table's filter wanted the row (and it was added), else 0.
  std::function<int(const void* row)> addRow;
};

// The request's view for the row builders.
RowRequest RowRequestOf(StatRef& request);

}  // namespace hoz
