// A report by the connector: the actions come from the event's description
// by call type; an error that repeats the last one is not acted on again.
#include <algorithm>
#include <cstring>

#include "ear_state.h"
#include "yixerf/yixerf.h"

namespace yixear {
namespace {

constexpr uint32_t kTextSize = 401;
constexpr uint32_t kDisallowedBit8 = 0x100;
constexpr uint32_t kOtherCallActions = 0xAA5;
constexpr uint32_t kNameSize = 132;

SavedResult primaryResult(const PYLEXCEPTION& exception) {
  const PYLSUBERROR& main = exception.ErrorData.Error.Main;
  return {main.CompCode, main.ReturnCode, main.OpType, main.Reason};
}

bool sameResult(const SavedResult& a, const SavedResult& b) {
  return a.compCode == b.compCode && a.returnCode == b.returnCode && a.opType == b.opType &&
         a.reason == b.reason;
}

bool repeatingError(const EarState& state, const PYLEXCEPTION& exception, const YIXEARDATA& data) {
  return sameResult(state.result, primaryResult(exception)) && state.idLength != 0 &&
         data.ErrorIdLength != 0 && data.ErrorId && state.idLength == data.ErrorIdLength &&
         std::memcmp(state.id, data.ErrorId, data.ErrorIdLength) == 0;
}

void forgetErrorId(EarState& state, const CoreServices& core) {
  if (state.idLength != 0 && state.idBorrowed == 0) core.release(state.id);
  state.id = nullptr;
  state.idLength = 0;
  state.idBorrowed = 0;
}

// Remembers this error as the last one; a failed copy leaves no id, so the
// next report is not taken as its repetition.
void copyErrorId(EarState& state, const PYLEXCEPTION& exception, const YIXEARDATA& data,
                 const CoreServices& core) {
  forgetErrorId(state, core);
  if (data.ErrorIdLength == 0 || !data.ErrorId) return;
  void* copy = core.allocate(data.ErrorIdLength);
  if (!copy) return;
  std::memcpy(copy, data.ErrorId, data.ErrorIdLength);
  state.id = copy;
  state.idLength = data.ErrorIdLength;
  state.result = primaryResult(exception);
}

uint32_t findActions(const yixXcptDesc& desc, uint32_t callType, uint32_t disallowed) {
  switch (callType) {
    case PYLCALLTYPE_PUTREQUEST:
      return desc.Actions[0];
    case PYLCALLTYPE_PUTRESPONSE:
      return desc.Actions[1];
    case PYLCALLTYPE_GETREQUEST:
    case PYLCALLTYPE_GETRESPONSE:
      return desc.Actions[(disallowed & kDisallowedBit8) ? 3 : 2];
    default:
      return kOtherCallActions;
  }
}

// The formatted text as the core's log data, and in the caller's buffer.
void prepareText(EarState& state, uint32_t eventId, const yixXcptDesc& desc, YIXEARDATA& data,
                 const CoreServices& core) {
  char text[kTextSize];
  yixFormatError(desc.Text, data.Inserts[0], data.Inserts[1], data.Inserts[2], data.Inserts[3],
                 text, sizeof text);
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  core.release(state.log.pUserText);
  state.log = PYLLOGDATA{};
  state.log.Signature = PYLLOGDATA_SIGNATURE;
  state.log.Version = PYLLOGDATA_VERSION_1;
  state.log.Severity = eventId >> 30;
  if (void* copy = core.allocate(length + 1)) {
    std::memcpy(copy, text, length + 1);
    state.log.pUserText = static_cast<char*>(copy);
  }
  if (data.TextBuffer && data.TextBufferLength > 0) {
    const uint32_t copied = std::min(length, data.TextBufferLength - 1);
    std::memcpy(data.TextBuffer, text, copied);
    data.TextBuffer[copied] = '\0';
    if (copied == length) data.TextBufferLength = copied;
  }
}

void chooseActions(EarState& state, uint32_t actions, const YIXEARDATA& data,
                   PYLERRRESULT& result) {
  state.profile.ActionFlags = 0;
  if (actions & YIX_ACTION_LOG) {
    state.profile.ActionFlags |= PYLACTION_LOG;
    result.pUserLog = &state.log;
    result.Changes |= PYLERRCHG_USER_LOG;
  }
  if ((actions & YIX_ACTION_ALERT) && data.Alert) {
    state.profile.ActionFlags |= PYLACTION_ALERT;
    result.pAlert = &state.log;
    result.Changes |= PYLERRCHG_ALERT;
  }
  if (actions & YIX_ACTION_EMS) {
    state.profile.ActionFlags |= PYLACTION_EMS;
    const uint32_t length = state.log.pUserText ? std::strlen(state.log.pUserText) : 0;
    PYLUSERDATA& user = state.exception.UserData;
    user.UserBuf.pBuffer = state.log.pUserText;
    user.UserBuf.BufLen = length;
    user.UserBuf.Status = 0;
    user.UserBufLen = static_cast<int32_t>(length);
    std::memset(state.profile.EmsService, 0, sizeof state.profile.EmsService);
    if (data.EmsService) std::strncpy(state.profile.EmsService, data.EmsService, kNameSize - 1);
    result.pException = &state.exception;
    result.Changes |= PYLERRCHG_EXCEPTION;
  }
  result.pProfile = &state.profile;
  result.Changes |= PYLERRCHG_PROFILE;
}

void reportYixError(const EarState& state, uint32_t eventId, const YIXEARDATA& data,
                    const CoreServices& core) {
  yixReportEvent(eventId, data.CustomerTable, data.Inserts[0], data.Inserts[1], data.Inserts[2],
                 data.Inserts[3], data.ConnectorName, nullptr, 0);
  if (data.StorageQueue && *data.StorageQueue && state.log.pUserText)
    core.putToStorageQueue(data.StorageQueue, state.log.pUserText,
                           static_cast<uint32_t>(std::strlen(state.log.pUserText)));
}

YIXEARDATA* userRecord(const PYLEXCEPTION& exception) {
  const PYLUSERDATA& user = exception.UserData;
  if (!(exception.ExceptionFlags & PYLEXC_USER_DATA) || !user.UserBuf.pBuffer ||
      user.UserBufLen != static_cast<int32_t>(sizeof(YIXEARDATA)) ||
      user.UserBuf.BufLen < sizeof(YIXEARDATA))
    return nullptr;
  return static_cast<YIXEARDATA*>(user.UserBuf.pBuffer);
}

}  // namespace

int32_t analyseReport(EarState& state, const PYLERRDETAIL& detail, PYLERRRESULT& result,
                      const CoreServices& core) {
  YIXEARDATA* data = userRecord(*detail.pException);
  if (!data) {
    core.refuse(7, 7, 3, "yixear was passed no user data");
    state.pending = 0;
    return 0;
  }
  if (!state.pending) {
    state.exception = *detail.pException;
    state.exception.ErrorData.CallType = static_cast<int32_t>(data->CallType);
  }
  const PYLEXCEPTION& used = state.exception;
  const uint32_t eventId = used.ErrorData.Error.Main.ReturnCode;
  const bool repeated = repeatingError(state, used, *data);
  if (!repeated) copyErrorId(state, used, *data, core);
  state.profile = *detail.pProfile;
  uint32_t actions = YIX_ACTION_NONE;
  const yixXcptDesc* desc = data->CustomerTable;
  if (!repeated && !data->Suppress) {
    if (!yixFindXcptDesc(eventId, &desc)) {
      state.pending = 0;
      return 0;
    }
    actions = findActions(*desc, static_cast<uint32_t>(used.ErrorData.CallType), detail.Disallowed);
  }
  if (!(actions & YIX_ACTION_NONE)) prepareText(state, eventId, *desc, *data, core);
  chooseActions(state, (actions & YIX_ACTION_NONE) ? 0 : actions, *data, result);
  if (!(actions & YIX_ACTION_NONE) && (actions & YIX_ACTION_LOG))
    reportYixError(state, eventId, *data, core);
  state.pending = 0;
  return 1;
}

}  // namespace yixear
