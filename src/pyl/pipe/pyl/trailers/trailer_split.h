// Taking a received message apart: its trailer block, its service trailers
// and the message definition they describe.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"

struct PYLMSG;
struct PYLXGETREC;

// Separates and processes the trailers of the message in the receive's
// message buffer (msgLength bytes): checks it, accepts a native message
// only when allowed, splits the service trailers, parses the core block,
// processes the route trailer, rebuilds the caller's message definition
// and hands an end-to-end trailer over. 1 or 0.
int32_t pylCoreSplitTrailer(HPYL handle, PylReceiveControl* receive, const PYLXGETREC* get,
                            PYLMSG* message);

// Builds a trailer block for a native message in the thread's core-trailer
// buffer, from what the transport reported. 1 or 0.
int32_t pylCoreBuildNativeTrailer(HPYL handle, PylReceiveControl* receive, PylMainTrailer* main);

// Fills the message definition from the parsed trailers and the extra data
// (tag, identifiers) of a split message. 1 or 0.
int32_t pylCoreRebuildMessage(HPYL handle, PylReceiveControl* receive, const PYLXGETREC* get,
                              PYLMSG* message);

namespace pyl {
// The end-to-end event code of a receive.
uint32_t receiveEventCode(int32_t elementType, int32_t msgType, bool peek);
}  // namespace pyl
