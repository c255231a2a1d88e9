// The client's checks of an answer: a status document fills the
// configuration with what the connector reported; an acknowledgement
// only has to name this connector.
#include <cstdlib>

#include "common/yix_trace.h"
#include "control/document_handle.h"
#include "model/yix_config_builder.h"
#include "yixshr/yix_client_connector.h"
#include "zemrhf/zemrhf.h"

namespace {

constexpr size_t kPrefixLength = 6;

struct Field {
  const char* name;
  const char* trace;
  const char* text;
};

constexpr const char* kComponentGroups[] = {"Server", "Client", "PlugIn"};

}  // namespace

bool ClientConnector::CheckStatus(const PYLMSG* answer, const char* expectedName) {
  if (!answer) return false;
  yixDocumentHandle document;
  if (!zemParseVelaMessage(answer, 0, nullptr, &document.value)) {
    yixTraceError("ERROR: Unable to parse status message into XML.");
    ProcessError("Problem checking Vela Status Message.", YIXC_XML_ERROR);
    return false;
  }
  KString name;
  KString* read = &name;
  if (!XMLGetString(document.value, "Name", &read)) {
    yixTraceError("ERROR: Connector name is missing or invalid in XML status message.");
    ProcessError("Problem getting connector name.", YIXC_XML_ERROR);
    return false;
  }
  if (name != expectedName) {
    yixTraceError("ERROR: Connector name '%s' != name '%s' in XML status message.",
                  static_cast<const char*>(name), expectedName);
    KString message;
    message.Printf("Received wrong connector name. Expected %s got %s", expectedName,
                   static_cast<const char*>(name));
    ProcessError(answeredByAnother(message, document.value, name), YIXC_OPERATIONAL_ERROR);
    return false;
  }
  displayName_ = static_cast<size_t>(name.GetLength()) > kPrefixLength
                     ? static_cast<const char*>(name) + kPrefixLength
                     : "";
  const Field fields[] = {
      {"State", "ERROR: Connector state is missing or invalid in XML status message.",
       "Problem getting connectors state."},
      {"Error_Text", "ERROR: Connector ErrorText is missing or invalid in XML status message.",
       "Problem getting connectors error text."},
      {"Node", "ERROR: Connector Node is missing or invalid in XML status message.",
       "Problem getting connectors node."},
      {"Type", "ERROR: Connector type is missing or invalid in XML status message.",
       "Problem getting connectors Type."}};
  KString values[4];
  for (int i = 0; i < 4; ++i) {
    KString* value = &values[i];
    if (!XMLGetString(document.value, fields[i].name, &value)) {
      yixTraceError("%s", fields[i].trace);
      ProcessError(fields[i].text, YIXC_XML_ERROR);
      return false;
    }
  }
  config_->SetState(static_cast<yixState>(yixStateValue(values[0])));
  config_->SetStatusText(values[1]);
  SetNode(values[2]);
  SetType(values[3]);
  return readDispatchers(document.value);
}

namespace {

// A group of the document by index; failure recorded by the caller.
bool group(ZEMHANDLE parent, const char* name, int index, yixDocumentHandle& out) {
  return zemGetField(parent, name, index, nullptr, nullptr, &out.value) != 0;
}

}  // namespace

bool ClientConnector::readDispatchers(ZEMHANDLE document) {
  for (int i = 0;; ++i) {
    yixDocumentHandle dispatcherGroup;
    if (!group(document, "Dispatcher", i, dispatcherGroup)) {
      ProcessError("Problem with field retrieval: FieldName.", YIXC_XML_ERROR);
      return false;
    }
    KString name;
    KString* read = &name;
    if (!XMLGetString(dispatcherGroup.value, "Name", &read) || name.IsEmpty()) return true;
    auto* dispatcher = yixConfigBuilder::make<yixDispatcherConfig>(
        name, yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(*config_)));
    KString text;
    KString* value = &text;
    if (XMLGetString(dispatcherGroup.value, "State", &value))
      dispatcher->SetState(static_cast<yixState>(yixStateValue(text)));
    if (XMLGetString(dispatcherGroup.value, "Error_Text", &value)) dispatcher->SetStatusText(text);
    bool ok = true;
    for (int kind = 0; kind < 3; ++kind)
      ok = readComponents(dispatcherGroup.value, *dispatcher, kind) && ok;
    yixConfigBuilder::addDispatcher(*config_, dispatcher);
    if (!ok) return false;
  }
}

