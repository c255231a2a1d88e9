// What the model and the report requests ask of the agent, answered by the
// agent's directory access, timers, settings and request lists.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "agentfw/avo.h"
#include "binding/system_parts.h"
#include "directory/hoz_init.h"
#include "entry/agent_entry.h"
#include "entry/agent_state.h"
#include "hozbase/text_fields.h"
#include "hozbase/trace_note.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/inflight_agent.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/watch_addon.h"
#include "juqtables/hoz_sample.h"
#include "juqtables/report_agent.h"
#include "juqtables/report_tables.h"
#include "juqtables/table_frame.h"
#include "settings/global_info.h"
#include "settings/install_dir.h"
#include "threads/agent_model.h"
#include "timers/agent_timers.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {

AgentModel* MakeHozModel();

namespace {

constexpr size_t kResponseOffset = 319;
constexpr size_t kResponseWidth = 255;

class JuqAgentServices final : public hoz::AgentServices {
 public:
  std::string AVO_GetHostname() override {
    const char* host = ::AVO_GetHostname();
    return host ? host : "";
  }
  // The model holds its framework lock around these, as the framework asks.
  void AVO_Subnode_Register(const char* subnode, const char* affinity, const char* product,
                            const char* version) override {
    ::AVO_Subnode_Register(subnode, affinity, product, version);
  }
  void AVO_Subnode_Deregister(const char* subnode) override { ::AVO_Subnode_Deregister(subnode); }
  void AVO_Subnode_SendRequest() override { ::AVO_Subnode_SendRequest(); }
  void CreateTimer(const char* name, hoz::TimerHandle* handle, uint32_t seconds,
                   void* argument) override {
    juq::CreateTimer(name, reinterpret_cast<TAVRA_TIMER**>(handle), seconds, argument);
  }
  void DeleteTimer(hoz::TimerHandle* handle) override {
    juq::DeleteTimer(reinterpret_cast<TAVRA_TIMER**>(handle));
  }
  void DeleteTimerAfterWork(hoz::TimerHandle* handle) override {
    juq::DeleteTimerAfterWork(reinterpret_cast<TAVRA_TIMER**>(handle));
  }

  // The model keeps the texts; the directory record each element's reads
  // build on stays here, one per element.
  int ReadStart(const char* name, int kind, hoz::StartSettings& settings) override {
    HozInit* init = Global().hozInit;
    if (!init) return 0;
    StartRecord* start = nullptr;
    {
      std::lock_guard<std::mutex> hold(startMutex);
      start = &starts[{name, kind}];
    }
    const int held = init->ReadStart(name, kind, start);
    settings.cached = held;
    settings.readTime = start->lastRead;
    settings.modificationCount = start->modCount;
    settings.minInstances = start->minimum;
    settings.maxInstances = start->maximum;
    settings.autoStart = start->autoStart;
    settings.fileInformation = start->fileInformation;
    settings.parameters = start->parameters;
    settings.environmentStyle = start->environmentStyle;
    settings.subsystem = start->subsystem;
    settings.subsystemId = start->subsystemId;
    return held;
  }
  int ReadDynamic(const char* name, int kind, hoz::DynamicSettings& settings) override {
    HozInit* init = Global().hozInit;
    if (!init) return 0;
    DynamicSettings dynamic{settings.Cost, settings.Availability, settings.modificationCount,
                            settings.readTime};
    const int result = init->ReadDynamic(name, kind, &dynamic);
    settings.Cost = dynamic.cost;
    settings.Availability = dynamic.availability;
    settings.modificationCount = dynamic.modCount;
    settings.readTime = dynamic.lastRead;
    return result;
  }
  int CheckName(const char* name) override {
    HozInit* init = Global().hozInit;
    return init ? init->CheckName(name) : 0;
  }
  int UpdateCost(const char* name, int kind, int option, int value, int& status) override {
    HozInit* init = Global().hozInit;
    return init ? init->UpdateCost(name, kind, option, value, &status) : 0;
  }
  int UpdateAvailability(const char* name, int kind, int option, int& status) override {
    HozInit* init = Global().hozInit;
    return init ? init->UpdateAvailability(name, kind, option, &status) : 0;
  }

