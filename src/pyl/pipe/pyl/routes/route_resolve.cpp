// Completing a client's own input queue name: dynamic queue names and a
// queue manager the transport names.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

inline constexpr char PYL_INPUT_QUEUE_MIDDLE[] = "TMP";
inline constexpr size_t PYL_UNIQUE_TAIL = 12;

std::string nodeKeyText(const PylThreadContext& context) {
  std::string key(context.node.nodeKey, strnlen(context.node.nodeKey, PYL_NODE_KEY_SIZE));
  key.erase(key.find_last_not_of(' ') + 1);
  return key;
}

// The 24 hexadecimal digits of a unique identifier tail.
std::string uniqueDigits(const uint8_t (&tail)[PYL_UNIQUE_TAIL]) {
  uint32_t processId, seconds;
  uint16_t millisAndSequence, counter;
  std::memcpy(&processId, tail, 4);
  std::memcpy(&seconds, tail + 4, 4);
  std::memcpy(&millisAndSequence, tail + 8, 2);
  std::memcpy(&counter, tail + 10, 2);
  char digits[25];
  std::snprintf(digits, sizeof digits, "%08" PRIX32 "%08" PRIX32 "%04X%04X", processId, seconds,
                unsigned{millisAndSequence}, unsigned{counter});
  return digits;
}

void refuseQueueManager(const std::string& queueManager) {
  std::string text = "Invalid QMgr name: [" + queueManager + "]";
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 4, PYLETYPE_ERROR, text.c_str());
}

// Asks the transport for the host name that serves as queue manager; the
// buffer starts with the text to complete.
bool hostQueueManager(HPYL handle, int32_t transport, std::string& queueManager) {
  char host[PYLXPORT_HOST_SIZE] = {};
  std::memcpy(host, queueManager.data(), std::min(queueManager.size(), sizeof host - 1));
  if (!pylXportHostName(handle, transport, host)) return false;
  std::string answer(host);
  if (answer.empty() || answer.size() > PYL_QUEUE_NAME_MAX) {
    refuseQueueManager(answer);
    return false;
  }
  queueManager = answer;
  return true;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylRouteGenerateQName(HPYL handle, const char* middle, char* queue, size_t size) {
  PYL_CORE_FUNCTION(fid::RouteGenerateQName, "hPyl=%X middle=%s queue=%s", handle, middle, queue);
  PylConnection* connection = resolveConnection(handle);
  PylThreadContext* context = connection ? connection->context : pylContextAccess();
  if (!context) PYL_RETURN(0);
  std::string name(queue, strnlen(queue, size));
  if (name.empty() || name.back() != '*' || name.size() - 1 > PYL_DYNAMIC_PREFIX_MAX) {
    char text[PYL_ROUTE_NAME_MAX + 64];
    std::snprintf(text, sizeof text, "Name prefix must not be > than %d chars: [%s]",
                  PYL_DYNAMIC_PREFIX_MAX, name.c_str());
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 8, PYLETYPE_ERROR, text);
    PYL_RETURN(0);
  }
  uint8_t tail[PYL_UNIQUE_TAIL];
  if (!pylThemeIdUnique(handle, tail)) PYL_RETURN(0);
  name.pop_back();
  name += "/" + std::string(middle) + "/" + nodeKeyText(*context) + "/" + uniqueDigits(tail);
  if (name.size() >= size || name.size() > PYL_QUEUE_NAME_MAX) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 5, PYLETYPE_ERROR, name.c_str());
    PYL_RETURN(0);
  }
  std::memcpy(queue, name.c_str(), name.size() + 1);
  PYL_RETURN(1);
}

int32_t pylRouteResolve(HPYL handle, char* name) {
  PYL_CORE_FUNCTION(fid::RouteResolve, "hPyl=%X name=%.132s", handle, name);
  std::string text(name, strnlen(name, PYL_ROUTE_NAME_MAX));
  text.erase(text.find_last_not_of(' ') + 1);
  RouteNameParts parts;
  if (!splitRouteName(text, parts)) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 1, PYLETYPE_ERROR, text.c_str());
    PYL_RETURN(0);
  }
  const int32_t transport = transportNumber(parts.transport);
  std::string queue(parts.queue), queueManager(parts.queueManager), subnet(parts.subnet);
  bool changed = false;
  bool dynamic = false;
  if (!queue.empty() && queue.back() == '*') {
    char generated[PYL_NAME_FIELD] = {};
    std::memcpy(generated, queue.data(), std::min(queue.size(), sizeof generated - 1));
    if (!pylRouteGenerateQName(handle, PYL_INPUT_QUEUE_MIDDLE, generated, sizeof generated))
      PYL_RETURN(0);
    queue = generated;
    dynamic = changed = true;
  }
  if (queueManager.empty()) {
    if (!hostQueueManager(handle, transport, queueManager)) PYL_RETURN(0);
    changed = true;
  }
  if (transport == PYL_TRANSPORT_MSMQ && queueManager.back() == '.') {
    if (!hostQueueManager(handle, transport, queueManager)) PYL_RETURN(0);
    changed = true;
  }
  if (changed) {
    std::string resolved = queue + "@" + queueManager + "@" + subnet;
    std::string_view suffix = transportName(transport);
    if (!suffix.empty()) resolved += "@" + std::string(suffix);
    if (resolved.size() > PYL_ROUTE_NAME_MAX) {
      PYL_RECORD_CORE_ERROR(PYLRC_INVALID_QNAME, 1, PYLETYPE_ERROR, resolved.c_str());
      PYL_RETURN(0);
    }
    std::memset(name, 0, PYL_NAME_FIELD);
    std::memcpy(name, resolved.data(), resolved.size());
  }
  if (PylConnection* connection = resolveConnection(handle); connection && dynamic)
    connection->routeCache.dynamicInputQueue = 1;
  PYL_RETURN(1);
}
