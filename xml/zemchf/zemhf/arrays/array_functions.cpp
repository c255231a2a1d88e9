// Array lengths and runs of array elements moved in one call between a
// field and the caller's arrays that a ZEMARRAYVALUE describes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/helper_trace.h"
#include "core/raise.h"
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "handles/handle_checks.h"
#include "records/opt_checks.h"
#include "records/value_checks.h"
#include "values/field_access.h"
#include "values/value_records.h"
#include "zemhf/zemhf.h"
#include "zemphf/zem_access.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// An empty element met while reading, with nowhere to flag it.
[[noreturn]] void zemRaiseIsEmptyError() {
  ZEMHF_HELPER_TRACE;
  ZEMHF_RAISE(ZEMRC_EMPTY_FIELD, "IsEmpty pointer is NULL.", __func__);
}

// The argument records of the two run functions; the reader shows the
// record's address first.
void traceRunArgs(zemhf::CallFrame& frame, std::string_view function, ZEMHANDLE field,
                  const char* name, const ZEMFLDOPT* opt, const ZEMARRAYVALUE* value) {
  zemhf::TraceRecords args = frame.args();
  if (function == "zemGetArrayValue") args.value("value", value);
  args.value("field", field).text("fieldName", name).record("opt", opt).record("value", value);
}

using zemhf::checkReserved;

constexpr const char* kValueNull = "The Value field in the ZEMARRAYVALUE structure is NULL.";
constexpr const char* kLengthNull = "The ValueLength field in the ZEMARRAYVALUE structure is NULL.";
// getRun appends the offending number, as in " (=15)", while setRun raises the text as it stands;
// the tests compare both forms exactly.
constexpr const char* kBadType = "The ZEMARRAYVALUE structure has an invalid ValueType value.";

// Used for missing arrays and addresses inside the record. An unknown ValueType is raised with the
// separate code ZEMRC_INVALID_ARRAYVAL instead.
[[noreturn]] void raiseArray(const std::string& detail, const char* function) {
  ZEMHF_RAISE(ZEMRC_INVALID_ARRAY_VALUE, detail, function);
}

// IsEmpty is optional: without it no element counts as flagged. A nonzero entry of whatever value
// means empty.
bool flaggedEmpty(const ZEMARRAYVALUE& run, uint32_t k) { return run.IsEmpty && run.IsEmpty[k]; }

// The checks both directions make before the kind is looked at.
void checkRun(const ZEMARRAYVALUE& run, const char* function) {
  if (run.Counter == 0) ZEMHF_RAISE(ZEMRC_INVALID_COUNT, "Counter is 0.", function);
  // The sum is formed in 64 bits because in 32 it would wrap: Index 0xFFFFFFFF with Counter 2
  // gives 0x100000001 and is refused, where a 32-bit sum would be 1. Index 0xFFFFFFFE with Counter
  // 2 gives exactly 0x100000000 and passes, its last element being 0xFFFFFFFF. After this check
  // Index + k can't wrap in the loops of setRun and getRun.
  if (static_cast<uint64_t>(run.Index) + run.Counter > UINT64_C(0x100000000))
    ZEMHF_RAISE(ZEMRC_INVALID_INDEX, "Index and Counter pass the largest array index.", function);
}

// A text entry of the run as the object API's string (not copied).
ZemStr textAt(const ZEMARRAYVALUE& run, uint32_t k) {
  // Without a ValueLength array, or with 0xFFFFFFFF as the entry, the text is measured and so has
  // to be terminated. Otherwise the given length counts: "abc" with length 2 is taken as "ab". As
  // the result is only a view, the caller's text must stay in place until the element has been
  // set.
  const unsigned int length =
      run.ValueLength && run.ValueLength[k] != 0xFFFFFFFFu ? run.ValueLength[k] : ZemStr::MEASURE;
  if (run.ValueType == ZEMARRAYVALUE_TYPE_USTRING) return ZemStr(run.Value.UStringValue[k], length);
  return ZemStr(run.Value.StringValue[k], length, ZemStr::NATIVE);
}

