// Members of the value types, called with the method syntax; the receiver
// is argument 0. One routine may serve several types: the date and time
// parts read the components every date and time kind carries.
#pragma once
#include "zemdata/object.h"

namespace ZemMpValueMembers {
using Routine = void (*)(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);

// String
void stringSubstr(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void stringSlice(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void stringLen(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void stringAt(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
// Binary
void binarySlice(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void binaryLen(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void binaryAt(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
// Duration (and so TimeZone)
void durationSign(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void durationYears(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void durationMonths(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void durationDays(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void durationHours(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void durationMinutes(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void durationSeconds(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void timeZoneType(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
// Dates and times
void timeZoneOf(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void year(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void month(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void day(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void hour(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void minute(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void second(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
// QName
void nsUri(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void localPart(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void nsPrefix(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void name(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
// Array
void arrayLen(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void arrayAt(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void arraySlice(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
// Fields of a message
void set(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void doc(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void pi(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void getCharacterData(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void setCharacterData(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void setNil(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void isNil(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
void declareNs(ZemDcObjectRef&, VobRc&, int32_t, ZemDcObjectRef*);
}  // namespace ZemMpValueMembers
