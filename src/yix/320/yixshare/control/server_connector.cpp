// The server's life and its reading of one request into an action.

#include <cstring>

#include "common/yix_trace.h"
#include "oslayer/ascii_text.h"
#include "pyl/pyl_own_options.h"
#include "yixshr/yix_server_connector.h"
#include "zemrhf/zemrhf.h"

namespace {

bool equalsBlind(const KString* text, const char* word) {
  return text && osl::asciiCaseCompare(*text, word) == 0;
}

bool contains(const KString* text, const char* part) {
  return text && std::strstr(*text, part) != nullptr;
}

struct Word {
  const char* text;
  int32_t code;
};

// The first word of the list that matches, case blind; 0 for none.
template <size_t N>
int32_t codeOf(const KString* text, const Word (&words)[N]) {
  for (const Word& word : words)
    if (equalsBlind(text, word.text)) return word.code;
  return 0;
}

}  // namespace

ServerConnector::ServerConnector(urdConnectorConfig* config) {
  if (!config) {
    ProcessError("Connector configuration object is NULL or invalid.", YIXC_INTERNAL_ERROR);
    return;
  }
  config_ = config;
  if (!config_->GetCommBEName(&elementName_)) {
    yixTraceError("ERROR: Failed to find Control BE value-pair");
    ProcessError("Failed to find UI Control Business Element.", YIXC_CONFIGURATION_ERROR);
    return;
  }
  clearAction();
  message_.message = yixDefaultMessage();
}

ServerConnector::~ServerConnector() { ControlFinish(); }

bool ServerConnector::ControlInitialize(uint32_t connection) {
  connection_ = connection;
  const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
  if (!zemInitialize(&init, nullptr)) {
    yixTraceError("ERROR: Failed to initialze the XML library.");
    ProcessError("Initialize failed.", YIXC_XML_ERROR);
    return false;
  }
  return true;
}

void ServerConnector::clearAction() {
  delete action_.connectorName;
  delete action_.dispatcherName;
  delete action_.componentName;
  delete action_.actionText;
  action_ = ActionRequest{};
  refused_ = false;
  refusalHint_.Empty();
  misdirected_ = false;
}

void ServerConnector::ControlFinish() {
  config_ = nullptr;
  clearAction();
  if (!zemTerminate(nullptr, nullptr)) {
    yixTraceError("ERROR: Unable to terminate the XML API");
    ProcessError("Unable to terminate the XML API.", YIXC_XML_ERROR);
  }
  connection_ = 0;
}

void ServerConnector::answerIfFits(bool status) {
  if (!CheckAction()) {
    // The requester is told at once rather than left to wait out its time;
    // the request stays refused whether or not the answer goes out.
    if (refused_) SendRefusal();
    return;
  }
  if (!(status ? SendStatus() : SendResponse())) SetErrorCode(YIXC_CONFIGURATION_ERROR);
}

bool ServerConnector::ReceiveRequest(int32_t waitMs) {
  ReleaseRequestData();
  SetErrorCode(0);
  clearAction();
  // A stop signal cancels the wait (pylCancelWaits), so the stop does not
  // wait out the time-out.
  PYLGETOPT options = yixGetOptions(
      PYLGOPT_AUTOALLOC | PYLGOPT_RETAINTHEME | PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, waitMs);
  if (!pylGetRequest(connection_, &message_.message, &options, nullptr, &message_.theme)) {
    SetErrorCode(YIXC_VELA_ERROR);
    return false;
  }
  ReadRequest();
  // An invalid request keeps its data: the manager sends it to the
  // exception service, which needs the bytes its length claims.
  if (GetErrorCode() != YIXC_XML_ERROR) ReleaseRequestData();
  return GetErrorCode() == 0;
}

void ServerConnector::ReleaseRequestData() {
  if (message_.message.MsgBuffer.pBuffer) pylFreeBuffer(connection_, &message_.message.MsgBuffer);
  if (message_.message.TagBuffer.pBuffer) pylFreeBuffer(connection_, &message_.message.TagBuffer);
}

void ServerConnector::ReadRequest() {
  SetErrorCode(0);
  clearAction();
  ZEMHANDLE document = nullptr;
  if (!zemParseVelaMessage(&message_.message, 0, nullptr, &document)) {
    ProcessError("Problem parsing Vela Request message.", YIXC_XML_ERROR);
  } else if (XMLGetString(document, "Name", &action_.connectorName) &&
             XMLGetString(document, "Action", &action_.actionText)) {
    const KString* text = action_.actionText;
    if (equalsBlind(text, "CONNECTOR_STATUS")) {
      action_.actionCode = YIXS_CONNECTOR_STATUS;
      answerIfFits(true);
    } else if (equalsBlind(text, "RUN_GARBAGE")) {
      // Acknowledged: the client checks a purge's answer as an acknowledgement.
      action_.actionCode = YIXS_RUN_GARBAGE;
      answerIfFits(false);
    } else if (equalsBlind(text, "STOP_CONNECTOR")) {
      action_.actionCode = YIXS_STOP_CONNECTOR;
      answerIfFits(false);
    } else if (equalsBlind(text, "DISPATCHER_CONTROL")) {
      handleDispatcherControl(document);
    } else {
      yixTraceError("ERROR: Unknown Action requested from control element [%s]",
                    static_cast<const char*>(*text));
      ProcessError("Unknown Action requested from control element.", YIXC_INTERNAL_ERROR);
    }
  }
  if (document) zemCloseHandle(&document, nullptr, nullptr);
}

void ServerConnector::handleDispatcherControl(ZEMHANDLE document) {
  if (!XMLGetString(document, "Dispatcher.Name", &action_.dispatcherName) ||
      !XMLGetString(document, "Dispatcher.Action", &action_.actionText))
    return;
  const KString* text = action_.actionText;
  if (contains(text, "DISPATCHER")) {
    static constexpr Word kWords[] = {{"PAUSE_DISPATCHER", YIXS_PAUSE_DISPATCHER},
                                      {"START_DISPATCHER", YIXS_START_DISPATCHER},
                                      {"STOP_DISPATCHER", YIXS_STOP_DISPATCHER},
                                      {"CONTINUE_DISPATCHER", YIXS_CONTINUE_DISPATCHER}};
    action_.actionCode = codeOf(text, kWords);
    if (action_.actionCode == 0)
      SetErrorCode(YIXC_XML_ERROR);
    else
      answerIfFits(false);
  } else if (equalsBlind(text, "COMPONENT_CONTROL")) {
    handleComponentControl(document);
  }
  // Any other word asks for nothing: no answer, action 0.
}

void ServerConnector::handleComponentControl(ZEMHANDLE document) {
  if (!XMLGetString(document, "Dispatcher.Component.Name", &action_.componentName) ||
      !XMLGetString(document, "Dispatcher.Component.Action", &action_.actionText))
    return;
  const KString* text = action_.actionText;
  if (!contains(text, "COMPONENT")) {
    yixTraceError("ERROR: Unknown Dispatcher action request [%s]", static_cast<const char*>(*text));
    ProcessError("Unknown Dispatcher action request.", YIXC_OPERATIONAL_ERROR);
    return;
  }
  static constexpr Word kWords[] = {{"PAUSE_COMPONENT", 58},
                                    {"START_COMPONENT", YIXS_START_COMPONENT},
                                    {"STOP_COMPONENT", 57},
                                    {"CONTINUE_COMPONENT", YIXS_CONTINUE_COMPONENT}};
  action_.actionCode = codeOf(text, kWords);
  if (action_.actionCode == 0)
    SetErrorCode(YIXC_XML_ERROR);
  else
    answerIfFits(false);
}
