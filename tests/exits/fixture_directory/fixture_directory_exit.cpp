// A test double of a directory exit: it answers every directory question of
// the core from a fixture file named by an environment variable, counts its
// calls and shows the faults its test asks for.
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture_store.h"
#include "pyl/pyl_appdef.h"
#include "pyl/pyl_directory_exit.h"
#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_exit_entry.h"
#include "test_exits/fixture_directory.h"

namespace {

using fixture::Fields;

constexpr uint32_t kUnknownService = 60, kUnknownFormat = 61, kUnknownClient = 62,
                   kUnknownServer = 63, kUnknownBridge = 64, kInvalidComponent = 69,
                   kBufferTooSmall = 21, kUnknownErrProfile = 74, kUnknownPutProfile = 75,
                   kUnknownGetProfile = 76, kUnknownObject = 77, kAttributeFailure = 78,
                   kUnknownNode = 79;

fixture::FixtureStore store;
test_exits::FixtureDirectoryControl control;
std::vector<std::string> lastFound;  // DNs of the last search

const char* const kInitProfileClass = "InitProfile";

int32_t fail(PYLXCTL* ctl, uint32_t code, const char* text) {
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  record(code, 0, code, 1, 2, __LINE__, nullptr, nullptr, __FILE__, text);
  return 0;
}

// Counts the call and shows a fault the test asked for; false when the call
// is to fail.
bool enter(PYLXCTL* ctl, uint32_t slot) {
  ++control.calls[slot];
  if (control.throwSlot == slot) {
    control.throwSlot = test_exits::kNoSlot;
    throw std::runtime_error("fixture fault");
  }
  if (control.failSlot == slot) {
    control.failSlot = test_exits::kNoSlot;
    fail(ctl, control.failCode, "fixture failure");
    return false;
  }
  return true;
}

template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

uint32_t number(const Fields& fields, size_t index) {
  return index < fields.size()
             ? static_cast<uint32_t>(std::strtol(fields[index].c_str(), nullptr, 10))
             : 0;
}

std::string text(const Fields& fields, size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// Routes "type,queue,element,component[,codepage,release];..." written from
// route `first` on.
std::vector<Fields> routesOf(const std::string& list) {
  std::vector<Fields> routes;
  if (list.empty()) return routes;
  for (const std::string& route : fixture::split(list, ';'))
    routes.push_back(fixture::split(route, ','));
  return routes;
}

// Writes the routes, asking for room when there is too little.
int32_t writeRoutes(PYLXCTL* ctl, PYLWFLOW_5* workflow, const std::vector<Fields>& routes,
                    uint32_t extra) {
  const uint32_t needed =
      std::max<uint32_t>(static_cast<uint32_t>(routes.size()) + extra, control.askForRoutes);
  control.askForRoutes = 0;
  if (needed > workflow->RouteCount) {
    workflow->RouteCount = needed;
    return fail(ctl, kBufferTooSmall, "workflow too small");
  }
  for (size_t i = 0; i < routes.size(); ++i) {
    PYLWROUTE_4& route = *pylWorkflowRoute(workflow, static_cast<uint32_t>(i));
    std::memset(&route, 0, sizeof route);
    route.Type = static_cast<int32_t>(number(routes[i], 0));
    copyText(route.TargetQueue, text(routes[i], 1));
    copyText(route.TargetElement, text(routes[i], 2));
    copyText(route.TargetComponent, text(routes[i], 3));
    // Code page and release are optional: most fixtures leave them open.
    const std::string codePage = text(routes[i], 4);
    copyText(route.TargetCodePage, codePage.empty() ? "0" : codePage);
    route.TargetRelease = static_cast<int32_t>(number(routes[i], 5));
  }
  workflow->RouteCount = static_cast<uint32_t>(routes.size()) + extra;
  return 1;
}

int32_t initialise(PYLXCTL* ctl, PYLXINIT* init, uint32_t) {
  ctl->HandleContext = reinterpret_cast<uintptr_t>(&control);
  ctl->DirectoryHandle = test_exits::kFixtureDirectoryWord;
  const auto* details = static_cast<const PYLINITDTL*>(init->InitDetails);
  control.directoryUserSeen = details->DirectoryUser != nullptr;
  return store.load(std::getenv(FIXTURE_VARIABLE)) ? 1 : 0;
}

int32_t terminate(PYLXCTL*, uint32_t) { return 1; }

int32_t lookUpService(PYLXCTL* ctl, uint32_t flags, PYLSMCTRL_3* smCtrl, PYLWFLOW_5* workflow) {
  if (!enter(ctl, PYLXDIR_SERVICE)) return 0;
  const Fields* service = store.find("service", workflow->Service.ServiceName);
  if (!service) return fail(ctl, kUnknownService, workflow->Service.ServiceName);
  smCtrl->EteStyle = number(*service, 0);
  return writeRoutes(ctl, workflow, routesOf(text(*service, 1)), (flags & PYLSVC_NO_REPLY) ? 0 : 1);
}

int32_t lookUpBridge(PYLXCTL* ctl, const char* routeName, PYLWFLOW_5* workflow) {
  if (!enter(ctl, PYLXDIR_BRIDGE)) return 0;
  Fields parts = fixture::split(routeName, '@');
  const Fields* bridge = parts.size() > 2 ? store.find("bridge", parts[2]) : nullptr;
  if (!bridge) return fail(ctl, kUnknownBridge, routeName);
  return writeRoutes(ctl, workflow, routesOf(text(*bridge, 0)), 0);
}

int32_t lookUpFormat(PYLXCTL* ctl, const char* format, PYLMSGFMTDTL* details, const char* target,
                     int32_t, uint32_t checkOutputList) {
  if (!enter(ctl, PYLXDIR_MSG_FORMAT)) return 0;
  copyText(control.lastFormatTarget, target ? target : "");
  control.lastFormatCheck = checkOutputList;
  const Fields* found = store.find("format", format);
  if (!found) return fail(ctl, kUnknownFormat, format);
  std::memset(details, 0, sizeof *details);
  details->Version = 1;
  details->EteFlags = number(*found, 0);
  details->SendRequest = number(*found, 1);
  details->EteReport = number(*found, 2);
  return 1;
}

int32_t lookUpElement(PYLXCTL* ctl, uint32_t slot, const char* kind, uint32_t notFound,
                      const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits) {
  if (!enter(ctl, slot)) return 0;
  const Fields* element = appDef ? store.find(kind, appDef->Name) : nullptr;
  if (!element) return fail(ctl, notFound, appDef ? appDef->Name : "");
  copyText(details->InputQueue, text(*element, 0));
  details->ReplyRouteFlags = number(*element, 1);
  copyText(details->ReplyCodePage, text(*element, 2));
  details->ReplyRouteNumber = number(*element, 3);
  details->Confirmation = number(*element, 5);
  copyText(details->Text1, text(*element, 6));
  copyText(details->ErrorProfile, text(*element, 7));
  exits->Count = 0;
  if (!text(*element, 4).empty())
    for (const std::string& name : fixture::split(text(*element, 4), ','))
      copyText(exits->Names[exits->Count++], name);
  return 1;
}

int32_t initClient(PYLXCTL* ctl, const PYLAPPDEF* a, PYLINITDTL* d, PYLEXITLIST* e) {
  return lookUpElement(ctl, PYLXDIR_INIT_CLIENT, "client", kUnknownClient, a, d, e);
}
int32_t initServer(PYLXCTL* ctl, const PYLAPPDEF* a, PYLINITDTL* d, PYLEXITLIST* e) {
  return lookUpElement(ctl, PYLXDIR_INIT_SERVER, "server", kUnknownServer, a, d, e);
}
int32_t initBridge(PYLXCTL* ctl, const PYLAPPDEF* a, PYLINITDTL* d, PYLEXITLIST* e) {
  return lookUpElement(ctl, PYLXDIR_INIT_BRIDGE, "bridgeelement", kUnknownBridge, a, d, e);
}

// Fields a profile line gives replace the record's; the others stay.
int32_t errProfile(PYLXCTL* ctl, const char* name, void* record) {
  if (!enter(ctl, PYLXDIR_ERR_PROFILE)) return 0;
  const Fields* found = store.find("errprofile", name);
  if (!found) return fail(ctl, kUnknownErrProfile, name);
  auto& profile = *static_cast<PYLERRPROFILE*>(record);
  profile.Version = PYLERRPROFILE_VERSION_1;
  const auto given = [&](size_t at) { return at < found->size(); };
  uint32_t* words[] = {&profile.ActionFlags, &profile.VelaConfigFlags, &profile.SystemConfigFlags,
                       &profile.ErrorFlags,  &profile.TimeFlags,       &profile.MessageFlags};
  size_t index = 0;
  const auto numberAt = [&](size_t at) { return std::strtol((*found)[at].c_str(), nullptr, 0); };
  for (uint32_t* word : words) {
    if (given(index)) *word = static_cast<uint32_t>(numberAt(index));
    ++index;
  }
  if (given(index)) profile.MaxMsg = static_cast<int32_t>(numberAt(index));
  ++index;
  for (char* field : {profile.EmsService, profile.EmsApiProfile, profile.NotifyApiProfile}) {
    if (given(index)) {
      const std::string& value = (*found)[index];
      std::memset(field, 0, PYL_PROFILE_NAME_SIZE);
      std::memcpy(field, value.data(), std::min<size_t>(value.size(), PYL_PROFILE_NAME_SIZE - 1));
    }
    ++index;
  }
  return 1;
}

int32_t transform(PYLXCTL* ctl, const PYLWROUTE_4*, const char* format, uint32_t,
                  uint32_t* answer) {
  if (!enter(ctl, PYLXDIR_TRANSFORM)) return 0;
  const Fields* found = store.find("transform", format);
  if (!found) return fail(ctl, kInvalidComponent, format);
  *answer = number(*found, 0);
  return 1;
}

int32_t subnet(PYLXCTL* ctl, const char* name, void* record) {
  if (!enter(ctl, PYLXDIR_SUBNET)) return 0;
  const Fields* found = store.find("subnet", name);
  if (!found) return fail(ctl, kUnknownObject, name);
  auto* details = static_cast<PYLSUBNETDTL*>(record);
  copyText(details->ExceptionService, text(*found, 0));
  copyText(details->TransformationService, text(*found, 1));
  copyText(details->ErrorProfile, text(*found, 2));
  return 1;
}

int32_t getProfile(PYLXCTL* ctl, const char* name, void* record) {
  if (!enter(ctl, PYLXDIR_GET_PROFILE)) return 0;
  const Fields* found = store.find("getprofile", name);
  if (!found) return fail(ctl, kUnknownGetProfile, name);
  auto* profile = static_cast<PYLGETPROFILE*>(record);
  profile->ProfileType = number(*found, 0);
  profile->Options = number(*found, 1);
  profile->WaitLength = static_cast<int32_t>(number(*found, 2));
  return 1;
}

int32_t putProfile(PYLXCTL* ctl, const char* name, void* record) {
  if (!enter(ctl, PYLXDIR_PUT_PROFILE)) return 0;
  const Fields* found = store.find("putprofile", name);
  if (!found) return fail(ctl, kUnknownPutProfile, name);
  auto* profile = static_cast<PYLPUTPROFILE*>(record);
  profile->ProfileType = number(*found, 0);
  profile->Options = number(*found, 1);
  profile->Priority = static_cast<int32_t>(number(*found, 2));
  return 1;
}

// The searchable entries: "item" lines and one per initialisation profile.
struct Item {
  std::string dn;
  std::string objectClass;
};
std::vector<Item> items() {
  std::vector<Item> all;
  for (const std::string& dn : store.names("item"))
    all.push_back({dn, text(*store.find("item", dn), 0)});
  for (const std::string& name : store.names("initprofile"))
    all.push_back({"cn=" + name + ",dc=" + kInitProfileClass, kInitProfileClass});
  return all;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         strcasecmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

int32_t search(PYLXCTL* ctl, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
  if (!enter(ctl, PYLXDIR_SEARCH)) return 0;
  const std::string filter = request->SearchName;
  const std::string start = request->StartingPoint ? request->StartingPoint : "";
  const std::string prefix = "objectclass=";
  if (strncasecmp(filter.c_str(), prefix.c_str(), prefix.size()) != 0)
    return fail(ctl, kUnknownObject, request->SearchName);
  lastFound.clear();
  for (const Item& item : items()) {
    bool placed = request->SearchType == PYLDSEARCH_EXACT
                      ? strcasecmp(item.dn.c_str(), start.c_str()) == 0
                      : endsWithIgnoringCase(item.dn, start);
    if (placed && strcasecmp(item.objectClass.c_str(), filter.c_str() + prefix.size()) == 0)
      lastFound.push_back(item.dn);
  }
  result->Matches = static_cast<uint32_t>(lastFound.size());
  result->ModCount = control.modCount;
  return 1;
}

int32_t readItem(PYLXCTL* ctl, const PYLDIRXITEMREQ* request, PYLBUFFER* buffer) {
  if (!enter(ctl, PYLXDIR_GET_ITEM)) return 0;
  if (request->EntryNumber >= lastFound.size())
    return fail(ctl, kAttributeFailure, "no such entry");
  const std::string& dn = lastFound[request->EntryNumber];
  if (request->Form == PYLDITEM_RECORD) {
    const std::string name = dn.substr(3, dn.find(',') - 3);
    const Fields* profile = store.find("initprofile", name);
    if (!profile || buffer->BufLen != sizeof(PYLINITPROFILE))
      return fail(ctl, kAttributeFailure, dn.c_str());
    auto* record = static_cast<PYLINITPROFILE*>(buffer->pBuffer);
    record->ElementType = static_cast<int32_t>(number(*profile, 0));
    copyText(record->ElementName, text(*profile, 1));
    return 1;
  }
  // The item holds the DN alone: the 28-byte head and the DN with its NUL.
  const size_t size = PYLDIRITEM_HEAD + dn.size() + 1;
  if (!buffer->pBuffer || buffer->BufLen < size)
    return fail(ctl, kAttributeFailure, "buffer too small");
  const uint32_t head[7] = {
      PYLDIRITEMBUF_SIGNATURE,         1, 0, 0, PYLDIRITEM_HAS_DN, static_cast<uint32_t>(size),
      static_cast<uint32_t>(dn.size())};
  std::memcpy(buffer->pBuffer, head, sizeof head);
  std::memcpy(static_cast<char*>(buffer->pBuffer) + PYLDIRITEM_HEAD, dn.c_str(), dn.size() + 1);
  return 1;
}

// The DN of an item, checked against the buffer.
std::string dnOf(const PYLBUFFER* buffer) {
  uint32_t head[7] = {};
  if (!buffer->pBuffer || buffer->BufLen < sizeof head) return {};
  std::memcpy(head, buffer->pBuffer, sizeof head);
  const uint32_t flags = head[4], dnLength = head[6];
  if (!(flags & PYLDIRITEM_HAS_DN) || dnLength >= buffer->BufLen - PYLDIRITEM_HEAD) return {};
  return std::string(static_cast<const char*>(buffer->pBuffer) + PYLDIRITEM_HEAD, dnLength);
}

int32_t updateItem(PYLXCTL* ctl, PYLDIRUPDATEOPT*, PYLBUFFER* buffer) {
  if (!enter(ctl, PYLXDIR_UPDATE_ITEM)) return 0;
  const std::string dn = dnOf(buffer);
  if (!store.find("item", dn)) return fail(ctl, kUnknownObject, dn.c_str());
  ++control.modCount;
  return 1;
}

int32_t deleteItem(PYLXCTL* ctl, PYLDIRUPDATEOPT*, PYLBUFFER* buffer) {
  if (!enter(ctl, PYLXDIR_DELETE_ITEM)) return 0;
  const std::string dn = dnOf(buffer);
  if (!store.erase("item", dn)) return fail(ctl, kUnknownObject, dn.c_str());
  ++control.modCount;
  return 1;
}

int32_t modCount(PYLXCTL* ctl, uint32_t* count) {
  if (!enter(ctl, PYLXDIR_MOD_COUNT)) return 0;
  *count = control.modCount;
  return 1;
}

int32_t node(PYLXCTL* ctl, const char* name, void* record) {
  if (!enter(ctl, PYLXDIR_NODE)) return 0;
  const Fields* found = store.find("node", name);
  if (!found) return fail(ctl, kUnknownNode, name);
  auto* node = static_cast<PYLNODEREC*>(record);
  std::memset(node, 0, sizeof *node);
  copyText(node->NodeName, name);
  copyText(node->DeadLetterQueue, text(*found, 0));
  node->CacheSize = number(*found, 1);
  return 1;
}

int32_t setService(PYLXCTL* ctl, const char* service, const char* queue) {
  if (!enter(ctl, PYLXDIR_SET_SERVICE)) return 0;
  copyText(control.lastService, service);
  copyText(control.lastServiceQueue, queue);
  return 1;
}

// The store, the counters and the last search are the process's, and the
// core calls a directory exit from every thread: an instance's set-up
// reloads the store while other threads look things up.
std::mutex exitMutex;

template <auto Function, class... Args>
int32_t serialised(Args... args) {
  std::lock_guard lock(exitMutex);
  return Function(args...);
}

template <auto Function, class... Args>
PYLXFUNC serialisedEntry(int32_t (*)(Args...)) {
  return reinterpret_cast<PYLXFUNC>(&serialised<Function, Args...>);
}

template <auto Function>
PYLXFUNC entry() {
  return serialisedEntry<Function>(Function);
}

const std::array<PYLXFUNC, PYLXDIR_FUNCTIONS> kTable{
    entry<initialise>(),   entry<terminate>(),  entry<lookUpService>(), entry<lookUpBridge>(),
    entry<lookUpFormat>(), entry<initClient>(), entry<initServer>(),    entry<initBridge>(),
    entry<errProfile>(),   entry<transform>(),  entry<subnet>(),        entry<getProfile>(),
    entry<putProfile>(),   entry<search>(),     entry<readItem>(),      entry<updateItem>(),
    entry<deleteItem>(),   entry<modCount>(),   entry<node>(),          entry<setService>()};

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_ROUTER, PYLXDIR_LEVEL, FIXTURE_METHOD, 0,
                                             PYLXDIR_FUNCTIONS, kTable.data());

}  // namespace

PYL_EXIT_ENTRY_POINT(kDescriptor)
