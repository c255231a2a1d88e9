// The directory look-ups: every configuration question of the core, asked
// of the connection's directory exits in chain order. All return nonzero for
// success and 0 for failure with the error in the thread context. A handle
// that leads to no connection counts as a connection without directory
// exits.
#pragma once

#include <cstdint>

#include "core/exit_registry.h"
#include "pyl/pyl_directory_exit.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"

struct PYLAPPDEF;
struct PylSendControl;
namespace pyl {
struct PylRoute;
}

// The route of a service: a new workflow of the thread that the caller owns
// (flags PYLSVC_...; PYLSVC_CORE_LOOKUP is always added); *answeredBy (when
// given) the exit that gave it.
int32_t pylServiceLookUp(HPYL handle, const PYLSERVICE* service, uint32_t flags,
                         PYLSMCTRL_3* smCtrl, PYLWFLOW_5** workflow,
                         const pyl::PylExitNode** answeredBy = nullptr);

// The workflow to the subnet of a route name, stored as the route's bridge
// workflow (a workflow held there before is released).
int32_t pylBridgeLookUp(HPYL handle, const char* routeName, pyl::PylRoute* route);

// Fills the message-format details of a format.
int32_t pylMsgFormatLookUp(HPYL handle, const char* format, PYLMSGFMTDTL* details,
                           const char* target, uint32_t checkOutputList);

// Whether the format must be transformed for the workflow's first route:
// *needed is 0, or 1 when an exit says so. Fails silently when no exit
// answers; *exitsFailed (when given) tells a failure of the exits, whose
// error is recorded, from that.
int32_t pylTransformLookUp(HPYL handle, const PYLWFLOW_5* workflow, const char* format,
                           int32_t* needed, bool* exitsFailed = nullptr);
// The same for a send: its workflow and the message's format name.
int32_t pylTransformCheck(HPYL handle, const PylSendControl* send, const PYLMSG* message,
                          int32_t* needed, bool* exitsFailed = nullptr);

// The element's initialisation details and exit libraries; the answering
// exit's method becomes the connection's directory method, and the subnet
// of the input queue is looked up.
int32_t pylInitRecdLookUp(HPYL handle, const PYLAPPDEF* appDef, int32_t elementType,
                          PYLINITDTL* details, PylExitNames& exitNames);

// Fills the connection's subnet record for the subnet of the queue name; a
// subnet no exit knows gets the dead-letter queue as exception service.
int32_t pylSubNetLookUp(HPYL handle, const char* queueName);

int32_t pylNodeLookUp(HPYL handle, const char* nodeName, PYLNODEREC* node);
int32_t pylErrProfileLookUp(HPYL handle, const char* name, PYLERRPROFILE* profile);
int32_t pylGetProfileLookUp(HPYL handle, const char* name, PYLGETPROFILE* profile);
int32_t pylPutProfileLookUp(HPYL handle, const char* name, PYLPUTPROFILE* profile);
// Finds the one "InitProfile" entry of the name and reads it into profile
// (cleared first).
int32_t pylInitProfileLookUp(HPYL handle, const char* name, PYLINITPROFILE* profile);

// The applications' directory calls.
int32_t pylGenLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result);
int32_t pylItemLookUp(HPYL handle, const PYLDIRITEMREQ_1* request, PYLBUFFER* item);
int32_t pylCoreItemLookUp(HPYL handle, const PYLDIRXITEMREQ* request, PYLBUFFER* item);
int32_t pylUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
int32_t pylDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
int32_t pylModCount(HPYL handle, uint32_t* count);
// Sets the queue of a service through the first exit that can.
int32_t pylSetLdapService(HPYL handle, const char* service, const char* queue);
