// Putting requests and responses, getting them.
#include <cstring>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_put_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "checks_profiles/profiles.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "directory/directory_stamp.h"
#include "errors/error_profiles.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"
#include "trailers/service_trailers.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

// The profile runs inside the bodies, before the clean-up.
constexpr ApiCallTraits kPutRequest{PYLCALLTYPE_PUTREQUEST, PYLGATE_CLIENT_ONLY, false};
constexpr ApiCallTraits kPutResponse{PYLCALLTYPE_PUTRESPONSE, PYLGATE_SERVER_ONLY, false};
constexpr ApiCallTraits kGetRequest{PYLCALLTYPE_GETREQUEST, PYLGATE_SERVER_ONLY, false};
constexpr ApiCallTraits kGetResponse{PYLCALLTYPE_GETRESPONSE, PYLGATE_CLIENT_ONLY, false};

// The destination of a control message: the core looks up the bridge
// route to the queue and puts the queue and element into the route entry.
struct ControlNames {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "", 0};
  char queue[PYL_NAME_FIELD] = {};
  char element[PYL_NAME_FIELD] = {};
};

int32_t sendAndSettle(ApiCall& call, PYLSERVICE* service, PYLPUTCTL& control, uint32_t marker,
                      int32_t checked, PYLMSG* message, PYLPUTOPT* options,
                      const ControlNames* names = nullptr) {
  // pylBuildSendCtl fills it whole when the checks passed; endPut reads it
  // only then.
  PylSendControl send;
  int32_t result = checked;
  if (result) {
    pylBuildSendCtl(call.handle, service, &control, control.hTheme, marker, &send);
    if (names) {
      send.forwardService = &names->service;
      send.forwardRouteQueue = names->queue;
      send.forwardRouteElement = names->element;
    }
    result = pylSendMessage(call.handle, &send, control.pMessage);
  }
  return endPut(call, control, message, options, send, result);
}

// A control request names its destination itself: queue and element.
int32_t putControlRequestBody(ApiCall& call, PYLSERVICE* service, PYLMSG* message,
                              PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme, const char* queue,
                              const char* element) {
  if (!service || !queue || !element)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Control request needs a service, a queue and an element name");
  PYLPUTCTL control = putControlOf(message, options, sync, theme, PYLPUTCTL_NEED_SERVICE);
  ControlNames names;
  names.service = *service;
  std::memcpy(names.queue, queue, strnlen(queue, PYL_TEXT_FIELD));
  std::memcpy(names.element, element, strnlen(element, PYL_TEXT_FIELD));
  int32_t result = pylProfileOnPut(call.handle, &control);
  if (result) {
    keepFormatsInStep(*message, control);
    result = putThemeSetUp(call, control);
  }
  return sendAndSettle(call, service, control, PYLSEND_REQUEST, result, message, options, &names);
}

int32_t putRequestBody(ApiCall& call, PYLSERVICE* service, PYLMSG* message, PYLPUTOPT* options,
                       PYLSYNC* sync, HTHEME* theme) {
  const CallStampScope stamps(call.connection);
  PYLPUTCTL control = putControlOf(message, options, sync, theme, PYLPUTCTL_NEED_SERVICE);
  int32_t result = pylProfileOnPut(call.handle, &control) &&
                   pylCheckPutParms(call.handle, service, &control, PYL_PUT_REQUEST_THEME_DEFAULTS);
  if (result) {
    keepFormatsInStep(*message, control);
    trimTrailingBlanks(service->ServiceName, sizeof service->ServiceName);
    result = putThemeSetUp(call, control);
  }
  return sendAndSettle(call, service, control, PYLSEND_REQUEST, result, message, options);
}

// A control response goes the same way as a response, along the theme's
// response workflow, without the response's option checks.
int32_t putResponseBody(ApiCall& call, PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync,
                        HTHEME* theme, bool controlResponse = false) {
  PYLPUTCTL control = putControlOf(message, options, sync, theme);
  int32_t result = pylProfileOnPut(call.handle, &control) &&
                   (controlResponse || pylCheckPutParms(call.handle, nullptr, &control,
                                                        PYL_PUT_RESPONSE_THEME_DEFAULTS));
  PylTheme* block = nullptr;
  if (result) {
    keepFormatsInStep(*message, control);
    control.hTheme = theme ? *theme : 0;
    result = pylThemeAccess(call.handle, 0, control.hTheme, &block);
    control.checkedTheme = block;
  }
  if (result && (!block->responseWorkflow || block->responseWorkflow->RouteCount < 1)) {
    pylRecordError(PYLRC_NOT_SUPPORTED, PYLOPTYPE_PYL, PYLRC_NOT_SUPPORTED, 3, PYLETYPE_ERROR,
                   __LINE__, nullptr, nullptr, __FILE__, "No destination to send response");
    result = 0;
  }
  if (result && (control.pPutOptions->Options & PYLPOPT_CLOSETHEME))
    control.Flags |= PYLPUTCTL_CLOSE_THEME;
  if (result) recordCallTheme(call, control.hTheme, *block, true);
  if (!controlResponse)
    return sendAndSettle(call, nullptr, control, PYLSEND_RESPONSE, result, message, options);
  // The destination of a control response is the first route of the theme's
  // response workflow.
  ControlNames names;
  if (result) {
    const PYLWROUTE_4& first = *pylWorkflowRoute(block->responseWorkflow, 0);
    copyField(names.service.ServiceName, block->responseWorkflow->Service.ServiceName);
    copyField(names.queue, first.TargetQueue);
    copyField(names.element, first.TargetElement);
  }
  return sendAndSettle(call, nullptr, control, PYLSEND_RESPONSE, result, message, options, &names);
}

