// Transport data: the inline-service data a call hands its transport exit
// and takes back, and the transport-data requests of transport exits.
#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/exit_service_call.h"
#include "core/function_ids.h"
#include "core/ils_data.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/transport_calls.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

using RequestFn = int32_t (*)(PYLXCTL*, void*);

inline constexpr uint32_t PYLXPDREQ_PRE = 1;
inline constexpr uint32_t PYLXPDREQ_POST = 2;
inline constexpr uint32_t PYLXDATA_PRE_SLOT = 2;
inline constexpr uint32_t PYLXDATA_POST_SLOT = 3;

}  // namespace

void transportDataIn(PylConnection& connection, int32_t transport) {
  PylTransportData& data = connection.transportData;
  // The block the previous call fetched is not read again.
  releaseDescriptorBlock(data.current);
  data.current = PYLBUFFER{};
  data.currentLength = 0;
  if (!data.toIls) return;
  pylILSDataRetrieve(data.toIls, PYLILS_TYPE_XPORT_DATA, static_cast<uint32_t>(transport),
                     &data.current, &data.currentLength);
  // Finding nothing is normal: no error of the fetch survives.
  clearRecordedErrors(*connection.context);
}

int32_t transportDataOut(PylConnection& connection, int32_t transport) {
  PylTransportData& data = connection.transportData;
  if (data.outgoingLength == 0) return 1;
  if (data.outgoingLength > data.outgoing.BufLen || !data.outgoing.pBuffer) {
    PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_ERROR, 1, PYLETYPE_ERROR,
                          "Transport data length exceeds its buffer");
    return 0;
  }
  return pylILSDataStore(&data.fromIls, PYLILS_TYPE_XPORT_DATA, static_cast<uint32_t>(transport),
                         &data.outgoing, data.outgoingLength);
}

}  // namespace pyl

using namespace pyl;

int32_t pylXportData(PYLXCTL* ctl, void* request) {
  PYL_CORE_FUNCTION(fid::XportData, "ctl=%p", static_cast<void*>(ctl));
  PylConnection* connection = transportConnection(ctl ? ctl->hPyl : 0);
  if (!connection) PYL_RETURN(0);
  if (!request) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR,
                          "Transport data request is NULL");
    PYL_RETURN(0);
  }
  const auto& header = *static_cast<const PYLXPDREQ*>(request);
  int32_t result = 1;
  for (PylExitNode* node = connection->exits.chains[PYLXTYPE_XPORT_DATA].head; node;
       node = node->next) {
    if (node->descriptor.Method != header.Method || !(node->state & PYLXNODE_INITIALISED)) continue;
    if (header.Direction == PYLXPDREQ_PRE)
      result = callNodeExit<RequestFn>(*node, PYLXDATA_PRE_SLOT, request);
    else if (header.Direction == PYLXPDREQ_POST)
      result = callNodeExit<RequestFn>(*node, PYLXDATA_POST_SLOT, request);
    if (result) break;
  }
  PYL_RETURN(result);
}

int32_t pylILSXportData(PYLXCTL* ctl, void* request) {
  PYL_CORE_FUNCTION(fid::ILSXportData, "ctl=%p", static_cast<void*>(ctl));
  PYL_RETURN(runExitService(ctl ? ctl->hPyl : 0, PYLCALLTYPE_XPORTDATA,
                            [&](PylThreadContext&) { return pylXportData(ctl, request); }));
}
