// Whether a request fits this connector: its name, its dispatcher and the
// kind of component it names.
#include "common/yix_trace.h"
#include "yixshr/yix_server_connector.h"

namespace {

// A name the configuration lacks may be one added to the directory while
// the connector runs: it is read once, at start.
constexpr const char* kReadAtStart =
    "The connector reads its configuration when it starts: one added to the directory since is "
    "known after the connector is restarted.";

}  // namespace

bool ServerConnector::CheckAction() {
  if (!action_.connectorName) {
    ProcessError("No connector name sent.", YIXC_INTERNAL_ERROR);
    return false;
  }
  if (config_->getName() != static_cast<const char*>(*action_.connectorName)) {
    KString message;
    message.Printf("Invalid connector name sent expected %s got %s.",
                   static_cast<const char*>(config_->getName()),
                   static_cast<const char*>(*action_.connectorName));
    // Another connector's tools reach this control element: answered, so
    // that they learn who took their request instead of waiting it out.
    refuse(message);
    misdirected_ = true;
    return false;
  }
  const int32_t code = action_.actionCode;
  if (code == YIXS_STOP_CONNECTOR || code == YIXS_CONNECTOR_STATUS || code == YIXS_RUN_GARBAGE)
    return true;
  if (!action_.dispatcherName) {
    ProcessError("Required Dispatcher name not sent.", YIXC_INTERNAL_ERROR);
    return false;
  }
  bool ok = true;
  yixDispatcherConfig* found = nullptr;
  for (int i = 0; i < config_->getNumDispatchers() && !found; ++i) {
    yixDispatcherConfig* dispatcher = nullptr;
    if (!config_->getDispatcherConfig(i, &dispatcher) || !dispatcher) {
      yixTraceError("ERROR: Problem getting dispatcher configuration [%d].", i);
      ProcessError("Problem getting dispatcher config.", YIXC_INTERNAL_ERROR);
      ok = false;
      continue;
    }
    if (dispatcher->getName() == static_cast<const char*>(*action_.dispatcherName))
      found = dispatcher;
  }
  if (!found) {
    KString message;
    message.Printf("Invalid Dispatcher [%s] requested.",
                   static_cast<const char*>(*action_.dispatcherName));
    yixTraceError("ERROR: %s", static_cast<const char*>(message));
    refuse(message, kReadAtStart);
    return false;
  }
  if (code >= YIXS_STOP_DISPATCHER && code <= YIXS_START_DISPATCHER) {
    if (!ok) return false;
  } else if (!checkComponent(*found)) {
    return false;
  }
  const KString why = cannotCarryOut(*found, action_.actionCode);
  if (why.IsEmpty()) return true;
  refuse(why);
  return false;
}

KString ServerConnector::cannotCarryOut(const yixDispatcherConfig&, int32_t) { return KString(""); }

namespace {

struct Kind {
  const char* trace;
  const char* text;
  int32_t first;
};

template <class Element>
int findIn(int count, bool (yixDispatcherConfig::*get)(int, Element**) const,
           const yixDispatcherConfig& dispatcher, const char* name, const Kind& kind,
           bool* problem) {
  for (int i = 0; i < count; ++i) {
    Element* element = nullptr;
    if (!(dispatcher.*get)(i, &element) || !element) {
      yixTraceError(kind.trace, i);
      *problem = true;
      return -1;
    }
    if (element->getName() == name) return i;
  }
  return -1;
}

}  // namespace

bool ServerConnector::checkComponent(const yixDispatcherConfig& dispatcher) {
  const char* name = action_.componentName ? static_cast<const char*>(*action_.componentName) : "";
  const Kind kinds[] = {{"ERROR: Problem getting Server configuration [%d].",
                         "Problem getting Server object.", YIXS_SERVER_FIRST},
                        {"ERROR: Problem getting Client configuration [%d].",
                         "Problem getting Client object.", YIXS_CLIENT_FIRST},
                        {"ERROR: Problem getting Plugin configuration [%d].",
                         "Problem getting Plugin object.", YIXS_PLUGIN_FIRST}};
  for (int k = 0; k < 3; ++k) {
    bool problem = false;
    int index = -1;
    if (k == 0)
      index =
          findIn<yixServerConfig>(dispatcher.getNumServers(), &yixDispatcherConfig::getServerConfig,
                                  dispatcher, name, kinds[k], &problem);
    else if (k == 1)
      index =
          findIn<yixClientConfig>(dispatcher.getNumClients(), &yixDispatcherConfig::getClientConfig,
                                  dispatcher, name, kinds[k], &problem);
    else
      index = findIn<yixSynchronizerConfig>(dispatcher.getNumSynchronizers(),
                                            &yixDispatcherConfig::getSynchronizerConfig, dispatcher,
                                            name, kinds[k], &problem);
    if (problem) {
      ProcessError(kinds[k].text, YIXC_INTERNAL_ERROR);
      return false;
    }
    if (index >= 0) {
      action_.actionCode = kinds[k].first + (action_.actionCode - YIXS_START_COMPONENT);
      return true;
    }
  }
  KString message;
  message.Printf("Invalid component name [%s] requested", name);
  refuse(message, kReadAtStart);
  return false;
}

KString ServerConnector::MisdirectionNote() const {
  KString note;
  if (!misdirected_ || !config_ || !action_.connectorName) return note;
  note.Printf(
      "WARNING: A control request for connector %s reached connector %s on its control "
      "element %s: two connectors read one control element, and each takes the other's "
      "requests. Give each connector a control element of its own.",
      static_cast<const char*>(*action_.connectorName),
      static_cast<const char*>(config_->getName()), static_cast<const char*>(elementName_));
  return note;
}

void ServerConnector::refuse(const KString& reason, const char* hint) {
  ProcessError(reason, YIXC_OPERATIONAL_ERROR);
  refusal_ = reason;
  refusalHint_ = hint ? hint : "";
  refused_ = true;
}
