// NOTIFY: a notify message back along the failed call's workflow, on a
// theme of its own that carries the call's theme identifier.
#include <cstring>

#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "errors/action_put.h"
#include "errors/action_target.h"
#include "errors/error_actions.h"
#include "errors/error_function_ids.h"
#include "errors/saved_error_status.h"
#include "road/message_road.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kNotifyOptions =
    PYLPOPT_USETHEME | PYLPOPT_RETAINTHEME | PYLPOPT_NOSYNC | PYLPOPT_NOTIFY;

// With a workflow in the record, the message travels on a new theme given the call's identifier;
// without one, or when that theme has no block, the record's own theme is used.
bool sendNotify(HPYL handle, PYLCALLRECORD& record, PylThreadContext& context) {
  HTHEME theme = record.Theme;
  // Must live until the send has returned, since theme may be its handle.
  ActionTheme own(handle, context);
  if (record.Workflow) {
    if (PylTheme* created = own.block()) {
      std::memcpy(created->themeId, record.ThemeId, PYL_THEME_ID_SIZE);
      created->idSet = 1;
      own.lendResponseWorkflow(record.Workflow);
      theme = own.handle();
    }
  }
  const PYLERRMSGDATA& data = record.MessageData;
  ActionPut put(handle, record,
                {data.pNotifyMsg, data.NotifyMsgLen, data.pNotifyTag, data.NotifyTagLen},
                "Building Notify Message data");
  // Looked up only after the theme is chosen, so that the options work on the block of the theme
  // that is sent on.
  put.setOptions(kNotifyOptions, record.NotifyApiProfile,
                 handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE));
  // No service is named, here or in the send control.
  if (!put.check(theme, nullptr)) return false;
  alignFormat(put.message());
  PylSendControl send;
  pylBuildSendCtl(handle, nullptr, &put.control(), theme, PYLSEND_RESPONSE, &send);
  return pylSendMessage(handle, &send, &put.message()) != 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void ErrorActionNotify(HPYL handle, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorActionNotify, "hPyl=%X record=%p", handle,
                    static_cast<void*>(record));
  ActionTarget target(handle);
  if (!target || !record) return;
  // Declared before the send so that errors raised while notifying do not replace the failed
  // call's status.
  SavedErrorStatus saved(*target.context);
  if (sendNotify(handle, *record, *target.context)) record->PerformedActions |= PYLACTION_NOTIFY;
}
