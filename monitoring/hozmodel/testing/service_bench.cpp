#include "testing/service_bench.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "hozbase/anchor_layout.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/stat_be_item.h"
#include "trace_capture.h"

namespace hoz::testing {
namespace {

int addBE(void*) { return 0; }

// The agent's RemoveBE.
int removeBE(void* argument) {
  AnchorRefEnded(*static_cast<AvoAnchor*>(argument));
  return 0;
}

void copyText(char* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size() < width - 1 ? text.size() : width - 1);
}

void padText(char* field, size_t width, const std::string& text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

}  // namespace

ServiceBench::ServiceBench() {
  initializeOwnInstance();
  SetNotifyWaitMillisForTesting(50);
  SetServiceRoutines({addBE, removeBE});
  agent = std::make_unique<InitAnchor>(kAgentEntryBytes, 10 * kApplicationEntryBytes,
                                       2 * kSubsystemEntryBytes, 20480, 10, 2, 120);
}

ServiceBench::~ServiceBench() {
  for (Service& service : services)
    if (service.anchor) End(service.anchor.get());
  services.clear();
  SetNotifyWaitMillisForTesting(5000);
}

AvoAnchor* ServiceBench::Attach(const ServiceSetup& setup) {
  if (!agent || !agent->valid) return nullptr;
  // The entry is filled under the anchor lock, as an exit registers.
  Lock anchorLock(agent->common_shm->AnchorLock);
  if (anchorLock.lock() != 0) return nullptr;
  const int index = fillEntry(setup);
  anchorLock.unlock();
  if (index == kNoEntry) return nullptr;
  Service service;
  service.clientEvent = std::move(pendingEvent);
  service.anchor = std::make_unique<AvoAnchor>(index);
  AvoAnchor* anchor = service.anchor.get();
  services.push_back(std::move(service));
  if (!anchor->valid || !AnchorRefActive(*anchor->pRef, *anchor)) return nullptr;
  return anchor;
}

int ServiceBench::fillEntry(const ServiceSetup& setup) {
  AgentEntry& a = *agent->common_shm;
  const int index = a.free_index;
  if (index == kNoEntry || !agent->get_entry(index, 0)) return kNoEntry;
  ApplicationEntry& e = *agent->entry_shm;
  a.free_index = e.next;
  e.next = a.active_index;
  e.prev = kNoEntry;
  if (a.active_index != kNoEntry && agent->get_entry(a.active_index, 0))
    agent->entry_shm->prev = index;
  agent->get_entry(index, 0);
  ApplicationEntry& entry = *agent->entry_shm;
  a.active_index = index;
  entry.flags = kEntryAttached;
  InlineServiceInfo& info = entry.InlineService;
  std::memset(&info, 0, sizeof info);
  copyText(info.NodeName, sizeof info.NodeName, setup.node);
  padText(info.ObjName, sizeof info.ObjName, setup.name);
  info.ElementType = setup.kind;
  padText(info.InitDtl.InputQueueName, sizeof info.InitDtl.InputQueueName, setup.queue);
  info.InitDtl.SMCtrl.PerfInterval = setup.perfInterval;
  info.InitDtl.SMCtrl.PerfType = setup.perfType;
  info.InitDtl.Marker = setup.environment;
  const ProcInfo own;
  StoreProcInfo(info.Process, setup.identity ? *setup.identity : own);
  entry.retaininterval = static_cast<uint32_t>(setup.retaininterval);
  entry.DqSize = 20480;
  entry.DqFlags = 0;
  entry.RegistrationTime = Store(CurrentTime());
  pendingEvent = std::make_unique<Notify>(2, 1);
  pendingEvent->GetInfo(&entry.ClientEvent);
  return index;
}

void ServiceBench::End(AvoAnchor* anchor) {
  for (Service& service : services) {
    if (service.anchor.get() != anchor) continue;
    anchor->Clean();
    service.anchor.reset();
    service.clientEvent.reset();
    return;
  }
}

ApplicationEntry& ServiceBench::Entry(AvoAnchor* anchor) {
  agent->get_entry(anchor->entry_index, 0);
  return *agent->entry_shm;
}

Sleeper::Sleeper() = default;
Sleeper::~Sleeper() { Kill(); }
void Sleeper::Kill() {
  if (killed) return;
  killed = true;
  KillStarted(identity);
}

ProcInfo RegisteredAs(const ProcInfo& started) {
  ProcInfo registered(&started);
  registered.TimeIsCreation = 0;
  registered.IsChild = 0;
  registered.InitTime = CurrentTime();
  return registered;
}

void KillStarted(const ProcInfo& identity) {
  const pid_t pid = identity.key.pid();
  if (pid <= 0 || identity.IsSubsystem) return;
  ::kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace hoz::testing

namespace hoz::testing {

void KillStartedChildren() {
  DIR* processes = opendir("/proc");
  if (!processes) return;
  std::vector<pid_t> children;
  while (dirent* entry = readdir(processes)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == getpid()) children.push_back(pid);
  }
  closedir(processes);
  for (pid_t pid : children) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace hoz::testing
