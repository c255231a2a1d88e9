// The transport manager's operations on a route: open, close, put and get.
#include <cstddef>
#include <cstring>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/name_field.h"
#include "core/record_error.h"
#include "core/zero_fill.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/transport_calls.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

using OpenFn = int32_t (*)(PYLXCTL*, HSTOREQ, PYLROUTEDEF*);
using CloseFn = int32_t (*)(PYLXCTL*, HSTOREQ);
using PutFn = int32_t (*)(PYLXCTL*, PYLPUTOPT*, PYLSECDEF*, PYLXPUTREC*);
using GetFn = int32_t (*)(PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC*);

// The option and security records the exits get carry the versions the
// transport contract names, in the word after their signature.
void setRecordVersion(void* record, uint32_t version) {
  if (record)
    std::memcpy(static_cast<uint8_t*>(record) + sizeof(uint32_t), &version, sizeof version);
}

// The route's part of a put record the caller filled.
void completePutRecord(const PylRoute& route, PYLXPUTREC& record) {
  record.Version = transportRecordVersion(route.transportCtl.InterfaceLevel);
  if (record.NativeRoute != 1 && record.RequestFlag1 != 1 && record.RequestFlag2 != 1) {
    record.ReplyKind = 0;
    std::memset(record.ReplyTo, 0, sizeof record.ReplyTo);
  }
  std::memcpy(record.QueueName, route.qualifiedName, PYLXPORT_NAME);
  const size_t formatLength = strnlen(record.FormatName, PYLXPORT_NAME);
  std::memset(record.FormatName + formatLength, 0, PYLXPORT_NAME - formatLength);
}

// The data length of an exit's answer must describe bytes inside the
// buffer; the message length it reports is only passed on.
bool answerFitsBuffer(const PYLXGETREC& record, uint32_t bufferSize) {
  if (record.DataLength <= bufferSize) return true;
  PYL_RECORD_CORE_ERROR(PYLRC_TRANSPORT_FAILURE, 3, PYLETYPE_ERROR,
                        "Transport returned a data length beyond the buffer");
  return false;
}

// A text of the answer ends within its field and is zero behind its end.
template <size_t N>
void tidyText(char (&text)[N]) {
  const size_t length = strnlen(text, N - 1);
  std::memset(text + length, 0, N - length);
}

// The caller's part of a get record, which stands whatever the exit writes
// there.
struct GetInput {
  uint32_t bufferSize;
  void* buffer;
  uint32_t retry;
  uint8_t selector[PYLXPORT_ID];
};

GetInput getInput(const PYLXGETREC& record) {
  GetInput input{record.BufferSize, record.Buffer, record.Retry, {}};
  std::memcpy(input.selector, record.Selector, PYLXPORT_ID);
  return input;
}

// Everything but the caller's part zeroed, as the exit is to see it.
void clearAnswer(PYLXGETREC& record, uint32_t version) {
  const uint32_t retry = record.Retry;
  record.Version = version;
  record.DataLength = record.MessageLength = 0;
  constexpr size_t answerStart = offsetof(PYLXGETREC, MsgId);
  zeroFill(reinterpret_cast<char*>(&record) + answerStart, sizeof record - answerStart);
  record.Retry = retry;
}

// The exit's answer as the receive reads it: the caller's buffer and retry
// stand, texts end inside their fields, and what an exit below level 6
// cannot report is zero.
void tidyAnswer(PYLXGETREC& record, uint32_t interfaceLevel, const GetInput& input) {
  record.Version = 0;
  record.Unused[0] = record.Unused[1] = 0;
  record.BufferSize = input.bufferSize;
  record.Buffer = input.buffer;
  record.Retry = input.retry;
  tidyText(record.ReplyTo);
  if (interfaceLevel >= 6) {
    tidyText(record.FormatName);
  } else {
    std::memset(record.FormatName, 0, sizeof record.FormatName);
    record.PutSeconds = 0;
    record.PutMillis = 0;
  }
}

}  // namespace

void stampConnectionTime(PylConnection& connection) {
  osl::WallTime now = osl::wallClock();
  connection.timeSeconds = static_cast<int32_t>(now.seconds);
  connection.timeMillis = now.milliseconds;
}

}  // namespace pyl

using namespace pyl;

