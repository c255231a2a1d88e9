// The route trailer: the rest of a message's workflow, carried as text in
// its trailer block.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"

// Writer flag: leave out the first route of the first route list written
// (the queue the message is put to).
inline constexpr uint32_t PYLRT_SKIP_FIRST = 0x20;

// Offset of the route trailer's total length (4 digits).
inline constexpr uint32_t PYLRT_LENGTH_OFFSET = 16;
inline constexpr uint32_t PYLRT_HEADER_SIZE = 24;

namespace pyl {
struct RouteTrailerTexts;
}

// The length pylRouteBuildTrailer writes for the same arguments; bridge may
// be null. With measured, the texts measured are kept for the writer.
void pylRouteTrailerSize(HPYL handle, const PYLWFLOW_5* workflow, const PYLWFLOW_5* bridge,
                         uint32_t flags, uint32_t* size,
                         pyl::RouteTrailerTexts* measured = nullptr);

// Writes the trailer (length bytes, the value of pylRouteTrailerSize) at out,
// in the code mode given (PYLCODE_..., the local code by default). measured,
// when given, holds what pylRouteTrailerSize kept for the same arguments
// and the workflows unchanged since.
void pylRouteBuildTrailer(HPYL handle, const PYLWFLOW_5* workflow, const PYLWFLOW_5* bridge,
                          uint32_t flags, uint32_t length, char* out, uint32_t mode = 0,
                          const pyl::RouteTrailerTexts* measured = nullptr);

// Rebuilds the version 5 workflow of a received trailer of trailerLength
// bytes, written in the code mode given (the local code by default), into
// the descriptor's buffer, replacing it (with an application block of the
// thread) when it is too small. Every length is checked against the
// trailer; a bad one is PYLRC_INVALID_TRAILER. 1 or 0.
int32_t pylRouteGetWorkflow(HPYL handle, const char* trailer, uint32_t trailerLength,
                            PYLBUFFER* descriptor, uint32_t mode = 0);

struct PylReceiveControl;

// Rebuilds the workflow of a received message's route trailer (placed by
// the parse of its trailer block) into a new application block: the
// receive's received workflow, whose service and component the theme's
// end-to-end information takes. A get-response must not receive routes. 1
// or 0.
int32_t pylRouteProcessTrailer(HPYL handle, PylReceiveControl* receive);
