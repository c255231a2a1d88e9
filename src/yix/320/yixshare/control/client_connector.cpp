// The client's set-up, its conversation with the messaging layer and the
// two exchanges Connect and Command.
#include <cstdio>
#include <cstring>

#include "common/yix_trace.h"
#include "control/put_deadline.h"
#include "model/yix_config_builder.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_client_connector.h"

namespace {

constexpr char kPrefix[] = "YixCon";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr size_t kNameLimit = 132;

void copyName(char* field, size_t size, const char* name) {
  std::snprintf(field, size < kNameLimit + 1 ? size : kNameLimit + 1, "%s", name);
}

bool nonEmpty(const char* text) { return text && *text; }

// A configuration failure with the loader's own words, when it has any,
// on a line of their own.
KString withLoaderText(const char* failure, const char* loaderText) {
  KString text(failure);
  if (nonEmpty(loaderText)) text += KString("\n  ") + loaderText;
  return text;
}

// The request's life in the transports' unit, tenths of a second; none
// (0 or less) goes out as it is.
int32_t transportExpiry(int32_t seconds) { return seconds > 0 ? seconds * 10 : seconds; }

}  // namespace

ClientConnector::ClientConnector(const char* name) {
  ConfigurationData* list = new (std::nothrow) ConfigurationData();
  if (!list) {
    yixTraceError("ERROR: Failed to create a config object");
    ProcessError("Failed to create a config object", YIXC_CONFIGURATION_ERROR);
    return;
  }
  list->LoadandGetNumConnectorConfigs(true);
  const char* given = name ? name : "";
  KString entry =
      std::strncmp(given, kPrefix, kPrefixLength) == 0 ? KString(given) : KString(kPrefix) + given;
  loaded_ = list->SetUp(entry);
  if (!loaded_) {
    yixTraceError("ERROR: Failed to setup connector object: [%s]", given);
    ProcessError(withLoaderText("Failed to setup connector object", list->GetErrorText()),
                 YIXC_CONFIGURATION_ERROR);
  }
  delete list;
  if (GetErrorCode() == 0) getBSData();
}

ClientConnector::ClientConnector(ExtConfigurationData** loaded) {
  if (loaded) {
    loaded_ = *loaded;
    *loaded = nullptr;
  }
  getBSData();
}

ClientConnector::~ClientConnector() {
  ControlFinish();
  unload();
}

void ClientConnector::getBSData() {
  if (!loaded_ || !loaded_->Load(true)) {
    yixTraceError("ERROR: Failed to load connector object");
    ProcessError(withLoaderText("Failed to load connector object",
                                loaded_ ? loaded_->GetErrorText() : nullptr),
                 YIXC_CONFIGURATION_ERROR);
    return;
  }
  urdConnectorConfig* connector = nullptr;
  if (!loaded_->GetConnectorData(&connector) || !connector) {
    yixTraceError("ERROR: Failed to get Connector Data [%p]", static_cast<void*>(connector));
    ProcessError("Failed to get the Connector Data.", YIXC_CONFIGURATION_ERROR);
    return;
  }
  config_ = connector;
  if (!config_->GetCommBSName(&controlService_)) {
    yixTraceError("ERROR: Failed to find Connectors UI Control Business Service");
    ProcessError("Failed to find Control BS value-pair.", YIXC_CONFIGURATION_ERROR);
  }
}

void ClientConnector::unload() {
  delete loaded_;
  loaded_ = nullptr;
  config_ = nullptr;
}

bool ClientConnector::ControlInitialize(const char* clientName) {
  if (!clientName) return false;
  clientName_ = clientName;
  const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
  if (!zemInitialize(&init, nullptr)) {
    yixTraceError("ERROR: XML Library initialization failed");
    ProcessError("Initialize failed.", YIXC_XML_ERROR);
    return false;
  }
  PYLAPPDEF app{};
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  copyName(app.Name, sizeof app.Name, clientName_.IsEmpty() ? "ControlClient" : clientName);
  if (!pylClientInitialize(&app, &connection_)) {
    connection_ = 0;
    yixTraceError("ERROR: Failed to initialize Vela Client [%s]", clientName);
    ProcessError("Failed to initialize Vela Client.", YIXC_VELA_ERROR);
    return false;
  }
  return true;
}

