#include "directory/hoz_init.h"
#include "directory/table_keys.h"

#include <cctype>
#include <string>
#include <vector>

#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_startup.h"
#include "settings/global_info.h"
#include "threads/agent_model.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr size_t kNodeNameChars = 63;

void exceptionHandler(uint32_t returnCode, uint32_t opType, uint32_t reason, int32_t, uint32_t,
                      int32_t line, const char* function, const char* revision, const char* file,
                      const char* message) {
  HOZ_ERROR_NOTE("Retcode=%d, OpType=%d, Reason=%d\n", returnCode, opType, reason);
  HOZ_ERROR_NOTE("Function=%s, Line=%d\n", function ? function : "", line);
  HOZ_ERROR_NOTE("Version=%s, File=%s\n", revision ? revision : "", file ? file : "");
  HOZ_ERROR_NOTE("ErrString=%s\n", message ? message : "");
}

void reportDirectory(int code, const char* detail, const char* function) {
  hoz::hozError(nullptr, code, 100, 0, 0, 2, __LINE__, function, "", "hozapdir", detail);
}

std::string upperMachine(const char* machine) {
  std::string name(machine ? machine : "");
  if (name.size() > kNodeNameChars) name.resize(kNodeNameChars);
  for (char& c : name) c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(c)));
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

StartRecord::StartRecord() = default;
StartRecord::~StartRecord() = default;

HozInit::HozInit(const char* nodeName, const SettingRefs& settings) : refs(settings) {
  DirectoryLock.Init("Directory");
  FlowNameLock.Init("FlowName");
  LocationLock.Init("Location");
  FlowNames = hozTreeNew(GetFlowNameKey);
  NodeLocations = hozTreeNew(GetNodeLocationKey);
  Locations = hozTreeNew(GetLocationKey);
  NodeName = nodeName ? nodeName : "";
  if (NodeName.size() > kNodeNameChars) NodeName.resize(kNodeNameChars);
  ServiceTable[PYLCS_RECORD_ERROR] = reinterpret_cast<PYLCORESERVICE>(exceptionHandler);
  Ctl.CoreServices = ServiceTable;
  LdapConnect();
}

HozInit::~HozInit() {
  hozTreeFree(FlowNames, FreeFlowName);
  hozTreeFree(NodeLocations, FreeNodeLocation);
  hozTreeFree(Locations, FreeLocation);
  pylDirInterface::deleteInterface(DirInterface);
}

void HozInit::LdapConnect() {
  DirectoryLock.Lock();
  if (DirInterface == nullptr) {
    DirInterface = pylDirInterface::makeInterface(&Ctl, nullptr, nullptr);
    if (DirInterface == nullptr)
      HOZ_ERROR_NOTE("pylDirInterface::makeInterface failed");
    else
      HOZ_NOTE("LDAP connection up to server %s\n", DirInterface->getServer());
  }
  if (DirInterface) {
    const int32_t count = DirInterface->getModCount(&Ctl);
    if (count != modCount) {
      modCount = count;
      GetMasterHost();
      GetBFNames();
      GetAllNodes();
      GetHttpConfig();
      startup();
    }
  }
  DirectoryLock.Unlock();
}

int HozInit::IsLdapConnect() {
  DirectoryLock.Lock();
  const int open = DirInterface != nullptr;
  DirectoryLock.Unlock();
  return open;
}

void HozInit::AutoStart(int force, int matchSubsystem, const char* subsystem,
                        const char* subsystemId) {
  if (IsLdapConnect() != 1) return;
  if (AgentModel* model = Global().beList)
    model->StartSubnode(force, matchSubsystem, subsystem, subsystemId);
}

// Runs holding DirectoryLock; released around each registration, so the
// names are copied out of the interface's list first.
int HozInit::startup() {
  char** names = nullptr;
  const int count = DirInterface->list(&Ctl, pylETStartup, names);
  std::vector<std::string> copied;
  for (int i = 0; i < count && names; ++i)
    if (names[i]) copied.emplace_back(names[i]);
  if (copied.empty()) {
    hoz::hozInsertLog(0, "No startup records found", "hozapdir");
    return 0;
  }
  bool found = false;
  bool stop = false;
  for (size_t index = 0; index < copied.size() && !stop; ++index) {
    pylStartup entry;
    if (!DirInterface->get(&Ctl, copied[index].c_str(), pylETStartup, &entry)) {
      reportDirectory(hoz::HOZRC_FAILED_LDAPGET, "HOZRC_FAILED_LDAPGET", "locateStartup");
      stop = true;
      break;
    }
    const std::string machine = upperMachine(entry.machine());
    HOZ_NOTE("Looking for %s, checking %s\n", NodeName.c_str(), machine.c_str());
    if (osl::asciiCaseCompare(machine.c_str(), NodeName.c_str()) != 0) continue;
    HOZ_NOTE("Matching record found\n");
    found = true;
    const std::string group = entry.getName() ? entry.getName() : "";
    AgentModel* model = Global().beList;
    auto registerAll = [&](int number, const char* (pylStartup::*nameAt)(int) const, int kind) {
      for (int i = 0; i < number && !stop; ++i) {
        const char* element = (entry.*nameAt)(i);
        if (!element) continue;
        const std::string name = element;
        DirectoryLock.Unlock();
        if (!model || model->StartSubnodeProcess(group.c_str(), name.c_str(), kind) == 0)
          stop = true;
        DirectoryLock.Lock();
      }
    };
    registerAll(entry.numBElements(), &pylStartup::getBElementName, 1);
    registerAll(entry.numBridges(), &pylStartup::getBridgeName, 2);
  }
  if (!stop && !found) HOZ_NOTE("No startup record for %s\n", NodeName.c_str());
  return 0;
}

}  // namespace juq
