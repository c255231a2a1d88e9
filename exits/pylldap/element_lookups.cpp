// The initialisation records of clients, servers and bridges, the node
// record and the subnet record.
#include <cstring>
#include <string>

#include "entries.h"
#include "exit_state.h"
#include "oslayer/ascii_text.h"
#include "pyl/pyl_appdef.h"
#include "pylldc/pyl_bridge.h"
#include "pylldc/pyl_business_component.h"
#include "pylldc/pyl_business_element.h"
#include "pylldc/pyl_client.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_node.h"
#include "pylldc/pyl_subnet_utils.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {

// The element's exit libraries: its inline services, separated by commas,
// semicolons or blanks.
bool fillExits(PYLXCTL* ctl, const char* services, PYLEXITLIST* exits) {
  exits->Count = 0;
  const std::string all = services ? services : "";
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find_first_of(",; ", start);
    if (end == std::string::npos) end = all.size();
    if (end > start) {
      if (exits->Count >= PYLEXITLIST_MAX)
        return PYLLDAP_FAIL(ctl, PYLRC_CONFIG_ERROR, "too many inline services") != 0;
      copyText(exits->Names[exits->Count++], all.substr(start, end - start));
    }
    start = end + 1;
  }
  return true;
}

// The business component that lists the element, or empty.
std::string componentOf(PYLXCTL* ctl, const std::string& element) {
  pylDirInterface& dir = *stateOf(ctl)->dir;
  char** names = nullptr;
  const int count = dir.list(ctl, pylETBusinessComponent, names);
  std::string found;
  for (int i = 0; i < count && found.empty(); ++i) {
    pylBusinessComponent component;
    if (!names[i] || !dir.get(ctl, names[i], pylETBusinessComponent, &component)) continue;
    for (int e = 0; e < component.numBElements(); ++e) {
      const char* listed = component.getBElementName(e);
      if (listed && osl::asciiCaseCompare(listed, element.c_str()) == 0) found = names[i];
    }
  }
  return found;
}

// The release of the elements this exit serves: they run this library.
constexpr uint32_t kOwnRelease = 320;
// Route flags: the element accepts only the message formats it lists; it
// converts XML through its inline service.
constexpr uint32_t kRouteRestrictedFormats = 1;
constexpr uint32_t kRouteXmlConversion = 2;

// The route flags of the reply route to the element: a client that lists
// its formats gets its responses converted to them by the server's inline
// service, as a component gets its requests.
uint32_t replyRouteFlags(const char* services, bool restrictsFormats) {
  return (services && strcasestr(services, "zemilsc") ? kRouteXmlConversion : 0) |
         (restrictsFormats ? kRouteRestrictedFormats : 0);
}

struct ElementFields {
  pylRouteDef queue;
  const char* codePage;
  const char* services;
  const char* errorProfile;
  const char* subnet;
  int32_t confirmation;
  bool restrictsFormats = false;
  // The element's perfcontrol (0, 64 aggregate, 128 detail) and perfinterval:
  // the core reports performance only when the control has a bit of 0xC0.
  int32_t perfControl = 0;
  int32_t perfInterval = 0;
};

int32_t fillDetails(PYLXCTL* ctl, ElementFields& fields, PYLINITDTL* details, PYLEXITLIST* exits) {
  copyText(details->InputQueue, fields.queue.getQueue());
  copyText(details->ReplyCodePage, fields.codePage);
  // The reply route to the element: without its release the core would
  // answer it at level 0, in the oldest trailer forms and unconverted.
  details->ReplyRouteFlags = replyRouteFlags(fields.services, fields.restrictsFormats);
  details->ReplyRouteNumber = kOwnRelease;
  copyText(details->ErrorProfile, fields.errorProfile);
  details->Confirmation = fields.confirmation > 0 ? 1 : 0;
  details->SmCtrl.PerfType = static_cast<uint32_t>(fields.perfControl);
  details->SmCtrl.PerfInterval =
      static_cast<uint32_t>(fields.perfInterval > 0 ? fields.perfInterval : 0);
  setOwnSubnet(*stateOf(ctl), fields.subnet);
  return fillExits(ctl, fields.services, exits) ? 1 : 0;
}

