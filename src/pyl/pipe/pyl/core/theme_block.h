// The theme block behind an HTHEME.
#pragma once

#include <cstdint>

#include "core/ete_info.h"
#include "core/persistent_trailers.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

struct PYLWFLOW_5;

namespace pyl {

struct PylThreadContext;

inline constexpr int PYL_THEME_ID_SIZE = 24;

struct PylTheme {
  uint32_t signature;  // PYL_THEME_SIGNATURE
  HPYL connection;
  PylThreadContext* owner;
  PylEteInfo ete;
  uint32_t idSet;
  uint8_t themeId[PYL_THEME_ID_SIZE];
  uint8_t requestMsgId[PYL_THEME_ID_SIZE];
  uint32_t requestIdSet;
  int32_t retryCount;
  uint32_t bridgeData[2];
  PylPersistList persistent;
  PYLWFLOW_5* requestWorkflow;
  PYLWFLOW_5* responseWorkflow;
  // The response workflow a later receive replaced, kept for the next
  // receive to fill instead of a new block.
  PYLWFLOW_5* spareWorkflow;
  uint32_t workflowCacheKey[2];
  uint32_t confirmOnArrival;
  uint32_t confirmOnDelivery;
  uint32_t outputListCheck;
  uint32_t workflowRebuilt;  // set when a theme build changed the workflow, cleared by every get
  // The service trailers a bridge received with the message (context
  // block), which its forward carries on.
  void* receivedTrailers;
  uint32_t receivedTrailersLength;
  HTHEME previous;
  HTHEME next;
  // The handle the allocation gave it: its creator takes it from here
  // rather than asking the handle table.
  HTHEME self;
};

}  // namespace pyl

// Flags of pylThemeAccess.
inline constexpr uint32_t PYLTHEME_ALLOCATE = 0x1;
inline constexpr uint32_t PYLTHEME_ANY_OWNER = 0x2;

// Allocates a new unregistered theme (PYLTHEME_ALLOCATE) or checks a theme
// handle against the context's theme list. 1 or 0.
int32_t pylThemeAccess(HPYL handle, uint32_t flags, HTHEME theme, pyl::PylTheme** block);
void pylThemeRegister(HTHEME theme);
void pylThemeDeRegister(pyl::PylThreadContext* caller, HTHEME theme);
void pylThemeRelease(pyl::PylThreadContext* caller, HTHEME theme);
// Checks the handle (pylThemeAccess without connection or flags), then
// deregisters and releases the theme. A caller that has just checked it
// itself, in the same call, passes its block as `checked`.
int32_t pylThemeClose(pyl::PylThreadContext* caller, HTHEME theme,
                      const pyl::PylTheme* checked = nullptr);
namespace pyl {
// `checked` (a block this call checked or made for the theme) while the
// handle still names it, else null: exits run since may have closed it.
const PylTheme* themeStillNamed(HTHEME theme, const PylTheme* checked);
}  // namespace pyl
void pylThemeTerminate(pyl::PylThreadContext* context);
// 1 when the block is registered in the context's theme list; records nothing.
int32_t pylThemeVerify(HPYL handle, const pyl::PylTheme* block);
// The theme of the context whose theme or request identifier equals id.
void pylThemeCheckDuplicate(HPYL handle, const uint8_t* id, pyl::PylTheme** found);

// Gives the theme a new identifier. 1 or 0.
int32_t pylThemeIdCreate(HPYL handle, HTHEME theme);
// The unique 12-byte tail of an identifier. 1 or 0.
int32_t pylThemeIdUnique(HPYL handle, uint8_t* tail);
