#include "settings/global_info.h"

#include <cctype>
#include <cstring>

#include "agentfw/avo.h"
#include "directory/hoz_init.h"
#include "hozbase/avo_subsystem_anchor.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "saq/bss1.h"
#include "settings/install_dir.h"
#include "settings/setting_rules.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {

std::atomic<int> hozDebug{0};

const EnvSetting kEnvSettings[11] = {
    {{"HOZAPMW", 15, kIntMax, kIntMax, 120, 1}, "120", &GlobalInfo::max_wait},
    {{"HOZAPMAX", 1, kIntMax, kIntMax, 10, 1}, "10", &GlobalInfo::max},
    {{"HOZAPSUB", 0, kIntMax, kIntMax, 1, 1}, "1", &GlobalInfo::apsub},
    {{"HOZAPDQS", 5, 100, 100, 20, 1024}, "20", &GlobalInfo::dq_size},
    {{"HOZLUMT_DAYS", 1, 30, 30, 7, 1}, "7", &GlobalInfo::LumetraDays},
    {{"HOZLUMT_ENTRIES", 100, 1000, 1000, 200, 1}, "200", &GlobalInfo::LumetraEntries},
    {{"HOZLUMT_ACTIVE", 30, 3000, 3000, 300, 1}, "300", &GlobalInfo::LumetraActive},
    {{"HOZLUMT_COMPLETE", 30, 600, 600, 60, 1}, "60", &GlobalInfo::LumetraComplete},
    {{"HOZAPACT", 60, 3600, 3600, 300, 1}, "300", &GlobalInfo::checkTime},
    {{"PYLCTIME", 0, kIntMax, kIntMax, 300, 1}, "300", &GlobalInfo::ctime},
    {{"PYLCSIZE", 0, kIntMax, kIntMax, 65535, 1}, "65535", &GlobalInfo::csize},
};

GlobalInfo& Global() {
  static GlobalInfo info;
  return info;
}

bool UnitTestIs(const GlobalInfo& info, const char* value) {
  return osl::asciiCaseCompare(info.pUnitTest.c_str(), value) == 0;
}

void GlobalInfo::setGlobalVariables() {
  const char* debug = BSS1_GetEnv("HOZ_DEBUG", "N");
  if (debug != nullptr && debug[0] == 'Y') hozDebug = 1;
  const char* unitTest = BSS1_GetEnv("HOZAPUT", "N");
  pUnitTest = unitTest ? unitTest : "N";
  for (const EnvSetting& setting : kEnvSettings)
    this->*setting.field =
        ReadRangedSetting(setting.rule, BSS1_GetEnv(setting.rule.name, setting.defaultText),
                          "setGlobalVariables", "hozapint");
  const char* persistText = BSS1_GetEnv("PYLPERSIST", "no");
  persist = persistText != nullptr && osl::asciiCaseCompare(persistText, "yes") == 0 ? 1 : 0;
  if (!BuildInstallDir(&inlineServiceFile, "HOZRST", kInstallNameBytes)) inlineServiceFile.clear();
}

void GlobalInfo::setupAvo() {
  static hoz::LockedList samples;
  static hoz::HozMutex registration;
  static hoz::LockedList lumetra;
  static hoz::HozMutex lumetraMutex;
  samples.SetContainer(this, "GlobalInfo hoz_Sample list");
  sampleList = &samples;
  subsystemList = &hoz::SubsystemList();
  registration.Init("Registration");
  registrationLock = &registration;
  lumetra.SetContainer(this, "GlobalInfo Lumetra list");
  lumetraList = &lumetra;
  lumetraMutex.Init("Lumetra");
  lumetraLock = &lumetraMutex;

  AVO_SetProduct("UQ", "03.02.00");
  AVO_SetCurrency(2, 10);
  AVO_SetAffinity("0000000000000000000000000W00000000000000000");
  AVO_SetSubsystemId("QUVO");
  AVO_SetNodeType("UQ");
  char host[64] = {};
  const char* framework = AVO_GetHostname();
  std::strncpy(host, framework ? framework : "", sizeof host - 1);
  for (char* c = host; *c; ++c)
    *c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(*c)));
  if (char* dot = std::strchr(host, '.')) *dot = '\0';
  AVO_SetHostname(host);
}

void GlobalInfo::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("pUnitTest = %s", pUnitTest.c_str());
  HOZ_NOTE("max = %d", max);
  HOZ_NOTE("max_wait = %d", max_wait);
  HOZ_NOTE("dq_size = %d", dq_size);
  HOZ_NOTE("checkTime = %d", checkTime);
  HOZ_NOTE("ctime = %d", ctime);
  HOZ_NOTE("csize = %d", csize);
  HOZ_NOTE("persist = %x", persist);
  if (hozInit) hozInit->Print();
  initThread.Print();
  if (hoz::InitAnchor* anchor = initAnchor.load()) anchor->Print();
  if (subsystemList) {
    subsystemList->Lock();
    HOZ_NOTE("List = %s", subsystemList->Name());
    HOZ_NOTE("NumItems = %d", subsystemList->Count());
    subsystemList->Unlock();
  }
  HOZ_NOTE("LumetraOK = %d", LumetraOK);
  HOZ_NOTE("LumetraOpen = %d", LumetraOpen);
  HOZ_NOTE("LumetraDays = %d", LumetraDays);
  HOZ_NOTE("LumetraEntries = %d", LumetraEntries);
  HOZ_NOTE("LumetraActive = %d", LumetraActive);
  HOZ_NOTE("LumetraComplete = %d", LumetraComplete);
}

}  // namespace juq
