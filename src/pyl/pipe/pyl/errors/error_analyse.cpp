// The walk over the connection's error-analysis exits.
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/exit_guard.h"
#include "core/exit_registry.h"
#include "errors/error_analysis.h"
#include "errors/error_function_ids.h"
#include "errors/saved_error_status.h"
#include "exceptions/exception_trace.h"
#include "pyl/pyl_service_exit.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kOldestMsgDataLevel = 5;  // levels below get message data version 1
constexpr uint32_t kOldestActionLevel = 4;   // levels below get service actions version 2
constexpr uint32_t kNewestResultLevel = 6;   // the only level that sees result version 2
constexpr uint32_t kServiceActionVersion2 = 2;
constexpr uint32_t kServiceActionVersion3 = 3;
constexpr uint32_t kMsgDataVersion1 = 1;

bool analyses(const PylExitNode& node) {
  const PYLXIT& d = node.descriptor;
  return (node.state & PYLXNODE_INITIALISED) && d.FunctionTable &&
         d.FunctionCount > PYLXSLOT_ANALYSE && d.FunctionTable[PYLXSLOT_ANALYSE];
}

// The workflow in the layout of an exit below level 5, released after the
// exit's call.
class ConvertedWorkflow {
 public:
  explicit ConvertedWorkflow(HPYL handle) : handle_(handle) {}
  ~ConvertedWorkflow() {
    if (copy_) pylBufferRelease(handle_, copy_);
  }
  ConvertedWorkflow(const ConvertedWorkflow&) = delete;
  ConvertedWorkflow& operator=(const ConvertedWorkflow&) = delete;

  // False when the copy could not be made.
  bool convert(PYLERRDETAIL& detail, uint32_t level) {
    if (!detail.pWorkflow) return true;
    if (!pylCoreBuildWFlow(handle_, static_cast<PYLWFLOW_5*>(detail.pWorkflow), level, &copy_))
      return false;
    detail.pWorkflow = copy_;
    return true;
  }

 private:
  HPYL handle_;
  void* copy_ = nullptr;
};

// The record versions an exit of the level reads.
void setVersions(PYLERRDETAIL& detail, PYLCALLRECORD& record, uint32_t level) {
  const bool current = level >= kOldestMsgDataLevel;
  detail.Version = current ? PYLERRDETAIL_VERSION_2 : PYLERRDETAIL_VERSION_1;
  record.MessageData.Version = current ? PYLERRMSGDATA_VERSION : kMsgDataVersion1;
  if (detail.pServiceAction)
    detail.pServiceAction->Version =
        level >= kOldestActionLevel ? kServiceActionVersion3 : kServiceActionVersion2;
}

// One exit's call; false when the walk ends here.
bool offerToExit(HPYL handle, PylExitNode& node, PYLERRPROFILE* profile, PYLCALLRECORD* record) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  PYLERRDETAIL detail{};
  pylErrorPrepare(handle, record, profile, &detail);
  PYLERRRESULT result{};
  result.Version = PYLERRRESULT_VERSION_2;
  PYL_TRACE_NOTE("Invoking exit type:[%d] method:[%d]",
                 static_cast<int32_t>(node.descriptor.ExitType), node.descriptor.Method);
  const uint32_t level = node.descriptor.InterfaceLevel;
  setVersions(detail, *record, level);
  ConvertedWorkflow converted(handle);
  if (level < kOldestMsgDataLevel && !converted.convert(detail, level)) return false;
  if (level < kNewestResultLevel) result.Version = PYLERRRESULT_VERSION_1;
  pylFfdcRecord(fid::ErrorAnalyse, PYLFFDC_BEFORE_EXIT_CALL, nullptr, 0);
  const int32_t answer =
      callExitSlot<PYLXANALYSEFUNC>(node.descriptor, PYLXSLOT_ANALYSE, &node.ctl, &detail, &result);
  pylFfdcRecord(fid::ErrorAnalyse, PYLFFDC_AFTER_EXIT_CALL, nullptr, static_cast<uint32_t>(answer));
  result.Version = PYLERRRESULT_VERSION_2;
  PYL_TRACE_NOTE("Return from exit response:[%d] action:[%d]", answer,
                 static_cast<int32_t>(result.Changes));
  return answer != 0 && pylErrorCheckActions(handle, record, &result, profile) != 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylErrorAnalyse(HPYL handle, PYLERRPROFILE* profile, PYLCALLRECORD* record) {
  PYL_CORE_FUNCTION(fid::ErrorAnalyse, "hPyl=%X profile=%p record=%p", handle,
                    static_cast<void*>(profile), static_cast<void*>(record));
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !profile || !record) return;
  SavedErrorStatus saved(*connection->context);
  for (PylExitNode* node = connection->exits.chains[PYLXTYPE_ERROR_ANALYSIS].head; node;
       node = node->next) {
    if (!analyses(*node)) continue;
    if (!offerToExit(handle, *node, profile, record)) break;
  }
}