bool ClientConnector::ControlFinish() {
  bool ok = true;
  if (connection_ != 0) {
    if (!pylTerminate(&connection_)) {
      yixTraceError("ERROR: Failed to terminate Vela Client");
      ProcessError("Failed to Terminate Vela Client.", YIXC_VELA_ERROR);
      ok = false;
    }
    connection_ = 0;
  }
  if (!zemTerminate(nullptr, nullptr)) {
    yixTraceError("ERROR: Failed to terminate the XML handle.");
    ProcessError("Failed to terminate XML connection.", YIXC_XML_ERROR);
    ok = false;
  }
  return ok;
}

bool ClientConnector::putRequest(PYLMSG* request, HTHEME* theme, int32_t waitMs) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  copyName(service.ServiceName, sizeof service.ServiceName, controlService_);
  PYLPUTOPT options = yixDefaultPutOptions();
  // Outside the unit of work: the answer is awaited before the
  // conversation ends, so a request held for a commit would never arrive.
  options.Options |= PYLPOPT_NOSYNC;
  request->Format = PYLFMT_STRING;
  // Gone before the tool stops waiting: a late connector never acts on it.
  request->Expiry = transportExpiry(yixRequestExpiry(waitMs));
  const PutDeadline deadline(waitMs);
  if (pylPutRequest(connection_, &service, request, &options, nullptr, theme) != 0) return true;
  if (deadline.passed())
    std::printf(
        "Error: The request could not be sent within %d ms (a broker in a memory or disk "
        "alarm takes no message until it clears).\n",
        static_cast<int>(waitMs));
  return false;
}

bool ClientConnector::getAnswer(PYLMSG* answer, int32_t waitMs, HTHEME* theme) {
  PYLGETOPT options = yixGetOptions(PYLGOPT_AUTOALLOC | PYLGOPT_WAIT, waitMs);
  return pylGetResponse(connection_, answer, &options, nullptr, theme) != 0;
}

namespace {

// A get that ended without the answer: the wait ran out (the messaging
// layer found no message), or the get failed for the reason in the text.
void sayUnanswered(const char* statusText, const char* noAnswer, const char* failedFormat) {
  if (std::strstr(statusText, "PYLRC_NO_MSG_AVAILABLE"))
    std::fputs(noAnswer, stdout);
  else
    std::printf(failedFormat, statusText);
}

// The answer's data came from the messaging library.
void releaseAnswer(PYLMSG& answer) {
  if ((answer.MsgBuffer.Status & PYLBUFFER_LIBRARY) && answer.MsgBuffer.pBuffer)
    pylFreeBuffer(0, &answer.MsgBuffer);
  if ((answer.TagBuffer.Status & PYLBUFFER_LIBRARY) && answer.TagBuffer.pBuffer)
    pylFreeBuffer(0, &answer.TagBuffer);
}

}  // namespace

bool ClientConnector::Connect(int32_t waitMs, const char* clientName) {
  if (!config_ || GetErrorCode() != 0) {
    if (GetErrorCode() == 0)
      std::printf("Error: Problem accessing connector.\n");
    else
      std::printf("Error: Problem accessing connector.\n %s", GetStatusErrorText());
    return false;
  }
  if (!ControlInitialize(clientName)) {
    std::printf("Error: Problem with UI client [%s] initialization.\n %s",
                clientName ? clientName : "", GetStatusErrorText());
    return false;
  }
  PYLMSG request = yixDefaultMessage();
  PYLMSG answer = yixDefaultMessage();
  HTHEME theme = 0;
  bool ok = false;
  const char* name = config_->getName();
  if (!GenerateMessage(YIXC_CONNECTOR_STATUS, &request, name, nullptr, nullptr)) {
    std::printf("Error: Building status request.\n %s", GetStatusErrorText());
  } else if (!putRequest(&request, &theme, waitMs)) {
    ProcessError("Failed to put connector status request.", YIXC_VELA_ERROR);
    std::printf("Error: Sending status request.\n %s", GetStatusErrorText());
  } else if (!getAnswer(&answer, waitMs, &theme)) {
    ProcessError("Failed to get connector status response.", YIXC_VELA_ERROR);
    sayUnanswered(GetStatusErrorText(),
                  "\nConnector does not appear to be running.\n(Or did not respond in the time "
                  "allocated).\n",
                  "Error: Problem querying connector.\n %s");
  } else if (!CheckStatus(&answer, name)) {
    std::printf("Error: Connector status invalid.\n %s", GetStatusErrorText());
  } else {
    ok = true;
  }
  releaseAnswer(answer);
  yixReleaseMessageData(&request);
  if (!ControlFinish()) {
    std::printf("Error: Problem terminating the control mechanism.\n %s", GetStatusErrorText());
    return false;
  }
  return ok;
}

