
#include <cstring>
#include <new>
#include <string>

#include "directory/entry_values.h"
#include "directory/hoz_init.h"
#include "directory/table_keys.h"
#include "hozbase/text_fields.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_location.h"
#include "saq/bss1.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

void copyField(char (&field)[kLocationChars + 1], const char* text) {
  std::strncpy(field, text ? text : "", kLocationChars);
  field[kLocationChars] = '\0';
}

// Adds the cn of every entry one level below base; the caller holds the
// flow-name lock.
void collectNames(pylDirInterface* dir, PYLXCTL* ctl, HozTree* tree, const char* base,
                  bool services) {
  const int found = dir->getEntriesFromBase(ctl, base, pylSearchOneLevel, "cn=*");
  if (found == -1) {
    HOZ_NOTE(services ? "No business service records found" : "No flow name records found");
    return;
  }
  if (services) HOZ_NOTE("BS search yields=%d", found);
  const int count = dir->CountEntries(ctl);
  for (int i = 0; i < count; ++i) {
    const char* cn = FirstValue(dir->getEntry(ctl, i), "cn");
    if (!cn) continue;
    const size_t length = std::strlen(cn);
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy) {
      HOZ_ERROR_NOTE("Failed to allocate flow name for %s", cn);
      continue;
    }
    std::memcpy(copy, cn, length + 1);
    if (services) HOZ_NOTE("BS found.  cn=%s", copy);
    if (hozTreeInsert(tree, copy) != kTreeInserted) delete[] copy;
  }
}

}  // namespace

NodeLocation::NodeLocation(const char* nodeName, pylFreeForm& entry) {
  copyField(Name, nodeName);
  const char* location = FirstValue(entry, "location");
  if (!location || !*location) {
    HOZ_NOTE("No location attribuate specified");
    return;
  }
  copyField(LocationId, location);
  // Empty parts are kept: a::b has three.
  std::string rest = LocationId;
  for (size_t colon; (colon = rest.find(':')) != std::string::npos; rest.erase(0, colon + 1))
    Token.push_back(rest.substr(0, colon));
  Token.push_back(rest);
  NumTokens = static_cast<uint32_t>(Token.size());
}

NodeLocation::~NodeLocation() = default;

std::string NodeLocation::ConstructName(uint32_t count) const {
  std::string name;
  for (uint32_t i = 0; i < count && i < NumTokens; ++i) {
    if (i) name += ':';
    name += Token[i];
  }
  return name;
}

int HozInit::GetBFNames() {
  FlowNameLock.Lock();
  hozTreeFree(FlowNames, FreeFlowName);
  FlowNames = hozTreeNew(GetFlowNameKey);
  if (FlowNames) {
    collectNames(DirInterface, &Ctl, FlowNames, "dc=BusinessFlow", false);
    collectNames(DirInterface, &Ctl, FlowNames, "dc=BusinessService", true);
  }
  FlowNameLock.Unlock();
  return 1;
}

// The caller holds LocationLock.
int HozInit::GetLocationRecord(const std::string& name) {
  pylLocation entry;
  if (!DirInterface->get(&Ctl, name.c_str(), pylETLocation, &entry)) return 0;
  auto* record = new (std::nothrow) Location;
  if (!record) return 0;
  copyField(record->Name, name.c_str());
  copyField(record->LocationData, entry.locationData());
  copyField(record->NickName, entry.nickname());
  if (hozTreeInsert(Locations, record) == kTreeInserted) return 1;
  delete record;
  return 0;
}

int HozInit::GetAllNodes() {
  LocationLock.Lock();
  hozTreeFree(NodeLocations, FreeNodeLocation);
  hozTreeFree(Locations, FreeLocation);
  NodeLocations = hozTreeNew(GetNodeLocationKey);
  Locations = hozTreeNew(GetLocationKey);
  const char* override = BSS1_GetEnv("PYLNODENAME", nullptr);
  const std::string sought = override && *override ? override : NodeName;
  if (!NodeLocations || !Locations ||
      DirInterface->getEntriesFromBase(&Ctl, "dc=Node", pylSearchOneLevel, "cn=*") == -1) {
    HOZ_NOTE("No Node records found");
    httpProxyName.clear();
  } else {
    bool matched = false;
    // Each Location read replaces the interface's search results: the
    // nodes are taken out first.
    std::vector<std::unique_ptr<NodeLocation>> nodes;
    const int count = DirInterface->CountEntries(&Ctl);
    for (int i = 0; i < count; ++i) {
      pylFreeForm& entry = DirInterface->getEntry(&Ctl, i);
      std::string cn;
      if (!CopyValue(entry, "cn", &cn)) continue;
      if (osl::asciiCaseCompare(cn.c_str(), sought.c_str()) == 0) {
        matched = true;
        GetThisNode(entry);
      }
      nodes.emplace_back(new (std::nothrow) NodeLocation(cn.c_str(), entry));
      if (!nodes.back()) {
        HOZ_ERROR_NOTE("Failed to allocate node location for %s", cn.c_str());
        nodes.pop_back();
      }
    }
    for (std::unique_ptr<NodeLocation>& node : nodes) {
      for (uint32_t k = 1; k <= node->NumTokens; ++k) GetLocationRecord(node->ConstructName(k));
      if (hozTreeInsert(NodeLocations, node.get()) == kTreeInserted) node.release();
    }
    if (!matched) {
      HOZ_NOTE("No Node record found matching %s", sought.c_str());
      httpProxyName.clear();
    }
  }
  LocationLock.Unlock();
  HOZ_NOTE("Disabling cache and persistent search");
  DirInterface->setCSize(0);
  DirInterface->setCTime(0);
  return 1;
}

