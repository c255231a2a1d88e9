// The reports that ask the system-management exits something: alerts,
// the end-to-end status, termination and a theme's tag.
#include <cstddef>
#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/sm_exit_walk.h"
#include "pyl/pyl_ete_exit.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr uint32_t kLowestLevel = 3;
constexpr uint32_t kAskingLevel = 4;  // the level that has termination and tag slots
constexpr uint32_t kStatusVersion = 3;
constexpr uint32_t kLevel3StatusVersion = 2;
constexpr uint32_t kTagVersion = 1;

// Put calls keep the tag they sent; others take the exits' answer as saved.
bool keepsSavedTag(uint32_t callType) { return callType == 1 || callType == 3 || callType == 5; }

}  // namespace
}  // namespace pyl::ete

using namespace pyl;

int32_t pylEteReportAlert(PylThreadContext* context, const void* alert) {
  PYL_CORE_FUNCTION(fid::EteReportAlert, "context=%p alert=%p", static_cast<void*>(context), alert);
  const PylConnection* connection = context ? resolveConnection(context->callInProgress) : nullptr;
  int32_t result = 1;
  if (!connection) PYL_RETURN(result);
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_ALERT)) {
    if (ete::levelOf(node) < ete::kLowestLevel) {
      PYL_TRACE_NOTE("Unsupported ILS interface");
      continue;
    }
    result = ete::callSmSlot<PYLSMALERTFUNC>(fid::EteReportAlert, node, PYLSMSLOT_ALERT, alert);
    if (!result) break;
  }
  PYL_RETURN(result);
}

int32_t pylEteCheckStatus(HPYL handle, PYLETESTATUS* status) {
  PYL_CORE_FUNCTION(fid::EteCheckStatus, "hPyl=%X status=%p", handle, static_cast<void*>(status));
  const PylConnection* connection = resolveConnection(handle);
  int32_t result = 1;
  if (!connection || !status) PYL_RETURN(result);
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_STATUS)) {
    if (ete::levelOf(node) > ete::kLowestLevel) {
      result =
          ete::callSmSlot<PYLSMSTATUSFUNC>(fid::EteCheckStatus, node, PYLSMSLOT_STATUS, status);
    } else {
      PYLETESTATUS copy = *status;
      copy.Version = ete::kLevel3StatusVersion;
      result = ete::callSmSlot<PYLSMSTATUSFUNC>(fid::EteCheckStatus, node, PYLSMSLOT_STATUS, &copy);
      std::memcpy(status, &copy, PYLETESTATUS_SIZE);
      status->Version = ete::kStatusVersion;
    }
    if (!result) break;
  }
  // The names are read as terminated texts afterwards.
  status->Catcher[PYLSMCTRL_NAME - 1] = '\0';
  status->Tag[PYLSMCTRL_NAME - 1] = '\0';
  PYL_RETURN(result);
}

int32_t pylEteCheckTermination(HPYL handle, uint32_t* terminate) {
  PYL_CORE_FUNCTION(fid::EteCheckTermination, "hPyl=%X", handle);
  int32_t result = 1;
  if (!terminate) PYL_RETURN(0);
  *terminate = 0;
  const PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(result);
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_TERMINATION)) {
    if (ete::levelOf(node) < ete::kAskingLevel) continue;
    result = ete::callSmSlot<PYLSMTERMFUNC>(fid::EteCheckTermination, node, PYLSMSLOT_TERMINATION,
                                            terminate);
    if (!result || *terminate) break;
  }
  PYL_RETURN(result);
}

int32_t pylEteSetTag(HPYL handle, PylTheme* theme, uint32_t callType) {
  PYL_CORE_FUNCTION(fid::EteSetTag, "hPyl=%X callType=%u", handle, callType);
  const PylConnection* connection = resolveConnection(handle);
  int32_t result = 1;
  if (!connection || !theme) PYL_RETURN(result);
  PylEteInfo& ete = theme->ete;
  // Every field written whole, then the gap no field covers.
  PYLETETAG record;
  record.Version = ete::kTagVersion;
  record.Flags = (connection->ete.peeked ? PYLETETAG_PEEKED : 0) |
                 (connection->ete.closing ? PYLETETAG_CLOSING : 0);
  record.CallType = callType;
  copyFieldOf(record.Tag, ete.savedTag);
  record.TagValue = ete.tagValue;
  zeroGap(record, offsetof(PYLETETAG, Tag) + sizeof record.Tag, offsetof(PYLETETAG, TagValue));
  bool asked = false;
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_TAG)) {
    if (ete::levelOf(node) < ete::kAskingLevel) continue;
    asked = true;
    result = ete::callSmSlot<PYLSMTAGFUNC>(fid::EteSetTag, node, PYLSMSLOT_TAG, &record);
    if (!result) break;
  }
  // Without an exit to answer, the theme keeps its tag.
  if (!asked) PYL_RETURN(result);
  record.Tag[PYL_NAME_FIELD - 1] = '\0';
  if (result && !ete::keepsSavedTag(callType)) copyFieldOf(ete.savedTag, record.Tag);
  copyFieldOf(ete.tag, record.Tag);
  ete.tagValue = record.TagValue;
  PYL_RETURN(result);
}