namespace {

enum class Level { Connector, Dispatcher, Component };

bool allowed(Level level, int32_t action) {
  switch (level) {
    case Level::Component:
      return action >= YIXC_START_COMPONENT && action <= YIXC_CONTINUE_COMPONENT;
    case Level::Dispatcher:
      return action >= YIXC_STOP_DISPATCHER && action <= YIXC_START_DISPATCHER;
    case Level::Connector:
      return action == YIXC_STOP_CONNECTOR || action == YIXC_CONNECTOR_STATUS ||
             action == YIXC_RUN_GARBAGE;
  }
  return false;
}

const char* generationTrace(Level level) {
  switch (level) {
    case Level::Connector:
      return "ERROR: Problem generating the XML message.";
    case Level::Dispatcher:
      return "ERROR: Problem generating the Dispatcher Control XML Message.";
    case Level::Component:
      break;
  }
  return "ERROR: Problem generating the XML Message.";
}

}  // namespace

bool ClientConnector::Command(int32_t action, int32_t waitMs, const char* dispatcher,
                              const char* component) {
  if (displayName_.IsEmpty()) return false;
  if (!ControlInitialize(clientName_)) {
    std::printf("Error: Problem with initialization.\n %s", GetStatusErrorText());
    return false;
  }
  const Level level = !nonEmpty(dispatcher) ? Level::Connector
                      : nonEmpty(component) ? Level::Component
                                            : Level::Dispatcher;
  PYLMSG request = yixDefaultMessage();
  PYLMSG answer = yixDefaultMessage();
  HTHEME theme = 0;
  bool ok = false;
  const char* name = config_->getName();
  // Nothing went out: the tool says why, as for the failures after it.
  const auto sayNotSent = [this] {
    std::printf("Error: The request was not sent.\n %s", GetStatusErrorText());
  };
  if (!allowed(level, action)) {
    yixTraceError("ERROR: Incorrect mixture of arguments.");
    ProcessError("Incorrect mixture of arguments.", YIXC_OPERATIONAL_ERROR);
    sayNotSent();
  } else if (!GenerateMessage(action, &request, name,
                              level == Level::Connector ? nullptr : dispatcher,
                              level == Level::Component ? component : nullptr)) {
    yixTraceError("%s", generationTrace(level));
    sayNotSent();
  } else if (!putRequest(&request, &theme, waitMs)) {
    yixTraceError("ERROR: Failed to put command request messaage.");
    ProcessError("Failed to put the request.", YIXC_VELA_ERROR);
    std::printf("Error: Sending the request.\n %s", GetStatusErrorText());
  } else if (!getAnswer(&answer, waitMs, &theme)) {
    yixTraceError("ERROR: Failed to get response to command");
    ProcessError("Failed to get response to command.", YIXC_VELA_ERROR);
    // The status check was answered: a connector that stops meanwhile (on
    // another tool's stop, say) takes no further request.
    sayUnanswered(GetStatusErrorText(),
                  "\nConnector did not answer the request.\n(It may be stopping, or did not "
                  "respond in the time allocated).\n",
                  "Error: Problem getting the answer to the request.\n %s");
  } else if (action == YIXC_CONNECTOR_STATUS) {
    yixConfigBuilder::clearDispatchers(*config_);
    ok = CheckStatus(&answer, name);
    if (!ok) yixTraceError("ERROR: Response to status command is incorrect.");
  } else {
    // A purge is acknowledged like every other action.
    ok = CheckResponse(&answer, name);
    if (!ok) yixTraceError("ERROR: Response to command is incorrect.");
    // A refusal is the connector's answer: the user learns why at once.
    if (!ok && GetErrorCode() == YIXC_OPERATIONAL_ERROR)
      std::printf("Error: The connector refused the request.\n %s", GetStatusErrorText());
    else if (!ok)
      std::printf("Error: The answer to the request is not valid.\n %s", GetStatusErrorText());
  }
  releaseAnswer(answer);
  yixReleaseMessageData(&request);
  if (!ControlFinish()) {
    std::printf("ERROR: Problem finishing the control mechanism.\n %s", GetStatusErrorText());
    return false;
  }
  return ok;
}