// Null addresses of elements to be written are refused before anything is.
void checkAddresses(const ZEMARRAYVALUE& run, const char* function) {
  // For a binary run ValueLength is read without a null test, so the caller has to refuse a
  // missing array first, as setRun does.
  const bool bytes = run.ValueType == ZEMARRAYVALUE_TYPE_BINARY;
  const bool wide = run.ValueType == ZEMARRAYVALUE_TYPE_USTRING;
  for (uint32_t k = 0; k < run.Counter; ++k) {
    // The address of an element flagged empty is never used, so it may be null.
    if (flaggedEmpty(run, k)) continue;
    const void* address = bytes  ? run.Value.BinaryValue[k]
                          : wide ? static_cast<const void*>(run.Value.UStringValue[k])
                                 : static_cast<const void*>(run.Value.StringValue[k]);
    // A block of zero bytes may have a null address. A text may not, even if its length is given
    // as 0.
    if (address || (bytes && run.ValueLength[k] == 0)) continue;
    // The index is added to the member name, so a null second text is reported as
    // "value->Value.StringValue[1] is NULL".
    const char* member = bytes  ? "value->Value.BinaryValue["
                         : wide ? "value->Value.UStringValue["
                                : "value->Value.StringValue[";
    raiseArray(member + std::to_string(k) + "] is NULL", function);
  }
}

// Writes element k of a number or boolean run.
void writeNumber(const ZemField& element, const ZEMARRAYVALUE& run, uint32_t k) {
  // The caller has to have passed the type through isNumberKind, since whatever has no case of its
  // own is handled as a boolean. LONG shares the 32-bit member with INT32, and ULONG shares that
  // of UINT32, whatever the width of the platform's long.
  switch (run.ValueType) {
    case ZEMARRAYVALUE_TYPE_LONG:
    case ZEMARRAYVALUE_TYPE_INT32:
      element.set(static_cast<int>(run.Value.Int32Value[k]));
      break;
    case ZEMARRAYVALUE_TYPE_ULONG:
    case ZEMARRAYVALUE_TYPE_UINT32:
      element.set(static_cast<unsigned int>(run.Value.UInt32Value[k]));
      break;
    case ZEMARRAYVALUE_TYPE_DOUBLE:
      element.set(run.Value.DoubleValue[k]);
      break;
    case ZEMARRAYVALUE_TYPE_INT64:
      element.set(run.Value.Int64Value[k]);
      break;
    case ZEMARRAYVALUE_TYPE_UINT64:
      element.set(run.Value.UInt64Value[k]);
      break;
    default:  // ZEMARRAYVALUE_TYPE_BOOL
      element.setBool(run.Value.BoolValue[k] != 0);
      break;
  }
}

// Reads element k of a number or boolean run.
void readNumber(const ZemField& element, const ZEMARRAYVALUE& run, uint32_t k) {
  switch (run.ValueType) {
    case ZEMARRAYVALUE_TYPE_LONG:
    case ZEMARRAYVALUE_TYPE_INT32: {
      // The local variable selects the overload of get, and the caller's entry is assigned only
      // once get has returned.
      int value = 0;
      element.get(value);
      run.Value.Int32Value[k] = value;
      break;
    }
    case ZEMARRAYVALUE_TYPE_ULONG:
    case ZEMARRAYVALUE_TYPE_UINT32: {
      unsigned int value = 0;
      element.get(value);
      run.Value.UInt32Value[k] = value;
      break;
    }
    case ZEMARRAYVALUE_TYPE_DOUBLE:
      element.get(run.Value.DoubleValue[k]);
      break;
    case ZEMARRAYVALUE_TYPE_INT64:
      element.get(run.Value.Int64Value[k]);
      break;
    case ZEMARRAYVALUE_TYPE_UINT64:
      element.get(run.Value.UInt64Value[k]);
      break;
    default:  // ZEMARRAYVALUE_TYPE_BOOL
      // Booleans are handed out as exactly 1 or 0, although on writing each nonzero entry counts
      // as true.
      run.Value.BoolValue[k] = element.getBool() ? 1 : 0;
      break;
  }
}

// Has to agree with the cases of writeNumber and readNumber: a kind added here but not there would
// silently be treated as a boolean.
bool isNumberKind(uint32_t type) {
  switch (type) {
    case ZEMARRAYVALUE_TYPE_LONG:
    case ZEMARRAYVALUE_TYPE_ULONG:
    case ZEMARRAYVALUE_TYPE_DOUBLE:
    case ZEMARRAYVALUE_TYPE_INT64:
    case ZEMARRAYVALUE_TYPE_UINT64:
    case ZEMARRAYVALUE_TYPE_INT32:
    case ZEMARRAYVALUE_TYPE_UINT32:
    case ZEMARRAYVALUE_TYPE_BOOL:
      return true;
    default:
      return false;
  }
}

