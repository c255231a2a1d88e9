// The process's file-transfer settings from the WUB_ environment, read once
// when the plug-in library starts and only read afterwards.
#pragma once

#include <cstdint>

#include "wub_base.h"
#include "wub_drep.h"

class WUB_Compression;
class WUB_Log;
class WUB_NLS;

inline constexpr uint32_t WUB_GLOBAL_RECOVERY = 0x80000000;
inline constexpr uint32_t WUB_GLOBAL_CONSOLE = 0x40000000;
inline constexpr uint32_t WUB_GLOBAL_FAST_ZLIB = 0x20000000;
inline constexpr uint32_t WUB_GLOBAL_REQUEST_TID = 0x10000000;
inline constexpr uint32_t WUB_GLOBAL_ROUTING = 0x08000000;
inline constexpr uint32_t WUB_GLOBAL_COMPRESSION = 0x04000000;
inline constexpr uint32_t WUB_GLOBAL_DEBUG_CONSOLE = 0x02000000;

class WUB_GlobalParameters : public WUB_Base {
 public:
  WUB_GlobalParameters();

  // 0 for Y or YES in any case, 30 for another value, 31 when absent.
  static WUB_Status getEnvFlag(const char* name);
  // atoi of the value; the default when absent, 0 or negative.
  static int32_t getEnvInteger(const char* name, int32_t dflt);
  // The environment's own value, or the default.
  static const char* getEnvString(const char* name, const char* dflt);

  uint32_t flags() const { return flags_; }
  bool consoleEnabled() const { return flags_ & WUB_GLOBAL_CONSOLE; }
  bool debugConsoleEnabled() const { return flags_ & WUB_GLOBAL_DEBUG_CONSOLE; }
  WUB_Drep localDrep() const { return WUB_LocalDrep; }
  int32_t checkpointInterval() const { return checkpointInterval_; }
  int32_t dispatchInterval() const { return dispatchInterval_; }
  int32_t bufferFillLimit() const { return bufferFillLimit_; }
  int32_t blockSize() const { return blockSize_; }
  int32_t expiryMinutes() const { return expiry_; }
  int32_t ioBufferSize() const { return ioBufferSize_; }
  const char* sendPath() const { return sendPath_; }
  const char* receivePath() const { return receivePath_; }
  const char* recoveryFilename() const { return recoveryFilename_; }

  // The process's service objects, set by each service when created.
  WUB_Compression* compressor = nullptr;
  WUB_Log* log = nullptr;
  WUB_NLS* nls = nullptr;

 private:
  void console(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  uint32_t flags_ = 0;
  int32_t checkpointInterval_;
  int32_t dispatchInterval_;
  int32_t bufferFillLimit_;
  int32_t blockSize_;
  int32_t expiry_;
  int32_t ioBufferSize_;
  const char* sendPath_;
  const char* receivePath_;
  const char* recoveryFilename_;
};
