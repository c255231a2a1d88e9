// A query key names a column and, after a colon, the filter's operator:
// "node", "count:gt", "request:10".
#pragma once

#include <optional>
#include <string_view>

#include "agentfw/tavo.h"

namespace agentfw {

struct FilterKey {
  std::string_view column;
  _IntfOper oper = AVO_OPER_EQ;
};

// The operator is eq, ne, gt, ge, lt or le (any case) or a code 1 to 32767;
// without one it is eq. Nullopt for another operator or an empty column.
std::optional<FilterKey> parseFilterKey(std::string_view key);

}  // namespace agentfw
