#include "http/metric_labels.h"

#include <algorithm>
#include <array>

namespace agentfw {
namespace {

// The names the agents' tables give their identifying columns.
constexpr std::array<std::string_view, 13> kIdentifying = {
    "originnode", "node",       "name",       "server", "service", "busservc", "buselmt",
    "busflow",    "startgroup", "startbusem", "clname", "clnode",  "subsystem"};

}  // namespace

bool isIdentifyingColumn(std::string_view column) {
  return std::find(kIdentifying.begin(), kIdentifying.end(), column) != kIdentifying.end();
}

}  // namespace agentfw
