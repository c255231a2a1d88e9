// Inline-service data: small private buffers, keyed by (ILS type, method),
// that applications and exits exchange through an HPYLILS.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

namespace pyl {
struct PylThreadContext;
}

// Flags and options.
inline constexpr uint32_t PYLILS_CREATE = 0x1;  // pylILSDataAccess: new block

struct PYLILSBUF {
  uint32_t IlsType;
  uint32_t Method;
  void* Data;  // context block
  uint32_t Size;
  uint32_t DataLength;  // as given with the buffer
  PYLILSBUF* Next;
  PYLILSBUF* Previous;
};

struct PYLILSDATA {
  uint32_t Signature;  // PYL_ILSDATA_SIGNATURE
  pyl::PylThreadContext* Owner;
  PYLILSBUF* First;
  PYLILSBUF* Last;
  PYLILSBUF* Cursor;
  HPYLILS Previous;
  HPYLILS Next;
};

// Creates a block (PYLILS_CREATE) or checks a handle of the calling thread.
// 1 or 0.
int32_t pylILSDataAccess(uint32_t flags, HPYLILS* handle, PYLILSDATA** block);
void pylILSDataRegister(HPYLILS handle);
int32_t pylILSDataSetBuff(PYLILSDATA* block, uint32_t ilsType, uint32_t method, uint32_t options,
                          const PYLBUFFER* buffer, uint32_t dataLength);
// Store with replace; a 0 handle creates a block, whose handle comes back
// even when the store fails.
int32_t pylILSDataStore(HPYLILS* handle, uint32_t ilsType, uint32_t method, const PYLBUFFER* buffer,
                        uint32_t dataLength);
void pylILSDataClear(PYLILSDATA* block, uint32_t ilsType, uint32_t method);
int32_t pylILSDataGetBuff(PYLILSDATA* block, uint32_t* ilsType, uint32_t* method, uint32_t options,
                          PYLBUFFER* buffer, uint32_t* dataLength);
int32_t pylILSDataRetrieve(HPYLILS handle, uint32_t ilsType, uint32_t method, PYLBUFFER* buffer,
                           uint32_t* dataLength);
void pylILSDataDeRegister(pyl::PylThreadContext* caller, HPYLILS handle);
void pylILSDataRelease(pyl::PylThreadContext* caller, HPYLILS handle);
int32_t pylILSDataClose(pyl::PylThreadContext* caller, HPYLILS handle);
