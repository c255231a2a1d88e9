// The bridge's work step: the next message of its input is either one of
// the bridge's own control messages, answered and consumed, or forwarded
// along its route in the same theme. And the choice of the directory
// service.
#include <cstring>
#include <string_view>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_put_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "checks_profiles/profiles.h"
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "directory/directory_lookups.h"
#include "errors/error_profiles.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

// The profile runs inside the body, once for the get and once for the put.
constexpr ApiCallTraits kBridgeGet{PYLCALLTYPE_BRIDGEGET, PYLGATE_BRIDGE_ONLY, false};
constexpr ApiCallTraits kSetLdapService{PYLCALLTYPE_SETLDAPSERVICE, 0, true};
constexpr char kControlFormat[] = "pylBrdgCtrl01";
constexpr uint32_t kReceiveForBridge = 0x30;
constexpr uint32_t kSendForward = 0x600;
constexpr uint32_t kForwardOptions = PYLPOPT_USETHEME | PYLPOPT_FREEBUFFER | PYLPOPT_NOSYNC;

PYLMSG defaultMessage() {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  for (int32_t* field : {&message.Priority, &message.Persistence, &message.Format,
                         &message.Feedback, &message.Expiry, &message.CodePage, &message.Encoding})
    *field = PYL_FROM_PROFILE;
  message.BackoutCount = -1;
  return message;
}

PYLPUTOPT defaultPutOptions() {
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = PYLOPT_VERSION_3;
  options.Options = PYLOPT_FROM_PROFILE;
  return options;
}

bool allZero(const uint8_t (&id)[PYL_ID_SIZE]) {
  for (uint8_t byte : id)
    if (byte) return false;
  return true;
}

// The command word of a control message: the whole data, compared as a
// word (an empty message or a part of a word is no command).
bool commandIs(const PYLMSG& message, std::string_view word) {
  if (message.MsgLen < 0 || !message.MsgBuffer.pBuffer) return word.empty();
  const std::string_view data(
      static_cast<const char*>(message.MsgBuffer.pBuffer),
      std::min<uint32_t>(static_cast<uint32_t>(message.MsgLen), message.MsgBuffer.BufLen));
  return data == word;
}

struct WorkStep {
  ApiCall& call;
  PYLGETOPT* getOptions;
  PYLSYNC* sync;
  PYLMSG received = defaultMessage();
  HTHEME theme = 0;
  uint32_t receivedRoutes = 0;
  PYLPUTOPT forwardOptions = defaultPutOptions();
};

int32_t receive(WorkStep& step) {
  PYLGETCTL control = getControlOf(&step.received, step.getOptions, step.sync, nullptr);
  PylReceiveControl receiveControl;  // zero-filled by its build, read only after it
  int32_t result = pylProfileOnGet(step.call.handle, &control) &&
                   pylCheckGetParms(step.call.handle, &control, PYLGOPT_ANYTHEME);
  if (result) {
    pylBuildReceiveCtl(step.call.handle, &control, step.theme, kReceiveForBridge, &receiveControl);
    result = pylReceiveMessage(step.call.connection->routeCache.inputRoute, &receiveControl,
                               control.pMessage);
  }
  // The received route list becomes the theme's response workflow.
  PylTheme* theme = nullptr;
  if (result && pylThemeAccess(step.call.handle, 0, step.theme, &theme) && theme->responseWorkflow)
    step.receivedRoutes = theme->responseWorkflow->RouteCount;
  if (!result) pylErrorProfileCall(step.call.context, 0);
  pylProfileGetCleanUp(step.call.handle, step.call.context, &control, &step.received,
                       step.getOptions, result ? control.pGetOptions : nullptr);
  return result;
}

bool isControlMessage(const WorkStep& step) {
  // A control message was sent to this bridge: the routes it still has to
  // go are one, the way back to its sender or its one destination.
  return step.receivedRoutes == 1 &&
         strncmp(step.received.FormatName, kControlFormat, sizeof step.received.FormatName) == 0;
}

// Answers a control request; true when the message is consumed.
bool consumeControl(WorkStep& step, int32_t& result, int32_t* terminate) {
  if (step.received.MsgType == PYLMSGTYPE_REQUEST) {
    PYLMSG empty = defaultMessage();
    empty.Format = PYLFMT_BY_NAME;
    std::memcpy(empty.FormatName, kControlFormat, sizeof kControlFormat);
    PYLPUTOPT options = defaultPutOptions();
    HTHEME theme = step.theme;
    result = pylPutControlResponse(step.call.handle, &empty, &options, nullptr, &theme);
    step.theme = theme;  // 0 when the response closed it
  }
  if (commandIs(step.received, "SHUTDOWN")) {
    if (terminate) *terminate = 1;
    return true;
  }
  return commandIs(step.received, "PING");
}

