#include "wub_plugin_lib.h"

#include <cstdio>
#include <new>
#include <string>

#include "oslayer/build_stamp.h"
#include "oslayer/event_log.h"
#include "wub_base.h"
#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"
#include "wub_trace.h"
#include "wub_xml.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_synchronizer.h"
#include "yixshr/yix_config_elements.h"

RAS1_DEFINE_UNIT("wub");

namespace {

using Create = WUB_PluginBase* (*)(yixExtSysConfig*, yixShell*, WUB_LDAPParameters*, int,
                                   XactDescTag*);

// The create operation of each run mode, by mode number.
Create creatorOf(uint16_t mode) {
  switch (mode) {
    case WUB_RUN_TRANSFER:
      return &WUB_PluginLib::createTransferPlugin;
    case WUB_RUN_CANCEL:
      return &WUB_PluginLib::createCancelPlugin;
    case WUB_RUN_MESSAGE_TO_FILE:
      return &WUB_PluginLib::createMessageToFilePlugin;
    case WUB_RUN_MESSAGE_FORWARD:
      return &WUB_PluginLib::createMessageForwardingPlugin;
    case WUB_RUN_USER_INTERFACE:
      return &WUB_PluginLib::createUserInterfacePlugin;
    default:
      return nullptr;
  }
}

void traceError(RAS1_FunctionBlock* trace, int line, const char* text, int mode = 0) {
  if (RAS1_Level(trace) & WUB_TRACE_ERROR) RAS1_Printf(trace, line, text, mode);
}

// "<step>: <status> (<value>: <info>)" from an object's last error.
std::string failedStep(const char* step, const WUB_Base& object) {
  std::string why = std::string(step) + ": " + WUB_Base::getStatusText(object.getStatus());
  const char* value = object.getLastErrorValue();
  const char* info = object.getLastErrorInfo();
  const bool hasValue = value != nullptr && *value != '\0';
  const bool hasInfo = info != nullptr && *info != '\0';
  if (hasValue || hasInfo) {
    why += " (";
    if (hasValue) why += value;
    if (hasValue && hasInfo) why += ": ";
    if (hasInfo) why += info;
    why += ")";
  }
  return why;
}

// The operation mode of the dispatcher whose synchronizer the element
// configures; false when the element belongs to none (yet).
bool dispatcherMode(const yixExtSysConfig* configuration, yixDispatcherConfig::URDOPMODE* mode) {
  const yixSynchronizer* synchronizer = configuration->getSynchronizer();
  const yixDispatcher* dispatcher = synchronizer != nullptr ? synchronizer->owner() : nullptr;
  if (dispatcher == nullptr || dispatcher->config() == nullptr) return false;
  dispatcher->config()->getOpMode(mode);
  return true;
}

}  // namespace

bool WUB_PluginLib::refuseOpMode(yixDispatcherConfig::URDOPMODE mode, const char* dispatcher,
                                 std::string* why) {
  if (mode != yixDispatcherConfig::Coupled && mode != yixDispatcherConfig::Interlocked)
    return false;
  // The transfers answer, send and keep data outside the request they came
  // with, which these modes do not allow: said at once, not left to idle.
  char text[512];
  std::snprintf(text, sizeof text,
                "The file transfer plug-in cannot run in OpMode=%s of dispatcher %s: "
                "set OpMode to Synchronous or Asynchronous",
                mode == yixDispatcherConfig::Coupled ? "Coupled" : "Interlocked",
                dispatcher != nullptr ? dispatcher : "");
  std::fprintf(stderr, "%s\n", text);
  if (why != nullptr) *why = text;
  osl::writeEventLog(dispatcher != nullptr && *dispatcher != '\0' ? dispatcher : "wubplgro", 2,
                     text);
  return true;
}

int WUB_PluginLib::connect(int, XactDescTag*) { return 0; }

WUB_Status WUB_PluginLib::findConnectorDescriptor(KString& name, const DispDescTag** node) {
  *node = findRegistration(static_cast<const char*>(name));
  return *node != nullptr ? WUB_Success : WUB_ConnDescNotFound;
}

