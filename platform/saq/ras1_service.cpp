// Trace service: levels per function block, trace lines to a sink.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include "oslayer/append_file.h"
#include "oslayer/c_locale.h"
#include "oslayer/clock.h"
#include "oslayer/process.h"
#include "ras1_config.h"
#include "saq/ras1.h"

std::atomic<uint32_t> RAS1_changeCounter{0};

namespace {

// A trace file that reached its limit goes to "<file>.1" and a new one
// starts, so a process traced for weeks keeps two files at most.
constexpr off_t kDefaultFileLimit = off_t{64} << 20;
constexpr long kLargestFileLimitKb = 64L << 20;

struct Service {
  std::mutex mutex;
  std::shared_ptr<const saq::TraceConfig> config;
  FILE* file = nullptr;
  off_t fileLimit = kDefaultFileLimit;
  RAS1_Sink sink = nullptr;
  void* sinkContext = nullptr;
};

Service& service() {
  static Service* instance = new Service;  // lives until exit: traced code may run in atexit
  return *instance;
}

// At the detailed levels the trace holds message data: the file is its
// owner's only when this process creates it, and one another user left at
// the name is not written into (the trace goes to standard error).
FILE* openTraceFile(const std::string& name) {
  const int fd = osl::openOwnAppendFile(name.c_str(), 0600);
  if (fd < 0) {
    std::fprintf(stderr, "Trace file %s not used: %s\n", name.c_str(), osl::cStrerror(errno));
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "a");
  if (!file) ::close(fd);
  return file;
}

// SAQ_RAS1_FILE_LIMIT in kilobytes; anything but a number in range keeps
// the default.
off_t fileLimit() {
  const char* text = std::getenv("SAQ_RAS1_FILE_LIMIT");
  if (!text || !*text) return kDefaultFileLimit;
  char* end = nullptr;
  const long kb = std::strtol(text, &end, 10);
  if (*end != '\0' || kb < 1 || kb > kLargestFileLimitKb) return kDefaultFileLimit;
  return static_cast<off_t>(kb) << 10;
}

// Called with the service's lock held, after a line was written. Another
// process writing the same file may have moved it already: then only this
// process's stream follows the name again.
void rotateWhenFull(Service& svc) {
  struct stat written {};
  if (::fstat(::fileno(svc.file), &written) != 0 || written.st_size < svc.fileLimit) return;
  const std::string& name = svc.config->fileName;
  struct stat named {};
  if (::stat(name.c_str(), &named) == 0 && named.st_ino == written.st_ino &&
      named.st_dev == written.st_dev)
    std::rename(name.c_str(), (name + ".1").c_str());
  std::fclose(svc.file);
  svc.file = openTraceFile(name);
}

void loadConfig(Service& svc) {
  const char* value = std::getenv("SAQ_RAS1");
  const char* fileName = std::getenv("SAQ_RAS1_FILE");
  auto config = std::make_shared<const saq::TraceConfig>(
      saq::parseTraceConfig(value ? value : "", fileName ? fileName : ""));
  std::lock_guard lock(svc.mutex);
  svc.fileLimit = fileLimit();
  if (svc.file) std::fclose(svc.file);
  svc.file = config->fileName.empty() ? nullptr : openTraceFile(config->fileName);
  svc.config = std::move(config);
  RAS1_changeCounter.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const saq::TraceConfig> currentConfig() {
  static std::once_flag once;
  Service& svc = service();
  std::call_once(once, [&] {
    if (RAS1_changeCounter.load() == 0) loadConfig(svc);
  });
  std::lock_guard lock(svc.mutex);
  return svc.config;
}

void emit(const RAS1_FunctionBlock* block, int line, const std::string& text) {
  const osl::WallTime now = osl::wallClock();
  const std::time_t seconds = static_cast<std::time_t>(now.seconds);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);

  const char* file = block && block->unit ? block->unit->file : "?";
  if (const char* slash = std::strrchr(file, '/')) file = slash + 1;
  char head[256];
  std::snprintf(head, sizeof head, "%s.%03u [%u:%" PRIu64 "] %s:%d %s: ", stamp,
                static_cast<unsigned>(now.milliseconds), static_cast<unsigned>(osl::processId()),
                static_cast<uint64_t>(osl::threadId()), file, line,
                block && block->function ? block->function : "?");
  std::string full = head + text;
  while (!full.empty() && full.back() == '\n') full.pop_back();

  Service& svc = service();
  std::lock_guard lock(svc.mutex);
  if (svc.sink) {
    svc.sink(full.c_str(), svc.sinkContext);
    return;
  }
  FILE* out = svc.file ? svc.file : stderr;
  std::fprintf(out, "%s\n", full.c_str());
  std::fflush(out);
  if (svc.file) rotateWhenFull(svc);
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string text(static_cast<size_t>(needed), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace

extern "C" {

uint32_t RAS1_Sync(RAS1_FunctionBlock* block) {
  if (!block) return 0;
  auto config = currentConfig();
  const uint32_t counter = RAS1_changeCounter.load(std::memory_order_acquire);
  const RAS1_UnitBlock* unit = block->unit;
  const uint32_t level = config->levelFor(unit && unit->file ? unit->file : "",
                                          unit && unit->component ? unit->component : "");
  block->cachedLevel.store(level, std::memory_order_relaxed);
  block->cachedCounter.store(counter, std::memory_order_release);
  return level;
}

uint32_t RAS1_Level(RAS1_FunctionBlock* block) { return block ? RAS1_BlockLevel(*block) : 0; }

void RAS1_Event(RAS1_FunctionBlock* block, int line, int kind, ...) {
  switch (kind) {
    case RAS1_EVENT_ENTRY:
      emit(block, line, "Entry");
      break;
    case RAS1_EVENT_EXIT_VALUE: {
      va_list args;
      va_start(args, kind);
      const unsigned value = va_arg(args, unsigned);
      va_end(args);
      char text[32];
      std::snprintf(text, sizeof text, "Exit with %X", value);
      emit(block, line, text);
      break;
    }
    default:
      emit(block, line, "Exit");
      break;
  }
}

void RAS1_Printf(RAS1_FunctionBlock* block, int line, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  emit(block, line, text);
}

void RAS1_Dump(RAS1_FunctionBlock* block, int line, const void* data, size_t length,
               const char* title) {
  std::string text = title ? title : "";
  text += " (" + std::to_string(length) + " bytes)";
  emit(block, line, text);
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes) return;
  for (size_t offset = 0; offset < length; offset += 16) {
    char row[16 * 3 + 16 + 32];
    int used = std::snprintf(row, sizeof row, "%08zx ", offset);
    std::string chars;
    for (size_t i = offset; i < offset + 16; ++i) {
      if (i < length) {
        used += std::snprintf(row + used, sizeof row - used, " %02x", bytes[i]);
        chars += (bytes[i] >= 0x20 && bytes[i] < 0x7f) ? static_cast<char>(bytes[i]) : '.';
      } else {
        used += std::snprintf(row + used, sizeof row - used, "   ");
      }
    }
    emit(block, line, std::string(row) + "  " + chars);
  }
}

void RAS1_Reconfigure(void) {
  currentConfig();  // the first load must not follow and undo this one
  loadConfig(service());
}

void RAS1_SetSink(RAS1_Sink sink, void* context) {
  Service& svc = service();
  std::lock_guard lock(svc.mutex);
  svc.sink = sink;
  svc.sinkContext = context;
}

}  // extern "C"
