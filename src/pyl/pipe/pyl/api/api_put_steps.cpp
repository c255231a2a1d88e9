#include "api/api_put_steps.h"

#include <cstring>

#include "api/api_checks.h"
#include "checks_profiles/profiles.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "errors/error_profiles.h"
#include "ete/ete_reporting.h"
#include "trailers/service_trailers.h"

namespace pyl {
namespace {

constexpr int32_t kThemeClosedEvent = 23;

}  // namespace

PYLPUTCTL putControlOf(PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme,
                       uint32_t flags) {
  // The working message and options (1.4 KB) are left for the profile step,
  // which fills them whole before any step reads them.
  PYLPUTCTL control;
  control.Flags = flags;
  control.pMessage = message;
  control.DefaultSync = PYLSYNC{};
  control.pSync = sync;
  control.pPutOptions = options;
  control.hTheme = 0;
  control.phTheme = theme;
  control.checkedTheme = nullptr;
  return control;
}

PYLGETCTL getControlOf(PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme) {
  PYLGETCTL control;
  zeroRecord(control);
  control.pMessage = message;
  control.pGetOptions = options;
  control.pSync = sync;
  control.phTheme = theme;
  return control;
}

void keepFormatsInStep(PYLMSG& caller, PYLPUTCTL& control) {
  keepFormatInStep(*control.pMessage);
  if (&caller != control.pMessage) keepFormatInStep(caller);
}

bool newTheme(HPYL handle, HTHEME& theme, PylTheme** block) {
  PylTheme* created = nullptr;
  if (!pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &created)) return false;
  theme = created->self;
  if (block) *block = created;
  return pylThemeIdCreate(handle, theme) != 0;
}

int32_t putThemeSetUp(ApiCall& call, PYLPUTCTL& control) {
  const uint32_t options = control.pPutOptions->Options;
  PylTheme* theme = nullptr;
  if (options & PYLPOPT_USETHEME) {
    control.hTheme = control.phTheme ? *control.phTheme : 0;
    if (!pylThemeAccess(call.handle, 0, control.hTheme, &theme)) return 0;
  } else {
    control.Flags |= PYLPUTCTL_NEW_THEME;
    if (!newTheme(call.handle, control.hTheme, &theme)) return 0;
  }
  control.checkedTheme = theme;
  if (options & PYLPOPT_CLOSETHEME) control.Flags |= PYLPUTCTL_CLOSE_THEME;
  recordCallTheme(call, control.hTheme, *theme, false);
  theme->confirmOnArrival = (options & PYLPOPT_COA) ? 1 : 0;
  theme->confirmOnDelivery = (options & PYLPOPT_COD) ? 1 : 0;
  return 1;
}

void recordCallTheme(ApiCall& call, HTHEME handle, const PylTheme& theme, bool withWorkflow) {
  PYLCALLRECORD& record = *callRecordOf(call.context);
  record.Theme = handle;
  std::memcpy(record.ThemeId, theme.themeId, sizeof record.ThemeId);
  if (withWorkflow) record.Workflow = theme.responseWorkflow;
}

int32_t endPut(ApiCall& call, PYLPUTCTL& control, PYLMSG* message, PYLPUTOPT* options,
               const PylSendControl& send, int32_t result) {
  pylErrorProfileCall(call.context, result);
  pylServiceFreeTrailer(call.handle);
  pylProfilePutCleanUp(call.handle, call.context, &control, message, options,
                       result ? send.putOptions : nullptr);
  return result;
}

void reportThemeClosed(ApiCall& call, PylTheme& theme, uint32_t callType) {
  PylEteConnection& ete = call.connection->ete;
  ete.closing = 1;
  ete.peeked = 0;
  ete.event.type = kThemeClosedEvent;
  pylEteSetTag(call.handle, &theme, callType);
  pylEteReportEvent(call.handle, &theme);
  // The mark is this close's alone: left set, the exits would take the
  // connection's next put or get for a close too.
  ete.closing = 0;
}

}  // namespace pyl
