#include "core/failure_trace.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ffdc_args.h"
#include "core/ffdc_ring.h"
#include "core/thread_context.h"
#include "logging/setting_words.h"
#include "oslayer/ascii_text.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"

namespace pyl {
namespace {

constexpr uint32_t kInitialCapture = 256;

struct FfdcState {
  uint32_t dumpConditions = 0;
  char directory[PYL_FFDC_DIR_SIZE + 1] = {};
  FfdcDumpStamp stamp;
  PylMutex threadListMutex;
  PYLFFDCARGS* captures = nullptr;
};

// Created once and never destroyed: records may be written while the
// process ends.
FfdcState& state() {
  static FfdcState* created = [] {
    auto* s = new FfdcState;
    s->threadListMutex.init();
    return s;
  }();
  return *created;
}

void fillStatus(PYLFFDCSTATUS* status, uint32_t rc, uint32_t opType, uint32_t reason) {
  status->CompCode = PYLCC_ERROR;
  status->ReturnCode = rc;
  status->OpType = opType;
  status->Reason = reason;
}

// The configuration read from the environment over the record's values.
void applyEnvironment(uint32_t& ringSize, uint32_t& conditions, std::string& directory,
                      uint32_t& flags) {
  if (const char* size = BSS1_GetEnv("PYLFAILURETRACESIZE", nullptr))
    ringSize = static_cast<uint32_t>(std::strtoul(size, nullptr, 10));
  if (const char* dir = BSS1_GetEnv("PYLFAILURETRACEDIR", nullptr))
    directory.assign(dir, strnlen(dir, PYL_FFDC_DIR_SIZE));
  if (directory.empty()) {
    const char* home = BSS1_GetEnv("ORVANE_QUVO_HOME", "");
    directory.assign(home, strnlen(home, PYL_FFDC_DIR_SIZE));
    // '/' is this platform's separator between the home and its logs folder.
    if (!directory.empty() && directory.size() + 5 < PYL_FFDC_DIR_SIZE) directory += "/logs";
  }
  if (directory.empty()) directory = "logs";
  const SettingWords condWords(BSS1_GetEnv("PYLFAILURETRACECOND", nullptr));
  if (condWords.count() > 0) {
    conditions = 0;
    if (condWords.contains("TRANS")) conditions |= PYLFFDC_DUMP_TRANS;
    if (condWords.contains("API")) conditions |= PYLFFDC_DUMP_API;
  }
  const SettingWords control(BSS1_GetEnv("PYLFFDCCTL", nullptr));
  uint32_t detail = 1;
  if (control.contains("DETAIL")) detail |= 0x2;
  if (control.contains("FLOW")) detail |= 0x1;
  if (control.contains("ALL")) detail |= 0x3;
  flags = (detail == 1) ? (flags | PYLFFDC_NO_ARGS) : (flags & ~PYLFFDC_NO_ARGS);
}

// Byte count of the arguments a printf-style format describes.
uint32_t captureSize(const char* format) {
  uint32_t size = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p && strchr("-+ #0", *p)) ++p;
    if (*p == '*') {
      size += 4;
      ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        size += 4;
        ++p;
      }
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (*p == 'l' || *p == 'h' || *p == 'L') ++p;
    if (!*p) break;
    if (strchr("CDIOUXcdiopsux", *p))
      size += 4;
    else if (strchr("EGefg", *p))
      size += 8;
  }
  return size;
}

void put32(uint8_t*& out, uint32_t value) {
  std::memcpy(out, &value, 4);
  out += 4;
}

// Copies the argument values: 32 bits for integers, pointers and texts
// (their low word, as the dump format has it), 64 for floating values.
void copyArguments(const char* format, va_list args, uint8_t* out) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p && strchr("-+ #0", *p)) ++p;
    if (*p == '*') {
      put32(out, static_cast<uint32_t>(va_arg(args, int)));
      ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        put32(out, static_cast<uint32_t>(va_arg(args, int)));
        ++p;
      }
      while (*p >= '0' && *p <= '9') ++p;
    }
    bool isLong = false;
    if (*p == 'l' || *p == 'h' || *p == 'L') isLong = (*p++ == 'l');
    if (!*p) break;
    if (strchr("ps", *p)) {
      put32(out, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(va_arg(args, void*))));
    } else if (strchr("CDIOUXcdioux", *p)) {
      put32(out, isLong ? static_cast<uint32_t>(va_arg(args, long))
                        : static_cast<uint32_t>(va_arg(args, int)));
    } else if (strchr("EGefg", *p)) {
      double value = va_arg(args, double);
      std::memcpy(out, &value, 8);
      out += 8;
    }
  }
}