// Has to agree with the branches of storeRecord and of setRun's conversion loop, where a kind that
// is neither date nor name is taken for a duration.
bool isRecordKind(uint32_t type) {
  return type == ZEMARRAYVALUE_TYPE_DATE || type == ZEMARRAYVALUE_TYPE_QNAME ||
         type == ZEMARRAYVALUE_TYPE_DURATION;
}

// One value built from a date, name or duration record of the run.
struct RecordValue {
  // Only the member that belongs to the run's type is filled; the others keep their default state.
  ZemDateEx date;
  ZemQName qname;
  ZemDuration duration;
};

void storeRecord(const ZemField& element, const RecordValue& value, uint32_t type) {
  if (type == ZEMARRAYVALUE_TYPE_DATE)
    element.set(value.date);
  else if (type == ZEMARRAYVALUE_TYPE_QNAME)
    element.set(value.qname);
  else
    element.set(value.duration);
}

// Checks and conversions come first and writeEach last, so a run refused for its arguments leaves
// the field as it was. There is no rollback once writing has begun: if element k fails, those
// before it keep their new values.
void setRun(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt, const ZEMARRAYVALUE& run) {
  static constexpr const char* function = "zemSetArrayValue";
  const uint32_t type = run.ValueType;
  // Each element is emptied, or written by its kind.
  auto writeEach = [&](auto write) {
    // The field is located here and not at the top of setRun, so errors in the run's arrays are
    // reported before errors in the name.
    const ZemField field = zemhf::locateField(handle, name, opt);
    for (uint32_t k = 0; k < run.Counter; ++k) {
      // Index shifts only the position in the field; the caller's arrays are counted from 0. With
      // Index 1 and Counter 2, entries 0 and 1 go to elements 1 and 2.
      const ZemField element = field.at(run.Index + k);
      if (flaggedEmpty(run, k))
        element.setEmpty();
      else
        write(element, k);
    }
  };
  // Any shares its storage with the typed array pointers, so this one test covers each kind.
  if (!run.Value.Any) {
    // Only a run that empties every element needs no values.
    for (uint32_t k = 0; k < run.Counter; ++k)
      if (!flaggedEmpty(run, k)) raiseArray(kValueNull, function);
    // This branch returns before the choice by kind below, so the type has to be checked here as
    // well.
    if (type < 1 || type > 14) ZEMHF_RAISE(ZEMRC_INVALID_ARRAYVAL, kBadType, function);
    // Each element is known to be flagged at this point, so the write callback is never called.
    writeEach([](const ZemField&, uint32_t) {});
    return;
  }
  if (isNumberKind(type)) {
    writeEach([&](const ZemField& element, uint32_t k) { writeNumber(element, run, k); });
  } else if (type == ZEMARRAYVALUE_TYPE_STRING || type == ZEMARRAYVALUE_TYPE_USTRING) {
    // The whole run is checked before the first write, so a null in the last entry also keeps the
    // first from being stored.
    checkAddresses(run, function);
    // With the flag the text is stored as a number: "007" reads back as "7".
    const bool asNumber = zemhf::hasFlag(opt, ZEMFLDOPT_AS_NUMBER);
    writeEach([&](const ZemField& element, uint32_t k) {
      if (asNumber)
        ZemFieldAccess::setNumber(element, textAt(run, k));
      else
        element.set(textAt(run, k));
    });
  } else if (type == ZEMARRAYVALUE_TYPE_BINARY) {
    // Must come before checkAddresses, which reads the lengths of a binary run.
    if (!run.ValueLength) raiseArray(kLengthNull, function);
    checkAddresses(run, function);
    writeEach([&](const ZemField& element, uint32_t k) {
      // A view of the caller's bytes; the field copies them.
      const ZemDataBuffer bytes(static_cast<char*>(const_cast<void*>(run.Value.BinaryValue[k])),
                                run.ValueLength[k]);
      element.set(bytes);
    });
  } else if (isRecordKind(type)) {
    // Every record converts before the field is touched.
    std::vector<RecordValue> values;
    for (uint32_t k = 0; k < run.Counter; ++k) {
      // A flagged element gets a default entry too, which keeps values[k] in step with element k.
      values.emplace_back();
      if (flaggedEmpty(run, k)) continue;
      if (type == ZEMARRAYVALUE_TYPE_DATE)
        zemhf::zemMhStruct2Class(run.Value.DateValue[k], values.back().date, opt);
      else if (type == ZEMARRAYVALUE_TYPE_QNAME)
        zemhf::zemMhStruct2Class(run.Value.QNameValue[k], values.back().qname);
      else
        zemhf::zemMhStruct2Class(run.Value.DurationValue[k], values.back().duration, opt);
    }
    writeEach([&](const ZemField& element, uint32_t k) { storeRecord(element, values[k], type); });
  } else {
    ZEMHF_RAISE(ZEMRC_INVALID_ARRAYVAL, kBadType, function);
  }
}

