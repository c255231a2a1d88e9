// One send pass over an exit chain: the service chain's two passes and the
// web chain's pass differ only in the rules below.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"

struct PylSendControl;

namespace pyl {

// How the theme's persistent trailers no exit took go with the message.
enum class PersistentForward {
  kQueue,   // marked as handed out and queued as persistent service trailers
  kAppend,  // left unmarked and appended to the send's block as version 2
};

struct SendPassRules {
  uint32_t chain;           // PYLXTYPE_SERVICE or PYLXTYPE_WEB
  bool byPhase;             // an exit takes part only in the phase its options name
  bool actionsOnlyIfAsked;  // an exit asking for no action gets no action pass
  uint32_t forwardPhase;    // the phase after which the persistent trailers go
  PersistentForward forward;
};

// Runs the chain on the send from head to tail, then forwards the theme's
// persistent trailers unless the send already carries them. 1, or 0 with
// the error recorded (the first failing exit ends the pass); 0 without a
// record for a missing connection, send or message.
int32_t runSendPass(HPYL handle, PylSendControl* send, PYLMSG_3* message, uint32_t phase,
                    const SendPassRules& rules);

}  // namespace pyl
