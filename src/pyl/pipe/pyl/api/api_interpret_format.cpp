// Interpreting a message the application holds, and formatting a result.
#include <cstring>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "checks_profiles/parameter_checks.h"
#include "exceptions/ems_trailer.h"
#include "pylxtra/pyl_error.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/message_interpretation.h"
#include "trailers/trailer_block.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr uint32_t kMsgInfoVersion = 2;

bool messageRecordValid(const PYLMSG& message) {
  return message.Signature == PYLMSG_SIGNATURE && message.Version == PYLMSG_VERSION_3;
}

size_t messageBytes(const PYLMSG& message) {
  switch (message.Version) {
    case PYLMSG_VERSION_1:
      return sizeof(PYLMSG_1);
    case PYLMSG_VERSION_2:
      return sizeof(PYLMSG_2);
    default:
      return sizeof(PYLMSG);
  }
}

int32_t interpretBody(ApiCall& call, uint32_t options, PYLMSG* message, PYLMSGINFO* info) {
  if (!pylVerifyMessage(call.handle, message, PYLVMSG_LENGTHS)) return 0;
  if (!info || info->Signature != PYLMSGINFO_SIGNATURE || info->Version != kMsgInfoVersion)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2,
                          "Invalid Signature/Version on PYLMSGINFO structure");
  if (!messageRecordValid(info->Message))
    return refuseArgument(PYLRC_INVALID_MESSAGE, 1,
                          "Invalid Signature/Version on PYLMSG structure");
  if (!pylVerifyBuffer(call.handle, &info->WorkFlow, 0)) return 0;
  info->Status = 0;
  const char* data = static_cast<const char*>(message->MsgBuffer.pBuffer);
  uint32_t length = static_cast<uint32_t>(message->MsgLen);
  uint32_t kind = 0;
  PylMainTrailer main{};
  pylCoreCheckMessage(call.handle, data, length, &kind, &main);
  if (kind & PYLMSGKIND_EXCEPTION) {
    if (!pylCoreGetEMSInfo(call.handle, data, &length, &info->Exception)) return 0;
    info->Status |= PYLMSGINFO_EXCEPTION;
    kind = 0;
    pylCoreCheckMessage(call.handle, data, length, &kind, &main);
  }
  if (!(kind & PYLMSGKIND_TRAILERS)) {
    // A native message: the caller's record as it is, a datagram. The copy
    // only lends the caller's buffers: freeing them stays with the caller.
    PYLMSG copy = info->Message;
    std::memcpy(static_cast<void*>(&copy), message, messageBytes(*message));
    copy.Version = PYLMSG_VERSION_3;
    copy.MsgBuffer.Status &= ~PYLBUFFER_LIBRARY;
    copy.TagBuffer.Status &= ~PYLBUFFER_LIBRARY;
    copy.MsgType = PYLMSGTYPE_DATAGRAM;
    info->Message = copy;
    return 1;
  }
  PylSplitInfo split{main.flags, main.coreLength, main.serviceLength, main.extraLength};
  PylInterpretation result{};
  result.version = kMsgInfoVersion;
  result.message = info->Message;
  result.workflow = info->WorkFlow;
  result.theme = info->hTheme;
  const int32_t retrieved =
      pylRetrieveDetails(call.handle, options, data, length, &split, message, &result);
  info->Status |= result.status;
  info->Message = result.message;
  info->WorkFlow = result.workflow;
  if (result.status & PYLINTERPRET_THEME_BUILT) info->hTheme = result.theme;
  return retrieved;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylInterpretMessage(HPYL handle, uint32_t options, PYLMSG* message,
                                       PYLMSGINFO* info) {
  PYL_API_FUNCTION(apiid::InterpretMessage, "%lX, %X, %p, %p", static_cast<unsigned long>(handle),
                   options, static_cast<void*>(message), static_cast<void*>(info));
  constexpr ApiCallTraits kInterpret{PYLCALLTYPE_INTERPRETMSG, 0, false};
  PYL_API_RETURN(runApiCall(kInterpret, handle, [&](ApiCall& call) {
    return interpretBody(call, options, message, info);
  }));
}

PYL_EXPORT void pylFormatError(const void* result, uint32_t format, char* text, uint32_t* length) {
  PYL_API_FUNCTION(apiid::FormatError, "%p, %X, %p, %p", result, format, static_cast<void*>(text),
                   static_cast<void*>(length));
  if (!result || !text || !length || *length == 0) return;
  uint32_t signature;
  std::memcpy(&signature, result, sizeof signature);
  if (signature == PYLSUBERRINFO_SIGNATURE)
    pylDoFormatErrInfo(static_cast<const PYLSUBERRINFO_1*>(result), format, text, length);
  else
    pylDoFormatError(static_cast<const PYLSUBERROR*>(result), format, text, length);
}

}  // extern "C"