  // The look-up holds the location lock from here to FindLocation, on the
  // calling thread.
  const hoz::NodeLocation* GetNodesLocation(const char* node) override {
    HozInit* init = Global().hozInit;
    if (!init) return nullptr;
    lookup.emplace(init->GetNodesLocation(node));
    if (!lookup->record()) return nullptr;
    location.names.clear();
    for (uint32_t k = 1; k <= lookup->record()->NumTokens; ++k)
      location.names.push_back(lookup->record()->ConstructName(k));
    return &location;
  }
  void FindLocation(const hoz::NodeLocation*, char* text, size_t width, char* nickname,
                    size_t nicknameWidth) override {
    if (lookup) {
      lookup->FindLocation(text, width, nickname, nicknameWidth);
      lookup.reset();
      return;
    }
    hoz::CopyBlankPadded(text, "0/0", width, 3);
    hoz::CopyBlankPadded(nickname, "NA", nicknameWidth, 2);
  }
  std::string FindNickname(const char* node) override {
    HozInit* init = Global().hozInit;
    return init ? init->FindNickname(node) : "";
  }
  void setSubnode(hoz::StatBEItem& element) override { juqtables::setSubnode(&element); }
  std::string UnitTest() override { return Global().pUnitTest; }
  std::string RestartFolder() override {
    std::string folder;
    return InstallFolder(&folder) ? folder : "";
  }

 private:
  std::mutex startMutex;
  std::map<std::pair<std::string, int>, StartRecord> starts;
  static thread_local std::optional<LocationLookup> lookup;
  static thread_local hoz::NodeLocation location;
};

thread_local std::optional<LocationLookup> JuqAgentServices::lookup;
thread_local hoz::NodeLocation JuqAgentServices::location;

class JuqReportAgent final : public juqtables::ReportAgent {
 public:
  hoz::LockedList& RequestList() override { return *Global().sampleList; }
  hoz::LockedList& LumetraList() override { return *Global().lumetraList; }
  int TerminateInProgress() override { return terminateInProgress.load(); }
  int LumetraInitialized() override { return Global().LumetraOK; }
  void ListBFNames(juqtables::TableFrame& table, char* row) override {
    HozInit* init = Global().hozInit;
    if (!init) return;
    for (const std::string& name : init->FlowNameList()) {
      hoz::CopyBlankPadded(row + kResponseOffset, name.c_str(), kResponseWidth, kResponseWidth);
      table.AddData(row, 1);
    }
  }
};

void registerTables() {
  for (juqtables::RegisterFunction registerTable : juqtables::kStartupOrder) registerTable();
}

int perfHandler(void* element) {
  if (element) hoz::ResetPerfCurrent(*static_cast<hoz::StatBEItem*>(element));
  return 0;
}

// Texts a catcher did not take go again every minute.
constexpr uint32_t kHttpRetrySeconds = 60;
TAVRA_TIMER* httpTimer = nullptr;

int httpHandler(void*) {
  hoz::ResendInflight();
  return 0;
}

// The bound add-on as the model sees it, over the agent's settings record.
void bindWatch() {
  static hoz::WatchAddOn addOn;
  GlobalInfo& info = Global();
  if (!info.LumetraOK || !info.lumetraLock) return;
  addOn.OpenRequest = info.LumetraOpenRequest;
  addOn.GetActiveEntry = info.LumetraGetActiveEntry;
  addOn.QueryEntryComplete = info.LumetraQueryEntryComplete;
  addOn.CloseRequest = info.LumetraCloseRequest;
  addOn.logVelaETE = info.LumetraLogVela;
  addOn.entries = info.LumetraEntries;
  addOn.complete = info.LumetraComplete;
  addOn.active = info.LumetraActive;
  addOn.days = info.LumetraDays;
  addOn.open = &info.LumetraOpen;
  addOn.lock = info.lumetraLock;
  hoz::SetWatchAddOn(&addOn);
}

void unbindWatch() { hoz::SetWatchAddOn(nullptr); }

bool startInflight(std::string* why) {
  if (!hoz::StartInflightExchange(*why)) {
    HOZ_ERROR_NOTE("In-flight exchange not started: %s\n", why->c_str());
    return false;
  }
  Global().httpInterfaces = hoz::OwnInflightAddresses();
  CreateTimer("Http", &httpTimer, kHttpRetrySeconds, nullptr);
  return true;
}

void stopInflight() {
  DeleteTimer(&httpTimer);
  hoz::StopInflightExchange();
}

}  // namespace

void BindSystemParts() {
  static JuqAgentServices services;
  static JuqReportAgent reports;
  hoz::SetAgentServices(&services);
  juqtables::SetReportAgent(&reports);
  hoz::InstallModelHooks();
  SetModelTimerRoutines({perfHandler, hoz::LumetraHandler, httpHandler});
  AgentParts parts;
  parts.startInflight = startInflight;
  parts.stopInflight = stopInflight;
  parts.registerTables = registerTables;
  parts.bindLumetra = bindWatch;
  parts.unbindLumetra = unbindWatch;
  parts.makeModel = MakeHozModel;
  SetAgentParts(parts);
}

}  // namespace juq
