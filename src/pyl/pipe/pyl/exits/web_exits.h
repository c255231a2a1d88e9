// The web exits of a send: called once when the first route needs a
// transformation, before a transformation service is looked for.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"

struct PylSendControl;

// Runs the connection's web chain on the send, then forwards the theme's
// unmarked persistent trailers. A web exit that provides the
// transformation sets route flag 0x4 on the first route. 1, or 0 with the
// error recorded (the first failing exit ends the pass).
int32_t pylWebOnSend(HPYL handle, PylSendControl* send, PYLMSG* message);