// Reads the element's entry of the type and fills the details from the
// fields `fieldsOf` takes from it.
template <class Entry, class FieldsOf>
int32_t lookUpElement(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details,
                      PYLEXITLIST* exits, pylEntryType type, uint32_t unknown, FieldsOf fieldsOf) {
  if (!appDef || !details || !exits)
    return PYLLDAP_FAIL(ctl, PYLRC_INVALID_PARAMETER, "no application definition");
  const std::string name = nameOf(appDef->Name, sizeof appDef->Name);
  Entry entry;
  if (!readEntry(ctl, name, type, entry)) return PYLLDAP_FAIL(ctl, unknown, name.c_str());
  ElementFields fields = fieldsOf(entry, name);
  return fillDetails(ctl, fields, details, exits);
}

}  // namespace

int32_t initClient(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits) {
  return lookUpElement<pylClient>(ctl, appDef, details, exits, pylETClient, PYLRC_UNKNOWN_CLIENT,
                                  [](pylClient& client, const std::string&) {
                                    return ElementFields{client.getQ(),
                                                         client.codePage(),
                                                         client.inlineServices(),
                                                         client.errorProfile(),
                                                         client.subnet(),
                                                         client.confirmation(),
                                                         client.numMsgTypes() > 0,
                                                         client.performanceControl()};
                                  });
}

int32_t initServer(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits) {
  return lookUpElement<pylBusinessElement>(
      ctl, appDef, details, exits, pylETBusinessElement, PYLRC_UNKNOWN_SERVER,
      [&](pylBusinessElement& element, const std::string& name) {
        copyText(details->Text1, componentOf(ctl, name));
        return ElementFields{element.inputQ(),
                             element.codePage(),
                             element.inlineService(),
                             element.errorProfile(),
                             element.subnet(),
                             element.confirmation(),
                             false,
                             element.perfControl(),
                             element.perfInterval()};
      });
}

int32_t initBridge(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits) {
  return lookUpElement<pylBridge>(ctl, appDef, details, exits, pylETBridge, PYLRC_UNKNOWN_BRIDGE,
                                  [](pylBridge& bridge, const std::string&) {
                                    return ElementFields{bridge.inputQ(),
                                                         nullptr,
                                                         bridge.inlineService(),
                                                         bridge.errorProfile(),
                                                         bridge.subnet(),
                                                         0,
                                                         false,
                                                         bridge.performanceControl()};
                                  });
}

int32_t node(PYLXCTL* ctl, const char* name, void* record) {
  const std::string wanted = nameOf(name, PYLNODE_TEXT);
  pylNode entry;
  if (!record || !readEntry(ctl, wanted, pylETNode, entry))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_NODE, wanted.c_str());
  auto& node = *static_cast<PYLNODEREC*>(record);
  std::memset(&node, 0, sizeof node);
  copyText(node.NodeName, wanted);
  copyText(node.ModelQueue, entry.mqQModel());
  copyText(node.NodeKey, entry.nodeKey());
  node.CacheSize = static_cast<uint32_t>(entry.cacheSize());
  node.CacheRetainMinutes = static_cast<uint32_t>(entry.cacheRetain());
  node.LogFlags = static_cast<uint32_t>(entry.logFlags());
  copyText(node.UserLogFile, entry.logFileName());
  copyText(node.ExceptionService, entry.ems());
  copyText(node.DeadLetterQueue, entry.deadLetter());
  node.FfdcSize = static_cast<uint32_t>(entry.failureTraceSize());
  copyText(node.FfdcDirectory, entry.failureTraceDir());
  node.FfdcConditions = static_cast<uint32_t>(entry.failureTraceCondFlags());
  copyText(node.NlsDirectory, entry.nlsLocaleDir());
  return 1;
}

int32_t subnet(PYLXCTL* ctl, const char* name, void* record) {
  const std::string wanted = nameOf(name, PYL_NAME_FIELD);
  pylSubnetUtils entry;
  if (!record || !readEntry(ctl, wanted, pylETSubnetUtils, entry))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, wanted.c_str());
  auto& details = *static_cast<PYLSUBNETDTL*>(record);
  copyText(details.ExceptionService, entry.exceptionMgtService());
  copyText(details.TransformationService, entry.transformationService());
  copyText(details.ErrorProfile, entry.errorProfile());
  return 1;
}

}  // namespace pylldap
