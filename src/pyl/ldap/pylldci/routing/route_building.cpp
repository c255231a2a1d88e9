// Building the routes of a service from the route cache: element
// selection, route records and the reading of components, elements,
// clients and services through the directory interface.

#include <cstring>
#include <limits>

#include "oslayer/ascii_text.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_workflow.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/routing/pyl_route_list.h"
#include "pylldci/typed_entries/pyl_business_element.h"
#include "pylldci/typed_entries/pyl_business_service.h"
#include "pylldci/typed_entries/pyl_client.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"
#include "route_report.h"

PYL_TRACE_UNIT("pyllbrl");

using namespace pylldci;

namespace {

constexpr int32_t kServerRoute = 1;
constexpr int32_t kNativeServerRoute = 4;
constexpr uint32_t kRestrictedInput = 1;
constexpr uint32_t kXmlConversion = 2;
constexpr uint32_t kRestrictedOutput = 8;

const char* transportName(uint32_t transport) {
  switch (transport) {
    case 1:
      return "MQSeries";
    case 2:
      return "MSMQ";
    case 3:
      return "BMQ";
    case 16:
      return "TIB";
    default:
      return nullptr;
  }
}

// The third and fourth "@"-separated fields of a queue text.
bool inSubnet(const std::string& queue, const char* subnet, uint32_t transport) {
  size_t first = queue.find('@');
  size_t second = first == std::string::npos ? first : queue.find('@', first + 1);
  size_t third = second == std::string::npos ? second : queue.find('@', second + 1);
  if (third == std::string::npos) return false;
  std::string name = queue.substr(second + 1, third - second - 1);
  std::string fourth = queue.substr(third + 1);
  fourth = fourth.substr(0, fourth.find('@'));
  const char* wanted = transportName(transport);
  return wanted && fourth == wanted && subnet && osl::asciiCaseCompare(name.c_str(), subnet) == 0;
}

bool isCandidate(const pylRouteList::pylCacheEntry& element, uint32_t flags, const char* subnet,
                 uint32_t transport, bool nativeAllowed, std::string& reason) {
  if (element.native && !nativeAllowed) {
    reason = "Native Element not allowed";
    return false;
  }
  bool local = (flags & pylRouteLocalSubnet) || (element.native && !(flags & pylRouteNoClientSlot));
  if (local && !inSubnet(element.queue, subnet, transport)) {
    reason = "Element must be in the local subnet";
    return false;
  }
  return true;
}

void copyField(char (&field)[PYL_NAME_FIELD], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text.c_str(), PYL_NAME_FIELD - 1);
}

// The service name: 132 characters without trailing blanks.
std::string serviceName(const PYLWSERVICE_5& service) {
  std::string name(service.ServiceName, strnlen(service.ServiceName, PYL_NAME_FIELD - 1));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

const pylRouteList::pylCacheEntry* pylRouteList::select(pylTableEntry& slot, uint32_t flags,
                                                        const char* subnet, uint32_t transport,
                                                        bool nativeAllowed, std::string& reason) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  size_t count = slot.elements.size();
  if (count == 0) return nullptr;
  auto candidate = [&](const pylCacheEntry& element) {
    return isCandidate(element, flags, subnet, transport, nativeAllowed, reason);
  };
  if (slot.loadBalance == pylLoadBalanceWeighted) {
    int64_t total = 0;
    for (const pylCacheEntry& element : slot.elements) {
      if (candidate(element)) total += element.share;
    }
    if (total == 0) return nullptr;
    int64_t draw = static_cast<int64_t>(random_() % static_cast<uint64_t>(total));
    PYL_TRACE_NOTE("Look for %d from range of %d", static_cast<int>(draw), static_cast<int>(total));
    for (const pylCacheEntry& element : slot.elements) {
      PYL_TRACE_NOTE("Element %s", element.element.c_str());
      if (!candidate(element)) continue;
      PYL_TRACE_NOTE("consided @ %d", element.share);
      if (draw < element.share) {
        PYL_TRACE_NOTE("Chose %s", element.element.c_str());
        return &element;
      }
      draw -= element.share;
    }
    return nullptr;
  }
  size_t start = static_cast<size_t>(slot.cursor) % count;
  const pylCacheEntry* chosen = nullptr;
  size_t chosenAt = 0;
  int32_t bestCost = std::numeric_limits<int32_t>::max();
  for (size_t step = 0; step < count; ++step) {
    size_t at = (start + step) % count;
    const pylCacheEntry& element = slot.elements[at];
    if (!candidate(element)) continue;
    if (slot.loadBalance != pylLoadBalanceLowCost) {
      chosen = &element;
      chosenAt = at;
      break;
    }
    if (element.costClass < bestCost) {
      bestCost = element.costClass;
      chosen = &element;
      chosenAt = at;
    }
  }
  if (chosen) slot.cursor = static_cast<int32_t>((chosenAt + 1) % count);
  return chosen;
}

