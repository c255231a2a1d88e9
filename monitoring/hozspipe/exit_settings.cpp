#include "exit_settings.h"

#include <cstdlib>
#include <string>

#include "hozbase/agent_framework.h"
#include "hozbase/trace_note.h"
#include "pyl/pyl.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

using DirLookUp = int32_t (*)(HPYL, PYLDIRSEARCHREQ_1*, PYLDIRSEARCHRES_1*);
using DirGetItem = int32_t (*)(HPYL, const PYLDIRITEMREQ_1*, PYLBUFFER*);

constexpr SettingRange kTransfer{"transfersz", 5, 100, 20};
constexpr SettingRange kEteMessages{"etemessages", 1, 1000, 10};
constexpr SettingRange kInflightMessages{"inflightmessages", 1, 1000, 10};
constexpr SettingRange kAlertsMax{"alertsmax", 1, 1000, 10};
constexpr SettingRange kRetainInterval{"retaininterval", 0, 34560, 1800};

std::string directoryName(const char* elementName, uint32_t elementType) {
  char name[hoz::kObjNameBytes + 1];
  hoz::AVO_CopyUnpad(name, elementName, hoz::kObjNameBytes);
  const char* branch = elementType == hoz::kElementClient     ? ",dc=Client"
                       : elementType == hoz::kElementBusiness ? ",dc=BusinessElement"
                                                              : ",dc=Bridge";
  return std::string("cn=") + name + branch;
}

const char* valueOf(PYLBUFFER& item, const char* key) {
  char* value = nullptr;
  return pylDirGetValueEx(&item, key, 0, &value) && value ? value : nullptr;
}

void useDefaults(ExitState& state, const char* note) {
  HOZ_NOTE("%s", note);
  HOZSPIPE_REPORT(state, HOZRC_FAILED_CONFIG, 0, 2);
  state.settings = ExitSettings{};
}

}  // namespace

uint32_t NumericSetting(ExitState& state, const SettingRange& range, const char* value) {
  if (!value || !*value) {
    HOZ_NOTE("%s Def Value = %d", range.key, range.def);
    HOZ_NOTE("No value so defaulting");
    return static_cast<uint32_t>(range.def);
  }
  HOZ_NOTE("%s = %s", range.key, value);
  long number = std::strtol(value, nullptr, 10);
  if (number == -1) number = range.max;
  if (number < range.min || number > range.max) {
    HOZ_NOTE("%s Min Value = %d", range.key, range.min);
    HOZ_NOTE("%s Max Value = %d", range.key, range.max);
    HOZ_NOTE("%s Def Value = %d", range.key, range.def);
    HOZ_NOTE("Value %d out of range so defaulting", static_cast<int>(number));
    HOZSPIPE_REPORT(state, HOZRC_FAILED_CONFIG, 0, 4);
    return static_cast<uint32_t>(range.def);
  }
  HOZ_NOTE("%s Value = %d", range.key, static_cast<int>(number));
  return static_cast<uint32_t>(number);
}

uint32_t BlockingSetting(ExitState& state, const char* value) {
  if (!value) {
    HOZ_NOTE("%s Def Value = %d", "blocking", 0);
    HOZ_NOTE("No value so defaulting");
    HOZSPIPE_REPORT(state, HOZRC_FAILED_CONFIG, 0, 4);
    return 0;
  }
  const uint32_t blocking = std::string(value) == "1" ? 1 : 0;
  HOZ_NOTE("%s Value = %d", "blocking", blocking);
  return blocking;
}

void ReadSettings(ExitState& state, const char* elementName, uint32_t elementType) {
  const std::string start = directoryName(elementName, elementType);
  PYLDIRSEARCHREQ_1 request{
      PYLDIRSEARCHREQ_SIGNATURE, 1, PYLDOPT_USE_VELA_BASE, start.c_str(), 0, "objectclass=*"};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  HOZ_NOTE("SearchRequest.StartingPoint = %s", request.StartingPoint);
  HOZ_NOTE("SearchRequest.SearchName    = %s", request.SearchName);
  HOZ_NOTE("SearchRequest.SearchType    = %d", request.SearchType);
  HOZ_NOTE("SearchRequest.Options       = %d", request.Options);
  auto lookUp =
      state.services ? reinterpret_cast<DirLookUp>(state.services[PYLCS_DIR_LOOKUP]) : nullptr;
  auto getItem =
      state.services ? reinterpret_cast<DirGetItem>(state.services[PYLCS_DIR_GET_ITEM]) : nullptr;
  if (!lookUp || !lookUp(state.hPyl, &request, &result)) result.Matches = 0;
  HOZ_NOTE("SearchResults.Matches       = %d", result.Matches);
  if (result.Matches == 0)
    return useDefaults(state, "No record found, defaults used for all values");
  PYLDIRITEMREQ_1 itemRequest{PYLDIRITEMREQ_SIGNATURE, 1, 0};
  PYLBUFFER item{};
  if (!getItem || !getItem(state.hPyl, &itemRequest, &item))
    return useDefaults(state, "Unable to get record, defaults used for all values");
  const bool client = elementType == hoz::kElementClient;
  ExitSettings& s = state.settings;
  s.transfersz = NumericSetting(state, kTransfer, valueOf(item, kTransfer.key)) * 1024;
  s.blocking = BlockingSetting(state, valueOf(item, "blocking"));
  s.etemessages = client ? NumericSetting(state, kEteMessages, valueOf(item, kEteMessages.key))
                         : kEteMessages.def;
  s.inflightmessages =
      client ? NumericSetting(state, kInflightMessages, valueOf(item, kInflightMessages.key))
             : kInflightMessages.def;
  s.alertsmax = NumericSetting(state, kAlertsMax, valueOf(item, kAlertsMax.key));
  s.retaininterval = NumericSetting(state, kRetainInterval, valueOf(item, kRetainInterval.key));
  if (auto release = reinterpret_cast<PYLCS_BUFFERRELEASE>(state.services[PYLCS_BUFFER_RELEASE]))
    release(state.hPyl, item.pBuffer);
}

}  // namespace hozspipe
