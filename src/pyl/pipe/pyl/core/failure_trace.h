// The in-process failure trace: a ring of 32-byte records that every traced
// function of the core writes on entry and exit.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>

namespace pyl {
struct PylThreadContext;
}

// Record kinds.
inline constexpr uint32_t PYLFFDC_ENTRY = 1;
inline constexpr uint32_t PYLFFDC_EXIT_VALUE = 2;
inline constexpr uint32_t PYLFFDC_BEFORE_EXIT_CALL = 5;
inline constexpr uint32_t PYLFFDC_AFTER_EXIT_CALL = 6;
inline constexpr uint32_t PYLFFDC_EXIT = 7;

// Trace flags.
inline constexpr uint32_t PYLFFDC_ON = 0x1;
inline constexpr uint32_t PYLFFDC_WRAPPED = 0x2;
inline constexpr uint32_t PYLFFDC_NO_ARGS = 0x4;

// Dump conditions.
inline constexpr uint32_t PYLFFDC_DUMP_TRANS = 0x4;
inline constexpr uint32_t PYLFFDC_DUMP_API = 0x8;

inline constexpr uint32_t PYLFFDCINIT_SIGNATURE = 0x4944544C;
inline constexpr int PYL_FFDC_DIR_SIZE = 132;

struct PYLFFDCINIT {
  uint32_t Signature;  // PYLFFDCINIT_SIGNATURE
  uint32_t Version;    // 1
  uint32_t RingSize;   // 0: no trace unless the environment gives a size
  uint32_t DumpConditions;
  char Directory[PYL_FFDC_DIR_SIZE];
};

// One record, in memory and in the dump file.
struct PYLFFDCRECORD {
  uint32_t Kind;
  uint32_t Thread;
  uint32_t FunctionId;
  uint16_t Sequence;  // within the group, from 1
  uint16_t Count;     // records in the group; 0 for a group without data
  uint8_t Data[16];
};
static_assert(sizeof(PYLFFDCRECORD) == 32);

// A thread's captured argument bytes.
struct PYLFFDCARGS;

// Status filled by a failed initialisation.
struct PYLFFDCSTATUS {
  uint32_t CompCode;
  uint32_t ReturnCode;
  uint32_t OpType;
  uint32_t Reason;
};

// Starts (or with reinitialise, reconfigures) the failure trace; 1 or 0.
int32_t pylFfdcInitialize(const PYLFFDCINIT* init, PYLFFDCSTATUS* status, uint32_t reinitialise);

// Writes one record group.
void pylFfdcRecord(uint32_t functionId, uint32_t kind, const PYLFFDCARGS* args, uint32_t value);

// Captures the bytes of the arguments the printf-style format describes into
// the calling thread's capture buffer; null when the trace is off, argument
// capture is off or the buffer cannot be had.
const PYLFFDCARGS* pylFfdcCaptureArgs(const char* format, ...);
const PYLFFDCARGS* pylFfdcCaptureArgsV(const char* format, va_list args);

// Frees the calling thread's capture buffer.
void pylFfdcReleaseThread();

// Whether the error just recorded calls for a dump.
bool pylFfdcWantsDump(const pyl::PylThreadContext* context);

// After a recorded error: dumps when the error type of the context's main
// result calls for it (any time without a context). The dump's result; 1
// when no dump is called for; 0 when the trace is off or PYLFFDCCTL says OFF.
int32_t pylFfdcCheckDump(const pyl::PylThreadContext* context);

// Writes the ring to a new dump file in the trace directory (or, failing
// that, the current directory): the header with the context's errors and
// configuration (zero without a context), then the records oldest first.
// 1 when a file was written, else 0.
int32_t pylFfdcDump(const pyl::PylThreadContext* context);

namespace pyl {

// The trace flags (PYLFFDC_ON, ...), read without a lock: every traced
// call reads them.
extern constinit std::atomic<uint32_t> ffdcFlagWord;
inline uint32_t ffdcFlags() { return ffdcFlagWord.load(std::memory_order_relaxed); }

// pylFfdcRecord's records without data (an entry without arguments,
// PYLFFDC_EXIT, PYLFFDC_BEFORE_EXIT_CALL) and with one value
// (PYLFFDC_EXIT_VALUE, PYLFFDC_AFTER_EXIT_CALL), without its dispatch on the
// kind: the records every traced call writes.
void ffdcWriteMark(uint32_t functionId, uint32_t kind);
void ffdcWriteValue(uint32_t functionId, uint32_t kind, uint32_t value);
// ffdcWriteMark's entry record, for a caller that found the trace on.
void ffdcWriteEntryMark(uint32_t functionId);

// Whether PYLFFDCCTL begins with prefix, case ignored.
bool ffdcControlStartsWith(const char* prefix);

// Time stamp of the last dump name and the number of dumps named within
// its second.
struct FfdcDumpStamp {
  int64_t seconds = 0;
  uint32_t milliseconds = 0;
  uint16_t number = 0;
};

// The trace as a dump sees it while holding the ring mutex.
struct FfdcRingView {
  uint32_t flags;
  const PYLFFDCRECORD* ring;
  uint32_t ringSize;
  uint32_t nextIndex;
  const char* directory;
  FfdcDumpStamp& stamp;

  // Records in dump order: from the next index on once the ring has
  // wrapped, else those written so far; the spare records never count.
  uint32_t count() const {
    if (!ring) return 0;
    return (flags & PYLFFDC_WRAPPED) ? ringSize : nextIndex;
  }
  const PYLFFDCRECORD& at(uint32_t i) const {
    const uint32_t start = (flags & PYLFFDC_WRAPPED) ? nextIndex : 0;
    return ring[(start + i) % ringSize];
  }
};

// Runs work while holding the ring mutex, so that no record is written
// meanwhile; false when the mutex could not be taken.
bool ffdcUnderRingMutex(const std::function<void(FfdcRingView&)>& work);

enum class FfdcDumpDecision { TraceOff, NotCalledFor, Dump };
FfdcDumpDecision ffdcDumpDecision(const PylThreadContext* context);

// Copies up to capacity records in dump order (oldest first); returns how
// many the ring holds.
uint32_t ffdcCopyRecords(PYLFFDCRECORD* records, uint32_t capacity);

// Switches the trace off and forgets its ring, as at process start (tests).
void ffdcReset();

}  // namespace pyl