int32_t forward(WorkStep& step) {
  PylThreadContext* context = nullptr;
  PylConnection* connection = nullptr;
  int32_t marked = 0;
  if (!pylErrorInitCall(step.call.handle, PYLGATE_BRIDGE_ONLY | PYLGATE_NESTED,
                        PYLCALLTYPE_BRIDGEPUT, &context, &connection, &marked))
    return 0;
  PYLPUTOPT& options = step.forwardOptions;
  options.Options = kForwardOptions;
  const PylTheme* theme = nullptr;
  if (!allZero(step.received.MsgId)) {
    std::memcpy(options.MsgId, step.received.MsgId, PYL_ID_SIZE);
    options.Options |= PYLPOPT_MSGID;
  }
  PylTheme* block = nullptr;
  if (pylThemeAccess(step.call.handle, 0, step.theme, &block)) theme = block;
  if (!allZero(step.received.CorrelId) &&
      !(theme && std::memcmp(theme->themeId, step.received.CorrelId, PYL_ID_SIZE) == 0)) {
    std::memcpy(options.CorrelId, step.received.CorrelId, PYL_ID_SIZE);
    options.Options |= PYLPOPT_CORRELID;
  }
  PYLPUTCTL control = putControlOf(&step.received, &options, step.sync, nullptr);
  PylSendControl send{};
  int32_t result = pylProfileOnPut(step.call.handle, &control);
  if (result) {
    pylBuildSendCtl(step.call.handle, nullptr, &control, step.theme, kSendForward, &send);
    result = pylSendMessage(step.call.handle, &send, control.pMessage);
  }
  pylErrorProfileCall(context, result);
  pylProfilePutCleanUp(step.call.handle, context, &control, &step.received, &options,
                       result ? send.putOptions : nullptr);
  if (marked) pylErrorEndCall(*context);
  return result;
}

void releaseReceived(PYLMSG& message) {
  for (PYLBUFFER* buffer : {&message.MsgBuffer, &message.TagBuffer})
    if ((buffer->Status & PYLBUFFER_LIBRARY) && buffer->pBuffer) releaseDescriptorBlock(*buffer);
}

int32_t bridgeForwardBody(ApiCall& call, PYLGETOPT* getOptions, PYLSYNC* sync, int32_t* terminate) {
  WorkStep step{call, getOptions, sync};
  PylTheme* created = nullptr;
  if (!pylThemeAccess(call.handle, PYLTHEME_ALLOCATE, 0, &created)) return 0;
  step.theme = handleOf(created);
  pylThemeRegister(step.theme);
  int32_t result = receive(step);
  if (result) {
    const bool consumed = isControlMessage(step) && consumeControl(step, result, terminate);
    if (result && !consumed) result = forward(step);
  }
  releaseReceived(step.received);
  if (step.theme) pylThemeClose(call.context, step.theme);
  if (terminate &&
      ((step.forwardOptions.TermRequested & 1) ||
       (getOptions && getOptions->Version >= PYLOPT_VERSION_3 && (getOptions->TermRequested & 1))))
    *terminate = 1;
  return result;
}

int32_t setLdapServiceBody(ApiCall& call, const PYLSERVICE* service, const char* queueName) {
  if (!service || service->Signature != PYLSERVICE_SIGNATURE || service->Version != 1)
    return refuseArgument(PYLRC_INVALID_SERVICE, 1,
                          "Invalid Signature/Version or NULL Service structure");
  if (!queueName)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Supplied Queue Name pointer is NULL");
  char serviceName[PYL_TEXT_FIELD + 1] = {};
  char queue[PYL_TEXT_FIELD + 1] = {};
  std::memcpy(serviceName, service->ServiceName, strnlen(service->ServiceName, PYL_TEXT_FIELD));
  std::memcpy(queue, queueName, strnlen(queueName, PYL_TEXT_FIELD));
  trimTrailingBlanks(serviceName, sizeof serviceName);
  trimTrailingBlanks(queue, sizeof queue);
  return pylSetLdapService(call.handle, serviceName, queue);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylSPIBridgeForward(HPYL handle, PYLGETOPT* options, PYLSYNC* sync,
                                       int32_t* terminate) {
  PYL_API_FUNCTION(apiid::SPIBridgeForward, "%lX, %p, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(options), static_cast<void*>(sync),
                   static_cast<void*>(terminate));
  PYL_API_RETURN(runApiCall(kBridgeGet, handle, [&](ApiCall& call) {
    return bridgeForwardBody(call, options, sync, terminate);
  }));
}

PYL_EXPORT int32_t pylSPISetLdapService(HPYL handle, PYLSERVICE* service, char* queueName) {
  PYL_API_FUNCTION(apiid::SPISetLdapService, "%lX, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(service), static_cast<void*>(queueName));
  PYL_API_RETURN(runApiCall(kSetLdapService, handle, [&](ApiCall& call) {
    return setLdapServiceBody(call, service, queueName);
  }));
}

}  // extern "C"
