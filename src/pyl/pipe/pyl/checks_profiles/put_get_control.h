// The control records a put or a get function builds for one call. The
// profile step points them at version 3 working copies of the caller's
// message and options; every later step reads those, and only the clean-up
// writes back into the caller's records.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_types.h"

// The flags that say which version the caller's message is, the same in
// both control records.
inline constexpr uint32_t PYLCTL_MSG_V1 = 0x1;
inline constexpr uint32_t PYLCTL_MSG_V2 = 0x200;

// Flags of a put control record.
inline constexpr uint32_t PYLPUTCTL_MSG_V1 = PYLCTL_MSG_V1;
inline constexpr uint32_t PYLPUTCTL_CHECKED = 0x2;      // the message passed the check
inline constexpr uint32_t PYLPUTCTL_PROFILE_MSG = 0x4;  // the profile supplied the data
inline constexpr uint32_t PYLPUTCTL_PROFILE_TAG = 0x8;  // the profile supplied the tag
inline constexpr uint32_t PYLPUTCTL_FREEBUFFER = 0x10;
inline constexpr uint32_t PYLPUTCTL_SENT = 0x20;
inline constexpr uint32_t PYLPUTCTL_NEED_SERVICE = 0x40;
inline constexpr uint32_t PYLPUTCTL_NEW_THEME = 0x80;
inline constexpr uint32_t PYLPUTCTL_CLOSE_THEME = 0x100;
inline constexpr uint32_t PYLPUTCTL_MSG_V2 = PYLCTL_MSG_V2;

namespace pyl {
struct PylTheme;
}

struct PYLPUTCTL {
  uint32_t Flags;  // PYLPUTCTL_...
  PYLMSG WorkMessage;
  PYLMSG* pMessage;  // the caller's, then the working message
  PYLSYNC DefaultSync;
  PYLSYNC* pSync;  // the caller's, else the default sync record
  PYLPUTOPT WorkOptions;
  PYLPUTOPT* pPutOptions;  // the caller's, then the working options
  HTHEME hTheme;           // theme in use
  HTHEME* phTheme;         // the caller's theme pointer, may be null
  // hTheme's block as this call checked or made it, so that its close
  // need not look it up again; null before.
  const pyl::PylTheme* checkedTheme;
};

// Flags of a get control record.
inline constexpr uint32_t PYLGETCTL_MSG_V1 = PYLCTL_MSG_V1;
inline constexpr uint32_t PYLGETCTL_CHECKED = 0x2;
inline constexpr uint32_t PYLGETCTL_RETAIN = 0x4;       // the options ask for retaintheme
inline constexpr uint32_t PYLGETCTL_KEPT_BUFFER = 0x8;  // the receive keeps a buffer
inline constexpr uint32_t PYLGETCTL_RECEIVED = 0x20;
inline constexpr uint32_t PYLGETCTL_NEW_THEME = 0x40;
inline constexpr uint32_t PYLGETCTL_CLOSE_THEME = 0x80;
inline constexpr uint32_t PYLGETCTL_MSG_V2 = PYLCTL_MSG_V2;

struct PYLGETCTL {
  uint32_t Flags;  // PYLGETCTL_...
  PYLMSG WorkMessage;
  PYLMSG* pMessage;
  PYLSYNC DefaultSync;
  PYLSYNC* pSync;
  PYLGETOPT WorkOptions;
  PYLGETOPT* pGetOptions;
  void* pKeptBuffer;      // library buffer of the receive (PYLGETCTL_KEPT_BUFFER)
  HTHEME hTheme;          // theme in use
  HTHEME hReceivedTheme;  // theme of the received message
  HTHEME* phTheme;        // the caller's theme pointer, may be null
};
