// One prepared row of an in-flight message (one step of the message
// through the system), kept with its entry until the entry changes, and
// the texts of its operation kinds.
#pragma once

#include <cstdint>
#include <string>

#include "hozbase/generic_list.h"
#include "hozbase/text_fields.h"
#include "hozbase/time_value.h"

namespace hoz {

inline constexpr int kOperationKinds = 30;
// The operation text of a kind; "" outside 0 to 29.
const char* OperationText(uint32_t kind);

// Row-type marks.
inline constexpr uint32_t kFirstPathMark = 10;
inline constexpr uint32_t kRouteOnlyMark = 100;

class InflightDetailItem {
 public:
  InflightDetailItem() = default;
  // A copy for the entry's detail list (not linked).
  InflightDetailItem(const InflightDetailItem& other);
  InflightDetailItem& operator=(const InflightDetailItem&) = delete;
  // Leaves its list.
  ~InflightDetailItem();

  GenericItem item;
  uint32_t indent = 0;
  uint32_t rowType = 0;
  uint32_t operationKind = 0;
  uint32_t environmentType = 0;
  std::string node;
  std::string element;
  std::string component;
  std::string service;
  std::string businessFlow;
  std::string operation;
  std::string queueName;
  std::string branchText;
  std::string messageName;
  unsigned char themeId[kThemeIdBytes] = {};
  TimeValue received;
  TimeValue sent;
  uint32_t bytesReceived = 0;
  uint32_t bytesSent = 0;
  TimeValue applicationTime;
  TimeValue responseTime;
  TimeValue startTime;
  TimeValue previousResponseTime;
  TimeValue transportTime;
  TimeValue accumulatedServiceTime;
  uint32_t responseType = 0;
  std::string messageFormat;
  int running = 0;
};

}  // namespace hoz
