// The in-process failure trace: a ring of 32-byte records that every traced
// function of the core writes on entry and exit.
#pragma once

#include <cstdarg>
#include <cstdint>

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

// Whether the error just recorded calls for a dump (the dump file itself is
// written by pylFfdcDump).
bool pylFfdcWantsDump(const pyl::PylThreadContext* context);

namespace pyl {

// The trace flags (PYLFFDC_ON, ...), read without a lock.
uint32_t ffdcFlags();

// Copies up to capacity records in dump order (oldest first); returns how
// many the ring holds.
uint32_t ffdcCopyRecords(PYLFFDCRECORD* records, uint32_t capacity);

// Switches the trace off and forgets its ring, as at process start (tests).
void ffdcReset();

}  // namespace pyl
