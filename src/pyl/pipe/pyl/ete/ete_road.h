// Where the core's send and receive meet end-to-end tracking: the status
// asked before a request, the names and event of a send, and the reports
// after the put and after the get.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

struct PYLMSG;
struct PylSendControl;
struct PylReceiveControl;

namespace pyl {
struct PylConnection;
struct PylTheme;

// Before a request is put: the exits say how it is tracked.
void eteCheckRequestStatus(HPYL handle, PylConnection& connection, const PylSendControl& send);

// Once the theme's end-to-end flags are set for a send: the names tracking
// uses.
void eteNameTheme(const PylConnection& connection, const PylSendControl& send, PylTheme& theme);

// Just before the put: the theme's origin and message text, its tag and the
// send's event.
void eteBeforePut(HPYL handle, PylConnection& connection, const PylSendControl& send,
                  const PYLMSG& message);

// After a successful put: the in-flight and performance reports.
void eteAfterPut(HPYL handle, const PylConnection& connection, const PylSendControl& send,
                 const PYLMSG& message);

// Before a get: whether it only browses.
void eteStartReceive(PylConnection& connection, const PylReceiveControl& receive);

// After a successful get: the in-flight, performance and accumulated
// reports, and the tag and close report of a theme the get closes.
void eteAfterReceive(HPYL handle, PylConnection& connection, const PylReceiveControl& receive,
                     const PYLMSG& message);

// A put or get that closes its theme, just before the close: the exits let
// go of what they keep for the theme. The call reported its own event, so
// no close event is added.
void eteThemeClosing(HPYL handle, HTHEME theme);

}  // namespace pyl
