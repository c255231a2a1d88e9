// Two zemtest processes talking through the messaging function API over the
// embedded queue manager (pylmqs5) and the LDIF directory exit (pylldap):
// a client puts generated sample messages as requests and fetches each
// response by its theme, a server takes the requests and answers each with
// itself or with a response of its -ir file.
#include <gtest/gtest.h>

#include "test_repository.h"

namespace {

using ztest::Outcome;

class ZemtestMessagingTest : public ztest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The sample configuration, the repository kept below its context, and
    // the record format in the lists of what client and server accept.
    std::string config = ztest::fileText(SAMPLE_LDIF);
    for (size_t at = 0; (at = config.find("messagelist: DEMOREQ\n", at)) != std::string::npos;)
      at = config.insert(at + 21, "messagelist: :zt:REC\n").find('\n', at + 21);
    config += "\ndn: dc=Context,dc=Vela,o=demo\nobjectClass: domain\ndc: Context\n";
    write("sample.ldif", config);
    std::filesystem::create_directories(path("qmgr"));
    std::string definitions = ztest::kDefinitions;
    import("sample.ldif", "cn=context,o=demo", definitions);
  }

  std::vector<std::string> env() const {
    return {"PYLDIR=file://" + path("sample.ldif") + "/cn=context,o=demo",
            "PYLDIREXITS=pylldap",
            "PYLNODENAME=DEMONODE",
            "PYLMQS_QMGR=DEMOQM",
            "PYLMQS_QMGRDIR=" + path("qmgr"),
            "NLS1_LOCALEDIR=/usr/share/locale",
            "PYLFAILURETRACEDIR=" + path("ffdc")};
  }

  // Starts the server and waits until its connection is open.
  pid_t startServer(std::vector<std::string> args) {
    const pid_t server = ztest::start(ztest::tool("zemtest"), args, env(), path("server"));
    EXPECT_TRUE(ztest::waitForText(server, path("server.err"), "Getting message 1..."))
        << ztest::fileText(path("server.err"));
    return server;
  }
  Outcome client(const std::vector<std::string>& args) {
    return ztest::run(ztest::tool("zemtest"), args, env(), path("client"));
  }
};

TEST_F(ZemtestMessagingTest, AGeneratedRequestIsAnsweredByTheServerProcess) {
  const pid_t server = startServer(
      {"-gq", "-e", "DEMOSERVER", "-pr", "-w", "60000", "-l", "2", "-o", path("server.xml")});
  const Outcome sent = client({"-g", ":zt:REC", "-l", "2", "-pq", "-c", "DEMOCLIENT", "-s",
                               "DEMOSERVICE", "-gr", "-w", "60000", "-o", path("client.xml")});
  EXPECT_EQ(sent.code, 0) << sent.err;
  EXPECT_EQ(ztest::finish(server), 0) << ztest::fileText(path("server.err"));
  EXPECT_EQ(sent.err,
            "Getting message 1...\nWriting message...\nWaiting for response...\n"
            "Logging response\nGetting message 2...\nWriting message...\n"
            "Waiting for response...\nLogging response\n");
  // The server logged each request, the client each response: the echo.
  EXPECT_EQ(ztest::fileText(path("server_0.dat")), "StriString_2");
  EXPECT_EQ(ztest::fileText(path("server_1.dat")), "StriString_2");
  EXPECT_EQ(ztest::fileText(path("client_0.dat")), "StriString_2");
  EXPECT_EQ(ztest::fileText(path("client_1.dat")), "StriString_2");
  EXPECT_NE(ztest::fileText(path("client.xml")).find("formatName=\":zt:REC\""), std::string::npos);
}

TEST_F(ZemtestMessagingTest, TheServerAnswersFromItsResponseFileByFormatName) {
  write("answers.xml",
        "<zemtest><Message inputFormatName=\":zt:REC\" formatName=\":zt:REC\">ANSWRecord</Message>"
        "<Message formatName=\":zt:REC\">OTHRFallback</Message></zemtest>");
  const pid_t server = startServer(
      {"-gq", "-e", "DEMOSERVER", "-pr", "-w", "60000", "-l", "1", "-ir", path("answers.xml")});
  const Outcome sent = client({"-q", "-g", ":zt:REC", "-pq", "-c", "DEMOCLIENT", "-s",
                               "DEMOSERVICE", "-gr", "-w", "60000", "-od"});
  EXPECT_EQ(sent.code, 0) << sent.err;
  EXPECT_EQ(ztest::finish(server), 0) << ztest::fileText(path("server.err"));
  EXPECT_EQ(sent.out, "ANSWRecord\n");
}

TEST_F(ZemtestMessagingTest, AServerWithoutRequestsEndsAfterItsWaitAndAnUnknownClientFails) {
  const Outcome idle = ztest::run(ztest::tool("zemtest"), {"-gq", "-e", "DEMOSERVER", "-w", "0"},
                                  env(), path("idle"));
  EXPECT_EQ(idle.code, 0) << idle.err;
  EXPECT_EQ(idle.err, "Getting message 1...\nAll messages processed.\n");
  const Outcome unknown = client({"-gr", "-c", "NOSUCHCLIENT", "-w", "0"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err.rfind("Error:\nClient initialization failed\nError(", 0), 0u)
      << unknown.err;
}

}  // namespace