PYLFFDCARGS* captureBufferOfThread(uint32_t size) {
  FfdcState& s = state();
  if (s.threadListMutex.wait() != 0) return nullptr;
  pthread_t self = pthread_self();
  PYLFFDCARGS* found = s.captures;
  while (found && !pthread_equal(found->thread, self)) found = found->next;
  if (!found) {
    found = static_cast<PYLFFDCARGS*>(std::calloc(1, sizeof(PYLFFDCARGS)));
    uint8_t* buffer = static_cast<uint8_t*>(std::calloc(1, kInitialCapture));
    if (!found || !buffer) {
      std::free(found);
      std::free(buffer);
      s.threadListMutex.release();
      return nullptr;
    }
    *found = PYLFFDCARGS{self, 0, kInitialCapture, buffer, s.captures};
    s.captures = found;
  }
  if (found->capacity < size) {
    auto* bigger = static_cast<uint8_t*>(std::calloc(1, size));
    if (!bigger) {
      s.threadListMutex.release();
      return nullptr;
    }
    std::free(found->buffer);
    found->buffer = bigger;
    found->capacity = size;
  }
  s.threadListMutex.release();
  return found;
}

}  // namespace

// Apart from the state, readable without its set-up.
constinit std::atomic<uint32_t> ffdcFlagWord{0};

bool ffdcControlStartsWith(const char* prefix) {
  const char* value = BSS1_GetEnv("PYLFFDCCTL", nullptr);
  return value && osl::asciiCaseCompareN(value, prefix, strlen(prefix)) == 0;
}

bool ffdcUnderRingMutex(const std::function<void(FfdcRingView&)>& work) {
  FfdcState& s = state();
  ExclusiveRing exclusive;
  if (!exclusive.held()) return false;
  FfdcRingView view{ffdcFlagWord.load(),   exclusive.records(), exclusive.size(),
                    exclusive.nextIndex(), s.directory,         s.stamp};
  work(view);
  return true;
}

uint32_t ffdcCopyRecords(PYLFFDCRECORD* records, uint32_t capacity) {
  uint32_t count = 0;
  ffdcUnderRingMutex([&](FfdcRingView& view) {
    count = view.count();
    for (uint32_t i = 0; i < count && i < capacity; ++i) records[i] = view.at(i);
  });
  return count;
}

FfdcDumpDecision ffdcDumpDecision(const PylThreadContext* context) {
  FfdcState& s = state();
  if (!(ffdcFlagWord.load() & PYLFFDC_ON)) return FfdcDumpDecision::TraceOff;
  if (context) {
    uint32_t type = context->errorStatus.Main.ErrorType & ~(PYLETYPE_PUSH | PYLETYPE_FORCE_MAIN);
    bool dump = type == PYLETYPE_CRITICAL || type == PYLETYPE_ERROR ||
                (type == PYLETYPE_API && (s.dumpConditions & PYLFFDC_DUMP_API)) ||
                (type == PYLETYPE_TRANSIENT && (s.dumpConditions & PYLFFDC_DUMP_TRANS));
    if (!dump) return FfdcDumpDecision::NotCalledFor;
  }
  return ffdcControlStartsWith("OFF") ? FfdcDumpDecision::TraceOff : FfdcDumpDecision::Dump;
}

void ffdcReset() {
  FfdcState& s = state();
  ExclusiveRing exclusive;
  if (!exclusive.held()) return;
  std::free(exclusive.records());
  exclusive.replace(nullptr, 0);
  exclusive.setNextIndex(0);
  exclusive.forgetRuns();
  s.dumpConditions = 0;
  s.stamp = FfdcDumpStamp{};
  ffdcFlagWord.store(0);
}

}  // namespace pyl

