// The route cache's tables: component slots with their elements and
// message lists, staleness and the size and refresh-time settings.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "entry_model/control_block.h"
#include "oslayer/ascii_text.h"
#include "pylldci/connection/pyl_dir_connection.h"
#include "pylldci/routing/pyl_route_list.h"
#include "pylldci/typed_entries/pyl_business_service.h"
#include "pylldci/typed_entries/pyl_client.h"
#include "pylxtra/pyl_error_codes.h"
#include "route_report.h"
#include "saq/bss1.h"

using namespace pylldci;

namespace {

std::optional<long> numberSetting(const char* name) {
  const char* value = BSS1_GetEnv(name, nullptr);
  if (!value) return std::nullopt;
  return std::strtol(value, nullptr, 10);
}

}  // namespace

namespace pylldci {

bool sameRouteName(const std::string& cached, const char* name) {
  return std::strncmp(cached.c_str(), name, kMaxRouteName) == 0;
}

}  // namespace pylldci

pylRouteList::pylRouteList() {
  if (std::optional<long> size = numberSetting("PYLRTESIZE")) {
    sizeFixed_ = true;
    if (*size > 0 && *size <= kMaxCacheSize) size_ = static_cast<int32_t>(*size);
  }
  if (std::optional<long> minutes = numberSetting("PYLRTETIME")) {
    timeFixed_ = true;
    if (*minutes >= 0 && *minutes <= INT32_MAX / 60)
      refreshTime_ = static_cast<int32_t>(*minutes * 60);
  }
  random_.seed(pylNow().seconds);
  resetEntireCache(false);
}

pylRouteList::~pylRouteList() { resetEntireCache(true); }

bool pylRouteList::resetEntireCache(bool freeOnly) {
  components_.clear();
  clients_.clear();
  services_.clear();
  lastRefresh_ = pylNow();
  if (freeOnly) return false;
  components_.resize(static_cast<size_t>(size_));
  clients_.resize(static_cast<size_t>(size_));
  services_.resize(static_cast<size_t>(size_));
  return true;
}

bool pylRouteList::resetIfStale(PYLXCTL*, bool force, pylDirConnection* connection) {
  if (force) return resetEntireCache(false);
  bool stale = pylElapsed(lastRefresh_, pylNow()).seconds >= static_cast<uint32_t>(refreshTime_);
  if (stale && persist_ && connection) {
    int32_t count = connection->getModCount(nullptr);
    if (count == lastModCount_) {
      lastRefresh_ = pylNow();
      stale = false;
    } else {
      lastModCount_ = count;
    }
  }
  return stale ? resetEntireCache(false) : true;
}

bool pylRouteList::setRTESize(int32_t size) {
  if (sizeFixed_ || size <= 0 || size > kMaxCacheSize) return false;
  resetEntireCache(true);
  size_ = size;
  return resetEntireCache(false);
}

bool pylRouteList::setRTETime(int32_t seconds) {
  if (timeFixed_) return false;
  refreshTime_ = seconds;
  return true;
}

pylRouteList::pylTableEntry* pylRouteList::findSlot(const char* component) {
  if (!component) return nullptr;
  for (pylTableEntry& slot : components_) {
    if (slot.name && sameRouteName(*slot.name, component)) return &slot;
  }
  return nullptr;
}

const pylRouteList::pylTableEntry* pylRouteList::find(const char* component) const {
  return const_cast<pylRouteList*>(this)->findSlot(component);
}

bool pylRouteList::inCache(const char* component) const { return find(component) != nullptr; }

bool pylRouteList::numElements(const char* component, int& count) const {
  const pylTableEntry* slot = find(component);
  if (slot) count = static_cast<int>(slot->elements.size());
  return slot != nullptr;
}

bool pylRouteList::ensureCache(PYLXCTL* ctl, const char* component, int count,
                               pylLoadBalanceType kind, bool& created) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdEnsureCache,
      captureArgs(ctl, "(%p,%s,%d)", static_cast<void*>(ctl), component ? component : "", count));
  created = false;
  if (!component || count < 1) return failureTrace.exit(false);
  pylTableEntry* free = nullptr;
  for (pylTableEntry& slot : components_) {
    if (!slot.name) {
      if (!free) free = &slot;
      continue;
    }
    if (!sameRouteName(*slot.name, component)) continue;
    if (slot.capacity == count && !slot.elements.empty()) {
      slot.cachedAt = pylNow();
      return failureTrace.exit(true);
    }
    slot = pylTableEntry{};
    if (!free) free = &slot;
  }
  if (!free) free = &evict(components_, [](const pylTableEntry& slot) { return slot.cachedAt; });
  *free = pylTableEntry{};
  free->name = std::string(component).substr(0, kMaxRouteName);
  free->loadBalance = kind;
  free->capacity = count;
  free->elements.reserve(static_cast<size_t>(count));
  free->cachedAt = pylNow();
  created = true;
  return failureTrace.exit(true);
}

