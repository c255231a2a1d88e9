// The end of every put and get: the outputs written back into the caller's
// records of their own version, what the profile supplied released, and
// the theme settled.
#include <cstring>

#include "checks_profiles/profiles.h"
#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "ete/ete_reporting.h"
#include "ete/ete_road.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The main error result of the call (all 0 after a success) and, for a
// version 3 record of a connection, the termination flag: set when the
// options allow termination and a system-management exit asks for it.
template <class Options>
void writeCallOutputs(HPYL handle, Options* caller, uint32_t signature,
                      const PylThreadContext* context, const CallParties& parties,
                      bool allowTerminate) {
  if (!caller || !context || caller->Signature != signature || caller->Version < PYLOPT_VERSION_2)
    return;
  const PYLSUBERROR& main = context->errorStatus.Main;
  caller->CompCode = static_cast<int32_t>(main.CompCode);
  caller->ReturnCode = static_cast<int32_t>(main.ReturnCode);
  caller->OpType = static_cast<int32_t>(main.OpType);
  caller->Reason = static_cast<int32_t>(main.Reason);
  if (caller->Version < PYLOPT_VERSION_3 || !parties.connection) return;
  caller->TermRequested = 0;
  uint32_t terminate = 0;
  if (allowTerminate) pylEteCheckTermination(handle, &terminate);
  if (terminate) caller->TermRequested = 1;
}

template <class Options>
void writeFromIls(Options* caller, uint32_t signature, const Options* used) {
  if (caller && used && caller->Signature == signature && caller->Version >= PYLOPT_VERSION_3)
    caller->hFromILS = used->hFromILS;
}

// Releases a library buffer the caller's descriptor holds after the send.
void freeCallerBuffer(HPYL handle, PYLBUFFER& buffer) {
  if (buffer.Status != PYLBUFFER_LIBRARY) return;
  pylBufferRelease(handle, buffer.pBuffer);
  buffer = PYLBUFFER{};
}

void settlePutTheme(HPYL handle, PylThreadContext* context, const PYLPUTCTL& control) {
  bool sent = control.Flags & PYLPUTCTL_SENT;
  if (sent && (control.Flags & PYLPUTCTL_NEW_THEME)) {
    pylThemeRegister(control.hTheme);
    if (control.phTheme) *control.phTheme = control.hTheme;
  }
  if (sent && (control.Flags & PYLPUTCTL_CLOSE_THEME)) {
    if (control.phTheme) *control.phTheme = 0;
    eteThemeClosing(handle, control.hTheme);
    pylThemeClose(context, control.hTheme, themeStillNamed(control.hTheme, control.checkedTheme));
  }
  if (!sent && (control.Flags & PYLPUTCTL_NEW_THEME)) pylThemeRelease(context, control.hTheme);
}

// A get of a request with the close option told the exits of the close
// when it reported it.
bool closeReported(const PylThreadContext* context, const PYLGETCTL& control) {
  return context && context->callType == PYLCALLTYPE_GETREQUEST && control.pGetOptions &&
         (control.pGetOptions->ReceiveOptions & PYLGOPT_CLOSETHEME);
}

void settleGetTheme(HPYL handle, PylThreadContext* context, PYLGETCTL& control) {
  bool received = control.Flags & PYLGETCTL_RECEIVED;
  if (received && (control.Flags & PYLGETCTL_NEW_THEME)) {
    if (control.hTheme == control.hReceivedTheme) {
      pylThemeRegister(control.hTheme);
    } else {
      pylThemeRelease(context, control.hTheme);
      control.hTheme = control.hReceivedTheme;
    }
    if (control.phTheme) *control.phTheme = control.hTheme;
  }
  if (received && (control.Flags & PYLGETCTL_CLOSE_THEME)) {
    if (control.phTheme) *control.phTheme = 0;
    if (!closeReported(context, control)) eteThemeClosing(handle, control.hTheme);
    pylThemeClose(context, control.hTheme);
  }
  if (!received && (control.Flags & PYLGETCTL_NEW_THEME)) pylThemeRelease(context, control.hTheme);
}

int32_t receivedLength(int32_t length) { return length == -1 ? 0 : length; }

