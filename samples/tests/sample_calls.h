// The messaging calls the sample programs' process tests make as the
// sample client: its connection, a service by name, a DEMOREQ message.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "pyl/pyl.h"

namespace sample_test {

inline HPYL openClient() {
  PYLAPPDEF appDef{};
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::strcpy(appDef.Name, "DEMOCLIENT");
  HPYL client = 0;
  EXPECT_EQ(pylClientInitialize(&appDef, &client), 1);
  return client;
}

inline PYLSERVICE serviceNamed(const char* name) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, name);
  return service;
}

// A DEMOREQ message of the text in `data`.
template <size_t N>
inline PYLMSG demoMessage(char (&data)[N]) {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.Priority = message.Feedback = message.Expiry = message.CodePage = message.Encoding = -2;
  message.Format = -1;
  std::strcpy(message.FormatName, "DEMOREQ");
  message.MsgLen = N - 1;
  message.MsgBuffer = PYLBUFFER{0, N, data};
  return message;
}

}  // namespace sample_test
