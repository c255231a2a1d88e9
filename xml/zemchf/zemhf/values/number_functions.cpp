// Numbers and booleans of fields as C values; each function is a shell
// over one ZemField getter or setter.
#include <cstdint>

#include "core/raise.h"
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "handles/handle_checks.h"
#include "records/opt_checks.h"
#include "values/field_access.h"
#include "zemhf/zemhf.h"
#include "zemphf/zem_access.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using zemhf::checkReserved;

// The C type a getter fills and the ZemField overload that fills it;
// *secret tells whether the field holds one, when asked.
template <typename C, typename Field>
void getNumber(ZEMHANDLE handle, const char* name, C* value, const ZEMFLDOPT* opt,
               const void* reserved, const char* function, bool* secret) {
  checkReserved(reserved, function);
  zemhf::checkValue(value, function);
  zemhf::zemMhCheckOpt(opt, 0, 0);
  Field read{};
  const ZemField located = zemhf::locateField(handle, name, opt);
  located.get(read);
  *value = static_cast<C>(read);
  if (secret) *secret = ZemFieldAccess::holdsSecret(located);
}

// What a setter's argument record shows of its value.
bool inputSecret(const zemhf::CallFrame& frame, ZEMHANDLE handle, const char* name) {
  return frame.on(zemhf::TRACE_INPUT) && zemhf::writesSecret(handle, name);
}

template <typename Field>
void setNumber(ZEMHANDLE handle, const char* name, Field value, const ZEMFLDOPT* opt,
               const void* reserved, const char* function) {
  checkReserved(reserved, function);
  zemhf::zemMhCheckOpt(opt, 0, 0);
  zemhf::locateField(handle, name, opt).set(value);
}

}  // namespace

#define ZEMHF_NUMBER_GETTER(function, CType, FieldType)                                      \
  int function(ZEMHANDLE message, const char* fieldName, CType* value, const ZEMFLDOPT* opt, \
               void* reserved) {                                                             \
    ZEMHF_FRAME;                                                                             \
    const zemhf::ObjName name(fieldName);                                                    \
    return frame.run([&] {                                                                   \
      zemhf::traceValueArgs(frame, "message", message, name.get(), value, opt);              \
      bool secret = false;                                                                   \
      getNumber<CType, FieldType>(message, name.get(), value, opt, reserved, #function,      \
                                  frame.on(zemhf::TRACE_OUTPUT) ? &secret : nullptr);        \
      frame.results().value("*value", *value, secret);                                       \
    });                                                                                      \
  }

#define ZEMHF_NUMBER_SETTER(function, CType, FieldType)                                       \
  int function(ZEMHANDLE message, const char* fieldName, CType value, const ZEMFLDOPT* opt,   \
               void* reserved) {                                                              \
    ZEMHF_FRAME;                                                                              \
    const zemhf::ObjName name(fieldName);                                                     \
    return frame.run([&] {                                                                    \
      zemhf::traceValueArgs(frame, "message", message, name.get(), value, opt,                \
                            inputSecret(frame, message, name.get()));                         \
      setNumber<FieldType>(message, name.get(), static_cast<FieldType>(value), opt, reserved, \
                           #function);                                                        \
    });                                                                                       \
  }

// The platform's long of the API is 32 bits: Long and Int32 are one road.
ZEMHF_NUMBER_GETTER(zemGetLong, int32_t, int)
ZEMHF_NUMBER_GETTER(zemGetULong, uint32_t, unsigned int)
ZEMHF_NUMBER_GETTER(zemGetInt32, int32_t, int)
ZEMHF_NUMBER_GETTER(zemGetUInt32, uint32_t, unsigned int)
ZEMHF_NUMBER_GETTER(zemGetInt64, ZEMINT64, ZEMINT64)
ZEMHF_NUMBER_GETTER(zemGetUInt64, ZEMUINT64, ZEMUINT64)
ZEMHF_NUMBER_GETTER(zemGetDouble, double, double)
ZEMHF_NUMBER_SETTER(zemSetLong, int32_t, int)
ZEMHF_NUMBER_SETTER(zemSetULong, uint32_t, unsigned int)
ZEMHF_NUMBER_SETTER(zemSetInt32, int32_t, int)
ZEMHF_NUMBER_SETTER(zemSetUInt32, uint32_t, unsigned int)
ZEMHF_NUMBER_SETTER(zemSetInt64, ZEMINT64, ZEMINT64)
ZEMHF_NUMBER_SETTER(zemSetUInt64, ZEMUINT64, ZEMUINT64)
ZEMHF_NUMBER_SETTER(zemSetDouble, double, double)

int zemSetBool(ZEMHANDLE field, const char* fieldName, int32_t value, const ZEMFLDOPT* opt,
               void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    zemhf::traceValueArgs(frame, "field", field, name.get(), value, opt,
                          inputSecret(frame, field, name.get()));
    checkReserved(reserved, "zemSetBool");
    zemhf::zemMhCheckOpt(opt, 0, ZEMFLDOPT_PROPERTY_NIL);
    if (zemhf::asksProperty(opt)) {
      zemhf::chkField(field);
      if (value == 0)
        ZEMHF_RAISE(ZEMRC_INVALID_PARAM, "Only TRUE can be set to the NIL property", "zemSetBool");
      zemhf::locateField(field, name.get(), opt).setNil();
      return;
    }
    zemhf::locateField(field, name.get(), opt).setBool(value != 0);
  });
}

int zemGetBool(ZEMHANDLE field, const char* fieldName, int32_t* value, const ZEMFLDOPT* opt,
               void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    zemhf::traceValueArgs(frame, "field", field, name.get(), value, opt);
    checkReserved(reserved, "zemGetBool");
    zemhf::checkValue(value, "zemGetBool");
    zemhf::zemMhCheckOpt(opt, 0, ZEMFLDOPT_PROPERTY_NIL);
    const ZemField located = zemhf::locateField(field, name.get(), opt);
    *value = (zemhf::asksProperty(opt) ? located.isNil() : located.getBool()) ? 1 : 0;
    const bool secret = frame.on(zemhf::TRACE_OUTPUT) && ZemFieldAccess::holdsSecret(located);
    frame.results().value("*value", *value, secret);
  });
}
