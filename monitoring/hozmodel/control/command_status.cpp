#include "control/command_status.h"

#include "agent/model_report.h"

namespace hoz {
namespace {

const char* statusName(int value) {
  switch (value) {
    case kStatusNoResources:
      return "HOZRC_CMD_INSUFFICIENT_RESOURCES";
    case kStatusNameNotFound:
      return "HOZRC_CMD_NAME_NOTFOUND";
    case kStatusNotClient:
      return "HOZRC_CMD_NOT_CLIENT";
    case kStatusAutostopDirectory:
      return "HOZRC_CMD_AUTOSTOP_LDAP_FAILURE";
    case kStatusAutostartDirectory:
      return "HOZRC_CMD_AUTOSTART_LDAP_FAILURE";
    case kStatusAutostartOff:
      return "HOZRC_CMD_AUTOSTART_OFF";
    case kStatusWrongEnvironment:
      return "HOZRC_CMD_AUTOSTART_WRONG_ENV";
    case kStatusAutostartFailed:
      return "HOZRC_CMD_AUTOSTART_FAILED";
    case kStatusNoSubsystem:
      return "HOZRC_CMD_AUTOSTART_NO_SUBSYSTEM";
    case kStatusNotServer:
      return "HOZRC_CMD_NOT_SERVER";
    default:
      return nullptr;
  }
}

}  // namespace

void ReportStatus(int& status, int value, int line, const char* function, const char* detail) {
  status = value;
  if (const char* name = statusName(value))
    ModelReport(10000 + value, 0, line, function, name, detail);
}

}  // namespace hoz
