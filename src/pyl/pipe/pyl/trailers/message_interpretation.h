// Interpreting a message the application holds: splitting its trailers into
// a message record, the workflow of its route trailer and, on request, a
// theme to answer within. All return 1 or 0 with the error recorded.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"
#include "trailers/trailer_block.h"

struct PYLWFLOW_5;

// Interpretation options.
inline constexpr uint32_t PYLINTERPRET_THEME = 0x1;

// What the interpretation found (the result record's status word).
inline constexpr uint32_t PYLINTERPRET_MESSAGE = 0x1;
inline constexpr uint32_t PYLINTERPRET_WORKFLOW = 0x2;
inline constexpr uint32_t PYLINTERPRET_THEME_BUILT = 0x8;

// The parts of the interpretation result the core fills.
struct PylInterpretation {
  uint32_t version;    // 1: service trailers are not looked at
  uint32_t status;     // PYLINTERPRET_MESSAGE, ...
  PYLMSG message;      // the caller prepares signature, version 3 and buffers
  PYLBUFFER workflow;  // the route trailer's workflow (replaced when too small)
  HTHEME theme;
};

// Where the parts of a checked message lie (from its main trailer).
struct PylSplitInfo {
  uint32_t trailerFlags;  // PYLTRL_...
  uint32_t userLength;
  uint32_t serviceLength;
  uint32_t extraLength;
};

// Interprets message (length bytes, main trailer at its end) into result.
// callerMessage gives the identifiers and words taken over. options:
// PYLINTERPRET_THEME.
int32_t pylRetrieveDetails(HPYL handle, uint32_t options, const char* message, uint32_t length,
                           const PylSplitInfo* split, const PYLMSG* callerMessage,
                           PylInterpretation* result);

// Fills output from the parsed core block and the message's user data;
// themeId (24 bytes) receives the theme identifier, *themeFlags its flags.
int32_t pylRetrieveMessage(HPYL handle, const PylSplitRecord* core, const char* message,
                           const PylSplitInfo* split, const PYLMSG* callerMessage, PYLMSG* output,
                           uint8_t* themeId, uint32_t* themeFlags);

// Builds and registers a theme holding the identifier; workflow may be null.
int32_t pylRetrieveTheme(HPYL handle, const PylSplitRecord* core, const PYLMSG* message,
                         const PYLWFLOW_5* workflow, const uint8_t* themeId, uint32_t themeFlags,
                         HTHEME* theme);
