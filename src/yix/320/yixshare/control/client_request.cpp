// The client's request document: connector, dispatcher and component
// levels of "YIXC_Control_Request".
#include "common/yix_trace.h"
#include "control/document_handle.h"
#include "yixshr/yix_client_connector.h"
#include "zemrhf/zemrhf.h"

namespace {

struct ActionWords {
  const char* main;
  const char* dispatcher;
  const char* component;
};

// Indexed by action code - 10.
constexpr ActionWords kWords[] = {
    {"STOP_CONNECTOR", nullptr, nullptr},
    {"CONNECTOR_STATUS", nullptr, nullptr},
    {"DISPATCHER_CONTROL", "STOP_DISPATCHER", nullptr},
    {"DISPATCHER_CONTROL", "PAUSE_DISPATCHER", nullptr},
    {"DISPATCHER_CONTROL", "CONTINUE_DISPATCHER", nullptr},
    {"DISPATCHER_CONTROL", "START_DISPATCHER", nullptr},
    {"DISPATCHER_CONTROL", "COMPONENT_CONTROL", "START_COMPONENT"},
    {"DISPATCHER_CONTROL", "COMPONENT_CONTROL", "STOP_COMPONENT"},
    {"DISPATCHER_CONTROL", "COMPONENT_CONTROL", "PAUSE_COMPONENT"},
    {"DISPATCHER_CONTROL", "COMPONENT_CONTROL", "CONTINUE_COMPONENT"},
    {"RUN_GARBAGE", nullptr, nullptr},
};

}  // namespace

bool ClientConnector::GenerateMessage(int32_t action, PYLMSG* message, const char* name,
                                      const char* dispatcher, const char* component) {
  if (!message || ((!name || !*name) && action != YIXC_RUN_GARBAGE)) {
    ProcessError("Problem creating message.", YIXC_INTERNAL_ERROR);
    return false;
  }
  ZEMHANDLE document = nullptr;
  if (!zemCreateMessage("YIXC_Control_Request", nullptr, nullptr, &document)) {
    yixTraceError("ERROR: Unable to create YIXC_Control_Request XML message.");
    ProcessError("Problem creating message.", YIXC_XML_ERROR);
    return false;
  }
  bool ok = action >= YIXC_STOP_CONNECTOR && action <= YIXC_RUN_GARBAGE;
  if (ok) {
    const ActionWords& words = kWords[action - YIXC_STOP_CONNECTOR];
    // Failures of the three steps are recorded in the error state.
    AddXMLMain(name ? name : "", words.main, document);
    if (words.dispatcher) AddXMLDispatcher(dispatcher, words.dispatcher, document);
    if (words.component) AddXMLComponent(component, words.component, document);
    if (!setXMLVelaMessage(document, message)) {
      yixTraceError("ERROR: Problem extracting the XML Message.");
      ProcessError("Problem extracting the XML message buffer.", YIXC_XML_ERROR);
      ok = false;
    } else if (!connectorReads(*message)) {
      ok = false;
    }
  }
  zemCloseHandle(&document, nullptr, nullptr);
  return ok;
}

// The connector reads a request within bounds (a name of thousands of
// characters passes none): one it cannot read it would only hand to the
// exception service, and the tool would wait for an answer in vain.
bool ClientConnector::connectorReads(const PYLMSG& message) {
  yixDocumentHandle read;
  if (zemParseVelaMessage(&message, 0, nullptr, &read.value)) return true;
  yixTraceError("ERROR: The request is too large for the connector to read.");
  ProcessError("A name is too long for the connector to read the request.", YIXC_OPERATIONAL_ERROR);
  return false;
}

bool ClientConnector::AddXMLMain(const char* name, const char* action, ZEMHANDLE document) {
  bool ok = true;
  XMLSetString(document, "Name", name, -1, &ok);
  XMLSetString(document, "Action", action, -1, &ok);
  return ok;
}

bool ClientConnector::AddXMLDispatcher(const char* name, const char* action, ZEMHANDLE document) {
  ZEMHANDLE group = nullptr;
  if (!zemGetField(document, "Dispatcher", 0, nullptr, nullptr, &group)) {
    ProcessError("Problem with field retrieval: FieldName [Dispatcher].", YIXC_XML_ERROR);
    return false;
  }
  bool ok = name != nullptr;
  if (!ok) {
    yixTraceError("ERROR: Dispatcher name is invalid");
    ProcessError("Problem with Dispatcher Name.", YIXC_INTERNAL_ERROR);
  }
  XMLSetString(group, "Name", name, -1, &ok);
  XMLSetString(group, "Action", action, -1, &ok);
  zemCloseHandle(&group, nullptr, nullptr);
  return ok;
}

bool ClientConnector::AddXMLComponent(const char* name, const char* action, ZEMHANDLE document) {
  ZEMHANDLE dispatcher = nullptr;
  ZEMHANDLE group = nullptr;
  bool ok = zemGetField(document, "Dispatcher", 0, nullptr, nullptr, &dispatcher) &&
            zemGetField(dispatcher, "Component", 0, nullptr, nullptr, &group);
  if (!ok) {
    ProcessError("Problem with field retrieval: FieldName.", YIXC_XML_ERROR);
  } else if (!name) {
    yixTraceError("ERROR: Invalid Component Name");
    ProcessError("Problem with the Component Name.", YIXC_INTERNAL_ERROR);
    ok = false;
  }
  XMLSetString(group, "Name", name, -1, &ok);
  XMLSetString(group, "Action", action, -1, &ok);
  if (group) zemCloseHandle(&group, nullptr, nullptr);
  if (dispatcher) zemCloseHandle(&dispatcher, nullptr, nullptr);
  return ok;
}
