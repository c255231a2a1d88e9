// A test double: an error-analysis exit of the interface level given at
// build time that records what it sees and answers as its test says.
#include <array>
#include <stdexcept>

#include "pyl/pyl_error_analysis_exit.h"
#include "pyl/pyl_exception.h"
#include "pyl/pyl_exit_entry.h"
#include "test_exits/error_analysis.h"

namespace {

test_exits::ErrorAnalysisControl control;

int32_t initialise(PYLXCTL* ctl, PYLXINIT*, uint32_t) {
  ctl->HandleContext = reinterpret_cast<uintptr_t>(&control);
  return 1;
}

int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

void see(const PYLERRDETAIL& detail, const PYLERRRESULT& result) {
  ++control.calls;
  control.detailVersion = detail.Version;
  control.resultVersion = result.Version;
  control.disallowed = detail.Disallowed;
  control.msgDataVersion = detail.pMsgData ? detail.pMsgData->Version : 0;
  control.notifyMsgLen = detail.pMsgData ? detail.pMsgData->NotifyMsgLen : 0;
  control.workflowVersion = detail.pWorkflow ? *static_cast<const uint32_t*>(detail.pWorkflow) : 0;
  control.profileActions = detail.pProfile ? detail.pProfile->ActionFlags : 0;
  control.errorReturnCode =
      detail.pException ? detail.pException->ErrorData.Error.Main.ReturnCode : 0;
  if (control.record) control.record(control.context, ERROR_EXIT_LEVEL);
}

int32_t analyse(PYLXCTL*, PYLERRDETAIL* detail, PYLERRRESULT* result) {
  see(*detail, *result);
  if (control.throws) throw std::runtime_error("analysis exit throws");
  const uint32_t version = result->Version;
  *result = control.result;
  result->Version = version;
  return control.answer;
}

const std::array<PYLXFUNC, PYLXERR_FUNCTIONS> kTable{reinterpret_cast<PYLXFUNC>(initialise),
                                                     reinterpret_cast<PYLXFUNC>(terminate),
                                                     reinterpret_cast<PYLXFUNC>(analyse)};

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_ERROR_ANALYSIS, ERROR_EXIT_LEVEL,
                                             ERROR_EXIT_LEVEL, 0, PYLXERR_FUNCTIONS, kTable.data());

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
