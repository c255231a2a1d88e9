// The value types of the map language: a conversion function under each
// type name ("String", "Date", "QName", ...), the constructors from
// components, and the members of Part of each type (value_members.h).
#pragma once
#include "functions/builtin_func.h"

// The signature of a type's conversion form: one argument of the type.
constexpr ZemMpFuncSignature zemMpConversionSignature(ZemDcTypeId type) {
  return ZemMpFuncSignature{1, 1, type, {{type, 0}}, 0};
}

// "String": any value with a text form, checked at compile time when the
// argument's type is known.
class ZemMpStringConvFunc : public ZemMpBuiltinFunc {
 public:
  ZemMpStringConvFunc();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;
};

// The constructors from components, one routine each.
namespace ZemMpValueCtors {
void duration(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void timeZone(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void date(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void time(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void dateTimeOfDateAndTime(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void dateTime(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void gYearMonth(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void gYear(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void gMonthDay(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void gDay(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void gMonth(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void qNameOfName(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
void qNameOfParts(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);
}  // namespace ZemMpValueCtors
