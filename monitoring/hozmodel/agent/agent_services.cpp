#include "hozmodel/agent_services.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "hozbase/text_fields.h"

namespace hoz {
namespace {

std::atomic<AgentServices*> bound{nullptr};

AgentServices& defaults() {
  static AgentServices none;
  return none;
}

}  // namespace

std::string ConstructName(const NodeLocation& location, size_t n) {
  std::string text;
  for (size_t i = 0; i < n && i < location.names.size(); ++i) {
    if (i) text += ':';
    text += location.names[i];
  }
  return text;
}

std::string AgentServices::AVO_GetHostname() { return "localhost"; }
void AgentServices::AVO_Subnode_Register(const char*, const char*, const char*, const char*) {}
void AgentServices::AVO_Subnode_Deregister(const char*) {}
void AgentServices::AVO_Subnode_SendRequest() {}
void AgentServices::CreateTimer(const char*, TimerHandle* handle, uint32_t, void*) {
  if (handle) *handle = nullptr;
}
void AgentServices::DeleteTimer(TimerHandle* handle) {
  if (handle) *handle = nullptr;
}
void AgentServices::DeleteTimerAfterWork(TimerHandle* handle) { DeleteTimer(handle); }

int AgentServices::ReadStart(const char*, int, StartSettings& settings) {
  if (settings.cached) return 1;
  settings = StartSettings{};
  return 0;
}

int AgentServices::ReadDynamic(const char*, int, DynamicSettings& settings) {
  if (settings.modificationCount == -1) {
    settings.Cost = 100;
    settings.Availability = 1;
  }
  return 0;
}

int AgentServices::CheckName(const char*) { return 0; }

int AgentServices::UpdateCost(const char*, int, int, int, int& status) {
  status = 101;
  return 0;
}

int AgentServices::UpdateAvailability(const char*, int, int, int& status) {
  status = 101;
  return 0;
}

const NodeLocation* AgentServices::GetNodesLocation(const char*) { return nullptr; }

void AgentServices::FindLocation(const NodeLocation*, char* text, size_t width, char* nickname,
                                 size_t nicknameWidth) {
  CopyBlankPadded(text, "0/0", width, width);
  CopyBlankPadded(nickname, "NA", nicknameWidth, nicknameWidth);
}

std::string AgentServices::FindNickname(const char*) { return {}; }
void AgentServices::setSubnode(StatBEItem&) {}
std::string AgentServices::UnitTest() { return "N"; }
std::string AgentServices::RestartFolder() { return {}; }
std::string AgentServices::PlatformEnvironment() { return "linux"; }

HozMutex& AgentServices::FrameworkLock() {
  static std::mutex once;
  std::lock_guard<std::mutex> hold(once);
  if (!frameworkLockReady_) {
    frameworkLock_.Init("Framework");
    frameworkLockReady_ = 1;
  }
  return frameworkLock_;
}

void SetAgentServices(AgentServices* services) { bound.store(services); }

AgentServices& Agent() {
  AgentServices* services = bound.load();
  return services ? *services : defaults();
}

}  // namespace hoz
