// The server's two answers: the connector's status document and the
// acknowledgement, put back on the request's theme.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

#include "common/yix_trace.h"
#include "control/document_handle.h"
#include "yixshr/yix_server_connector.h"
#include "zemrhf/zemrhf.h"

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
  KString answer = reason;
  // The hint follows as a sentence of its own, whether or not the reason
  // ends with a full stop.
  if (!refusalHint_.IsEmpty()) {
    const int length = reason.GetLength();
    answer += length > 0 && static_cast<const char*>(reason)[length - 1] == '.' ? " " : ". ";
    answer += refusalHint_;
  }
  if (!putResponse(kActionRefused, answer)) yixTraceError("ERROR: Problem answering a refusal.");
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

// Texts as long as they are, then shorter, then components and at last
// dispatchers left out: the first status the tools' reader takes goes
// out, so that a connector with very long names or very many components
// can still be queried and stopped.
constexpr ServerConnector::StatusShape kShapes[] = {{0, true, true, ""},
                                                    {512, true, true, ""},
                                                    {48, true, true, ""},
                                                    {48, true, false, kComponentsLeftOut},
                                                    {48, false, false, kDispatchersLeftOut}};

constexpr const char kCut[] = "...";

// Cut to at most cap bytes, not inside a character of several bytes.
KString capped(const char* text, size_t cap) {
  const size_t length = text ? std::strlen(text) : 0;
  if (cap == 0 || length <= cap) return KString(text ? text : "");
  size_t end = cap - (sizeof kCut - 1);
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return KString(std::string(text, end).append(kCut).c_str());
}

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
  for (size_t i = 0; i < std::size(kShapes); ++i) {
    bool ok = true;
    ZEMHANDLE document = buildStatus(kShapes[i], &ok);
    if (!document) return false;
    // The last shape holds only what any request that was read carries.
    if (i + 1 == std::size(kShapes) || readsBack(document)) {
      // What was set so far goes out even after a field failed.
      if (!putAnswer(document, "ERROR: Problem extracting status response XML message.",
                     "Problem extracting the status response XML message buffer."))
        ok = false;
      zemCloseHandle(&document, nullptr, nullptr);
      return ok;
    }
    zemCloseHandle(&document, nullptr, nullptr);
  }
  return false;
}

bool ServerConnector::readsBack(ZEMHANDLE document) {
  PYLMSG message = yixDefaultMessage();
  // One that cannot be extracted fails when it is put, and says why there.
  if (!setXMLVelaMessage(document, &message)) return true;
  yixDocumentHandle read;
  const bool reads = zemParseVelaMessage(&message, 0, nullptr, &read.value) != 0;
  yixReleaseMessageData(&message);
  return reads;
}

ZEMHANDLE ServerConnector::buildStatus(const StatusShape& shape, bool* ok) {
  ZEMHANDLE document = nullptr;
  if (!zemCreateMessage("Connector_Status", nullptr, nullptr, &document)) {
    yixTraceError("ERROR: Problem creating Connector_Status message.");
    ProcessError("Problem creating status response message.", YIXC_XML_ERROR);
    return nullptr;
  }
  const KString status = capped(config_->GetStatusText(), shape.textCap);
  KString said(shape.note);
  said += status;
  XMLSetString(document, "Name", config_->getName(), -1, ok);
  XMLSetString(document, "State", yixStateWord(config_->GetState()), -1, ok);
  XMLSetString(document, "Node", capped(GetHostname(), shape.textCap), -1, ok);
  XMLSetString(document, "Error_Text", said, -1, ok);
  if (*ok) {
    KString type;
    if (!config_->getValueForName("SysType", true, &type)) {
      yixTraceError("ERROR: No type contained within Connector configuration.");
      type = "Unknown";
    }
    XMLSetString(document, "Type", capped(type, shape.textCap), -1, ok);
  }
  if (shape.dispatchers)
    for (int i = 0; i < config_->getNumDispatchers(); ++i) addDispatcher(document, i, shape, ok);
  return document;
}

void ServerConnector::addDispatcher(ZEMHANDLE document, int index, const StatusShape& shape,
                                    bool* ok) {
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
  auto set = [this, ok, &shape](ZEMHANDLE g, const char* f, const char* v) {
    XMLSetString(g, f, capped(v, shape.textCap), -1, ok);
  };
  set(group.value, "Name", dispatcher->getName());
  set(group.value, "State", yixStateWord(dispatcher->GetState()));
  set(group.value, "Error_Text", dispatcher->GetStatusText());
  if (!shape.components) return;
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
