// Checks of the caller's records before a put or a get, and of single
// records for the other calls of the function API. Each returns 1 when the
// record passes and 0 with the error recorded (operation type 0, the return
// code as reason, error type PYLETYPE_API).
#pragma once

#include <cstdint>

#include "checks_profiles/put_get_control.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

// Flags of pylVerifyMessage.
inline constexpr uint32_t PYLVMSG_LENGTHS = 0x1;      // the put's length checks
inline constexpr uint32_t PYLVMSG_OWNER_CHECK = 0x2;  // both buffers: owner-thread check
// Flag of pylVerifyBuffer.
inline constexpr uint32_t PYLVBUF_OWNER_CHECK = 0x1;

// Default theme bits the put and get functions pass.
inline constexpr uint32_t PYL_PUT_REQUEST_THEME_DEFAULTS = 0x60;   // newtheme, retaintheme
inline constexpr uint32_t PYL_PUT_RESPONSE_THEME_DEFAULTS = 0x90;  // usetheme, closetheme
inline constexpr uint32_t PYL_ERROR_ACTION_THEME_DEFAULTS = 0x50;  // usetheme, retaintheme
inline constexpr uint32_t PYL_GET_REQUEST_THEME_DEFAULTS = 0x60;   // anytheme, retaintheme
inline constexpr uint32_t PYL_GET_RESPONSE_THEME_DEFAULTS = 0x90;  // usetheme, closetheme

// Checks and completes a put on the control record's working copies. The
// service definition is checked only when the record has
// PYLPUTCTL_NEED_SERVICE.
int32_t pylCheckPutParms(HPYL handle, const PYLSERVICE* service, PYLPUTCTL* control,
                         uint32_t defaultOptions);

// Checks and completes a get on the control record's working copies.
int32_t pylCheckGetParms(HPYL handle, PYLGETCTL* control, uint32_t defaultOptions);

// A message definition (any version up to 3) and its two buffers; cuts the
// trailing blanks of a version 2 or 3 message's FormatName.
int32_t pylVerifyMessage(HPYL handle, PYLMSG* message, uint32_t flags);

// A buffer descriptor; one that claims a library block must describe a
// sound application block.
int32_t pylVerifyBuffer(HPYL handle, const PYLBUFFER* buffer, uint32_t flags);

// A security definition with its headers, never read beyond its Length.
int32_t pylVerifySecurity(HPYL handle, const PYLSECDEF* security);

// A sync record: signature and type.
int32_t pylVerifySync(HPYL handle, const PYLSYNC* sync);
