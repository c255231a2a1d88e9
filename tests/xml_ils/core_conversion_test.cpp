// The two XML exits loaded by the real messaging core in one process: the
// client's routing exit names the map in its trailer, the server's
// conversion exit converts the fixed record into the XML its component
// takes, and the response travels back. The exits' log lines are read
// from the trace service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ils_config.h"
#include "pyl/pyl.h"
#include "saq/ras1.h"
#include "vobutil/error.h"

namespace {

using ils_core_test::kOrderRecord;

constexpr int kPolls = 20000;

std::mutex g_linesMutex;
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

PYLERROR lastError() {
  PYLERROR error;
  std::memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  return error;
}

std::string lastErrorText() {
  PYLERROR error = lastError();
  char text[1024];
  uint32_t size = sizeof text;
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  return text;
}

PYLAPPDEF appDefOf(const char* name) {
  PYLAPPDEF appDef;
  std::memset(&appDef, 0, sizeof appDef);
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::strcpy(appDef.Name, name);
  return appDef;
}

PYLMSG messageOf(const char* format, const char* data) {
  PYLMSG message;
  std::memset(&message, 0, sizeof message);
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Feedback = message.Expiry =
      message.CodePage = message.Encoding = PYL_FROM_PROFILE;
  message.Format = PYLFMT_BY_NAME;
  std::strcpy(message.FormatName, format);
  if (data) {
    message.MsgLen = static_cast<int32_t>(std::strlen(data));
    message.MsgBuffer.BufLen = static_cast<uint32_t>(std::strlen(data));
    message.MsgBuffer.pBuffer = const_cast<char*>(data);
  }
  return message;
}

PYLGETOPT getOptionsOf(uint32_t receiveOptions) {
  PYLGETOPT options;
  std::memset(&options, 0, sizeof options);
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = receiveOptions;
  return options;
}

bool commit(HPYL handle) {
  PYLSYNC sync;
  std::memset(&sync, 0, sizeof sync);
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return pylCommit(handle, &sync) == 1;
}

using GetCall = int32_t (*)(HPYL, PYLMSG*, PYLGETOPT*, PYLSYNC*, HTHEME*);

// Gets into a library buffer, waiting while nothing has arrived yet.
bool getPolling(GetCall get, HPYL handle, PYLMSG& message, PYLGETOPT& options, HTHEME& theme) {
  for (int poll = 0; poll < kPolls; ++poll) {
    if (get(handle, &message, &options, nullptr, &theme)) return true;
    if (lastError().Main.ReturnCode != PYLRC_NO_MSG_AVAILABLE) return false;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

std::string dataOf(const PYLMSG& message) {
  return std::string(static_cast<const char*>(message.MsgBuffer.pBuffer),
                     static_cast<size_t>(message.MsgLen));
}

std::string formatNameOf(const PYLMSG& message) {
  return std::string(message.FormatName, strnlen(message.FormatName, sizeof message.FormatName));
}

class CoreWithXmlExits : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      ils_core_test::ilsConfiguration();
    } catch (const VobError& error) {
      FAIL() << "configuration: " << error.getErrorMessage();
    }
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
      std::lock_guard lock(g_linesMutex);
      for (const std::string& line : g_lines) std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (HPYL* handle : {&client_, &server_})
      if (*handle) EXPECT_EQ(pylTerminate(handle), 1) << lastErrorText();
  }

  HPYL client_ = 0;
  HPYL server_ = 0;
};

TEST_F(CoreWithXmlExits, FixedRecordArrivesAsTheXmlTheComponentTakes) {
  PYLSERVICE service;
  std::memset(&service, 0, sizeof service);
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, "ILSORDER");
  PYLMSG request = messageOf("ORDER", kOrderRecord);
  HTHEME theme = 0;
  ASSERT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 1)
      << lastErrorText();
  ASSERT_TRUE(commit(client_)) << lastErrorText();
  EXPECT_TRUE(logged("ROUTING_ILS: Putting trailer for receiving conversion ILS. Map "
                     "':ils:orderToXml', format 'orderxml'."));
  // The sender's data is not the exit's to change.
  EXPECT_EQ(dataOf(request), kOrderRecord);

  PYLMSG received = messageOf("", nullptr);
  PYLGETOPT options = getOptionsOf(PYLGOPT_AUTOALLOC);
  HTHEME serverTheme = 0;
  ASSERT_TRUE(getPolling(pylGetRequest, server_, received, options, serverTheme))
      << lastErrorText();
  EXPECT_TRUE(logged("CONV_ILS: Trailer is good."));
  EXPECT_TRUE(logged("CONV_ILS: Converting message by map ':ils:orderToXml' from format 'ORDER' "
                     "to format 'orderxml'."));
  const std::string xml = dataOf(received);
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
  PYLGETOPT answerOptions =
      getOptionsOf(PYLGOPT_USETHEME | PYLGOPT_RETAINTHEME | PYLGOPT_AUTOALLOC);
  ASSERT_TRUE(getPolling(pylGetResponse, client_, answer, answerOptions, theme))
      << lastErrorText();
  // The server's conversion exit converted the response for the client,
  // which lists only the fixed record.
  EXPECT_EQ(dataOf(answer), kOrderRecord);
  EXPECT_EQ(formatNameOf(answer), "ORDER");
  EXPECT_TRUE(logged("CONV_ILS: Converting message by map ':ils:xmlToOrder' from format "
                     "'orderxml' to format 'ORDER'."));
  ASSERT_TRUE(commit(client_)) << lastErrorText();
  EXPECT_EQ(pylFreeBuffer(client_, &answer.MsgBuffer), 1);
  EXPECT_EQ(pylFreeBuffer(client_, &answer.TagBuffer), 1);
  PYLHANDLE closing = theme;
  EXPECT_EQ(pylCloseHandle(client_, &closing), 1);
}

}  // namespace
