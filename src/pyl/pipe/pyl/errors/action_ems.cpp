// EMS and EMSRAW: an exception message for the failed call to the
// exception-message service, built from the notify message or carrying the
// raw message as it was received.
#include <string>

#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "errors/action_put.h"
#include "errors/action_target.h"
#include "errors/error_actions.h"
#include "errors/error_function_ids.h"
#include "errors/saved_error_status.h"
#include "exceptions/ems_delivery.h"
#include "road/message_road.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kEmsOptions = PYLPOPT_USETHEME | PYLPOPT_RETAINTHEME | PYLPOPT_NOSYNC;

// The service of the profile, else the connection's exception service.
PYLSERVICE serviceFor(const PYLCALLRECORD& record, const PylConnection& connection) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
  if (record.EmsService[0] != '\0')
    copyField(service.ServiceName, record.EmsService);
  else
    copyField(service.ServiceName, exceptionServiceName(connection).c_str());
  return service;
}

// The message data becomes the raw data that was received, without a tag.
// A library buffer the message held stays with its owner: it is the
// application's report message or the put profile's, released by them.
void carryRawData(const PYLERRMSGDATA& data, PYLMSG& message) {
  message.MsgLen = static_cast<int32_t>(data.RawDataLen);
  message.MsgBuffer = PYLBUFFER{0, data.RawDataLen, data.pRawData};
  message.TagLen = 0;
}

bool putException(HPYL handle, PYLCALLRECORD& record, const ActionTarget& target, bool raw) {
  HTHEME theme = record.Theme;
  ActionTheme own(handle, *target.context);
  if (!handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE)) {
    if (!own.handle() || !pylThemeIdCreate(handle, own.handle())) return false;
    theme = own.handle();
  }
  PylTheme* themeBlock = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
  PYLERRMSGDATA& data = record.MessageData;
  if (!record.ReportMessage) {
    data.pEmsMsg = data.pNotifyMsg;
    data.EmsMsgLen = data.NotifyMsgLen;
    data.pEmsTag = data.pNotifyTag;
    data.EmsTagLen = data.NotifyTagLen;
  }
  ActionPut put(handle, record, {data.pEmsMsg, data.EmsMsgLen, data.pEmsTag, data.EmsTagLen},
                "Building EMS Message data");
  put.setOptions(kEmsOptions, record.EmsApiProfile, themeBlock);
  PYLSERVICE service = serviceFor(record, *target.connection);
  if (!put.check(theme, &service)) return false;
  uint32_t flags = PYLSEND_RESPONSE | PYLSEND_FORWARD_TRAILERS;
  if (raw) {
    carryRawData(data, put.message());
    flags |= PYLSEND_EMS_RAW;
  }
  if ((put.control().pPutOptions->Options & PYLPOPT_INCRETRYCOUNT) && themeBlock)
    ++themeBlock->retryCount;
  PylSendControl send;
  pylBuildSendCtl(handle, &service, &put.control(), theme, flags, &send);
  send.workflow = record.Workflow;
  return pylCorePutException(handle, &send, service.ServiceName, &put.message(),
                             record.Exception) != 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void ErrorActionEMS(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorActionEMS, "hPyl=%X record=%p", handle, static_cast<void*>(record));
  ActionTarget target(handle);
  if (!target || !record) return;
  const bool raw = record->Actions & PYLACTION_EMSRAW;
  bool sent = false;
  {
    SavedErrorStatus saved(*target.context);
    ErrorHold hold(*target.context);
    sent = putException(handle, *record, target, raw);
  }
  if (sent) record->PerformedActions |= raw ? PYLACTION_EMSRAW : PYLACTION_EMS;
}