bool pylRouteList::setRouteEntry(PYLXCTL* ctl, const char* component, const char* subnet,
                                 uint32_t transport, bool last, uint32_t flags,
                                 PYLWROUTE_4* route) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdSetRouteEntry,
      captureArgs(ctl, "(%p,%s,%s,%u,%d,%u)", static_cast<void*>(ctl), component ? component : "",
                  subnet ? subnet : "", transport, static_cast<int>(last), flags));
  if (!component || !route) return failureTrace.exit(false);
  pylTableEntry* slot = findSlot(component);
  if (!slot) return failureTrace.exit(false);
  std::string reason;
  const pylCacheEntry* element = select(*slot, flags, subnet, transport, last, reason);
  if (!element) {
    reportRouteError(ctl, PYLRC_NO_AVAILABLE_ELEMENT, 0, PYLRC_NO_AVAILABLE_ELEMENT, 2,
                     reason.empty() ? component : reason.c_str(), __LINE__);
    return failureTrace.exit(false);
  }
  std::memset(route, 0, sizeof *route);
  copyField(route->TargetComponent, component);
  copyField(route->TargetElement, element->element);
  copyField(route->TargetQueue, element->queue);
  route->Type = element->native ? kNativeServerRoute : kServerRoute;
  route->TargetRelease = static_cast<int32_t>(element->nodeVersion);
  copyField(route->TargetCodePage, element->codePage);
  route->Flags = element->routeFlags;
  if (!slot->inputTypes.empty()) route->Flags |= kRestrictedInput;
  if (!slot->outputTypes.empty()) route->Flags |= kRestrictedOutput;
  if ((flags & pylRouteTransformation) &&
      (route->Type == kNativeServerRoute || (route->Flags & kRestrictedInput))) {
    reportRouteError(ctl, PYLRC_CONFIG_ERROR, 0, PYLRC_CONFIG_ERROR, 1,
                     "Transform component cannot be native or have restricted message list",
                     __LINE__);
    return failureTrace.exit(false);
  }
  return failureTrace.exit(true);
}

bool pylRouteList::addComponentToCache(PYLXCTL* ctl, const char* component, uint32_t, int& count,
                                       pylDirInterfaceImpl& dir) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdAddComponentToCache,
      captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), component ? component : ""));
  if (!component) return failureTrace.exit(false);
  if (inCache(component)) return failureTrace.exit(true);
  pylBusinessComponentImpl entry;
  if (!dir.getI(ctl, component, pylETBusinessComponent, &entry)) return failureTrace.exit(false);
  if (!entry.isUsable()) {
    int32_t position = entry.isValid() ? 2 : 1;
    reportRouteError(ctl, PYLRC_INVALID_COMPONENT, 0, PYLRC_INVALID_COMPONENT, position,
                     position == 1 ? component : "No usable business elements", __LINE__);
    return failureTrace.exit(false);
  }
  bool created = false;
  if (!ensureCache(ctl, component, entry.numBElements(), entry.loadBalance(), created))
    return failureTrace.exit(false);
  if (!created) return failureTrace.exit(true);
  for (bool input : {true, false}) {
    char** types = nullptr;
    int typeCount = entry.allMsgTypes(&types, input);
    if (typeCount > 0 && !setMsgList(ctl, component, types, typeCount, input))
      return failureTrace.exit(true);
  }
  for (int i = 0; i < entry.numBElements(); ++i) {
    const char* name = entry.getBElementName(i);
    pylBusinessElementImpl element;
    if (!name || !dir.getI(ctl, name, pylETBusinessElement, &element)) continue;
    if (!element.isValid()) {
      reportRouteError(ctl, PYLRC_INVALID_ELEMENT, 0, PYLRC_INVALID_ELEMENT, 3, name, __LINE__);
      continue;
    }
    pylRouteDef queue = element.inputQ();
    if (!element.isAvailable() || !queue.isValid()) continue;
    uint32_t flags =
        pylDirInterfaceImpl::strstrncase(element.inlineService(), "zemilsc") ? kXmlConversion : 0;
    if (!addElement(ctl, component, name, queue.getQueue(), element.native(), element.costClass(),
                    flags, static_cast<uint32_t>(element.velaVersion()), element.codePage()))
      return failureTrace.exit(true);
  }
  numElements(component, count);
  if (count > 0) initCacheForLookup(component);
  return failureTrace.exit(true);
}

