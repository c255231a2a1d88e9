// Questions about the element behind a connection: facts of the connection
// in a query result buffer, and the workflow of a named service.
#include <cstring>
#include <string_view>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_query_result.h"
#include "checks_profiles/parameter_checks.h"
#include "core/buffer_blocks.h"
#include "core/byte_words.h"
#include "core/connection.h"
#include "directory/directory_lookups.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kQueryContext{PYLCALLTYPE_QUERYCONTEXT, 0, true};
constexpr ApiCallTraits kQuery{PYLCALLTYPE_QUERY, 0, false};
constexpr uint32_t kTextItem = 132;
constexpr uint32_t kAppDefItem = 420;
// Items come in this order: the queue before its queue manager.
constexpr uint32_t kItemOrder[] = {PYLQCOPT_SUBNET,  PYLQCOPT_QUEUE,       PYLQCOPT_QMGR,
                                   PYLQCOPT_APPDEF,  PYLQCOPT_ELEMENTTYPE, PYLQCOPT_EXITWORD,
                                   PYLQCOPT_EXITREF, PYLQCOPT_EXITS};
constexpr uint32_t kChainOrder[] = {PYLXTYPE_ROUTER,  PYLXTYPE_TRANSPORT,      PYLXTYPE_SERVICE,
                                    PYLXTYPE_SYSMGMT, PYLXTYPE_ERROR_ANALYSIS, PYLXTYPE_XPORT_DATA,
                                    PYLXTYPE_WEB};

uint32_t exitCount(const PylConnection& connection) {
  uint32_t count = 0;
  for (uint32_t type : kChainOrder)
    for (const PylExitNode* node = connection.exits.chains[type].head; node; node = node->next)
      ++count;
  return count;
}

uint32_t itemSize(const PylConnection& connection, uint32_t bit) {
  switch (bit) {
    case PYLQCOPT_SUBNET:
    case PYLQCOPT_QMGR:
    case PYLQCOPT_QUEUE:
      return kTextItem;
    case PYLQCOPT_APPDEF:
      return kAppDefItem;
    case PYLQCOPT_EXITS:
      return 4 + 12 * exitCount(connection);
    default:
      return 4;
  }
}

// Field 0 (queue), 1 (queue manager) or everything after the second "@"
// of the element's input queue route.
std::string_view routePart(const PylConnection& connection, uint32_t bit) {
  const auto& route = connection.exits.details.InputQueue;
  if (bit == PYLQCOPT_QUEUE) return routeField(route, sizeof route, 0);
  if (bit == PYLQCOPT_QMGR) return routeField(route, sizeof route, 1);
  return routeField(route, sizeof route, 2, true);
}

// A number that tells the exit libraries of the process apart: its place
// counted from the first one loaded.
uint32_t exitReference(const PylExitNode* node) {
  if (!node || !node->instance || !node->instance->library) return 0;
  uint32_t place = 1;
  for (const PylExitLibrary* later = node->instance->library->next; later; later = later->next)
    ++place;
  return place;
}

void writeAppDef(const PYLAPPDEF& definition, uint8_t* at) {
  storeWord(at, definition.Signature);
  storeWord(at + 4, 3);
  std::memcpy(at + 8, definition.Name, PYL_TEXT_FIELD);
  // The security definition is an address of the caller's: not handed on.
  storeWord(at + 144, definition.Options);
  std::memcpy(at + 148, definition.ModelQ, PYL_TEXT_FIELD);
  std::memcpy(at + 280, definition.InitProfile, PYL_TEXT_FIELD);
  storeWord(at + 412, definition.hToILS);
  storeWord(at + 416, definition.hFromILS);
}

void writeExits(const PylConnection& connection, uint8_t* at) {
  storeWord(at, exitCount(connection));
  uint8_t* entry = at + 4;
  for (uint32_t type : kChainOrder)
    for (const PylExitNode* node = connection.exits.chains[type].head; node; node = node->next) {
      storeWord(entry, type);
      storeWord(entry + 4, node->descriptor.InterfaceLevel);
      storeWord(entry + 8, static_cast<uint32_t>(node->descriptor.Method));
      entry += 12;
    }
}

