// Connections of the function API tests on the fixture directory and the
// loopback transport, and reading the calling thread's last error.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pyl/pyl.h"

namespace pyl::test {

// The last error of the calling thread, as pylGetLastError and pylGetError
// report it.
struct LastError {
  uint32_t returnCode;
  int32_t position;
  std::string text;    // the main result's message text
  std::string module;  // the source file that recorded it
};
LastError lastError();

PYLAPPDEF appDefinition(const char* name, uint32_t version = 3);
// A version 3 message of the fixture's format over the text (not copied).
PYLMSG textMessage(const char* data);
PYLSYNC localSync();

class ApiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // Opens a client or a server; 0 after a failure.
  static HPYL openClient(const char* name = "APICLIENT");
  static HPYL openServer(const char* name = "APISERVER");
  // Puts data as a request to APISVC, in the sync record's unit of work;
  // the theme is retained.
  static int32_t putRequest(HPYL client, const std::string& data, HTHEME* theme,
                            PYLSYNC* sync = nullptr);
  // Gets a request on the server into buffer, polling while none is there.
  static int32_t getRequest(HPYL server, std::string& data, HTHEME* theme, int polls = 5000);
  // A client and a server, both closed at the end of the test.
  void openPair(HPYL& client, HPYL& server);
  void TearDown() override;
  void track(HPYL handle) { opened_.push_back(handle); }

 private:
  std::vector<HPYL> opened_;
};

}  // namespace pyl::test
