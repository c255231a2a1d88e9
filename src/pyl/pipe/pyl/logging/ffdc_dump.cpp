#include <string>

#include "core/failure_trace.h"
#include "logging/ffdc_dump_file.h"
#include "logging/ffdc_dump_name.h"
#include "oslayer/clock.h"
#include "oslayer/setting_default.h"

namespace pyl {
namespace {

// The directory settings string, from the environment or the settings file.
std::string directorySettings() {
  return osl::environmentOrSettingDefault("PYLDIR").value_or(std::string());
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylFfdcDump(const PylThreadContext* context) {
  if (!(ffdcFlags() & PYLFFDC_ON)) return 0;
  const std::string settings = directorySettings();
  const bool fixedName = ffdcControlStartsWith("DEF");
  int32_t result = 0;
  // Nothing in here is traced: a record written now would change the ring
  // being dumped.
  ffdcUnderRingMutex([&](FfdcRingView& ring) {
    if (!(ring.flags & PYLFFDC_ON)) return;
    osl::WallTime time;
    std::string name;
    if (fixedName) {
      time = osl::wallClock();
      name = PYL_FFDC_FIXED_NAME;
    } else {
      name = ffdcNextDumpName(ring.stamp);
      time = osl::WallTime{ring.stamp.seconds, ring.stamp.milliseconds};
    }
    const FfdcHeaderBytes header = encodeFfdcHeader(context, time, settings, ring.count());
    const std::string folder = ring.directory;
    FfdcWriteResult written = writeFfdcFile(folder, name, header, ring);
    if (written == FfdcWriteResult::NotCreated && !folder.empty())
      written = writeFfdcFile(std::string(), name, header, ring);
    result = written == FfdcWriteResult::Written ? 1 : 0;
  });
  return result;
}

int32_t pylFfdcCheckDump(const PylThreadContext* context) {
  switch (ffdcDumpDecision(context)) {
    case FfdcDumpDecision::TraceOff:
      return 0;
    case FfdcDumpDecision::NotCalledFor:
      return 1;
    case FfdcDumpDecision::Dump:
      break;
  }
  return pylFfdcDump(context);
}
