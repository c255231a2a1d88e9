// Steps the calls share: formats in step, the theme of a put, the report
// of a closed theme.
#pragma once

#include <cstdint>

#include "api/api_frame.h"
#include "checks_profiles/put_get_control.h"
#include "trailers/send_receive_control.h"

namespace pyl {

struct PylTheme;

// The control record of one put or get over the caller's records.
PYLPUTCTL putControlOf(PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme,
                       uint32_t flags = 0);
PYLGETCTL getControlOf(PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme);

// The working copy and a caller's record that holds a format name.
void keepFormatsInStep(PYLMSG& caller, PYLPUTCTL& control);

// A new theme with its identifier, not yet registered with the context.
bool newTheme(HPYL handle, HTHEME& theme, PylTheme** block = nullptr);

// The theme of a put: the caller's with the use-theme option, else a new
// one; its close mark and confirmation flags from the options. 1 or 0.
int32_t putThemeSetUp(ApiCall& call, PYLPUTCTL& control);

// The call record takes the theme of the call, its identifier and, for a
// response or a report, its response workflow.
void recordCallTheme(ApiCall& call, HTHEME handle, const PylTheme& theme, bool withWorkflow);

// The end of a put after its send: the error profile, the service
// trailers' release, the copy-back and the theme's settling. result.
int32_t endPut(ApiCall& call, PYLPUTCTL& control, PYLMSG* message, PYLPUTOPT* options,
               const PylSendControl& send, int32_t result);

// Tells the system-management exits that the theme closes (the
// connection's current end-to-end event), tagged with the call type.
void reportThemeClosed(ApiCall& call, PylTheme& theme, uint32_t callType);

}  // namespace pyl