int32_t getBody(ApiCall& call, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme,
                bool request) {
  PYLGETCTL control = getControlOf(message, options, sync, theme);
  int32_t result =
      pylProfileOnGet(call.handle, &control) &&
      pylCheckGetParms(call.handle, &control,
                       request ? PYL_GET_REQUEST_THEME_DEFAULTS : PYL_GET_RESPONSE_THEME_DEFAULTS);
  PylReceiveControl receive;  // zero-filled by its build, read only after it
  if (result) {
    const uint32_t getOptions = control.pGetOptions->ReceiveOptions;
    PylTheme* block = nullptr;
    if (getOptions & PYLGOPT_USETHEME) {
      control.hTheme = *theme;
      result = pylThemeAccess(call.handle, 0, control.hTheme, &block);
    } else {
      control.Flags |= PYLGETCTL_NEW_THEME;
      result = newTheme(call.handle, control.hTheme, &block);
    }
    if (result && block->idSet) recordCallTheme(call, control.hTheme, *block, false);
    if (getOptions & PYLGOPT_CLOSETHEME) control.Flags |= PYLGETCTL_CLOSE_THEME;
  }
  if (result) {
    pylBuildReceiveCtl(call.handle, &control, control.hTheme, 0, &receive);
    result = pylReceiveMessage(call.connection->routeCache.inputRoute, &receive, control.pMessage);
  }
  pylErrorProfileCall(call.context, result);
  if (result) {
    control.hReceivedTheme = receive.theme;
    if (request && !(control.pMessage->Status & PYLMSGSTATUS_RESPONSE_ALLOWED) &&
        !(control.Flags & PYLGETCTL_RETAIN))
      control.Flags |= PYLGETCTL_CLOSE_THEME;
  }
  pylProfileGetCleanUp(call.handle, call.context, &control, message, options,
                       result ? control.pGetOptions : nullptr);
  return result;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylPutRequest(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                 PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme) {
  PYL_API_FUNCTION(apiid::PutRequest, "%lX, %p, %p, %p, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(service), static_cast<void*>(message),
                   static_cast<void*>(options), static_cast<void*>(sync),
                   static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kPutRequest, handle, [&](ApiCall& call) {
    return putRequestBody(call, service, message, options, sync, theme);
  }));
}

PYL_EXPORT int32_t pylPutControlRequest(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                        PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme,
                                        char* name1, char* name2, char* name3, char* name4) {
  PYL_API_FUNCTION(apiid::PutControlRequest, "%lX, %p, %p, %p, %p, %p, %p, %p, %p, %p",
                   static_cast<unsigned long>(handle), static_cast<void*>(service),
                   static_cast<void*>(message), static_cast<void*>(options),
                   static_cast<void*>(sync), static_cast<void*>(theme), static_cast<void*>(name1),
                   static_cast<void*>(name2), static_cast<void*>(name3), static_cast<void*>(name4));
  PYL_API_RETURN(runApiCall(kPutRequest, handle, [&](ApiCall& call) {
    return putControlRequestBody(call, service, message, options, sync, theme, name1, name2);
  }));
}

PYL_EXPORT int32_t pylPutResponse(HPYL handle, PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync,
                                  HTHEME* theme) {
  PYL_API_FUNCTION(apiid::PutResponse, "%lX, %p, %p, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(message), static_cast<void*>(options),
                   static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kPutResponse, handle, [&](ApiCall& call) {
    return putResponseBody(call, message, options, sync, theme);
  }));
}

PYL_EXPORT int32_t pylPutControlResponse(HPYL handle, PYLMSG* message, PYLPUTOPT* options,
                                         PYLSYNC* sync, HTHEME* theme) {
  PYL_API_FUNCTION(apiid::PutControlResponse, "%lX, %p, %p, %p, %p",
                   static_cast<unsigned long>(handle), static_cast<void*>(message),
                   static_cast<void*>(options), static_cast<void*>(sync),
                   static_cast<void*>(theme));
  constexpr ApiCallTraits kControlResponse{PYLCALLTYPE_PUTRESPONSE, PYLGATE_NESTED, false};
  PYL_API_RETURN(runApiCall(kControlResponse, handle, [&](ApiCall& call) {
    return putResponseBody(call, message, options, sync, theme, true);
  }));
}

PYL_EXPORT int32_t pylGetRequest(HPYL handle, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync,
                                 HTHEME* theme) {
  PYL_API_FUNCTION(apiid::GetRequest, "%lX, %p, %p, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(message), static_cast<void*>(options),
                   static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kGetRequest, handle, [&](ApiCall& call) {
    return getBody(call, message, options, sync, theme, true);
  }));
}

PYL_EXPORT int32_t pylGetResponse(HPYL handle, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync,
                                  HTHEME* theme) {
  PYL_API_FUNCTION(apiid::GetResponse, "%lX, %p, %p, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(message), static_cast<void*>(options),
                   static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kGetResponse, handle, [&](ApiCall& call) {
    return getBody(call, message, options, sync, theme, false);
  }));
}

}  // extern "C"