void writeItem(const PylConnection& connection, uint32_t bit, uint8_t* at) {
  switch (bit) {
    case PYLQCOPT_SUBNET:
    case PYLQCOPT_QMGR:
    case PYLQCOPT_QUEUE: {
      const std::string_view part = routePart(connection, bit);
      std::memcpy(at, part.data(), std::min<size_t>(part.size(), kTextItem - 1));
      return;
    }
    case PYLQCOPT_APPDEF:
      writeAppDef(connection.appDef, at);
      return;
    case PYLQCOPT_ELEMENTTYPE:
      storeWord(at, static_cast<uint32_t>(connection.elementType));
      return;
    case PYLQCOPT_EXITWORD:
      storeWord(at, static_cast<uint32_t>(connection.exits.directoryHandle));
      return;
    case PYLQCOPT_EXITREF:
      storeWord(at, exitReference(connection.exits.directoryNode));
      return;
    default:
      writeExits(connection, at);
  }
}

int32_t queryContextBody(ApiCall& call, uint32_t options, PYLBUFFER* result) {
  if (!result)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Supplied PYLBUFFER pointer is NULL");
  if (!pylVerifyBuffer(call.handle, result, PYLVBUF_OWNER_CHECK)) return 0;
  const PylConnection& connection = *call.connection;
  QueryResult buffer;
  for (uint32_t bit : kItemOrder)
    if (options & bit) buffer.plan(itemSize(connection, bit));
  if (buffer.count() == 0)
    return refuseArgument(PYLRC_NOT_SUPPORTED, 1, "Unknown Query Context option");
  if (!buffer.provide(*result)) return 0;
  for (uint32_t bit : kItemOrder)
    if (options & bit) writeItem(connection, bit, buffer.item(bit, itemSize(connection, bit)));
  return 1;
}

bool signedRecord(uint32_t signature, uint32_t version, uint32_t expected) {
  return signature == expected && version <= 1;
}

int32_t queryBody(ApiCall& call, PYLQUERYOPT_1* options, PYLQUERYRES_1* result, PYLBUFFER* buffer) {
  if (!options || !signedRecord(options->Signature, options->Version, PYLQUERYOPT_SIGNATURE))
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1, "Query option structure not valid");
  if (!result || !signedRecord(result->Signature, result->Version, PYLQUERYRES_SIGNATURE))
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Query result structure not valid");
  if (!buffer || buffer->pBuffer)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 3, "Buffer not valid");
  if (options->Options == 0)
    return refuseArgument(PYLRC_INVALID_OPTIONS, 4, "No query option selected");
  const bool wantsWorkflow = (options->Options & PYLQOPT_SERVICEWF) != 0;
  const PYLSERVICE& service = options->Service;
  if (wantsWorkflow && (service.Signature != PYLSERVICE_SIGNATURE || service.Version > 1 ||
                        service.ServiceName[0] == '\0'))
    return refuseArgument(PYLRC_INVALID_SERVICE, 5, "Service data not valid");
  PYLWFLOW_5* workflow = nullptr;
  PYLSMCTRL_3 smCtrl{};
  if (wantsWorkflow &&
      !pylServiceLookUp(call.handle, &service, PYLSVC_NO_REPLY, &smCtrl, &workflow))
    return 0;
  const size_t length = workflow ? pylWorkflowSize5(workflow->RouteCount) : 0;
  const auto size = static_cast<uint32_t>(roundUp4(length));
  void* block = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, size, &block)) {
    if (workflow) pylBufferRelease(0, workflow);
    return 0;
  }
  *buffer = PYLBUFFER{PYLBUFFER_LIBRARY, size, block};
  result->ResultFlags = 0;
  if (workflow) {
    std::memcpy(block, workflow, length);
    pylBufferRelease(0, workflow);
    result->ResultFlags = PYLQRES_SERVICEWF;
    result->pWorkflow = block;
  }
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylQueryContext(HPYL handle, uint32_t options, PYLBUFFER* result) {
  PYL_API_FUNCTION(apiid::QueryContext, "%lX, %X, %p", static_cast<unsigned long>(handle), options,
                   static_cast<void*>(result));
  PYL_API_RETURN(runApiCall(kQueryContext, handle, [&](ApiCall& call) {
    return queryContextBody(call, options, result);
  }));
}

PYL_EXPORT int32_t pylQuery(HPYL handle, PYLQUERYOPT_1* options, PYLQUERYRES_1* result,
                            PYLBUFFER* buffer) {
  PYL_API_FUNCTION(apiid::Query, "%lX, %p, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(options), static_cast<void*>(result),
                   static_cast<void*>(buffer));
  PYL_API_RETURN(runApiCall(
      kQuery, handle, [&](ApiCall& call) { return queryBody(call, options, result, buffer); }));
}

}  // extern "C"