int32_t pylXportOpen(HPYL handle, HSTOREQ route, uint32_t options) {
  PYL_CORE_FUNCTION(fid::XportOpen, "hPyl=%X route=%X options=%X", handle, route, options);
  PylConnection* connection = transportConnection(handle);
  if (!connection) PYL_RETURN(0);
  auto* block = handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE);
  if (!block) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_ROUTE, 1, PYLETYPE_ERROR, "Invalid Route structure");
    PYL_RETURN(0);
  }
  if (connection->exits.details.ConnectType == PYLCONNECT_TYPE_BMQ) block->transport = PYLXPORT_BMQ;
  PylExitNode* node = transportExit(*connection, block->transport);
  if (!node) PYL_RETURN(0);
  block->transportCtl = node->ctl;
  block->transportCtl.Reserved = 0;

  PYLROUTEDEF definition{};
  definition.Version = 2;
  definition.Options = options;
  copyNameCutFill(definition.QueueName, block->qualifiedName);
  copyNameCutFill(definition.ModelQueue, block->modelQueue);
  transportDataIn(*connection, block->transport);
  if (!callExitWith<OpenFn>(node->descriptor, block->transportCtl, PYLXPORT_OPEN, route,
                            &definition))
    PYL_RETURN(0);
  block->openOptions = options;
  block->transportNode = node;
  PYL_RETURN(transportDataOut(*connection, block->transport));
}

int32_t pylXportClose(HSTOREQ route) {
  PYL_CORE_FUNCTION(fid::XportClose, "route=%X", route);
  PylRoute* block = boundRoute(route);
  if (!block) PYL_RETURN(0);
  PYL_RETURN(callRouteExit<CloseFn>(*block, PYLXPORT_CLOSE, route));
}

int32_t pylXportPutMessage(HSTOREQ route, PYLXPUTREQ* request) {
  PYL_CORE_FUNCTION(fid::XportPutMessage, "route=%X", route);
  PylRoute* block = boundRoute(route);
  if (!block) PYL_RETURN(0);
  PylConnection* connection = transportConnection(block->transportCtl.hPyl);
  if (!connection) PYL_RETURN(0);
  PYLXPUTREC& record = request->record;
  completePutRecord(*block, record);
  setRecordVersion(request->PutOptions, 3);
  setRecordVersion(request->Security, 1);
  transportDataIn(*connection, block->transport);
  if (!callRouteExit<PutFn>(*block, PYLXPORT_PUT, request->PutOptions, request->Security, &record))
    PYL_RETURN(0);
  if (pylTrace.on() && record.Data)
    RAS1_Dump(&pylTraceBlock_, __LINE__, record.Data, record.DataLength, "Message Sent");
  PYL_RETURN(transportDataOut(*connection, block->transport));
}

int32_t pylXportGetMessage(HSTOREQ route, PYLXGETREQ* request) {
  PYL_CORE_FUNCTION(fid::XportGetMessage, "route=%X", route);
  PylRoute* block = boundRoute(route);
  if (!block) PYL_RETURN(0);
  PylConnection* connection = transportConnection(*block);
  if (!connection) PYL_RETURN(0);
  const uint32_t level = block->transportCtl.InterfaceLevel;
  PYLXGETREC& record = request->record;
  const GetInput input = getInput(record);
  clearAnswer(record, transportRecordVersion(level));
  setRecordVersion(request->GetOptions, 3);
  setRecordVersion(request->Security, 1);
  transportDataIn(*connection, block->transport);
  int32_t result =
      callRouteExit<GetFn>(*block, PYLXPORT_GET, request->GetOptions, request->Security, &record);
  if (!result || !answerFitsBuffer(record, input.bufferSize)) {
    // A failed get leaves the caller its lengths and its selector for a retry.
    tidyAnswer(record, level, input);
    std::memcpy(record.Selector, input.selector, PYLXPORT_ID);
    PYL_RETURN(0);
  }
  stampConnectionTime(*connection);
  if (pylTrace.on() && input.buffer)
    RAS1_Dump(&pylTraceBlock_, __LINE__, input.buffer, record.DataLength, "Message Received");
  tidyAnswer(record, level, input);
  PYL_RETURN(transportDataOut(*connection, block->transport));
}
