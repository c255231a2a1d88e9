// The part of the messaging core's exit control block that the entry model
// reads: the interface level and three services of the core service table.
// Only the layout is shared with the core; nothing of it is linked.
#pragma once

#include <cstdint>

struct PYLXCTL;

namespace pylldci {

using CoreService = void (*)();
using RecordErrorService = void (*)(uint32_t returnCode, uint32_t opType, uint32_t reason,
                                    int32_t position, uint32_t errorType, int32_t line,
                                    const char* function, const char* revision,
                                    const char* sourceFile, const char* message);
using CaptureArgsService = const void* (*)(const char* format, uintptr_t, uintptr_t, uintptr_t,
                                           ...);
using WriteRecordService = void (*)(uint32_t eventCode, uint32_t kind, const void* captured,
                                    uint32_t value);

// The control block in the core's 64-bit layout: nine words, the context
// words and pointers at their natural width.
struct ControlBlockView {
  uint32_t version;
  uint32_t connection;
  uint32_t interfaceLevel;
  uintptr_t threadContext;
  uintptr_t handleContext;
  uintptr_t reserved;
  const void* functionTable;
  const CoreService* coreServices;
  uintptr_t directoryHandle;
};

// Event codes of the failure trace.
inline constexpr uint32_t kFuncIdSetConvert = 20012;
inline constexpr uint32_t kFuncIdAttrExport = 20013;
inline constexpr uint32_t kFuncIdAttrImport = 20014;

// Records an error of the directory layer (operation type LDAP, reason equal
// to the return code, error type transient) through the block's recorder;
// does nothing without a block or service table.
void recordDirectoryError(PYLXCTL* ctl, uint32_t returnCode, int32_t position, const char* text,
                          int line);

// Records an error of the directory layer with its own operation type and
// reason, error type transient, through the block's recorder; does nothing
// without a block or service table. unit names the source unit.
// Error type 0x44 (transient, keeping the thread's earlier main error as
// the sub error) is given where a failure follows one already recorded.
inline constexpr uint32_t kErrorTypeTransient = 4;
inline constexpr uint32_t kErrorTypeTransientKeepMain = 0x44;
// The operation type of configuration errors; the other types are the
// core's PYLOPTYPE_ codes.
inline constexpr uint32_t kOpTypeConfiguration = 100;
void recordError(PYLXCTL* ctl, uint32_t returnCode, uint32_t opType, uint32_t reason,
                 int32_t position, const char* text, int line, const char* unit,
                 uint32_t errorType = kErrorTypeTransient);

// The block's argument-capture service when failure tracing is on for it.
CaptureArgsService captureServiceOf(PYLXCTL* ctl);

// The arguments of an operation captured with format, or null when the
// failure trace does not capture for this block.
template <class... Args>
const void* captureArgs(PYLXCTL* ctl, const char* format, Args... args) {
  CaptureArgsService capture = captureServiceOf(ctl);
  return capture ? capture(format, 0, 0, 0, args...) : nullptr;
}

// Entry and exit records of one operation in the caller's failure trace,
// written only for a block of interface level 4 or more with a service table.
class FailureTraceBracket {
 public:
  FailureTraceBracket(PYLXCTL* ctl, uint32_t eventCode);
  // The same for a read of one named setting into a caller's buffer, whose
  // arguments are captured as "(%p,%s,%p,%d)".
  FailureTraceBracket(PYLXCTL* ctl, uint32_t eventCode, const char* name, const void* buffer,
                      int size);
  // The same with arguments already captured (captureArgs).
  FailureTraceBracket(PYLXCTL* ctl, uint32_t eventCode, const void* captured);
  ~FailureTraceBracket();
  FailureTraceBracket(const FailureTraceBracket&) = delete;
  FailureTraceBracket& operator=(const FailureTraceBracket&) = delete;
  // Writes the exit record with the result and returns it.
  bool exit(bool result);
  int32_t exit(int32_t result);
  template <class T>
  T* exit(T* result) {
    exitWith(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(result)));
    return result;
  }

 private:
  void enter(const void* captured);
  void exitWith(uint32_t value);

  PYLXCTL* ctl_;
  uint32_t eventCode_;
  bool exited_ = false;
};

}  // namespace pylldci
