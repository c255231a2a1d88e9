// The environment of a new connection: definition check, directory exits,
// the node's environment data and the failure trace.
#include "road/environment_setup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/failure_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "directory/environment_data.h"
#include "exits/exits.h"
#include "oslayer/process.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using EnvironmentPtr = std::unique_ptr<PylEnvironmentData, FreeDeleter>;

// A text field of the node record, which need not be terminated.
std::string nodeText(const char (&field)[PYLNODE_TEXT]) {
  return std::string(field, strnlen(field, PYLNODE_TEXT));
}

// The node record of a node the directory does not know.
void defaultNode(PYLNODEREC& node, const char* nodeName) {
  std::memset(&node, 0, sizeof node);
  std::strncpy(node.NodeName, nodeName, PYLNODE_TEXT - 1);
  std::strcpy(node.ModelQueue, "PYLMODEL");
  node.CacheSize = 4;
  node.CacheRetainMinutes = 5;
  node.Word412 = 1;
  std::strcpy(node.UserLogFile, "pyluser.log");
  std::strcpy(node.ExceptionService, "PYLEMS");
  std::strcpy(node.DeadLetterQueue, "PYLDEADLETTER");
  node.FfdcSize = 1000;
  node.FfdcConditions = 2;
  node.Word1536 = 60;
}

// A failed node look-up that is a directory failure rather than an
// unconfigured node.
bool directoryFailed(const PylThreadContext& context) {
  const PYLERROR& status = context.errorStatus;
  if (!(status.Status & PYLERRSTAT_SUB)) return false;
  return status.Sub.ReturnCode == PYLRC_LDAP_GET_DN_FAILURE ||
         status.Sub.ReturnCode == PYLRC_LDIF_GET_DN_FAILURE;
}

bool nlsDirectoryKnown(const PYLNODEREC& node) {
  const char* set = BSS1_GetEnv("NLS1_LOCALEDIR", nullptr);
  if (set && *set) return true;
  const std::string directory = nodeText(node.NlsDirectory);
  if (!directory.empty()) {
    pylSetEnvData("NLS1_LOCALEDIR", directory.c_str(), 0);
    return true;
  }
  PYL_RECORD_CORE_ERROR(PYLRC_CONFIG_ERROR, 1, PYLETYPE_ERROR,
                        "Neither NLS1_LOCALEDIR environment variable or Node NLS directory set");
  return false;
}

// Reads the node record into the context; 1 or 0.
int32_t readEnvironmentData(HPYL handle, PylThreadContext& context) {
  char nodeName[PYL_NODE_NAME_MAX + 1];
  composeNodeName(BSS1_GetEnv("PYLNODENAME", nullptr), osl::computerName().c_str(), nodeName);
  EnvironmentPtr data(static_cast<PylEnvironmentData*>(std::calloc(1, sizeof(PylEnvironmentData))));
  if (!data) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, static_cast<uint32_t>(errno), 1,
                     PYLETYPE_ERROR, "Memory allocation failed for environment data");
    return 0;
  }
  if (!pylNodeLookUp(handle, nodeName, &data->node)) {
    if (directoryFailed(context)) return 0;
    // The node is not configured: its defaults apply.
    clearRecordedErrors(context);
    defaultNode(data->node, nodeName);
  }
  if (!nlsDirectoryKnown(data->node)) return 0;
  context.environmentData = data.release();
  context.flags |= PYL_CTX_ENVDATA;
  return 1;
}

int32_t startFailureTrace(const PYLNODEREC& node) {
  PYLFFDCINIT init{};
  init.Signature = PYLFFDCINIT_SIGNATURE;
  init.Version = 1;
  init.RingSize = node.FfdcSize;
  init.DumpConditions = node.FfdcConditions;
  std::memcpy(init.Directory, node.FfdcDirectory, PYL_FFDC_DIR_SIZE);
  init.Directory[PYL_FFDC_DIR_SIZE - 1] = '\0';
  PYLFFDCSTATUS status{};
  if (pylFfdcInitialize(&init, &status, 1)) return 1;
  PYL_RECORD_ERROR(status.ReturnCode, status.OpType, status.Reason, 2, PYLETYPE_ERROR,
                   "Cannot initialize stack trace");
  return 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylInitEnvironment(HPYL handle, PylInitRecord* record) {
  PYL_CORE_FUNCTION(fid::InitEnvironment, "hPyl=%X record=%p", handle, record);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !record) PYL_RETURN(0);
  if (!pylCheckAppDef(handle, record)) PYL_RETURN(0);
  if (!connection->exits.chains[PYLXTYPE_ROUTER].head &&
      !pylExitDirInitialize(handle, record->AppDef, record->ElementType))
    PYL_RETURN(0);
  if (!pylInitEnvData(handle)) PYL_RETURN(0);
  PYL_RETURN(pylProfileOnInit(handle, record));
}

int32_t pylInitEnvData(HPYL handle) {
  PYL_CORE_FUNCTION(fid::InitEnvData, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylThreadContext& context = *connection->context;
  if (!(context.flags & PYL_CTX_ENVDATA) && !readEnvironmentData(handle, context)) PYL_RETURN(0);
  PYL_RETURN(startFailureTrace(context.environmentData->node));
}

int32_t pylSetEnvData(const char* name, const char* value, uint32_t /*length*/) {
  PYL_CORE_FUNCTION(fid::SetEnvData, "name=%s", name ? name : "");
  if (!name || !value || !*name || std::strchr(name, '=')) PYL_RETURN(0);
  // setenv copies; the environment keeps no pointer into the caller's text.
  if (setenv(name, value, 1) != 0) PYL_RETURN(0);
  PYL_RETURN(BSS1_GetEnv(name, nullptr) != nullptr ? 1 : 0);
}
