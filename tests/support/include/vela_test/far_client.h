// The far client of a dispatcher under test, on the test's own connection:
// puts a request (or a datagram) to a service and takes the next response
// on any theme, each committed, its theme closed and its buffers freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "pyl_test/function_calls.h"

namespace vela_test {

// A message record with every option from the profile, in the format given.
inline PYLMSG farMessage(int32_t format = PYL_FROM_PROFILE) {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Feedback = PYL_FROM_PROFILE;
  message.Expiry = message.CodePage = message.Encoding = PYL_FROM_PROFILE;
  message.Format = format;
  return message;
}

struct FarPut {
  bool datagram = false;
  int32_t format = PYL_FROM_PROFILE;
  // Where the request's theme goes; closed when null.
  HTHEME* theme = nullptr;
  // Where the put message's id goes, when given.
  std::vector<uint8_t>* msgId = nullptr;
  // Put options (PYLPOPT_...), none when 0: PYLPOPT_DATAGRAM for a
  // datagram that takes no answer, as a connector puts one.
  uint32_t putOptions = 0;
};

// Puts data to the service and commits.
inline void putFarRequest(HPYL hpyl, PYLSYNC& sync, const char* serviceName,
                          const std::string& data, const FarPut& how = {}) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::snprintf(service.ServiceName, sizeof service.ServiceName, "%s", serviceName);
  PYLMSG message = farMessage(how.format);
  if (how.datagram) message.MsgType = PYLMSGTYPE_DATAGRAM;
  message.MsgLen = static_cast<int32_t>(data.size());
  message.MsgBuffer =
      PYLBUFFER{0, static_cast<uint32_t>(data.size()), const_cast<char*>(data.data())};
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  options.Options = how.putOptions;
  HTHEME theme = 0;
  ASSERT_TRUE(
      pylPutRequest(hpyl, &service, &message, how.putOptions ? &options : nullptr, &sync, &theme))
      << pyl_test::lastErrorText();
  if (how.msgId) how.msgId->assign(message.MsgId, message.MsgId + PYL_ID_SIZE);
  ASSERT_TRUE(pylCommit(hpyl, &sync));
  if (how.theme) {
    *how.theme = theme;
  } else if (theme) {
    PYLHANDLE closing = theme;
    pylCloseHandle(hpyl, &closing);
  }
}

struct FarTake {
  // Gets of waitMs each until one brings a response.
  int polls = 100;
  int32_t waitMs = 100;
  // Where the response's correlation id goes, when given.
  std::vector<uint8_t>* correlId = nullptr;
};

// The next response on any theme into *out; false when none came.
inline bool takeFarResponse(HPYL hpyl, PYLSYNC& sync, std::string* out, const FarTake& how = {}) {
  for (int i = 0; i < how.polls; ++i) {
    PYLMSG message = farMessage();
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    options.ReceiveOptions = PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
    options.WaitLen = how.waitMs;
    HTHEME theme = 0;
    if (!pylGetResponse(hpyl, &message, &options, &sync, &theme)) continue;
    if (theme) {
      PYLHANDLE closing = theme;
      pylCloseHandle(hpyl, &closing);
    }
    out->assign(static_cast<const char*>(message.MsgBuffer.pBuffer), message.MsgLen);
    if (how.correlId) how.correlId->assign(message.CorrelId, message.CorrelId + PYL_ID_SIZE);
    pylFreeBuffer(hpyl, &message.MsgBuffer);
    if (message.TagBuffer.pBuffer) pylFreeBuffer(hpyl, &message.TagBuffer);
    pylCommit(hpyl, &sync);
    return true;
  }
  return false;
}

// The next response's bytes, "" when none came.
inline std::string farResponse(HPYL hpyl, PYLSYNC& sync, const FarTake& how = {}) {
  std::string got;
  takeFarResponse(hpyl, sync, &got, how);
  return got;
}

}  // namespace vela_test
