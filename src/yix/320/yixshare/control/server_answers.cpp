// The server's two answers: the connector's status document and the
// acknowledgement, put back on the request's theme.
#include <unistd.h>

#include <cstdio>
#include <type_traits>

#include "common/yix_trace.h"
#include "control/document_handle.h"
#include "yixshr/yix_server_connector.h"

namespace {

constexpr size_t kHostNameSize = 256;

}  // namespace

KString ServerConnector::GetHostname() const {
  char name[kHostNameSize] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return KString("Unknown");
  return KString(name);
}

bool ServerConnector::putAnswer(ZEMHANDLE document, const char* extractTrace,
                                const char* extractText) {
  PYLMSG answer = yixDefaultMessage();
  if (!setXMLVelaMessage(document, &answer)) {
    yixTraceError("%s", extractTrace);
    ProcessError(extractText, YIXC_XML_ERROR);
    return false;
  }
  answer.Format = PYLFMT_STRING;
  PYLPUTOPT options = yixDefaultPutOptions();
  // Outside the unit of work: the requester waits for it now.
  options.Options |= PYLPOPT_NOSYNC;
  const bool put = pylPutResponse(connection_, &answer, &options, nullptr, &message_.theme) != 0;
  if (!put) {
    yixTraceError("ERROR: Problem putting response message.");
    ProcessError("Problem putting response message.", YIXC_VELA_ERROR);
  }
  yixReleaseMessageData(&answer);
  return put;
}

bool ServerConnector::SendResponse() { return putResponse("ACTION_ACKNOWLEDGED", nullptr); }

void ServerConnector::SendRefusal() {
  // The refusal's own reason is the error text; a failed put only traces.
  const KString reason = refusal_;
  const int32_t code = GetErrorCode();
  if (!putResponse(kActionRefused, reason)) yixTraceError("ERROR: Problem answering a refusal.");
  ProcessError(reason, code);
}

bool ServerConnector::putResponse(const char* response, const char* reason) {
  ZEMHANDLE document = nullptr;
  if (!zemCreateMessage("Connector_Response", nullptr, nullptr, &document)) {
    yixTraceError("ERROR: Problem creating XML Connector_Response message.");
    ProcessError("Problem creating response message.", YIXC_XML_ERROR);
    return false;
  }
  bool ok = true;
  XMLSetString(document, "Name", config_->getName(), -1, &ok);
  XMLSetString(document, "Response", response, -1, &ok);
  if (reason) XMLSetString(document, "Error_Text", reason, -1, &ok);
  if (ok)
    ok = putAnswer(document, "ERROR: Problem extracting the response XML message buffer.",
                   "Problem extracting the response XML message buffer.");
  zemCloseHandle(&document, nullptr, nullptr);
  return ok;
}

namespace {

// One group per component of a kind, with the fields every component
// carries; set writes a field, record an error.
template <class Element, class Set, class Record>
void addComponents(ZEMHANDLE dispatcherGroup, const yixDispatcherConfig& dispatcher, int count,
                   bool (yixDispatcherConfig::*get)(int, Element**) const, const char* field,
                   const char* problem, Set set, Record record) {
  for (int j = 0; j < count; ++j) {
    yixDocumentHandle group;
    Element* element = nullptr;
    if (!zemGetField(dispatcherGroup, field, j, nullptr, nullptr, &group.value)) {
      record("Problem with field retrieval: FieldName.", YIXC_XML_ERROR);
      continue;
    }
    if (!(dispatcher.*get)(j, &element) || !element) {
      record(problem, YIXC_INTERNAL_ERROR);
      continue;
    }
    char number[16];
    set(group.value, "Name", element->getName());
    set(group.value, "State", yixStateWord(element->GetState()));
    std::snprintf(number, sizeof number, "%d", element->GetMsgsFlowed());
    set(group.value, "Msgs_Flowed", number);
    std::snprintf(number, sizeof number, "%d", element->GetMsgsSuppressed());
    set(group.value, "Msgs_Suppressed", number);
    set(group.value, "Error_Text", element->GetStatusText());
    if constexpr (std::is_same_v<Element, yixSynchronizerConfig>)
      set(group.value, "Additional_Info", element->GetInfo());
  }
}

}  // namespace

bool ServerConnector::SendStatus() {
  ZEMHANDLE document = nullptr;
  if (!zemCreateMessage("Connector_Status", nullptr, nullptr, &document)) {
    yixTraceError("ERROR: Problem creating Connector_Status message.");
    ProcessError("Problem creating status response message.", YIXC_XML_ERROR);
    return false;
  }
  bool ok = true;
  XMLSetString(document, "Name", config_->getName(), -1, &ok);
  XMLSetString(document, "State", yixStateWord(config_->GetState()), -1, &ok);
  XMLSetString(document, "Node", GetHostname(), -1, &ok);
  XMLSetString(document, "Error_Text", config_->GetStatusText(), -1, &ok);
  if (ok) {
    KString type;
    if (!config_->getValueForName("SysType", true, &type)) {
      yixTraceError("ERROR: No type contained within Connector configuration.");
      type = "Unknown";
    }
    XMLSetString(document, "Type", type, -1, &ok);
  }
  for (int i = 0; i < config_->getNumDispatchers(); ++i) addDispatcher(document, i, &ok);
  // What was set so far goes out even after a field failed.
  if (!putAnswer(document, "ERROR: Problem extracting status response XML message.",
                 "Problem extracting the status response XML message buffer."))
    ok = false;
  zemCloseHandle(&document, nullptr, nullptr);
  return ok;
}

void ServerConnector::addDispatcher(ZEMHANDLE document, int index, bool* ok) {
  yixDocumentHandle group;
  if (!zemGetField(document, "Dispatcher", index, nullptr, nullptr, &group.value)) {
    ProcessError("Problem with field retrieval: FieldName.", YIXC_XML_ERROR);
    *ok = false;
    return;
  }
  yixDispatcherConfig* dispatcher = nullptr;
  if (!config_->getDispatcherConfig(index, &dispatcher) || !dispatcher) {
    ProcessError("Problem getting dispatcher config.", YIXC_INTERNAL_ERROR);
    *ok = false;
    return;
  }
  XMLSetString(group.value, "Name", dispatcher->getName(), -1, ok);
  XMLSetString(group.value, "State", yixStateWord(dispatcher->GetState()), -1, ok);
  XMLSetString(group.value, "Error_Text", dispatcher->GetStatusText(), -1, ok);
  auto set = [this, ok](ZEMHANDLE g, const char* f, const char* v) {
    XMLSetString(g, f, v, -1, ok);
  };
  auto record = [this, ok](const char* text, int32_t code) {
    ProcessError(text, code);
    *ok = false;
  };
  addComponents(group.value, *dispatcher, dispatcher->getNumServers(),
                &yixDispatcherConfig::getServerConfig, "Server", "Problem getting Server object.",
                set, record);
  addComponents(group.value, *dispatcher, dispatcher->getNumClients(),
                &yixDispatcherConfig::getClientConfig, "Client", "Problem getting Client object.",
                set, record);
  addComponents(group.value, *dispatcher, dispatcher->getNumSynchronizers(),
                &yixDispatcherConfig::getSynchronizerConfig, "PlugIn",
                "Problem getting Plugin object.", set, record);
}
