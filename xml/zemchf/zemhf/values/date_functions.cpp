// Dates, qualified names and durations of fields through their records.
#include <type_traits>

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

void getDate(ZEMHANDLE field, const char* name, ZEMDATE* value, const ZEMFLDOPT* opt,
             const void* reserved) {
  readValue<ZemDateEx>(
      field, name, value, opt, reserved, kFractionFlags, "zemGetDate",
      [&](const ZemDateEx& date, ZEMDATE& record) { zemhf::zemMhClass2Struct(date, record, opt); });
}

void setDate(ZEMHANDLE field, const char* name, const ZEMDATE* value, const ZEMFLDOPT* opt,
             const void* reserved) {
  writeValue<ZemDateEx>(
      field, name, value, opt, reserved, kFractionFlags, "zemSetDate",
      [&](const ZEMDATE& record, ZemDateEx& date) { zemhf::zemMhStruct2Class(record, date, opt); });
}

void getQName(ZEMHANDLE field, const char* name, ZEMQNAME* value, const ZEMFLDOPT* opt,
              const void* reserved) {
  readValue<ZemQName>(field, name, value, opt, reserved, 0, "zemGetQName",
                      [&](const ZemQName& qname, ZEMQNAME& record) {
                        zemhf::zemMhClass2Struct(qname, record, zemhf::chkField(field));
                      });
}

void setQName(ZEMHANDLE field, const char* name, const ZEMQNAME* value, const ZEMFLDOPT* opt,
              const void* reserved) {
  writeValue<ZemQName>(
      field, name, value, opt, reserved, 0, "zemSetQName",
      [](const ZEMQNAME& record, ZemQName& qname) { zemhf::zemMhStruct2Class(record, qname); });
}

void getDuration(ZEMHANDLE field, const char* name, ZEMDURATION* value, const ZEMFLDOPT* opt,
                 const void* reserved) {
  readValue<ZemDuration>(field, name, value, opt, reserved, kFractionFlags, "zemGetDuration",
                         [&](const ZemDuration& duration, ZEMDURATION& record) {
                           zemhf::zemMhClass2Struct(duration, record, opt);
                         });
}

void setDuration(ZEMHANDLE field, const char* name, const ZEMDURATION* value, const ZEMFLDOPT* opt,
                 const void* reserved) {
  writeValue<ZemDuration>(field, name, value, opt, reserved, kFractionFlags, "zemSetDuration",
                          [&](const ZEMDURATION& record, ZemDuration& duration) {
                            zemhf::zemMhStruct2Class(record, duration, opt);
                          });
}

// The argument records: a getter shows the record's address, a setter the
// record itself; a getter's result is the filled record.
template <typename Record>
void traceRecordArgs(zemhf::CallFrame& frame, ZEMHANDLE field, const char* name, Record* value,
                     const ZEMFLDOPT* opt) {
  zemhf::TraceRecords args = frame.args();
  args.value("field", field).text("fieldName", name);
  if constexpr (std::is_const_v<Record>)
    args.record("value", value);
  else
    args.value("value", value);
  args.record("opt", opt);
}

}  // namespace

// The exported shell of one record function: frame, name copy, trace and
// dumps around the work above.
#define ZEMHF_RECORD_FUNCTION(function, Record, work)                                       \
  int function(ZEMHANDLE field, const char* fieldName, Record* value, const ZEMFLDOPT* opt, \
               void* reserved) {                                                            \
    ZEMHF_FRAME;                                                                            \
    const zemhf::ObjName name(fieldName);                                                   \
    return frame.run([&] {                                                                  \
      traceRecordArgs(frame, field, name.get(), value, opt);                                \
      work(field, name.get(), value, opt, reserved);                                        \
      if constexpr (!std::is_const_v<Record>) frame.results().record("value", value);       \
    });                                                                                     \
  }

ZEMHF_RECORD_FUNCTION(zemGetDate, ZEMDATE, getDate)
ZEMHF_RECORD_FUNCTION(zemSetDate, const ZEMDATE, setDate)
ZEMHF_RECORD_FUNCTION(zemGetQName, ZEMQNAME, getQName)
ZEMHF_RECORD_FUNCTION(zemSetQName, const ZEMQNAME, setQName)
ZEMHF_RECORD_FUNCTION(zemGetDuration, ZEMDURATION, getDuration)
ZEMHF_RECORD_FUNCTION(zemSetDuration, const ZEMDURATION, setDuration)
