/*
 * Supplies the API tests with prepared records, connections and a copy of the thread's last error.
 * SetUpTestSuite sets the environment before a test opens a connection, since the exits and the
 * fixture directory are named there. Tests then open handles, pass them to track, and exchange
 * requests through putRequest and getRequest, which report failure by returning 0 and leave the
 * reason to lastError. TearDown terminates what was tracked.
 */
#include "api/tests/api_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace pyl::test {
namespace {

std::string fixtureFile() {
  return (std::filesystem::path(VELA_TEST_DATA_DIR) / "api" / "tests" / "data" / "api_fixture.txt")
      .string();
}

}  // namespace

LastError lastError() {
  PYLERROR status{};
  EXPECT_EQ(pylGetLastError(&status), 1);
  PYLERRINFO_1 info{};
  info.Signature = PYLERRINFO_SIGNATURE;
  info.Version = 1;
  EXPECT_EQ(pylGetError(&info), 1);
  // The text is bounded by its stated length and also ends at a terminator before that. It is
  // copied, so the result stays valid after later calls.
  std::string text =
      info.Main.Data ? std::string(info.Main.Data, strnlen(info.Main.Data, info.Main.DataLen)) : "";
  std::string module = info.Main.LastModule
                           ? std::string(info.Main.LastModule,
                                         strnlen(info.Main.LastModule, info.Main.LastModuleLen))
                           : "";
  return {status.Main.ReturnCode, status.Main.Position, text, module};
}

PYLAPPDEF appDefinition(const char* name, uint32_t version) {
  PYLAPPDEF definition{};
  definition.Signature = PYLAPPDEF_SIGNATURE;
  definition.Version = version;
  // The record starts zeroed and the copy leaves out the last byte, so a name that is too long is
  // cut but still terminated.
  std::strncpy(definition.Name, name, sizeof definition.Name - 1);
  return definition;
}

PYLMSG textMessage(const char* data) {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  for (int32_t* field : {&message.Priority, &message.Persistence, &message.Feedback,
                         &message.Expiry, &message.CodePage, &message.Encoding})
    *field = PYL_FROM_PROFILE;
  message.Format = PYLFMT_BY_NAME;
  std::strcpy(message.FormatName, "APIFMT");
  // The length leaves out the terminator: "first" is sent as 5 bytes.
  const auto length = static_cast<uint32_t>(std::strlen(data));
  message.MsgLen = static_cast<int32_t>(length);
  message.MsgBuffer = PYLBUFFER{0, length, const_cast<char*>(data)};
  return message;
}

PYLSYNC localSync() { return PYLSYNC{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL}; }

void ApiTest::SetUpTestSuite() {
  // What a run straight from the build folder lacks and CTest would give:
  // the test exits' folder, and one build folder for failure-trace dumps
  // and the user log the reports' log actions write.
  setenv("ORVANE_QUVO_LIBPATH", VELA_PLUGIN_DIR, 0);
  // A last argument of 0 keeps a value that is already set, such as CTest's; the settings with 1
  // below replace it, because the tests rely on exactly those values.
  setenv("PYLFAILURETRACEDIR", VELA_BINARY_DIR "/tests/ffdc", 0);
  setenv("PYLLOGFILENAME", VELA_BINARY_DIR "/tests/ffdc/pyl_api_user.log", 0);
  setenv("PYLDIREXITS", "pyltestfixdir", 1);
  setenv("PYL_FIXTURE_DIRECTORY", fixtureFile().c_str(), 1);
  setenv("PYLNODENAME", "APINODE", 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
}

HPYL ApiTest::openClient(const char* name) {
  PYLAPPDEF definition = appDefinition(name);
  HPYL handle = 0;
  EXPECT_EQ(pylClientInitialize(&definition, &handle), 1) << lastError().text;
  return handle;
}

HPYL ApiTest::openServer(const char* name) {
  PYLAPPDEF definition = appDefinition(name);
  HPYL handle = 0;
  EXPECT_EQ(pylServerInitialize(&definition, &handle), 1) << lastError().text;
  // The loopback queues live as long as the process: earlier tests' requests go.
  std::string data;
  HTHEME theme = 0;
  // One try for each request is enough to drain: the loop ends at the first miss. A failed open
  // gives handle 0 and skips it.
  while (handle && getRequest(handle, data, &theme, 1)) {
    PYLHANDLE closing = theme;
    pylCloseHandle(handle, &closing);
  }
  return handle;
}

int32_t ApiTest::putRequest(HPYL client, const std::string& data, HTHEME* theme, PYLSYNC* sync) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "APISVC", 0};
  // The message points into data, which therefore has to live until the put returns; text behind
  // an embedded terminator would not be sent.
  PYLMSG message = textMessage(data.c_str());
  return pylPutRequest(client, &service, &message, nullptr, sync, theme);
}

int32_t ApiTest::getRequest(HPYL server, std::string& data, HTHEME* theme, int polls) {
  char buffer[8192];
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.WaitLen = 0;
  for (int poll = 0; poll < polls; ++poll) {
    // Built anew for each try, so that nothing an earlier call left in the record carries over;
    // the empty text is then replaced by the receiving buffer.
    PYLMSG message = textMessage("");
    message.MsgBuffer = PYLBUFFER{0, sizeof buffer, buffer};
    if (pylGetRequest(server, &message, &options, nullptr, theme)) {
      data.assign(buffer, static_cast<size_t>(message.MsgLen));
      return 1;
    }
    // Only an empty queue is worth waiting for; another error ends the polling at once and stays
    // readable through lastError. The default 5000 tries with 1 ms sleeps wait at least 5 seconds.
    if (lastError().returnCode != PYLRC_NO_MSG_AVAILABLE) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

void ApiTest::openPair(HPYL& client, HPYL& server) {
  client = openClient();
  track(client);
  server = openServer();
  track(server);
}

void ApiTest::TearDown() {
  // Last opened goes first, so a pair ends its server before its client. Handles that are 0 after
  // a failed open are tracked too and skipped here.
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
    if (*it) pylTerminate(&*it);
  opened_.clear();
}

}  // namespace pyl::test
