// The two XML exits loaded by the real messaging core in one process: the
// client's routing exit names the map in its trailer, the server's
// conversion exit converts the fixed record into the XML its component
// takes, and the response travels back. The exits' log lines are read
// from the trace service.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ils_config.h"
#include "pyl/pyl.h"
#include "pyl_test/function_calls.h"
#include "saq/ras1.h"
#include "vobutil/error.h"

namespace {

using ils_core_test::kOrderRecord;

std::mutex g_linesMutex;
// Lines are only added, never removed, so logged() also finds those of earlier steps and tests in
// this process.
std::vector<std::string> g_lines;

void collect(const char* line, void*) {
  std::lock_guard lock(g_linesMutex);
  g_lines.emplace_back(line);
}

bool logged(const std::string& text) {
  std::lock_guard lock(g_linesMutex);
  for (const std::string& line : g_lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

using pyl_test::appDefOf;
using pyl_test::commit;
using pyl_test::getOptionsOf;
using pyl_test::getPolling;
using pyl_test::lastErrorText;
using pyl_test::messageOf;

// Goes by MsgLen and not by a terminator, as message data need not end in a NUL.
std::string dataOf(const PYLMSG& message) {
  return std::string(static_cast<const char*>(message.MsgBuffer.pBuffer),
                     static_cast<size_t>(message.MsgLen));
}

// A name that fills the whole array has no terminating NUL; strnlen then stops at the array's
// size.
std::string formatNameOf(const PYLMSG& message) {
  return std::string(message.FormatName, strnlen(message.FormatName, sizeof message.FormatName));
}

class CoreWithXmlExits : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      ils_core_test::ilsConfiguration();
    } catch (const VobError& error) {
      // FAIL also leaves this function, so tracing is not set up when the configuration could not
      // be made.
      FAIL() << "configuration: " << error.getErrorMessage();
    }
    // The trace levels must be in the environment before the reconfigure call that follows.
    setenv("SAQ_RAS1", "zemilsrt=0x50 zemilsc=0x50 zemilsd=0x10 zemilsch=0x10", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(collect, nullptr);
  }
  static void TearDownTestSuite() { RAS1_SetSink(nullptr, nullptr); }
  void SetUp() override {
    PYLAPPDEF server = appDefOf("ILSSERVER");
    ASSERT_EQ(pylServerInitialize(&server, &server_), 1) << lastErrorText();
    PYLAPPDEF client = appDefOf("ILSCLIENT");
    ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  }
  void TearDown() override {
    if (HasFailure()) {
      // The lock ends with this block, before pylTerminate is called: a line logged there reaches
      // collect(), which takes the same mutex.
      std::lock_guard lock(g_linesMutex);
      for (const std::string& line : g_lines) std::fprintf(stderr, "%s\n", line.c_str());
    }
    // The client ends before the server. A handle still 0 after a failed SetUp is skipped, because
    // TearDown runs in that case too.
    for (HPYL* handle : {&client_, &server_}) {
      if (*handle) {
        EXPECT_EQ(pylTerminate(handle), 1) << lastErrorText();
      }
    }
  }

  HPYL client_ = 0;
  HPYL server_ = 0;
};

// A round trip: the server sends back the very XML it received, so the client's answer must equal
// the original record byte for byte. That checks both maps, one in each direction.
TEST_F(CoreWithXmlExits, FixedRecordArrivesAsTheXmlTheComponentTakes) {
  PYLSERVICE service = pyl_test::serviceOf("ILSORDER");
  PYLMSG request = messageOf("ORDER", kOrderRecord);
  HTHEME theme = 0;
  ASSERT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 1)
      << lastErrorText();
  ASSERT_TRUE(commit(client_)) << lastErrorText();
  EXPECT_TRUE(
      logged("ROUTING_ILS: Putting trailer for receiving conversion ILS. Map "
             "':ils:orderToXml', format 'orderxml'."));
  // The sender's data is not the exit's to change.
  EXPECT_EQ(dataOf(request), kOrderRecord);

  // The descriptor starts without a buffer. PYLGOPT_AUTOALLOC has the get supply it, and
  // pylFreeBuffer must give it back later.
  PYLMSG received = messageOf("", nullptr);
  PYLGETOPT options = getOptionsOf(PYLGOPT_AUTOALLOC);
  HTHEME serverTheme = 0;
  ASSERT_TRUE(getPolling(pylGetRequest, server_, received, options, serverTheme))
      << lastErrorText();
  EXPECT_TRUE(logged("CONV_ILS: Trailer is good."));
  EXPECT_TRUE(
      logged("CONV_ILS: Converting message by map ':ils:orderToXml' from format 'ORDER' "
             "to format 'orderxml'."));
  // A copy of its own, so the response built from it does not depend on the received buffer, which
  // is freed further down.
  const std::string xml = dataOf(received);
  // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
  EXPECT_NE(xml.find("<id>ORD00042</id>"), std::string::npos) << xml;
  EXPECT_EQ(received.Format, -1);
  EXPECT_EQ(formatNameOf(received), "orderxml");

  PYLMSG response = messageOf("orderxml", xml.c_str());
  ASSERT_EQ(pylPutResponse(server_, &response, nullptr, nullptr, &serverTheme), 1)
      << lastErrorText();
  ASSERT_TRUE(commit(server_)) << lastErrorText();
  EXPECT_EQ(pylFreeBuffer(server_, &received.MsgBuffer), 1);
  EXPECT_EQ(pylFreeBuffer(server_, &received.TagBuffer), 1);

  PYLMSG answer = messageOf("", nullptr);
  // The theme from the put picks out the response that belongs to this request. It is retained
  // after the get, so the test has to close the handle itself at the end.
  PYLGETOPT answerOptions =
      getOptionsOf(PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME | PYLGOPT_AUTOALLOC);
  ASSERT_TRUE(getPolling(pylGetResponse, client_, answer, answerOptions, theme)) << lastErrorText();
  // The server's conversion exit converted the response for the client,
  // which lists only the fixed record.
  EXPECT_EQ(dataOf(answer), kOrderRecord);
  EXPECT_EQ(formatNameOf(answer), "ORDER");
  // This text differs from the request's conversion line in map and formats, so the line collected
  // earlier cannot satisfy it.
  EXPECT_TRUE(
      logged("CONV_ILS: Converting message by map ':ils:xmlToOrder' from format "
             "'orderxml' to format 'ORDER'."));
  ASSERT_TRUE(commit(client_)) << lastErrorText();
  EXPECT_EQ(pylFreeBuffer(client_, &answer.MsgBuffer), 1);
  EXPECT_EQ(pylFreeBuffer(client_, &answer.TagBuffer), 1);
  PYLHANDLE closing = theme;
  EXPECT_EQ(pylCloseHandle(client_, &closing), 1);
}

}  // namespace