// Every field of the caller's message version, from the received one.
void writeReceivedMessage(const PYLMSG& work, PYLMSG& caller, uint32_t flags,
                          const PYLGETOPT* callerOptions) {
  caller.MsgType = work.MsgType;
  caller.Status = work.Status;
  caller.Priority = work.Priority;
  caller.Persistence = work.Persistence;
  caller.Feedback = work.Feedback;
  caller.Expiry = work.Expiry;
  caller.CodePage = work.CodePage;
  caller.Encoding = work.Encoding;
  caller.Format = work.Format;
  std::memcpy(caller.MsgId, work.MsgId, PYL_ID_SIZE);
  std::memcpy(caller.CorrelId, work.CorrelId, PYL_ID_SIZE);
  caller.MsgLen = receivedLength(work.MsgLen);
  caller.MsgBuffer = work.MsgBuffer;
  caller.TagLen = receivedLength(work.TagLen);
  caller.TagBuffer = work.TagBuffer;
  if (flags & PYLCTL_MSG_V1) return;
  caller.TimeStamp = work.TimeStamp;
  caller.BackoutCount = work.BackoutCount;
  std::memcpy(caller.FormatName, work.FormatName, PYL_TEXT_FIELD);
  bool currentOptions = callerOptions && callerOptions->Signature == PYLGETOPT_SIGNATURE &&
                        callerOptions->Version >= PYLOPT_VERSION_3;
  if (!currentOptions || (flags & PYLCTL_MSG_V2)) return;
  std::memcpy(caller.SubjectName, work.SubjectName, sizeof caller.SubjectName);
  std::memcpy(caller.MsgName, work.MsgName, sizeof caller.MsgName);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylProfilePutCleanUp(HPYL handle, PylThreadContext* context, PYLPUTCTL* control,
                          PYLMSG* callerMessage, PYLPUTOPT* callerOptions,
                          const PYLPUTOPT* sendOptions) {
  PYL_CORE_STEP(fid::ProfilePutCleanUp, "hPyl=%X control=%p", handle, control);
  CallParties parties = callParties(handle);
  const bool allowTerminate = sendOptions && (sendOptions->Options & PYLPOPT_ALLOWTERMINATE);
  writeCallOutputs(handle, callerOptions, PYLPUTOPT_SIGNATURE, context, parties, allowTerminate);
  writeFromIls(callerOptions, PYLPUTOPT_SIGNATURE, sendOptions);
  if ((control->Flags & PYLPUTCTL_CHECKED) && callerMessage) {
    const PYLMSG& work = control->WorkMessage;
    callerMessage->MsgType = work.MsgType;
    std::memcpy(callerMessage->MsgId, work.MsgId, PYL_ID_SIZE);
    std::memcpy(callerMessage->CorrelId, work.CorrelId, PYL_ID_SIZE);
    if (!(control->Flags & PYLPUTCTL_MSG_V1)) callerMessage->TimeStamp = work.TimeStamp;
  }
  if (control->Flags & PYLPUTCTL_PROFILE_MSG)
    pylBufferRelease(handle, control->WorkMessage.MsgBuffer.pBuffer);
  if (control->Flags & PYLPUTCTL_PROFILE_TAG)
    pylBufferRelease(handle, control->WorkMessage.TagBuffer.pBuffer);
  bool sent = control->Flags & PYLPUTCTL_SENT;
  if (sent && (control->Flags & PYLPUTCTL_FREEBUFFER) && callerMessage) {
    freeCallerBuffer(handle, callerMessage->MsgBuffer);
    freeCallerBuffer(handle, callerMessage->TagBuffer);
  }
  settlePutTheme(handle, context, *control);
}

void pylProfileGetCleanUp(HPYL handle, PylThreadContext* context, PYLGETCTL* control,
                          PYLMSG* callerMessage, PYLGETOPT* callerOptions,
                          const PYLGETOPT* receiveOptions) {
  PYL_CORE_STEP(fid::ProfileGetCleanUp, "hPyl=%X control=%p", handle, control);
  CallParties parties = callParties(handle);
  const bool allowTerminate =
      receiveOptions && (receiveOptions->ReceiveOptions & PYLGOPT_ALLOWTERMINATE);
  writeCallOutputs(handle, callerOptions, PYLGETOPT_SIGNATURE, context, parties, allowTerminate);
  writeFromIls(callerOptions, PYLGETOPT_SIGNATURE, receiveOptions);
  if ((control->Flags & PYLGETCTL_CHECKED) && callerMessage)
    writeReceivedMessage(control->WorkMessage, *callerMessage, control->Flags, callerOptions);
  if (control->Flags & PYLGETCTL_KEPT_BUFFER) pylBufferRelease(handle, control->pKeptBuffer);
  settleGetTheme(handle, context, *control);
}
