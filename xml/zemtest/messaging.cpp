#include "messaging.h"

#include <cstring>
#include <iostream>

#include "msg_record.h"
#include "test_error.h"

namespace {

constexpr uint32_t kServerGetOptions = 0x2108;
constexpr uint32_t kClientGetWithTheme = 0x2118;
constexpr uint32_t kClientGetAnyTheme = 0x2128;
constexpr uint32_t kPutOptions = 0x40000000;
// The put options' tenth field, after the two profile names and six words.
constexpr int32_t kPutTenthField = 0x200000;
constexpr uint32_t kFormatWithData = 1;
constexpr uint32_t kFormatBuffer = 1024;

void copyName(char* field, const std::string& name) {
  std::memset(field, 0, PYL_TEXT_FIELD);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), PYL_TEXT_FIELD));
}

std::string formatted(const PYLSUBERRINFO_1& result) {
  char text[kFormatBuffer] = {};
  uint32_t length = kFormatBuffer;
  pylFormatError(&result, kFormatWithData, text, &length);
  return std::string(text, strnlen(text, kFormatBuffer));
}

}  // namespace

void zemTestApiError(const std::string& text) {
  std::string message = text + "\n";
  PYLERRINFO_1 error;
  std::memset(&error, 0, sizeof error);
  error.Signature = PYLERRINFO_SIGNATURE;
  error.Version = 1;
  if (pylGetError(&error) != 0) {
    if (error.Main.LastReturnCode == PYLRC_NO_MSG_AVAILABLE) return;
    message += formatted(error.Main) + "\n";
    if ((error.Status & PYLERRSTAT_SUB) != 0) message += formatted(error.Sub) + "\n";
  }
  throw ZemTestError(message);
}

ZemTestConnection::ZemTestConnection(int32_t waitMs, const char* terminationFailure)
    : waitMs_(waitMs), terminationFailure_(terminationFailure) {
  zemTestInitMsg(received_);
}

ZemTestConnection::~ZemTestConnection() {
  if (handle_ != 0 && pylTerminate(&handle_) == 0) std::cerr << terminationFailure_ << std::endl;
}

void ZemTestConnection::release() {
  PYLSYNC unit = sync();
  if (pylCommit(handle_, &unit) == 0) zemTestApiError("Commit failed");
}

PYLAPPDEF ZemTestConnection::appDef(const std::string& element) {
  PYLAPPDEF def;
  std::memset(&def, 0, sizeof def);
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  copyName(def.Name, element);
  return def;
}

PYLGETOPT_3 ZemTestConnection::getOptions(uint32_t options) const {
  PYLGETOPT_3 get;
  std::memset(&get, 0, sizeof get);
  get.Signature = PYLGETOPT_SIGNATURE;
  get.Version = 3;
  get.ReceiveOptions = options;
  get.WaitLen = waitMs_;
  return get;
}

PYLPUTOPT_3 ZemTestConnection::putOptions() {
  PYLPUTOPT_3 put;
  std::memset(&put, 0, sizeof put);
  put.Signature = PYLPUTOPT_SIGNATURE;
  put.Version = 3;
  put.Options = kPutOptions;
  put.TermRequested = kPutTenthField;
  return put;
}

PYLSYNC ZemTestConnection::sync() { return PYLSYNC{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL}; }

bool ZemTestConnection::deliver(PYLMSG_3& message) {
  if (message.MsgBuffer.Status == PYLBUFFER_LIBRARY) pylFreeBuffer(0, &message.MsgBuffer);
  message = received_;
  // The caller's record owns the library buffer from now on.
  zemTestInitMsg(received_);
  return true;
}

ZemTestClient::ZemTestClient(const std::string& clientName, int32_t waitMs,
                             const std::string& serviceName)
    : ZemTestConnection(waitMs, "Client termination failed") {
  PYLAPPDEF def = appDef(clientName);
  if (pylClientInitialize(&def, &handle_) == 0) {
    handle_ = 0;
    zemTestApiError("Client initialization failed");
  }
  std::memset(&service_, 0, sizeof service_);
  service_.Signature = PYLSERVICE_SIGNATURE;
  service_.Version = 1;
  copyName(service_.ServiceName, serviceName);
}

bool ZemTestClient::read(PYLMSG_3& message) {
  PYLGETOPT_3 get = getOptions(theme_ != 0 ? kClientGetWithTheme : kClientGetAnyTheme);
  PYLSYNC unit = sync();
  if (pylGetResponse(handle_, &received_, &get, &unit, &theme_) == 0) {
    zemTestApiError("Error from GetResponse.\n");
    return false;
  }
  return deliver(message);
}

void ZemTestClient::write(PYLMSG_3& message) {
  PYLPUTOPT_3 put = putOptions();
  PYLSYNC unit = sync();
  if (pylPutRequest(handle_, &service_, &message, &put, &unit, &theme_) == 0)
    zemTestApiError("Put request failed");
}

ZemTestServer::ZemTestServer(const std::string& elementName, int32_t waitMs)
    : ZemTestConnection(waitMs, "Server termination failed") {
  PYLAPPDEF def = appDef(elementName);
  if (pylServerInitialize(&def, &handle_) == 0) {
    handle_ = 0;
    zemTestApiError("Server initialization failed");
  }
}

bool ZemTestServer::read(PYLMSG_3& message) {
  PYLGETOPT_3 get = getOptions(kServerGetOptions);
  PYLSYNC unit = sync();
  if (pylGetRequest(handle_, &received_, &get, &unit, &theme_) == 0) {
    zemTestApiError("GetRequest failed.\n");
    return false;
  }
  return deliver(message);
}

void ZemTestServer::write(PYLMSG_3& message) {
  PYLPUTOPT_3 put = putOptions();
  PYLSYNC unit = sync();
  if (pylPutResponse(handle_, &message, &put, &unit, &theme_) == 0)
    zemTestApiError("Put response failed.");
}