bool ClientConnector::readComponents(ZEMHANDLE dispatcherGroup, yixDispatcherConfig& dispatcher,
                                     int kind) {
  for (int j = 0;; ++j) {
    yixDocumentHandle componentGroup;
    if (!group(dispatcherGroup, kComponentGroups[kind], j, componentGroup)) {
      ProcessError("Problem with field retrieval: FieldName.", YIXC_XML_ERROR);
      return false;
    }
    KString name;
    KString* read = &name;
    if (!XMLGetString(componentGroup.value, "Name", &read) || name.IsEmpty()) return true;
    yixConfigData* values = yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(dispatcher));
    yixUserIFStats* component = nullptr;
    if (kind == 0) {
      auto* server = yixConfigBuilder::make<yixServerConfig>(name, values);
      yixConfigBuilder::addServer(dispatcher, server);
      component = server;
    } else if (kind == 1) {
      auto* client = yixConfigBuilder::make<yixClientConfig>(name, values);
      yixConfigBuilder::addClient(dispatcher, client);
      component = client;
    } else {
      auto* plugIn = yixConfigBuilder::make<yixSynchronizerConfig>(name, values);
      yixConfigBuilder::addSynchronizer(dispatcher, plugIn);
      component = plugIn;
    }
    KString text;
    KString* value = &text;
    if (XMLGetString(componentGroup.value, "State", &value))
      component->SetState(static_cast<yixState>(yixStateValue(text)));
    if (XMLGetString(componentGroup.value, "Msgs_Flowed", &value))
      yixConfigBuilder::setMsgsFlowed(*component, static_cast<int32_t>(std::atol(text)));
    if (XMLGetString(componentGroup.value, "Msgs_Suppressed", &value))
      yixConfigBuilder::setMsgsSuppressed(*component, static_cast<int32_t>(std::atol(text)));
    if (XMLGetString(componentGroup.value, "Error_Text", &value)) component->SetStatusText(text);
  }
}

KString ClientConnector::answeredByAnother(const KString& text, ZEMHANDLE document,
                                           const char* answerer) {
  KString shared;
  shared.Printf(
      ". Connector %s answered the request sent through control service %s: two "
      "connectors read one control element.",
      answerer, static_cast<const char*>(controlService_));
  // A refusal carries that connector's reason; a status its own state.
  KString response;
  KString said;
  KString* read = &response;
  if (!XMLGetString(document, "Response", &read) || response != kActionRefused)
    return text + shared;
  read = &said;
  if (!XMLGetString(document, "Error_Text", &read) || said.IsEmpty()) return text + shared;
  return text + " (" + said + ")" + shared;
}

bool ClientConnector::CheckResponse(const PYLMSG* answer, const char* expectedName) {
  if (!answer) return false;
  yixDocumentHandle document;
  if (!zemParseVelaMessage(answer, 0, nullptr, &document.value)) {
    yixTraceError("ERROR: Unable to parse Vela message into XML.");
    ProcessError("Unable to parse status response message.", YIXC_XML_ERROR);
    return false;
  }
  KString text;
  KString* value = &text;
  if (!XMLGetString(document.value, "Name", &value)) {
    ProcessError("Unable to parse status response message, name tag missing.", YIXC_XML_ERROR);
    return false;
  }
  if (text != expectedName) {
    KString message;
    message.Printf("Wrong connector name in status response message. Expected %s got %s",
                   expectedName, static_cast<const char*>(text));
    ProcessError(answeredByAnother(message, document.value, text), YIXC_XML_ERROR);
    return false;
  }
  if (!XMLGetString(document.value, "Response", &value)) {
    ProcessError("Unable to parse status response message, response tag missing.", YIXC_XML_ERROR);
    return false;
  }
  if (text == kActionRefused) {
    // The connector's own reason for the refusal.
    KString reason;
    KString* read = &reason;
    if (!XMLGetString(document.value, "Error_Text", &read)) reason = "The request was refused.";
    ProcessError(reason, YIXC_OPERATIONAL_ERROR);
    return false;
  }
  if (text != "ACTION_ACKNOWLEDGED") {
    ProcessError("Bad response code in status response message.", YIXC_XML_ERROR);
    return false;
  }
  return true;
}
