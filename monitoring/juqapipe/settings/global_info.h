// The messaging agent's one settings record: the environment settings, the
// lists and locks of the running agent, the directory access, the common
// anchor and the add-on state.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "hozbase/generic_list.h"
#include "hozbase/hoz_sync.h"
#include "hozbase/init_anchor.h"
#include "hozbase/thread_table.h"
#include "lumetra/lumetra_api.h"
#include "oslayer/shared_library.h"

struct TAVRA_TIMER;

namespace juq {

class AgentModel;
class HozInit;

inline constexpr int kInstallNameBytes = 260;

struct GlobalInfo {
  AgentModel* beList = nullptr;
  hoz::LockedList* sampleList = nullptr;
  hoz::LockedList* subsystemList = nullptr;
  hoz::HozMutex* registrationLock = nullptr;
  std::string pUnitTest = "N";
  int32_t max_wait = 120;
  int32_t max = 10;
  int32_t apsub = 1;
  int32_t dq_size = 20 * 1024;
  int32_t checkTime = 300;
  int32_t csize = 65535;
  int32_t ctime = 300;
  int32_t persist = 0;
  HozInit* hozInit = nullptr;
  TAVRA_TIMER* directoryTimer = nullptr;
  std::atomic<hoz::InitAnchor*> initAnchor{nullptr};
  hoz::hozThreadHandle initThread;
  std::string inlineServiceFile;
  // The HTTP interface list of the in-flight exchange: the anchor hands it
  // to every attached process as its catcher.
  std::string httpInterfaces;
  hoz::LockedList* lumetraList = nullptr;
  hoz::HozMutex* lumetraLock = nullptr;
  int LumetraOK = 0;
  int LumetraOpen = 0;
  int32_t LumetraDays = 7;
  int32_t LumetraEntries = 200;
  int32_t LumetraActive = 300;
  int32_t LumetraComplete = 60;
  // The end-to-end watch add-on (LumetraInitialization); used only while
  // LumetraOK is 1, always under lumetraLock.
  osl::SharedLibrary LumetraHandle;     // "EZNER"
  osl::SharedLibrary LumetraHandleLog;  // "EZNLOGVELA"
  LumetraOpenRequestFn LumetraOpenRequest = nullptr;
  LumetraGetActiveEntryFn LumetraGetActiveEntry = nullptr;
  LumetraQueryEntryCompleteFn LumetraQueryEntryComplete = nullptr;
  LumetraCloseRequestFn LumetraCloseRequest = nullptr;
  LumetraGetVersionFn LumetraGetVersion = nullptr;
  LumetraLogVelaFn LumetraLogVela = nullptr;
  LumetraGetVersionFn LumetraLogGetVersion = nullptr;

  // Reads the environment; run once before any other thread reads the record.
  void setGlobalVariables();
  // Creates the lists and locks and tells the framework who the agent is.
  void setupAvo();
  void Print() const;
};

GlobalInfo& Global();
// The HOZ_DEBUG flag.
extern std::atomic<int> hozDebug;

// The unit-test selector names a value (case ignored).
bool UnitTestIs(const GlobalInfo& info, const char* value);

}  // namespace juq
