// The COM road across two processes: a script-style client in the test and
// a business element of its own process (pylx_peer), both through the
// registered server.
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/safearray.h"
#include "com_session_environment.h"

namespace pylx_test {
namespace {

class ComProcesses : public ComSessions {
 protected:
  // A request for the peer's service that holds data and carries correlId.
  static com::ComScript peerRequest(const std::string& data, const std::string& correlId);
  // Get options that wait for the answer on theme and keep the theme open.
  static com::ComScript answerOn(int32_t theme);
};

com::Variant bytesVariant(const std::string& text) {
  com::Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(text.size()));
  void* data = nullptr;
  SafeArrayAccessData(v.parray, &data);
  std::memcpy(data, text.data(), text.size());
  SafeArrayUnaccessData(v.parray);
  return v;
}

std::vector<int32_t> idOf(com::ComScript& message, std::u16string_view which) {
  com::Variant id;
  EXPECT_EQ(message.get(which, &id), S_OK);
  std::vector<int32_t> bytes;
  LONG upper = -1;
  SafeArrayGetUBound(id.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    com::Variant element;
    SafeArrayGetElement(id.parray, &i, element.put());
    bytes.push_back(element.iVal);
  }
  return bytes;
}

com::ComScript ComProcesses::peerRequest(const std::string& data, const std::string& correlId) {
  com::ComScript request = make(u"Vela.VelaClientRequest");
  EXPECT_EQ(request.put(u"ServiceName", com::Variant::ofText(u"OmService")), S_OK);
  EXPECT_EQ(request.call(u"SetMsgBuffer", {bytesVariant(data)}), S_OK);
  EXPECT_EQ(request.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
  EXPECT_EQ(request.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
  EXPECT_EQ(request.put(u"CorrelId", bytesVariant(correlId)), S_OK);
  return request;
}

com::ComScript ComProcesses::answerOn(int32_t theme) {
  com::ComScript options = make(u"Vela.VelaGetOptions");
  EXPECT_EQ(options.put(u"Theme", com::Variant::ofI4(theme)), S_OK);
  EXPECT_EQ(options.put(u"UseTheme", boolOf(VARIANT_TRUE)), S_OK);
  EXPECT_EQ(options.put(u"RetainTheme", boolOf(VARIANT_TRUE)), S_OK);
  EXPECT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(20000)), S_OK);
  return options;
}

TEST_F(ComProcesses, AClientRequestIsAnsweredByAComBusinessElement) {
  const pid_t server = environment.start("server", {PYLX_PEER, "serve", "2"});
  ASSERT_TRUE(environment.waitForOutput(server, "server", "ready")) << environment.output("server");
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  ASSERT_EQ(getI4(client, u"IsConnected"), -1);
  EXPECT_NE(getI4(client, u"Handle"), 0);
  for (int n = 0; n < 2; ++n) {
    const std::string data = "request " + std::to_string(n);
    com::ComScript request = peerRequest(data, "corr-" + std::to_string(n));
    const std::vector<int32_t> blank(24, 0);
    EXPECT_EQ(idOf(request, u"MsgId"), blank);
    ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
        << std::string(client.error().description.begin(), client.error().description.end());
    // The write-back: the put's theme and message id are the request's now.
    const int32_t theme = getI4(request, u"Theme");
    EXPECT_NE(theme, 0);
    EXPECT_NE(idOf(request, u"MsgId"), blank);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    com::ComScript options = answerOn(theme);
    com::Variant got;
    ASSERT_EQ(client.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << std::string(client.error().description.begin(), client.error().description.end());
    ASSERT_EQ(got.vt, VT_DISPATCH);
    ASSERT_NE(got.pdispVal, nullptr) << environment.output("server");
    com::ComScript response(got.pdispVal);
    EXPECT_EQ(getText(response, u"MsgBufferAsString"),
              std::u16string(u"echo:") + std::u16string(data.begin(), data.end()));
    EXPECT_EQ(idOf(response, u"CorrelId"), idOf(request, u"CorrelId"));
    EXPECT_EQ(getI4(response, u"Theme"), theme);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    EXPECT_EQ(client.call(u"CloseTheme", {com::Variant::ofI4(theme)}), S_OK);
  }
  const int status = environment.finish(server);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << environment.output("server");
  EXPECT_NE(environment.output("server").find("interpreted "), std::string::npos)
      << environment.output("server");
  EXPECT_NE(environment.output("server").find("served 2"), std::string::npos);
}

// A response keeps what it arrived with after its client disconnected and
// the script let go of the client: theme, ids and the data, which the
// library handed out on the connection that ended.
TEST_F(ComProcesses, AResponseKeepsItsValuesAfterItsClientIsGone) {
  const pid_t server = environment.start("server", {PYLX_PEER, "serve", "1"});
  ASSERT_TRUE(environment.waitForOutput(server, "server", "ready")) << environment.output("server");
  com::ComScript response;
  int32_t theme = 0;
  std::vector<int32_t> correlId;
  {
    com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
    com::ComScript request = peerRequest("kept", "corr-kept");
    ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK);
    theme = getI4(request, u"Theme");
    ASSERT_NE(theme, 0);
    correlId = idOf(request, u"CorrelId");
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    com::ComScript options = answerOn(theme);
    com::Variant got;
    ASSERT_EQ(client.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK);
    ASSERT_EQ(got.vt, VT_DISPATCH);
    ASSERT_NE(got.pdispVal, nullptr) << environment.output("server");
    response = com::ComScript(got.pdispVal);
    ASSERT_EQ(getI4(response, u"Theme"), theme);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    ASSERT_EQ(client.call(u"Disconnect", {}), S_OK);
  }
  EXPECT_EQ(getI4(response, u"Theme"), theme);
  EXPECT_EQ(getText(response, u"MsgBufferAsString"), u"echo:kept");
  EXPECT_EQ(idOf(response, u"CorrelId"), correlId);
  const int status = environment.finish(server);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << environment.output("server");
}

}  // namespace
}  // namespace pylx_test
