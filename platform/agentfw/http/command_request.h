// The request a command from outside is issued on: a row of a report
// table, or without a table the take-action request "CLACTRMT".
#pragma once

#include <memory>
#include <string>

#include "report_request.h"

namespace agentfw {

struct CommandTarget {
  std::string table;        // "APPL.TABLE"; empty: a take-action request
  std::string destination;  // the take-action request's destination node
  std::string subnode;      // the take-action request's subnode
  long long row = 0;        // the data row of a table's sample
};

// Opens and, for a table, samples the request. Null with an HTTP status and
// message when the table is unknown or has no such row.
std::unique_ptr<OpenRequest> openCommandRequest(const CommandTarget& target, unsigned& status,
                                                std::string& error);

}  // namespace agentfw
