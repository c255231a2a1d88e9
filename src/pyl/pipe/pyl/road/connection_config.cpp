// The configuration settings of a new connection, from the environment and
// the node's environment data.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/thread_context.h"
#include "directory/environment_data.h"
#include "directory/lookup_caches.h"
#include "oslayer/process.h"
#include "road/environment_setup.h"
#include "routes/route_cache.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// PYLNODEKEY, else the node's key, else the computer name: its first 8
// characters, blank-padded.
void setNodeKey(PylThreadContext& context, const PYLNODEREC* node) {
  std::string key;
  const char* set = BSS1_GetEnv("PYLNODEKEY", nullptr);
  // A variable that is set but empty still skips the node's key and ends at the computer name.
  if (set)
    key = set;
  else if (node)
    key.assign(node->NodeKey, strnlen(node->NodeKey, PYLNODE_TEXT));
  if (key.empty()) key = osl::computerName();
  // The blanks go in first, so a key "AB" leaves six of them behind it; the field has no
  // terminator.
  std::memset(context.node.nodeKey, ' ', PYL_NODE_KEY_SIZE);
  std::memcpy(context.node.nodeKey, key.data(), std::min<size_t>(key.size(), PYL_NODE_KEY_SIZE));
}

bool cicsEnvironment() {
  const char* value = BSS1_GetEnv("PYL_ENV", nullptr);
  // Only the first six characters count, so longer values starting with MQCICS match too.
  return value && std::strncmp(value, "MQCICS", 6) == 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylSetConfig(PylConnection* connection) {
  PYL_CORE_FUNCTION(fid::SetConfig, "connection=%p", connection);
  if (!connection || !connection->context) return;
  PylThreadContext& context = *connection->context;
  // Stays null when the context has no environment data; the cache settings are then worked out
  // from zeros and the log mask is left alone.
  const PYLNODEREC* node = context.environmentData ? &context.environmentData->node : nullptr;
  setNodeKey(context, node);
  if (cicsEnvironment()) connection->cics = 1;
  const PylCacheSettings settings =
      cacheSettings(node ? node->CacheSize : 0, node ? node->CacheRetainMinutes : 0);
  configureRouteCache(*connection, settings);
  configureFormatCache(connection->directory.formatCache, settings.entries, settings.retainMinutes);
  // PYLLOG wins over the node's flags by merely being set, whatever its value; node flags of 0
  // mean no change.
  if (!BSS1_GetEnv("PYLLOG", nullptr) && node && node->LogFlags != 0)
    context.logMask = node->LogFlags;
}
