#include "core/route_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "oslayer/ascii_text.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

std::string_view inputQueueManager(const PylConnection& connection) {
  const char* input = connection.exits.details.InputQueue;
  std::string_view name(input, strnlen(input, sizeof connection.exits.details.InputQueue));
  size_t first = name.find('@');
  if (first == std::string_view::npos) return {};
  size_t second = name.find('@', first + 1);
  return name.substr(first + 1, second == std::string_view::npos ? second : second - first - 1);
}

std::string_view routeNameText(const char* name) {
  return std::string_view(name, strnlen(name, PYL_ROUTE_NAME_MAX + 1));
}

bool splitRouteName(std::string_view name, RouteNameParts& parts) {
  if (std::count(name.begin(), name.end(), '@') != 3) return false;
  size_t first = name.find('@');
  size_t second = name.find('@', first + 1);
  size_t third = name.find('@', second + 1);
  parts.queue = name.substr(0, first);
  parts.queueManager = name.substr(first + 1, second - first - 1);
  parts.subnet = name.substr(second + 1, third - second - 1);
  parts.transport = name.substr(third + 1);
  return true;
}

namespace {
struct KnownTransport {
  std::string_view name;
  int32_t number;
};
constexpr KnownTransport kTransports[] = {{"MQSeries", PYL_TRANSPORT_MQSERIES},
                                          {"MSMQ", PYL_TRANSPORT_MSMQ},
                                          {"BMQ", PYL_TRANSPORT_BMQ},
                                          {"TIB", PYL_TRANSPORT_TIB}};
}  // namespace

int32_t transportNumber(std::string_view transport) {
  for (const KnownTransport& known : kTransports)
    if (known.name == transport) return known.number;
  return PYL_TRANSPORT_UNKNOWN;
}

std::string_view transportName(int32_t transport) {
  for (const KnownTransport& known : kTransports)
    if (known.number == transport) return known.name;
  return {};
}

namespace {

void refuseName(int position, const std::string& text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, position, PYLETYPE_ERROR, text.c_str());
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && osl::asciiCaseCompareN(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

bool isConnectionSubnet(const PylConnection& connection, int32_t transport,
                        std::string_view subnet) {
  return transport == connection.transportType && equalNoCase(subnet, connection.subnet);
}

}  // namespace pyl

using namespace pyl;

int32_t pylRouteCheckName(HPYL handle, const char* name, uint32_t flags) {
  PYL_CORE_FUNCTION(fid::RouteCheckName, "hPyl=%X name=%s flags=%X", handle, name ? name : "",
                    flags);
  std::string_view text = routeNameText(name ? name : "");
  std::string shown(text);
  RouteNameParts parts;
  if (text.size() > PYL_ROUTE_NAME_MAX || !splitRouteName(text, parts)) {
    refuseName(1, shown);
    PYL_RETURN(0);
  }
  int32_t transport = transportNumber(parts.transport);
  if (parts.subnet.empty() || parts.subnet.size() > PYL_SUBNET_MAX ||
      transport == PYL_TRANSPORT_UNKNOWN) {
    refuseName(2, format("Invalid subnet : [%s]", shown.c_str()));
    PYL_RETURN(0);
  }
  if (flags & PYLROUTE_LOCAL_SUBNET) {
    PylConnection* connection = resolveConnection(handle);
    if (!connection || !isConnectionSubnet(*connection, transport, parts.subnet)) {
      refuseName(3, format("Q [%s] must be on local subnet [%s:%d]", shown.c_str(),
                           connection ? connection->subnet : "",
                           connection ? connection->transportType : PYL_TRANSPORT_UNKNOWN));
      PYL_RETURN(0);
    }
  }
  bool clientOwn = flags & PYLROUTE_CLIENT_OWN_NAME;
  if ((parts.queueManager.empty() && !clientOwn) ||
      parts.queueManager.size() > PYL_QUEUE_NAME_MAX) {
    refuseName(4, format("Invalid QMgr name: [%s]", std::string(parts.queueManager).c_str()));
    PYL_RETURN(0);
  }
  if (parts.queue.empty() || parts.queue.size() > PYL_QUEUE_NAME_MAX) {
    refuseName(5, shown);
    PYL_RETURN(0);
  }
  size_t star = parts.queue.find('*');
  if (star != std::string_view::npos) {
    if (!clientOwn) {
      refuseName(6, "Only clients may use dynamic queue names");
      PYL_RETURN(0);
    }
    if (star != parts.queue.size() - 1) {
      refuseName(7, format("* must be the last character in QName: [%s]", shown.c_str()));
      PYL_RETURN(0);
    }
    if (star > PYL_DYNAMIC_PREFIX_MAX) {
      refuseName(8, format("Name prefix must not be > than %d chars: [%s]", PYL_DYNAMIC_PREFIX_MAX,
                           shown.c_str()));
      PYL_RETURN(0);
    }
  }
  PYL_RETURN(1);
}