LocationLookup::LocationLookup(HozInit* owner, const NodeLocation* node)
    : owner(owner), node(node) {}

LocationLookup::LocationLookup(LocationLookup&& other) noexcept
    : owner(other.owner), node(other.node) {
  other.owner = nullptr;
}

LocationLookup::~LocationLookup() {
  if (owner) owner->LocationLock.Unlock();
}

void LocationLookup::FindLocation(char* data, size_t dataWidth, char* nickname,
                                  size_t nicknameWidth) const {
  for (uint32_t k = node ? node->NumTokens : 0; k > 0; --k) {
    const std::string name = node->ConstructName(k);
    if (auto* found = static_cast<const Location*>(hozTreeFind(owner->Locations, name.c_str()))) {
      hoz::CopyBlankPadded(data, found->LocationData, dataWidth, kLocationChars);
      hoz::CopyBlankPadded(nickname, found->NickName, nicknameWidth, kLocationChars);
      return;
    }
  }
  hoz::CopyBlankPadded(data, "0/0", dataWidth, 3);
  hoz::CopyBlankPadded(nickname, "NA", nicknameWidth, 2);
}

LocationLookup HozInit::GetNodesLocation(const char* nodeName) {
  LocationLock.Lock();
  const auto* node = NodeLocations
                         ? static_cast<const NodeLocation*>(hozTreeFind(NodeLocations, nodeName))
                         : nullptr;
  return LocationLookup(this, node);
}

std::string HozInit::FindNickname(const char* nodeName) {
  std::string nickname;
  LocationLock.Lock();
  if (NodeLocations && Locations) {
    if (auto* node = static_cast<const NodeLocation*>(hozTreeFind(NodeLocations, nodeName)))
      if (auto* found = static_cast<const Location*>(hozTreeFind(Locations, node->LocationId)))
        nickname = found->NickName;
  }
  LocationLock.Unlock();
  return nickname;
}

std::vector<std::string> HozInit::FlowNameList() {
  std::vector<std::string> names;
  FlowNameLock.Lock();
  HozTreeWalk walk;
  if (FlowNames)
    for (void* v = hozTreeFirst(&walk, FlowNames); v; v = hozTreeNext(&walk))
      names.emplace_back(static_cast<const char*>(v));
  FlowNameLock.Unlock();
  return names;
}

void HozInit::Print() {
  HOZ_NOTE("this = %p", static_cast<void*>(this));
  for (const std::string& name : FlowNameList()) HOZ_NOTE("BF Name = %s", name.c_str());
  LocationLock.Lock();
  HozTreeWalk walk;
  if (NodeLocations)
    for (void* v = hozTreeFirst(&walk, NodeLocations); v; v = hozTreeNext(&walk)) {
      const auto* node = static_cast<const NodeLocation*>(v);
      HOZ_NOTE("Name = %s", node->Name);
      HOZ_NOTE("LocationId = %s", node->LocationId);
      HOZ_NOTE("NumTokens = %d", node->NumTokens);
      for (uint32_t i = 0; i < node->NumTokens; ++i)
        HOZ_NOTE("Token[%d] = %s", i, node->Token[i].c_str());
    }
  if (Locations)
    for (void* v = hozTreeFirst(&walk, Locations); v; v = hozTreeNext(&walk)) {
      const auto* location = static_cast<const Location*>(v);
      HOZ_NOTE("Name = %s", location->Name);
      HOZ_NOTE("LocationData = %s", location->LocationData);
      HOZ_NOTE("NickName = %s", location->NickName);
    }
  LocationLock.Unlock();
}

}  // namespace juq