bool pylRouteList::addElement(PYLXCTL* ctl, const char* component, const char* element,
                              const char* queue, int32_t native, int costClass, uint32_t routeFlags,
                              uint32_t nodeVersion, const char* codePage) {
  FailureTraceBracket failureTrace(ctl, kFuncIdAddElement,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               component ? component : "", element ? element : ""));
  pylTableEntry* slot = findSlot(component);
  if (!slot) return failureTrace.exit(false);
  if (static_cast<int32_t>(slot->elements.size()) >= slot->capacity) {
    reportRouteError(ctl, PYLRC_INVALID_COMPONENT, 0, PYLRC_INVALID_COMPONENT, 1, nullptr,
                     __LINE__);
    *slot = pylTableEntry{};
    return failureTrace.exit(false);
  }
  pylCacheEntry entry;
  entry.element = element ? element : "";
  entry.queue = queue ? queue : "";
  entry.native = native;
  entry.costClass = costClass;
  entry.routeFlags = routeFlags;
  entry.nodeVersion = nodeVersion;
  entry.codePage = codePage ? codePage : "";
  slot->elements.push_back(std::move(entry));
  return failureTrace.exit(true);
}

bool pylRouteList::setMsgList(PYLXCTL* ctl, const char* component, const char* const* types,
                              int count, bool input) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdSetMsgList,
      captureArgs(ctl, "(%p,%s,%d,%d)", static_cast<void*>(ctl), component ? component : "", count,
                  static_cast<int>(input)));
  pylTableEntry* slot = findSlot(component);
  if (!slot || !types || count < 1) return failureTrace.exit(false);
  std::vector<std::string>& list = input ? slot->inputTypes : slot->outputTypes;
  list.clear();
  for (int i = 0; i < count && types[i]; ++i) list.emplace_back(types[i]);
  return failureTrace.exit(true);
}

int pylRouteList::getMsgList(PYLXCTL* ctl, const char* component, std::vector<const char*>& types,
                             bool input) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdGetMsgList,
      captureArgs(ctl, "(%p,%s,%d)", static_cast<void*>(ctl), component ? component : "",
                  static_cast<int>(input)));
  types.clear();
  pylTableEntry* slot = findSlot(component);
  if (!slot) return failureTrace.exit(0);
  for (const std::string& type : input ? slot->inputTypes : slot->outputTypes) {
    types.push_back(type.c_str());
  }
  return failureTrace.exit(static_cast<int32_t>(types.size()));
}

bool pylRouteList::isValidMsgType(PYLXCTL* ctl, const char* component, const char* type,
                                  bool& valid, bool input) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIsValidMsgType,
      captureArgs(ctl, "(%p,%s,%s,%d)", static_cast<void*>(ctl), component ? component : "",
                  type ? type : "", static_cast<int>(input)));
  valid = false;
  if (!component || !type) return failureTrace.exit(false);
  pylTableEntry* slot = findSlot(component);
  if (!slot) return failureTrace.exit(false);
  const std::vector<std::string>& list = input ? slot->inputTypes : slot->outputTypes;
  valid = list.empty();
  for (const std::string& listed : list)
    valid = valid || osl::asciiCaseCompare(listed.c_str(), type) == 0;
  return failureTrace.exit(true);
}

bool pylRouteList::initCacheForLookup(const char* component) {
  pylTableEntry* slot = findSlot(component);
  if (!slot) return false;
  if (slot->loadBalance == pylLoadBalanceWeighted) {
    setCacheForLoadBalancing(*slot);
  } else {
    size_t count = slot->elements.size();
    slot->cursor = count < 2 ? 0 : static_cast<int32_t>(random_() % count);
  }
  return true;
}

void pylRouteList::setCacheForLoadBalancing(pylTableEntry& slot) {
  // The least common multiple of weights 1 to 10 divides 2520.
  int32_t multiple = 1;
  for (pylCacheEntry& element : slot.elements) {
    element.weight = std::clamp(element.costClass, 1, 10);
    multiple = std::lcm(multiple, element.weight);
  }
  for (pylCacheEntry& element : slot.elements) element.share = multiple / element.weight;
}
