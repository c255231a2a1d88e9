// The service exits of a connection on send and receive: two passes each,
// the records handed to every exit and the actions an exit asks for.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_service_exit.h"
#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"

namespace pyl {
struct PylExitNode;
struct PylThreadContext;
class PassWorkflowCopy;
class Level3Forms;
}  // namespace pyl

// Per-pass state of a receive pass: the record, its message copy, the
// by-configuration mark and the level 4 workflow copy built in the pass.
struct PylServiceCallState {
  uint32_t byConfiguration;
  PYLSERVRCVE record;  // the version 5 record
  PYLMSG_3 messageCopy;
  PylReceiveControl* receive;
  pyl::PassWorkflowCopy* level4;
  pyl::Level3Forms* level3;
  // The thread's context, looked up once a pass; null: at each call.
  pyl::PylThreadContext* context = nullptr;
};

// All return 1 for success and 0 with the error recorded in the thread
// context (an exit that fails records its own).

// Runs one send pass (phase 0 or 0x200) over the chain from head to tail.
int32_t pylServiceOnSend(HPYL handle, PylSendControl* send, PYLMSG_3* message, uint32_t phase);
// The same, without its trace and failure-trace set-up while both write
// nothing.
int32_t pylServiceOnSendQuiet(HPYL handle, PylSendControl* send, PYLMSG_3* message, uint32_t phase);

// 1 when the first route of the workflow that is no bridge hop leads to a
// native partner.
uint32_t pylSendNativePartner(const PYLWFLOW_5* workflow);

// Fills the version 5 send record and the message copy it points at;
// nativePartner is pylSendNativePartner of the send's workflow.
int32_t pylServicePrepareSend(HPYL handle, PylSendControl* send, const PYLMSG_3* message,
                              PYLSERVSEND* record, PYLMSG_3* copy, uint32_t nativePartner);

// The same for a caller whose own trace is shut: while this one's trace is
// shut and the failure trace off, without their set-up.
int32_t pylServicePrepareSendQuiet(HPYL handle, PylSendControl* send, const PYLMSG_3* message,
                                   PYLSERVSEND* record, PYLMSG_3* copy, uint32_t nativePartner);

// Carries out an exit's actions on send; message and copy both take the
// new field values.
int32_t pylServiceSendActions(HPYL handle, PylSendControl* send, PYLSERVACT_2* actions,
                              uint32_t method, PYLMSG_3* message, PYLMSG_3* copy);

// The same for a caller whose own trace is shut: while this one's trace is
// shut and the failure trace off, without their set-up on each call.
int32_t pylServiceSendActionsQuiet(HPYL handle, PylSendControl* send, PYLSERVACT_2* actions,
                                   uint32_t method, PYLMSG_3* message, PYLMSG_3* copy);

// Whether the trace of the send actions is shut for good (then they write
// no trace line whoever carries them out).
bool pylServiceSendTraceShut();

// True for the usual actions, a trailer and nothing else with the send's
// lengths within their buffers: pylServiceSendActions then does no more
// than set the trailer (not persistent) and answer its result.
inline bool pylServiceSendActionsSetTrailerOnly(const PYLSERVACT_2& actions,
                                                const PylSendControl& send) {
  return actions.Actions == PYLSACT_TRAILER &&
         (actions.Trailer.BufLen == 0 || actions.Trailer.pBuffer) &&
         send.msgLength <= send.msgBufferSize && send.tagLength <= send.tagBufferSize;
}

// Runs one receive pass over the chain from tail to head.
int32_t pylServiceOnReceive(HPYL handle, PylReceiveControl* receive, PYLMSG_3* message,
                            uint32_t phase);
// The same, without its trace and failure-trace set-up while both write
// nothing.
int32_t pylServiceOnReceiveQuiet(HPYL handle, PylReceiveControl* receive, PYLMSG_3* message,
                                 uint32_t phase);

// Fills the version 5 receive record and clears every node's called mark.
int32_t pylServicePrepareRcve(HPYL handle, PylReceiveControl* receive, const PYLMSG_3* message,
                              PYLSERVRCVE* record, PYLMSG_3* copy);

// Calls one exit on receive and carries out its actions.
int32_t pylServiceRcveDoCall(HPYL handle, PylServiceCallState* state, pyl::PylExitNode* node,
                             PYLMSG_3* message);

// Carries out an exit's actions on receive.
int32_t pylServiceRcveActions(HPYL handle, pyl::PylExitNode* node, PylReceiveControl* receive,
                              PYLSERVACT_2* actions, PYLMSG_3* message, PYLMSG_3* copy);
