#include <cstdio>
#include <initializer_list>

#include "yixshr/yix_base_connector.h"

namespace {

const char* prefixOf(int32_t code) {
  switch (code) {
    case YIXC_VELA_ERROR:
      return "Vela error: ";
    case YIXC_INTERNAL_ERROR:
      return "Internal error: ";
    case YIXC_XML_ERROR:
      return "Vela XML: ";
    case YIXC_OPERATIONAL_ERROR:
      return "Operational error: ";
    default:
      return "Configuration error: ";
  }
}

constexpr char kNoErrorInformation[] = "\n  Unable to access error information";
constexpr uint32_t kResultTextSize = 200;

void appendResult(KString& text, const PYLSUBERRINFO_1& result) {
  char line[kResultTextSize] = {};
  uint32_t length = sizeof line;
  pylFormatError(&result, VELA_ERROR_ERROR_FULL, line, &length);
  text += "\n  ";
  text += line;
}

void appendMessagingError(KString& text) {
  PYLERRINFO_1 info{};
  info.Signature = PYLERRINFO_SIGNATURE;
  info.Version = 1;
  for (PYLSUBERRINFO_1* part : {&info.Main, &info.Sub}) {
    part->Signature = PYLSUBERRINFO_SIGNATURE;
    part->Version = 1;
  }
  if (!pylGetError(&info)) {
    text += kNoErrorInformation;
    return;
  }
  appendResult(text, info.Main);
  if (info.Status & PYLERRSTAT_SUB) appendResult(text, info.Sub);
}

void appendXmlError(KString& text) {
  ZEMERROR error{};
  error.Signature = ZEMERROR_SIGNATURE;
  error.Version = 2;
  error.Error.Signature = error.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  error.Error.Version = error.Secondary.Version = 2;
  if (!zemGetLastError(&error)) {
    text += kNoErrorInformation;
    return;
  }
  // The library's message may be long: appended whole, not through Printf.
  char tail[96];
  std::snprintf(tail, sizeof tail, "\n  OpType (%u) ErrorType(%u) Reason(%u)",
                error.Error.FailedLayer, error.Error.ErrorType, error.Error.Reason);
  text += "\n  ";
  text += KString(error.Error.ErrorMessage);
  text += tail;
}

}  // namespace

BaseConnector::~BaseConnector() = default;

bool BaseConnector::SetStatusErrorText(const char* text) {
  if (!text) return false;
  statusErrorText_ = text;
  return true;
}

bool BaseConnector::SetNode(const char* text) {
  node_ = text;
  return !node_.IsEmpty();
}

bool BaseConnector::SetType(const char* text) {
  type_ = text;
  return !type_.IsEmpty();
}

void BaseConnector::ProcessError(KString message, int32_t code) {
  errorCode_ = code;
  KString text = KString(prefixOf(code)) + message;
  if (code == YIXC_VELA_ERROR) appendMessagingError(text);
  if (code == YIXC_XML_ERROR) appendXmlError(text);
  text += "\n";
  SetStatusErrorText(text);
}

void BaseConnector::XMLSetString(ZEMHANDLE document, const char* field, const char* value,
                                 int32_t length, bool* ok) {
  if (!ok || !*ok) return;
  if (zemSetString(document, field, value, length, nullptr, nullptr)) return;
  KString message;
  message.Printf("Problem setting string: %s - %s.", field ? field : "", value ? value : "");
  ProcessError(message, YIXC_XML_ERROR);
  *ok = false;
}

bool BaseConnector::XMLGetString(ZEMHANDLE document, const char* field, KString** value) {
  const char* text = nullptr;
  const bool read = zemGetString(document, field, &text, nullptr, nullptr, nullptr) != 0;
  if (!read) {
    KString message;
    message.Printf("Problem retrieving: %s.", field ? field : "");
    ProcessError(message, YIXC_XML_ERROR);
    text = nullptr;
  }
  if (value) {
    if (*value)
      **value = text;
    else
      *value = new KString(text);
  }
  return read;
}
