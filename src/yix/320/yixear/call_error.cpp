// An error inside a messaging call of the connector: it becomes a connector
// event id, is kept for the connector's own report and the core resets it.
#include "ear_state.h"
#include "yixerf/yixerf.h"

namespace yixear {
namespace {

constexpr uint32_t kInvalidMessage = 0x80000006;
constexpr uint32_t kSuppressedMessage = 0x8000000C;
constexpr uint32_t kTransient = 0x80000007;
constexpr uint32_t kUnrecognized = 0x8000000B;
constexpr uint32_t kFailed = 2;
constexpr uint32_t kLogAndEms = PYLACTION_LOG | PYLACTION_EMS;

bool userOperationCall(uint32_t callType) {
  return callType == PYLCALLTYPE_PUTREQUEST || callType == PYLCALLTYPE_GETREQUEST ||
         callType == PYLCALLTYPE_GETRESPONSE;
}

}  // namespace

void toConnectorError(PYLSUBERROR& result) {
  uint32_t mapped = yixMapErrorCode(result.ReturnCode);
  if (mapped == 0) mapped = result.OpType < kUserOperation ? kUnrecognized : kInvalidMessage;
  result.Reason = result.ReturnCode;
  result.CompCode = kFailed;
  result.ReturnCode = mapped;
  result.OpType = kUserOperation;
}

int32_t analyseCallError(EarState& state, const PYLERRDETAIL& detail, PYLERRRESULT& result,
                         const CoreServices& core) {
  const PYLEXCEPTION& exception = *detail.pException;
  if (state.pending) {
    core.refuse(1, 1, 4, "yixear called before the previous error was reported");
    return 0;
  }
  const uint32_t callType = static_cast<uint32_t>(exception.ErrorData.CallType);
  if (callType == PYLCALLTYPE_INITIALIZE || callType == PYLCALLTYPE_TERMINATE) return 1;
  const bool userCall =
      userOperationCall(callType) && exception.ErrorData.Error.Main.OpType >= kUserOperation;
  state.exception = exception;
  PYLSUBERROR& main = state.exception.ErrorData.Error.Main;
  toConnectorError(main);
  state.profile = *detail.pProfile;
  if (userCall && main.ReturnCode == kInvalidMessage) {
    main.ReturnCode = kSuppressedMessage;
    state.profile.ActionFlags = kLogAndEms;
    state.pending = 1;
  } else {
    state.profile.ActionFlags = PYLACTION_RESET;
    // A wait a stop cancelled is no error to report either.
    state.pending = main.ReturnCode != kTransient && main.Reason != PYLRC_WAIT_CANCELLED;
  }
  if (state.pending) tracePendingLatched(main.ReturnCode, main.Reason);
  result.pException = &state.exception;
  result.pProfile = &state.profile;
  result.Changes |= PYLERRCHG_EXCEPTION | PYLERRCHG_PROFILE;
  return 1;
}

}  // namespace yixear
