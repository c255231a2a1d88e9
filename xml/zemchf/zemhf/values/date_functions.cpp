// Dates, qualified names and durations of fields through their records.
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "handles/handle_checks.h"
#include "records/opt_checks.h"
#include "records/value_checks.h"
#include "values/field_access.h"
#include "values/value_records.h"
#include "zemhf/zemhf.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using zemhf::checkReserved;

// The date and duration functions allow the fraction unit flags.
constexpr uint32_t kFractionFlags = ZEMFLDOPT_MILLISECONDS | ZEMFLDOPT_MICROSECONDS;

// Reads the field into a Value, then fills the record (Record, Value and
// the extra argument of the conversion).
template <typename Value, typename Record, typename Fill>
void readValue(ZEMHANDLE handle, const char* name, Record* record, const ZEMFLDOPT* opt,
               const void* reserved, uint32_t allowedFlags, const char* function, Fill fill) {
  checkReserved(reserved, function);
  zemhf::zemMhCheckValue(record);
  zemhf::zemMhCheckOpt(opt, allowedFlags, 0);
  Value value;
  zemhf::locateField(handle, name, opt).get(value);
  fill(value, *record);
}

// Builds the Value from the record, then stores it into the field.
template <typename Value, typename Record, typename Build>
void writeValue(ZEMHANDLE handle, const char* name, const Record* record, const ZEMFLDOPT* opt,
                const void* reserved, uint32_t allowedFlags, const char* function, Build build) {
  checkReserved(reserved, function);
  zemhf::zemMhCheckValue(record);
  zemhf::zemMhCheckOpt(opt, allowedFlags, 0);
  Value value;
  build(*record, value);
  zemhf::locateField(handle, name, opt).set(value);
}

}  // namespace

#define ZEMHF_VALUE_ARGS                                                                  \
  ZEMHF_ARGS(<< "field(" << field << ") fieldName=" << vobTraceStr(name.get()) << " value(" \
             << static_cast<const void*>(value) << ") ")

int zemGetDate(ZEMHANDLE field, const char* fieldName, ZEMDATE* value, const ZEMFLDOPT* opt,
               void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    ZEMHF_VALUE_ARGS;
    frame.dumpIn("opt", opt);
    frame.dumpIn("value", value);
    readValue<ZemDateEx>(field, name.get(), value, opt, reserved, kFractionFlags, "zemGetDate",
                         [&](const ZemDateEx& date, ZEMDATE& record) {
                           zemhf::zemMhClass2Struct(date, record, opt);
                         });
    frame.dumpOut("value", value);
  });
}

int zemSetDate(ZEMHANDLE field, const char* fieldName, const ZEMDATE* value, const ZEMFLDOPT* opt,
               void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    ZEMHF_VALUE_ARGS;
    frame.dumpIn("opt", opt);
    frame.dumpIn("value", value);
    writeValue<ZemDateEx>(field, name.get(), value, opt, reserved, kFractionFlags, "zemSetDate",
                          [&](const ZEMDATE& record, ZemDateEx& date) {
                            zemhf::zemMhStruct2Class(record, date, opt);
                          });
  });
}

int zemGetQName(ZEMHANDLE field, const char* fieldName, ZEMQNAME* value, const ZEMFLDOPT* opt,
                void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    ZEMHF_VALUE_ARGS;
    frame.dumpIn("opt", opt);
    frame.dumpIn("value", value);
    readValue<ZemQName>(field, name.get(), value, opt, reserved, 0, "zemGetQName",
                        [&](const ZemQName& qname, ZEMQNAME& record) {
                          zemhf::zemMhClass2Struct(qname, record, zemhf::chkField(field));
                        });
    frame.dumpOut("value", value);
  });
}

int zemSetQName(ZEMHANDLE field, const char* fieldName, const ZEMQNAME* value,
                const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    ZEMHF_VALUE_ARGS;
    frame.dumpIn("opt", opt);
    frame.dumpIn("value", value);
    writeValue<ZemQName>(field, name.get(), value, opt, reserved, 0, "zemSetQName",
                         [](const ZEMQNAME& record, ZemQName& qname) {
                           zemhf::zemMhStruct2Class(record, qname);
                         });
  });
}

int zemGetDuration(ZEMHANDLE field, const char* fieldName, ZEMDURATION* value,
                   const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    ZEMHF_VALUE_ARGS;
    frame.dumpIn("opt", opt);
    frame.dumpIn("value", value);
    readValue<ZemDuration>(field, name.get(), value, opt, reserved, kFractionFlags,
                           "zemGetDuration", [&](const ZemDuration& duration, ZEMDURATION& record) {
                             zemhf::zemMhClass2Struct(duration, record, opt);
                           });
    frame.dumpOut("value", value);
  });
}

int zemSetDuration(ZEMHANDLE field, const char* fieldName, const ZEMDURATION* value,
                   const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    ZEMHF_VALUE_ARGS;
    frame.dumpIn("opt", opt);
    frame.dumpIn("value", value);
    writeValue<ZemDuration>(field, name.get(), value, opt, reserved, kFractionFlags,
                            "zemSetDuration", [&](const ZEMDURATION& record, ZemDuration& duration) {
                              zemhf::zemMhStruct2Class(record, duration, opt);
                            });
  });
}
