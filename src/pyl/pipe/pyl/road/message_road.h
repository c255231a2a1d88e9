// The road of a message through the core: a send from the put function to
// the transport, a receive from the transport back to the get function.
// Every call returns 1, or 0 with the error recorded in the thread context.
#pragma once

#include <cstdint>

#include "checks_profiles/put_get_control.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"

// Fills the send control of a put: the message and options of the put
// control, the theme, the flags the options and extraFlags ask for.
void pylBuildSendCtl(HPYL handle, PYLSERVICE* service, PYLPUTCTL* arguments, HTHEME theme,
                     uint32_t extraFlags, PylSendControl* send);

// Finds the destination, workflow and format, fixes the message type and
// sends. On success the put control is marked PYLPUTCTL_SENT.
int32_t pylSendMessage(HPYL handle, PylSendControl* send, PYLMSG* message);

// Inline services, transformation, conversion, service trailers, the put.
int32_t pylCoreSendMessage(HPYL handle, PylSendControl* send, PYLMSG* message);

namespace pyl {
struct PylRoute;
}

// Lays the message out with all its trailers and hands it to the transport
// on the route, whose block the caller has just looked up for the send's
// connection (one look-up a put).
int32_t pylCorePutMessage(HSTOREQ route, const pyl::PylRoute& block, PylSendControl* send,
                          PYLMSG* message);

// Fills the receive control of a get.
void pylBuildReceiveCtl(HPYL handle, PYLGETCTL* arguments, HTHEME theme, uint32_t extraFlags,
                        PylReceiveControl* receive);

// Receives on the route (the connection's input route). On success the get
// control is marked PYLGETCTL_RECEIVED.
int32_t pylReceiveMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message);

// Gets, looks the format up, runs the inline services around the
// conversion and returns data and tag to the caller.
int32_t pylCoreReceiveMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message);

// The transport get with its retries (advisories, too small a buffer), then
// the split of the trailers. A message that does not fit the allowed buffer
// leaves the needed length in the caller's MsgLen.
int32_t pylCoreGetMessage(HSTOREQ route, PylReceiveControl* receive, PYLMSG* message);

// Sets the received message's Status from the receive flags and the
// workflow received with it.
void pylCoreSetMessageStatus(HPYL handle, const PylReceiveControl* receive, PYLMSG* message);
