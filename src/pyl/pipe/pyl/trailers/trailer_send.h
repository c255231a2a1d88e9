// Building the trailer block of an outgoing message.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"
#include "trailers/trailer_block.h"

struct PYLMSG;

namespace pyl {
struct PylTheme;

// The message trailer record of a send.
PylMsgTrailer messageTrailerOf(const PylSendControl& send, const PYLMSG& message,
                               const PylTheme* theme, uint32_t contentFlags, uint32_t targetLevel);
}  // namespace pyl

// Builds the core trailer block of the send in the thread's core-trailer
// buffer (message trailer, end-to-end trailer, route trailer, main trailer;
// in EBCDIC below target level 300) and stores it in the send control. The
// extra data (tag and identifiers) is not part of the block. 1 or 0.
int32_t pylCoreSetTrailer(HPYL handle, PylSendControl* send, const PYLMSG* message);
