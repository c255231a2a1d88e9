// The thread's last error: one version-2 record in slot 1 of the thread's
// store, replaced whole by every new error. When no record can be
// allocated, the static out-of-memory record stands in.
#include <cstring>
#include <string_view>

#include "core/text_cut.h"
#include "frame/call_frame.h"
#include "records/opt_checks.h"
#include "zemhf/zem_hf_error.h"
#include "zemutil/return_codes.h"
#include "zemutil/thread_mem.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr int kLastErrorSlot = 1;

ZEMERRORINFO emptyInfo() {
  ZEMERRORINFO info;
  std::memset(&info, 0, sizeof info);
  info.Signature = ZEMERRORINFO_SIGNATURE;
  info.Version = 2;
  return info;
}

ZEMERROR emptyRecord() {
  ZEMERROR record;
  std::memset(&record, 0, sizeof record);
  record.Signature = ZEMERROR_SIGNATURE;
  record.Version = 2;
  record.Error = emptyInfo();
  record.Secondary = emptyInfo();
  return record;
}

class ZemHfLastError : public ZemThreadObject {
 public:
  explicit ZemHfLastError(const ZEMERROR& record, bool isStatic = false)
      : record_(record), static_(isStatic) {}
  void release() override {
    if (!static_) delete this;
  }
  const ZEMERROR& record() const { return record_; }

 private:
  ZEMERROR record_;
  bool static_;
};

ZemHfLastError& outOfMemory() {
  static ZemHfLastError instance(
      [] {
        ZEMERROR record = emptyRecord();
        record.Error.ReturnCode = ZEMRC_OUT_OF_MEMORY;
        record.Error.FailedLayer = ZEMOP_CORE;
        record.Error.ErrorType = 3;
        std::strcpy(record.Error.ErrorMessage, "Out of memory.");
        return record;
      }(),
      true);
  return instance;
}
// Built when the library is loaded, so that it exists before it is needed.
[[maybe_unused]] const ZemHfLastError& kOutOfMemoryAtLoad = outOfMemory();

void fillInfo(ZEMERRORINFO& info, const VobError& error) {
  info = emptyInfo();
  info.ReturnCode = error.getReturnCode();
  info.FailedLayer = error.getFailedLayer();
  info.Reason = error.getReason();
  info.Position = error.getPosition();
  info.ErrorType = error.getErrorType();
  zemhf::copyCut(info.ErrorMessage, ZEMERROR_MESSAGE_LENGTH, error.getErrorMessage());
  zemhf::copyCut(info.Location, ZEMERROR_LOCATION_LENGTH, error.getLocation());
}

void store(ZemThreadObject* object) {
  ZemThreadMemError failure;
  ZemThreadObject::releasePtr(ZemThreadMem::set(failure, kLastErrorSlot, object));
}

// The version-1 sub-record's codes and message to or from version 2.
void toV1(ZEMERRORINFO_V1& v1, const ZEMERRORINFO& v2) {
  v1.ReturnCode = v2.ReturnCode;
  v1.FailedLayer = v2.FailedLayer;
  v1.Reason = v2.Reason;
  v1.Position = v2.Position;
  v1.ErrorType = v2.ErrorType;
  std::memcpy(v1.ErrorMessage, v2.ErrorMessage, sizeof v1.ErrorMessage);
}

void fromV1(ZEMERRORINFO& v2, const ZEMERRORINFO_V1& v1) {
  v2 = emptyInfo();
  v2.ReturnCode = v1.ReturnCode;
  v2.FailedLayer = v1.FailedLayer;
  v2.Reason = v1.Reason;
  v2.Position = v1.Position;
  v2.ErrorType = v1.ErrorType;
  std::memcpy(v2.ErrorMessage, v1.ErrorMessage, sizeof v2.ErrorMessage);
  v2.ErrorMessage[ZEMERROR_MESSAGE_LENGTH] = '\0';
}

}  // namespace

void zemHfSetError(const ZEMERROR& error) {
  ZemThreadObject* object = new (std::nothrow) ZemHfLastError(error);
  store(object ? object : &outOfMemory());
}

void zemHfSetError(const VobError& error) {
  ZEMERROR record = emptyRecord();
  fillInfo(record.Error, error);
  if (const VobError* secondary = error.getSecondary()) fillInfo(record.Secondary, *secondary);
  zemHfSetError(record);
}

