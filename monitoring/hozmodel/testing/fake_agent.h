// The agent's side for the model's tests: a framework that records its
// subnode calls, manual timers, a directory held in memory and open
// report requests that bind new elements.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hozmodel/agent_services.h"

namespace hoz::testing {

struct FakeTimer {
  std::string name;
  uint32_t seconds = 0;
  void* argument = nullptr;
};

class FakeAgent : public AgentServices {
 public:
  FakeAgent() { SetAgentServices(this); }
  ~FakeAgent() override { SetAgentServices(nullptr); }

  std::string AVO_GetHostname() override { return host; }
  void AVO_Subnode_Register(const char* subnode, const char* affinity, const char* product,
                            const char* version) override {
    registered.push_back(std::string(subnode) + "|" + affinity + "|" + product + "|" + version);
  }
  void AVO_Subnode_Deregister(const char* subnode) override { deregistered.push_back(subnode); }
  void AVO_Subnode_SendRequest() override { ++sendRequests; }

  void CreateTimer(const char* name, TimerHandle* handle, uint32_t seconds,
                   void* argument) override {
    if (*handle) timers.erase(*handle);
    *handle = reinterpret_cast<TimerHandle>(++lastTimer);
    timers[*handle] = FakeTimer{name, seconds, argument};
    ++timersCreated;
  }
  void DeleteTimer(TimerHandle* handle) override {
    if (!*handle) return;
    timers.erase(*handle);
    *handle = nullptr;
  }

  int ReadStart(const char* name, int kind, StartSettings& settings) override {
    auto found = start.find(name);
    if (!directory || found == start.end()) return AgentServices::ReadStart(name, kind, settings);
    settings = found->second;
    settings.cached = 1;
    return 1;
  }
  int ReadDynamic(const char* name, int, DynamicSettings& settings) override {
    auto found = dynamic.find(name);
    if (found != dynamic.end()) settings = found->second;
    return found != dynamic.end() ? 1 : 0;
  }
  int CheckName(const char* name) override { return configured.count(name) ? 1 : 0; }
  int UpdateCost(const char* name, int kind, int option, int value, int& status) override {
    updates.push_back(std::string(name) + " cost " + std::to_string(kind) + " " +
                      std::to_string(option) + " " + std::to_string(value));
    status = directoryStatus;
    return status == 0 ? 1 : 0;
  }
  int UpdateAvailability(const char* name, int kind, int option, int& status) override {
    updates.push_back(std::string(name) + " availability " + std::to_string(kind) + " " +
                      std::to_string(option));
    status = directoryStatus;
    return status == 0 ? 1 : 0;
  }
  void setSubnode(StatBEItem& element) override {
    bound.push_back(&element);
    if (onNewElement) onNewElement(element);
  }
  std::string UnitTest() override { return unitTest; }

  std::string host = "hostA";
  std::vector<std::string> registered;
  std::vector<std::string> deregistered;
  int sendRequests = 0;
  std::map<TimerHandle, FakeTimer> timers;
  uintptr_t lastTimer = 0;
  int timersCreated = 0;
  bool directory = true;
  std::map<std::string, StartSettings> start;
  std::map<std::string, DynamicSettings> dynamic;
  std::set<std::string> configured;
  std::vector<std::string> updates;
  int directoryStatus = 0;
  std::vector<StatBEItem*> bound;
  std::function<void(StatBEItem&)> onNewElement;
  std::string unitTest = "N";
};

// Start settings of an element whose processes sleep until killed.
inline StartSettings SleepingSettings(int32_t minimum, int32_t maximum, int32_t autoStart) {
  StartSettings s;
  s.minInstances = minimum;
  s.maxInstances = maximum;
  s.autoStart = autoStart;
  s.fileInformation = "/bin/sleep";
  s.parameters = "600";
  s.environmentStyle = "linux";
  return s;
}

}  // namespace hoz::testing