using pyl::state;

int32_t pylFfdcInitialize(const PYLFFDCINIT* init, PYLFFDCSTATUS* status, uint32_t reinitialise) {
  if (pyl::ffdcControlStartsWith("OFF")) return 1;
  if (!status) return 0;
  auto& s = state();
  pyl::ExclusiveRing exclusive;
  if (!exclusive.held()) {
    pyl::fillStatus(status, PYLRC_MUTEX_FAILURE, PYLOPTYPE_OS,
                    static_cast<uint32_t>(exclusive.error()));
    return 0;
  }
  int32_t result = 1;
  uint32_t flags = pyl::ffdcFlagWord.load();
  bool wasOn = flags & PYLFFDC_ON;
  if (!wasOn || reinitialise) {
    if (!init || init->Signature != PYLFFDCINIT_SIGNATURE || init->Version != 1) {
      pyl::fillStatus(status, PYLRC_INVALID_PARAMETER, PYLOPTYPE_PYL, PYLRC_INVALID_PARAMETER);
      result = 0;
    } else {
      uint32_t ringSize = init->RingSize;
      uint32_t conditions = init->DumpConditions;
      std::string directory(init->Directory, strnlen(init->Directory, PYL_FFDC_DIR_SIZE));
      pyl::applyEnvironment(ringSize, conditions, directory, flags);
      s.dumpConditions = conditions;
      std::memcpy(s.directory, directory.c_str(), directory.size() + 1);
      if (reinitialise && ringSize == 0) flags &= ~PYLFFDC_ON;
      PYLFFDCRECORD* old = exclusive.records();
      const uint32_t oldSize = exclusive.size();
      if (ringSize != 0 && (!old || ringSize > oldSize)) {
        auto* ring = static_cast<PYLFFDCRECORD*>(
            std::calloc(size_t{ringSize} + pyl::kFfdcSpareRecords, sizeof(PYLFFDCRECORD)));
        if (!ring) {
          pyl::fillStatus(status, PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB,
                          static_cast<uint32_t>(errno));
          result = 0;
        } else {
          if (old) std::memcpy(ring, old, sizeof(PYLFFDCRECORD) * oldSize);
          exclusive.replace(ring, ringSize);
          std::free(old);
          if (exclusive.nextIndex() >= ringSize) exclusive.setNextIndex(0);
          if (!(flags & PYLFFDC_ON)) {
            const osl::WallTime now = osl::wallClock();
            s.stamp = pyl::FfdcDumpStamp{now.seconds, now.milliseconds, 0};
          }
          flags |= PYLFFDC_ON;
        }
      }
      pyl::ffdcFlagWord.store(flags);
    }
  }
  return result;
}

const PYLFFDCARGS* pylFfdcCaptureArgsV(const char* format, va_list args) {
  uint32_t flags = pyl::ffdcFlags();
  if (!format || !(flags & PYLFFDC_ON) || (flags & PYLFFDC_NO_ARGS)) return nullptr;
  uint32_t size = pyl::captureSize(format);
  PYLFFDCARGS* capture = pyl::captureBufferOfThread(size);
  if (!capture) return nullptr;
  pyl::copyArguments(format, args, capture->buffer);
  capture->used = size;
  return capture;
}

const PYLFFDCARGS* pylFfdcCaptureArgs(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const PYLFFDCARGS* capture = pylFfdcCaptureArgsV(format, args);
  va_end(args);
  return capture;
}

void pylFfdcReleaseThread() {
  auto& s = state();
  if (s.threadListMutex.wait() != 0) return;
  pthread_t self = pthread_self();
  for (PYLFFDCARGS** link = &s.captures; *link; link = &(*link)->next) {
    if (pthread_equal((*link)->thread, self)) {
      PYLFFDCARGS* found = *link;
      *link = found->next;
      std::free(found->buffer);
      std::free(found);
      break;
    }
  }
  s.threadListMutex.release();
}

bool pylFfdcWantsDump(const pyl::PylThreadContext* context) {
  return pyl::ffdcDumpDecision(context) == pyl::FfdcDumpDecision::Dump;
}
