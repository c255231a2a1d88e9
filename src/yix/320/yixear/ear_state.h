// What the error-action exit keeps per connection, and the core services
// it reaches through its control block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl.h"
#include "pyl/pyl_error_analysis_exit.h"
#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_exit.h"

namespace yixear {

// The four words of a result that make two errors the same.
struct SavedResult {
  uint32_t compCode;
  uint32_t returnCode;
  uint32_t opType;
  uint32_t reason;
};

// Zeroed at creation; allocated through the core and kept in the control
// block's handle word.
struct EarState {
  uint32_t idBorrowed;  // 0: the saved id was allocated here and is freed here
  uint32_t idLength;    // 0: no saved id
  void* id;
  SavedResult result;
  uint32_t pending;  // a messaging-call error waits for the connector's own report
  PYLEXCEPTION exception;
  PYLERRPROFILE profile;  // handed back to the core
  PYLLOGDATA log;
};

inline EarState* stateOf(const PYLXCTL* ctl) {
  return reinterpret_cast<EarState*>(ctl->HandleContext);
}

// The core services the exit uses, by their slots.
class CoreServices {
 public:
  explicit CoreServices(const PYLXCTL* ctl) : ctl_(ctl) {}
  // A block owned by the connection; null when it could not be had.
  void* allocate(uint32_t size) const;
  void release(void* data) const;
  // Records a refusal of the exit (operation type user, error type error).
  void refuse(uint32_t returnCode, uint32_t reason, int32_t position, const char* text) const;
  // Puts text to the storage queue of that name; false when any step failed.
  bool putToStorageQueue(const char* queue, const char* text, uint32_t length) const;

 private:
  const PYLXCTL* ctl_;
};

inline constexpr uint32_t kUserOperation = 100;

// The connector event of a messaging error's primary result: the event id
// as return code, the old return code as reason.
void toConnectorError(PYLSUBERROR& result);

// Whether a program name field names the connector process "yix" (any
// folder, trailing blanks, case ignored).
bool isConnectorProgram(const char* field, std::size_t size);

// Accepts only the connector process; records the refusal otherwise.
bool programNameAccepted(const PYLEXCEPTION& exception, const CoreServices& core);

// Notes in the trace that an error now waits for the connector's report.
void tracePendingLatched(uint32_t eventId, uint32_t returnCode);

// An error inside a messaging call (call type not 0).
int32_t analyseCallError(EarState& state, const PYLERRDETAIL& detail, PYLERRRESULT& result,
                         const CoreServices& core);

// A report by the connector (call type 0, a YIXEARDATA as user data).
int32_t analyseReport(EarState& state, const PYLERRDETAIL& detail, PYLERRRESULT& result,
                      const CoreServices& core);

}  // namespace yixear