yixPlugIn* WUB_PluginLib::createPlugIn(KString& name, yixExtSysConfig* configuration,
                                       yixShell* shell) {
  RAS1_DEFINE_FUNCTION(trace);
  if (configuration == nullptr || shell == nullptr) return nullptr;
  configuration->SetState(yixStateStart);
  // Why no plug-in came is left as the element's status text: the
  // framework's report of the missing plug-in names it, yixstats shows it.
  auto sayWhy = [configuration](const std::string& why) {
    configuration->SetStatusText(why.c_str());
  };
  yixDispatcherConfig::URDOPMODE mode = yixDispatcherConfig::Synchronous;
  std::string refused;
  if (dispatcherMode(configuration, &mode) &&
      refuseOpMode(mode, static_cast<const char*>(name), &refused)) {
    traceError(&trace, __LINE__, "Operation mode %d refused", mode);
    sayWhy(refused);
    return nullptr;
  }
  const DispDescTag* node = nullptr;
  findConnectorDescriptor(name, &node);
  if (node != nullptr && node->count <= 0) node = nullptr;
  // Set when this plug-in took up the registration's restarts.
  const DispDescTag* taken = nullptr;
  WUB_Base::consoleMessage("Plugin built on %.11s at %s\n", vela_build_stamp,
                           vela_build_stamp + 12);

  // The helper library is per thread: it is started here, on the
  // synchronizer's thread, and ended there when the plug-in stops.
  WUB_PluginBase* plugIn = nullptr;
  if (WUB_XML::initializeXML() != WUB_Success) {
    sayWhy("The XML helper library cannot start");
  } else {
    WUB_LDAPParameters* parameters = nullptr;
    try {
      parameters = new WUB_LDAPParameters(configuration);
    } catch (const std::bad_alloc&) {
    }
    if (parameters == nullptr) {
      traceError(&trace, __LINE__, "Creating LDAP failed.");
      sayWhy("Creating LDAP failed: no memory");
    } else if (parameters->loadParameters() != WUB_Success) {
      traceError(&trace, __LINE__, "Loading PlugIn parameters failed.");
      sayWhy(failedStep("Loading PlugIn parameters failed", *parameters));
    } else {
      const uint16_t mode = parameters->runMode();
      Create create = creatorOf(mode);
      if (create == nullptr) traceError(&trace, __LINE__, "Invalide Mode - %d", mode);
      // Only transfer plug-ins restart, and only the first of a dispatcher
      // takes its list: a second would rebuild the same requests and sets.
      if (node != nullptr && mode == WUB_RUN_TRANSFER) {
        if (restartClaims_.take(node))
          taken = node;
        else
          WUB_Base::consoleMessage("Restarts of \"%s\" taken up by another plug-in\n",
                                   static_cast<const char*>(name));
      }
      const DispDescTag* handed = mode == WUB_RUN_TRANSFER ? taken : node;
      if (create != nullptr)
        plugIn = create(configuration, shell, parameters, handed != nullptr ? handed->count : 0,
                        handed != nullptr ? handed->descriptors : nullptr);
      if (plugIn == nullptr) {
        traceError(&trace, __LINE__, "Creating PlugIn (%d) failed", mode);
        sayWhy("Creating PlugIn (" + std::to_string(mode) + ") failed");
      }
    }
    if (plugIn == nullptr) delete parameters;
  }
  const bool initialised = plugIn != nullptr && plugIn->initPlugin() == WUB_Success;
  // Left for the next plug-in of the dispatcher.
  if (!initialised && taken != nullptr) restartClaims_.giveBack(taken);
  if (plugIn == nullptr) {
    WUB_XML::terminateXML();
    return nullptr;
  }
  if (!initialised) {
    sayWhy(failedStep("initPlugin failed", *plugIn));
    destroyPlugIn(plugIn);
    WUB_XML::terminateXML();
    traceError(&trace, __LINE__, "initPlugin failed.");
    return nullptr;
  }
  configuration->SetState(yixStateRun);
  return plugIn;
}

void WUB_PluginLib::destroyPlugIn(yixPlugIn* plugIn) {
  if (plugIn == nullptr) return;
  WUB_Base::consoleMessage("Terminating Plugin\n");
  // Runs on the dispatcher's thread: the helper library of the plug-in's
  // own thread was ended there when its start returned.
  auto* base = static_cast<WUB_PluginBase*>(plugIn);
  WUB_LDAPParameters* parameters = base->parameters();
  delete base;
  delete parameters;
}
