// Operations on workflows. Every operation makes a new library block and
// frees or leaves the old one as each says.
#pragma once

#include <cstdint>

#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"

// Flags of pylModifyWorkflow.
inline constexpr uint32_t PYLWF_TRANSFORM_INSERT = 0x1;
inline constexpr uint32_t PYLWF_CLIENT_ROUTE_ONLY = 0x2;

// Flags of pylValidateWorkflow.
inline constexpr uint32_t PYLWF_TRANSFORMATION = 0x20;
inline constexpr uint32_t PYLWF_BRIDGE = 0x40;
inline constexpr uint32_t PYLWF_CHECK_NAMES = 0x80;
inline constexpr uint32_t PYLWF_SKIP_LAST_NAME = 0x100;

// Send flag: the send owns its workflow and releases it afterwards.
inline constexpr uint32_t PYLSEND_OWNS_WORKFLOW = 0x8;
// Receive flags read by the message status.
inline constexpr uint32_t PYLRECV_NATIVE = 0x4;
inline constexpr uint32_t PYLRECV_NO_RESPONSE = 0x20;

// Message status bits.

// A new version 5 workflow with room for `routes` routes, a block of the
// calling thread's context; the service, when given, fills the service
// record. The workflow *workflow held is freed. 1 or 0.
int32_t pylReallocateWorkflow(HPYL handle, const PYLSERVICE* service, uint32_t routes,
                              PYLWFLOW_5** workflow);

// Replaces *first by first's routes followed by second's (all, or with
// PYLWF_CLIENT_ROUTE_ONLY only its last route when that is a client), under
// second's service record. *first may hold null. 1 or 0.
int32_t pylModifyWorkflow(HPYL handle, uint32_t flags, PYLWFLOW_5** first,
                          const PYLWFLOW_5* second);

// Replaces *workflow by a new workflow holding only its route back to the
// client; the given workflow is not freed. 1 or 0.
int32_t pylRouteRtnToClient(HPYL handle, PYLWFLOW_5** workflow);

// Puts the transformation workflow's routes in front of the send's
// workflow. On success the send owns the new workflow (which *transform
// also holds) and a workflow it owned before is freed; on failure nothing
// changes but the recorded error.
void pylInsertXForm(HPYL handle, uint32_t& sendFlags, PYLWFLOW_5*& sendWorkflow,
                    PYLWFLOW_5** transform);

// 1 when the workflow may be used, else 0 with the error recorded.
int32_t pylValidateWorkflow(HPYL handle, uint32_t flags, PYLWFLOW_5* workflow);

// A copy in the version 3 or 4 layout, a block of the connection. 1 or 0.
int32_t pylCoreBuildWFlow(HPYL handle, const PYLWFLOW_5* workflow, uint32_t version, void** copy);

// The Status of a received message from the receive flags and the received
// workflow.
int32_t pylMessageStatus(uint32_t receiveFlags, const PYLWFLOW_5* receivedWorkflow);