// The pointers handed out for texts and byte blocks refer to memory held by the keeper and not by
// the caller. Except for numbers, the run is read in two passes: each element is fetched into
// locals first, and the caller's value array is filled only if that succeeds.
void getRun(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt, const ZEMARRAYVALUE& run) {
  static constexpr const char* function = "zemGetArrayValue";
  const uint32_t type = run.ValueType;
  if (!run.Value.Any) raiseArray(kValueNull, function);
  // Has to come early: the final else below takes a type that is neither number, text nor binary
  // for a record kind.
  if (type < 1 || type > 14)
    ZEMHF_RAISE(ZEMRC_INVALID_ARRAYVAL, std::string(kBadType) + " (=" + std::to_string(type) + ")",
                function);
  // Lengths are required for bytes, which have no terminator; for texts they are optional.
  if (type == ZEMARRAYVALUE_TYPE_BINARY && !run.ValueLength) raiseArray(kLengthNull, function);
  ZemCFieldContainer& keeper = zemhf::chkField(handle);
  // Each element's empty flag is set; the value of a non-empty one is read.
  auto readEach = [&](auto read) {
    const ZemField field = zemhf::locateField(handle, name, opt);
    for (uint32_t k = 0; k < run.Counter; ++k) {
      const ZemField element = field.at(run.Index + k);
      const bool empty = element.isEmpty();
      // Without an IsEmpty array an empty element couldn't be told from a value, so the call
      // fails. Numbers of earlier elements have already been stored by then.
      if (empty && !run.IsEmpty) zemRaiseIsEmptyError();
      // Flags are stored during the first pass, so they may have changed even if a later element
      // makes the call fail.
      if (run.IsEmpty) run.IsEmpty[k] = empty ? 1 : 0;
      read(element, k, empty);
    }
  };
  if (isNumberKind(type)) {
    readEach([&](const ZemField& element, uint32_t k, bool empty) {
      if (!empty) readNumber(element, run, k);
    });
  } else if (type == ZEMARRAYVALUE_TYPE_STRING || type == ZEMARRAYVALUE_TYPE_USTRING) {
    std::vector<std::unique_ptr<ZemStr>> texts;
    readEach([&](const ZemField& element, uint32_t, bool empty) {
      // A null pointer stands for an empty element and keeps texts[k] aligned with element k.
      texts.push_back(empty ? nullptr : std::make_unique<ZemStr>());
      if (!empty) element.get(*texts.back());
    });
    for (uint32_t k = 0; k < run.Counter; ++k) {
      // Starts at 0 for each element, so an empty one is reported as a null pointer with length 0.
      uint32_t length = 0;
      if (type == ZEMARRAYVALUE_TYPE_STRING)
        run.Value.StringValue[k] =
            texts[k] ? zemhf::keepNative(keeper, *texts[k], length) : nullptr;
      else
        run.Value.UStringValue[k] =
            texts[k] ? zemhf::keepUtf16(keeper, *texts[k], length) : nullptr;
      if (run.ValueLength) run.ValueLength[k] = length;
    }
  } else if (type == ZEMARRAYVALUE_TYPE_BINARY) {
    std::vector<std::unique_ptr<ZemCDataBuffer>> blocks;
    readEach([&](const ZemField& element, uint32_t, bool empty) {
      blocks.push_back(empty ? nullptr : std::make_unique<ZemCDataBuffer>());
      if (!empty) element.get(*blocks.back());
    });
    for (uint32_t k = 0; k < run.Counter; ++k) {
      run.Value.BinaryValue[k] = blocks[k] ? blocks[k]->getBuffer() : nullptr;
      // An empty element and a block without bytes both give length 0; the IsEmpty flag tells them
      // apart.
      run.ValueLength[k] = blocks[k] ? blocks[k]->getDataLen() : 0;
    }
    // Has to follow the loop, since blocks is given up here. Moving the vector leaves the buffer
    // objects where they are, so the addresses already handed out stay good.
    keeper.addBinaryArray(std::move(blocks));
  } else {
    std::vector<std::unique_ptr<RecordValue>> values;
    readEach([&](const ZemField& element, uint32_t, bool empty) {
      values.push_back(empty ? nullptr : std::make_unique<RecordValue>());
      if (empty) return;
      if (type == ZEMARRAYVALUE_TYPE_DATE)
        element.get(values.back()->date);
      else if (type == ZEMARRAYVALUE_TYPE_QNAME)
        element.get(values.back()->qname);
      else
        element.get(values.back()->duration);
    });
    for (uint32_t k = 0; k < run.Counter; ++k) {
      if (type == ZEMARRAYVALUE_TYPE_DATE) {
        // An empty date is marked in the record itself through Status, in addition to the IsEmpty
        // flag.
        if (values[k])
          zemhf::zemMhClass2Struct(values[k]->date, run.Value.DateValue[k], opt);
        else
          run.Value.DateValue[k].Status = ZEMDATE_NONE;
      } else if (!values[k]) {
        continue;  // an empty name or duration leaves its record alone
      } else if (type == ZEMARRAYVALUE_TYPE_QNAME) {
        zemhf::zemMhClass2Struct(values[k]->qname, run.Value.QNameValue[k], keeper);
      } else {
        zemhf::zemMhClass2Struct(values[k]->duration, run.Value.DurationValue[k], opt);
      }
    }
  }
}

}  // namespace

