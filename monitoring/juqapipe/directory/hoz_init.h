// The agent's one door to the messaging configuration in the directory:
// the connection, the start-up groups of this machine, each element's
// start-up record and dynamic settings, the cost and availability writes
// on the master server, this node's settings and the look-up tables.
// Lock order: an element's lock, then "Directory", then "FlowName" or
// "Location".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "directory/hoz_tree.h"
#include "directory/proxy_value.h"
#include "hozbase/hoz_sync.h"
#include "hozbase/time_value.h"
#include "pyl/pyl_exit.h"
#include "settings/master_tls.h"

class pylDirInterface;
class pylDirEntry;
class pylFreeForm;

namespace juq {

// The settings of GlobalInfo that the node entry may set, in the order the
// loader hands them over.
struct SettingRefs {
  int32_t* checkTime;
  int32_t* ctime;
  int32_t* csize;
  int32_t* persist;
  int32_t* max;
  int32_t* dq_size;
  int32_t* LumetraDays;
  int32_t* LumetraEntries;
  int32_t* LumetraActive;
  int32_t* LumetraComplete;
};

// One element's start-up record as ReadStart hands it out; the caller
// owns the storage (kind 1 business element, 2 bridge).
struct StartRecord {
  std::unique_ptr<pylDirEntry> record;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t autoStart = 0;
  std::string fileInformation;
  std::string parameters;
  std::string environmentStyle;
  std::string subsystem;  // empty: not yet taken ("none" is the default)
  std::string subsystemId;
  bool subsystemSet = false;
  bool subsystemIdSet = false;
  int32_t modCount = -1;
  hoz::TimeValue lastRead{};
  StartRecord();
  ~StartRecord();
};

// One element's dynamic settings.
struct DynamicSettings {
  int32_t cost = 100;
  int32_t availability = 1;
  int32_t modCount = -1;
  hoz::TimeValue lastRead{};
};

// The hand-over of a new proxy list to the in-flight exchange.
using ProxyListSink = void (*)(std::vector<HttpProxyEntry> list);

class NodeLocation;
class LocationLookup;

class HozInit {
 public:
  HozInit(const char* nodeName, const SettingRefs& settings);
  ~HozInit();
  HozInit(const HozInit&) = delete;
  HozInit& operator=(const HozInit&) = delete;

  void LdapConnect();
  int IsLdapConnect();
  // Through the model's StartSubnode when connected.
  void AutoStart(int force, int matchSubsystem, const char* subsystem, const char* subsystemId);

  int ReadStart(const char* name, int kind, StartRecord* start);
  int ReadDynamic(const char* name, int kind, DynamicSettings* dynamic);
  int CheckName(const char* name);

  // Cost and availability on the master server: 1 written (or already
  // so), 0 otherwise with *reason set (100 to 105).
  int UpdateCost(const char* name, int kind, int operation, int value, int* reason);
  int UpdateAvailability(const char* name, int kind, int operation, int* reason);
  // Of the last update on this thread that gave 101: whether the
  // directory was open and only the master unknown.
  static bool LastUnavailableHadDirectory();

  // This node's entry, the master server, the proxy list.
  int GetThisNode(pylFreeForm& entry);
  int GetMasterHost();
  int GetHttpConfig();
  int GetBFNames();
  int GetAllNodes();

  // The location of a node, with the "Location" lock held while it lives.
  LocationLookup GetNodesLocation(const char* nodeName);
  // A new copy of the nickname of the node's whole location, or empty.
  std::string FindNickname(const char* nodeName);
  // The flow and service names in ascending byte order.
  std::vector<std::string> FlowNameList();
  void Print();

  // Tests and the in-flight exchange read these.
  int MasterFound() const { return masterFound; }
  std::string MasterUrl() const { return masterUrl; }
  std::string BindDn() const { return bindDn; }
  bool MasterStartTls() const { return masterTls.startTls; }
  std::string HttpProxyName() const { return httpProxyName; }
  int32_t ModCount() const { return modCount; }
  void SetProxyListSink(ProxyListSink sink) { proxySink = sink; }
  // How many searches the start-up and dynamic reads made (for tests).
  int StartReads() const { return startReads; }

 private:
  friend class LocationLookup;
  struct Startup;
  int startup();
  bool readRecord(const char* name, int kind, std::unique_ptr<pylDirEntry>* record);
  void readNumber(pylFreeForm& entry, const struct SettingRule& rule, int32_t* field,
                  bool onlyWhileDefault);
  int openMaster(const char* function, int kind, int* reason, pylDirInterface** master,
                 pylFreeForm** entry, const char* name);
  int GetLocationRecord(const std::string& name);

  pylDirInterface* DirInterface = nullptr;
  int FirstNodeRead = 1;
  int masterFound = 0;
  std::string root;
  std::string masterUrl;
  std::string bindDn;
  std::string password;
  MasterTls masterTls;
  std::string httpProxyName;
  hoz::HozMutex DirectoryLock;
  std::string NodeName;
  std::string DnBuffer;
  PYLXCTL Ctl{};
  PYLCORESERVICE ServiceTable[PYLCS_COUNT] = {};
  int32_t modCount = -1;
  HozTree* FlowNames = nullptr;
  HozTree* NodeLocations = nullptr;
  HozTree* Locations = nullptr;
  hoz::HozMutex FlowNameLock;
  hoz::HozMutex LocationLock;
  SettingRefs refs;
  ProxyListSink proxySink = nullptr;
  int startReads = 0;
};

// The fixed-width location texts.
inline constexpr size_t kLocationChars = 132;

class NodeLocation {
 public:
  NodeLocation(const char* nodeName, pylFreeForm& entry);
  ~NodeLocation();
  NodeLocation(const NodeLocation&) = delete;
  NodeLocation& operator=(const NodeLocation&) = delete;
  // The first `count` parts joined by ':' (1 to NumTokens).
  std::string ConstructName(uint32_t count) const;

  char Name[kLocationChars + 1] = {};
  char LocationId[kLocationChars + 1] = {};
  std::vector<std::string> Token;
  uint32_t NumTokens = 0;
};

struct Location {
  char Name[kLocationChars + 1] = {};
  char LocationData[kLocationChars + 1] = {};
  char NickName[kLocationChars + 1] = {};
};

// GetNodesLocation's answer: the node's record (or none) while the
// "Location" lock is held; FindLocation fills the caller's fields and the
// lock goes when the object does.
class LocationLookup {
 public:
  LocationLookup(LocationLookup&& other) noexcept;
  ~LocationLookup();
  LocationLookup& operator=(LocationLookup&&) = delete;
  const NodeLocation* record() const { return node; }
  // The most specific location with an entry, else "0/0" and "NA",
  // blank-padded to the widths.
  void FindLocation(char* data, size_t dataWidth, char* nickname, size_t nicknameWidth) const;

 private:
  friend class HozInit;
  LocationLookup(HozInit* owner, const NodeLocation* node);
  HozInit* owner;
  const NodeLocation* node;
};

}  // namespace juq