void zemHfSetBadAllocError() { zemHfSetError(VobErrorFull::getOutOfMem()); }

void zemHfResetError() {
  // Exported to C callers: nothing may leave it.
  try {
    store(nullptr);
  } catch (...) {
    // The store could not be reached; there is no last error to clear.
  }
}

void zemHfGetLastError(ZEMERROR& error) {
  ZemThreadMemError failure;
  ZemThreadObject* object = ZemThreadMem::get(failure, kLastErrorSlot);
  error = emptyRecord();
  if (failure.getRc() != ZemThreadMemError::RC_NONE) {
    error.Error.ReturnCode =
        failure.getRc() == ZemThreadMemError::RC_OUT_OF_MEMORY ? ZEMRC_OUT_OF_MEMORY : 20022u;
    error.Error.FailedLayer = ZEMOP_CORE;
    error.Error.ErrorType = 3;
    zemhf::copyCut(error.Error.ErrorMessage, ZEMERROR_MESSAGE_LENGTH, failure.getError());
    return;
  }
  if (const auto* last = dynamic_cast<const ZemHfLastError*>(object)) error = last->record();
}

namespace {

int getLastError(zemhf::CallFrame& frame, RAS1_FunctionBlock& block, ZEMERROR* error) {
  if (!zemhf::chkZemError(error)) return 0;
  // No frame.run: reading must not clear what it reads.
  ZEMERROR current;
  zemHfGetLastError(current);
  if (error->Version == 2) {
    *error = current;
    if (frame.on(zemhf::TRACE_OUTPUT))
      RAS1_Dump(&block, __LINE__, error, ZEMERROR_SIZE_V2, "error");
    return 1;
  }
  ZEMERROR_V1 v1;
  std::memcpy(&v1, error, sizeof v1);
  toV1(v1.Error, current.Error);
  toV1(v1.Secondary, current.Secondary);
  std::memcpy(error, &v1, sizeof v1);
  if (frame.on(zemhf::TRACE_OUTPUT)) RAS1_Dump(&block, __LINE__, &v1, ZEMERROR_SIZE_V1, "v1Error");
  return 1;
}

// A caller's texts may fill their arrays without a NUL; readers of the
// record rely on one.
void terminateTexts(ZEMERRORINFO& info) {
  info.ErrorMessage[ZEMERROR_MESSAGE_LENGTH] = '\0';
  info.Location[ZEMERROR_LOCATION_LENGTH] = '\0';
}

int setLastError(zemhf::CallFrame& frame, RAS1_FunctionBlock& block, const ZEMERROR* error) {
  if (!zemhf::chkZemError(error)) return 0;
  if (error->Version == 2) {
    ZEMERROR record = *error;
    terminateTexts(record.Error);
    terminateTexts(record.Secondary);
    zemHfSetError(record);
    return 1;
  }
  ZEMERROR_V1 v1;
  std::memcpy(&v1, error, sizeof v1);
  if (frame.on(zemhf::TRACE_INPUT)) RAS1_Dump(&block, __LINE__, &v1, ZEMERROR_SIZE_V1, "v1Error");
  ZEMERROR record = emptyRecord();
  fromV1(record.Error, v1.Error);
  fromV1(record.Secondary, v1.Secondary);
  zemHfSetError(record);
  return 1;
}

}  // namespace

// Neither clears the last error first, and neither raises: a bad record
// gives 0 and a trace line only.
int zemGetLastError(ZEMERROR* error) {
  RAS1_DEFINE_FUNCTION(RAS1__EPB_);
  zemhf::CallFrame frame(RAS1__EPB_, __LINE__, __func__);
  int result = 0;
  try {
    result = getLastError(frame, RAS1__EPB_, error);
  } catch (...) {
    // Only a trace line can throw here.
  }
  frame.exit(result);
  return result;
}

int zemSetLastError(const ZEMERROR* error) {
  RAS1_DEFINE_FUNCTION(RAS1__EPB_);
  zemhf::CallFrame frame(RAS1__EPB_, __LINE__, __func__);
  int result = 0;
  try {
    result = setLastError(frame, RAS1__EPB_, error);
  } catch (...) {
    // Only a trace line can throw here; the record is stored by then.
  }
  frame.exit(result);
  return result;
}