// The work runs inside frame.run, which turns a raised error into the return value 0; success
// gives 1. Length is tested after the handle, so a call with both wrong reports the handle.
int zemGetArrayLength(ZEMHANDLE field, const char* fieldName, uint32_t* length,
                      const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("field", field).text("fieldName", name.get()).record("opt", opt);
    checkReserved(reserved, "zemGetArrayLength");
    zemhf::zemMhCheckOpt(opt, 0, 0);
    zemhf::chkField(field);
    zemhf::checkPointer(length, ZEMRC_INVALID_POINTER, "Length is NULL.", "zemGetArrayLength");
    *length = zemhf::locateField(field, name.get(), opt).getArrayLen();
    frame.results().value("*length", *length);
  });
}

// An array can be made longer without supplying values: set from 3 to 5, it reports 5 afterwards.
// The zeros passed to zemMhCheckOpt mean that no option flags are accepted.
int zemSetArrayLength(ZEMHANDLE field, const char* fieldName, uint32_t length, const ZEMFLDOPT* opt,
                      void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args()
        .value("field", field)
        .value("length", length)
        .text("fieldName", name.get())
        .record("opt", opt);
    checkReserved(reserved, "zemSetArrayLength");
    zemhf::zemMhCheckOpt(opt, 0, 0);
    zemhf::locateField(field, name.get(), opt).setArrayLen(length);
  });
}

// The exported shell of the two run functions: frame, trace, and the
// checks both make (reserved argument, option record with the flags
// allowed, the run record, the handle, the run's bounds) before the work.
#define ZEMHF_RUN_FUNCTION(function, allowedFlags, work)                     \
  int function(ZEMHANDLE field, const char* fieldName, const ZEMFLDOPT* opt, \
               const ZEMARRAYVALUE* value, void* reserved) {                 \
    ZEMHF_FRAME;                                                             \
    const zemhf::ObjName name(fieldName);                                    \
    return frame.run([&] {                                                   \
      traceRunArgs(frame, #function, field, name.get(), opt, value);         \
      checkReserved(reserved, #function);                                    \
      zemhf::zemMhCheckOpt(opt, allowedFlags, 0);                            \
      zemhf::zemMhCheckValue(value);                                         \
      zemhf::chkField(field);                                                \
      checkRun(*value, #function);                                           \
      work(field, name.get(), opt, *value);                                  \
    });                                                                      \
  }

// Writing accepts the as-number flag, and reading accepts none. The exported name is also turned
// into the text used in traces and errors. Inside the macro zemMhCheckValue has to run before
// checkRun, which dereferences the record.
ZEMHF_RUN_FUNCTION(zemSetArrayValue, ZEMFLDOPT_AS_NUMBER, setRun)
ZEMHF_RUN_FUNCTION(zemGetArrayValue, 0, getRun)