template <class Entry>
static Entry* cacheObject(PYLXCTL* ctl, std::vector<pylRouteList::ObjectSlot<Entry>>& table,
                          const char* name, pylEntryType type, pylDirInterfaceImpl& dir) {
  if (!name) return nullptr;
  auto entry = std::make_unique<Entry>();
  if (!dir.getI(ctl, name, type, entry.get())) return nullptr;
  if (table.empty()) {
    recordError(ctl, PYLRC_CACHE_FAILURE, 0, PYLRC_CACHE_FAILURE, 1, name, __LINE__,
                kRouteCacheUnit, kErrorTypeTransientKeepMain);
    return nullptr;
  }
  pylRouteList::ObjectSlot<Entry>* slot = nullptr;
  for (auto& candidate : table) {
    if (!candidate.entry ||
        (candidate.entry->getName() && sameRouteName(candidate.entry->getName(), name))) {
      slot = &candidate;
      break;
    }
  }
  if (!slot) slot = &evict(table, [](const auto& s) { return s.cachedAt; });
  slot->entry = std::move(entry);
  slot->cachedAt = pylNow();
  return slot->entry.get();
}

pylClientImpl* pylRouteList::addClient(PYLXCTL* ctl, const char* name, pylDirInterfaceImpl& dir) {
  return cacheObject(ctl, clients_, name, pylETClient, dir);
}

pylBusinessServiceImpl* pylRouteList::addBusinessService(PYLXCTL* ctl, const char* name,
                                                         pylDirInterfaceImpl& dir) {
  return cacheObject(ctl, services_, name, pylETBusinessService, dir);
}

template <class Entry>
static Entry* cachedObject(std::vector<pylRouteList::ObjectSlot<Entry>>& table, const char* name) {
  for (auto& slot : table) {
    if (slot.entry && slot.entry->getName() && sameRouteName(slot.entry->getName(), name))
      return slot.entry.get();
  }
  return nullptr;
}

bool pylRouteList::isValidClntMsgType(PYLXCTL* ctl, const char* client, const char* type,
                                      bool& valid, bool input, pylDirInterfaceImpl& dir) {
  FailureTraceBracket failureTrace(ctl, kFuncIdIsValidClntMsgType,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               client ? client : "", type ? type : ""));
  valid = false;
  if (!client || !type) return failureTrace.exit(false);
  pylClientImpl* entry = cachedObject(clients_, client);
  if (!entry) entry = addClient(ctl, client, dir);
  if (!entry) return failureTrace.exit(false);
  valid = entry->isValidMsgType(type, input);
  return failureTrace.exit(true);
}

bool pylRouteList::bldServiceRoute(PYLXCTL* ctl, PYLWFLOW_5& workflow, PYLSMCTRL_3& control,
                                   uint32_t flags, const char* subnet, uint32_t transport,
                                   uint32_t* status, pylDirInterfaceImpl& dir) {
  std::string name = serviceName(workflow.Service);
  FailureTraceBracket failureTrace(
      ctl, kFuncIdBldServiceRoute,
      captureArgs(ctl, "(%p,%s,%u)", static_cast<void*>(ctl), name.c_str(), flags));
  auto fail = [&] {
    if (status) *status = 0;
    return failureTrace.exit(false);
  };
  pylBusinessServiceImpl* service = cachedObject(services_, name.c_str());
  if (!service) service = addBusinessService(ctl, name.c_str(), dir);
  if (!service) return failureTrace.exit(false);
  if (!service->isUsable()) {
    reportRouteError(ctl, PYLRC_INVALID_SERVICE, 0, PYLRC_INVALID_SERVICE, 1, name.c_str(),
                     __LINE__);
    return fail();
  }
  uint32_t components = static_cast<uint32_t>(service->numBComponents());
  uint32_t needed = components + ((flags & pylRouteNoClientSlot) ? 0 : 1);
  uint32_t provided = workflow.RouteCount;
  workflow.RouteCount = needed;
  if (provided < needed) {
    reportRouteError(ctl, PYLRC_BUFFER_TOO_SMALL, 0, PYLRC_BUFFER_TOO_SMALL, 2, nullptr, __LINE__);
    return fail();
  }
  control.EteStyle = static_cast<uint32_t>(service->endToEndControl());
  copyField(workflow.Service.Audit, service->audit() ? service->audit() : "");
  control.InFlightStyle = service->inflight() ? 1 : 0;
  // Routes holds RouteCount records; the declared bound is 1.
  PYLWROUTE_4* routes = workflow.Routes;
  for (uint32_t i = 0; i < components; ++i) {
    const char* component = service->getBComponentName(static_cast<int>(i), 0);
    int count = 0;
    if (!addComponentToCache(ctl, component, flags, count, dir) ||
        !setRouteEntry(ctl, component, subnet, transport, i + 1 == components, flags, routes + i))
      return fail();
  }
  return failureTrace.exit(true);
}
