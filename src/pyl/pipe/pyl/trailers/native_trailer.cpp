#include <cstring>
#include <string>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/route_trailer_texts.h"
#include "trailers/trailer_code.h"
#include "trailers/trailer_split.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kNativeTargetLevel = 320;
constexpr char kNativeService[] = "PYLSERVICE";

// The reply-to queue in its normal form: the queue, "@", the connection's
// queue manager, its subnet and the transport. A transport that already
// named the reply queue's manager ("queue@manager") keeps it.
std::string replyRoute(const PylConnection& connection, const char* replyTo) {
  std::string_view queue(replyTo, strnlen(replyTo, PYL_QUEUE_NAME_FIELD));
  std::string_view manager = inputQueueManager(connection);
  if (const size_t at = queue.find('@'); at != std::string_view::npos) {
    manager = queue.substr(at + 1);
    queue = queue.substr(0, at);
  }
  std::string route = std::string(queue) + "@" + std::string(manager) + "@" + connection.subnet;
  const std::string_view transport = transportName(connection.transportType);
  if (!transport.empty()) route += "@" + std::string(transport);
  return route;
}

// A workflow for the native service, with the route back to the sender
// when there is one; a block of the thread.
PYLWFLOW_5* nativeWorkflow(HPYL handle, const PylConnection& connection,
                           const PylTransportReport& transport) {
  PYL_TRACE_FUNCTION("hPyl=%X", handle);
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
  copyField(service.ServiceName, kNativeService);
  const bool withRoute = connection.elementType != PYL_ELEMENT_CLIENT && transport.msgType != 0 &&
                         transport.replyTo[0];
  PYLWFLOW_5* workflow = nullptr;
  if (!pylReallocateWorkflow(handle, &service, withRoute ? 1 : 0, &workflow))
    return pylTrace.exit(static_cast<PYLWFLOW_5*>(nullptr));
  workflow->RouteCount = withRoute ? 1 : 0;
  if (withRoute) {
    PYL_TRACE_NOTE("Response route is [%s]", transport.replyTo);
    const std::string route = replyRoute(connection, transport.replyTo);
    PYL_TRACE_NOTE("Normal form is [%s]", route.c_str());
    PYLWROUTE_4* first = pylWorkflowRoute(workflow, 0);
    first->Type = PYL_APPTYPE_NATIVE_CLIENT;
    copyField(first->TargetQueue, route.c_str());
  }
  return pylTrace.exit(workflow);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylCoreBuildNativeTrailer(HPYL handle, PylReceiveControl* receive, PylMainTrailer* main) {
  PYL_CORE_FUNCTION(fid::CoreBuildNativeTrailer, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  PylConnection* connection = resolveConnection(handle);
  PylTrailerState* state = connection ? trailerStateOf(*connection->context) : nullptr;
  if (!state) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_CONTEXT, 1, PYLETYPE_ERROR, "Supplied HPYL is invalid");
    PYL_RETURN(0);
  }
  const PylTransportReport& transport = receive->transport;
  PYLWFLOW_5* workflow = nativeWorkflow(handle, *connection, transport);
  if (!workflow) PYL_RETURN(0);
  uint32_t routeSize = 0;
  RouteTrailerTexts routeTexts;
  pylRouteTrailerSize(handle, workflow, nullptr, 0, &routeSize, &routeTexts);

  PylMsgTrailer info{};
  info.msgType = transport.msgType;
  info.persistence = transport.persistence;
  info.codePage = transport.codePage == -1 ? 0 : transport.codePage;
  info.encoding = 1;
  info.feedback = transport.feedback;
  info.format = transport.format;
  info.userLength = receive->msgLength;
  info.seconds = transport.putSeconds;
  info.millis = transport.putMillis;
  info.targetLevel = kNativeTargetLevel;
  if (info.format != -1) {
    numberedFormatName(info.format, info.formatName);
  } else {
    copyField(info.formatName, transport.formatName);
    if (int32_t number = formatFromName(info.formatName); number != -1) info.format = number;
  }
  uint32_t msgSize = 0;
  pylCoreMsgTrailerSize(handle, &info, &msgSize, kNativeTargetLevel);
  const uint32_t size = msgSize + routeSize + PYL_MAIN_TRAILER_SIZE;
  if (!ensureContextBuffer(state->coreTrailer, state->coreTrailerSize, size)) {
    pylBufferRelease(0, workflow);
    PYL_RETURN(0);
  }
  char* block = static_cast<char*>(state->coreTrailer);
  pylCoreSetMsgTrailer(handle, &info, block);
  pylRouteBuildTrailer(handle, workflow, nullptr, 0, routeSize, block + msgSize, 0, &routeTexts);
  pylBufferRelease(0, workflow);
  *main = PylMainTrailer{PYLTRL_MESSAGE | PYLTRL_ROUTE, size, receive->msgLength, 0, 0};
  pylCoreSetMainTrailer(handle, main, block + size - PYL_MAIN_TRAILER_SIZE);
  // An exception message may have been recognised in the local code; the
  // block built here is read back in EBCDIC.
  state->codeMode = PYLCODE_EBCDIC;
  PYL_RETURN(pylDoNormaliseData(nullptr, block, size, PYLCODE_EBCDIC));
}
