// Which text columns of a report row label its gauges on /metrics.
#pragma once

#include <string_view>

namespace agentfw {

// True for the columns that name what a row is about: the node, the
// element, the service, the flow, the server. Time stamps, messages and
// addresses change from sample to sample and would make every scrape a new
// series, so they are left out.
bool isIdentifyingColumn(std::string_view column);

}  // namespace agentfw
