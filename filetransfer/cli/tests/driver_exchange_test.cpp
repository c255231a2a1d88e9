// The console client against a real server element over pylmqs5: the
// request it puts, the results it waits for, and the exit code their
// ReturnCode names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "driver_run.h"
#include "pyl/pyl.h"
#include "wub_command_line.h"
#include "wub_file_transfer_driver.h"
#include "wub_test_support.h"

namespace {

using wub_cli_test::Arguments;
using wub_cli_test::Console;

// The directory both sides work from: one node, two clients with reply queue names of their own,
// and the service FTSendService, which leads to the server FTSENDSERVER. FTReceiveService has no
// entry, as in these tests it is only text inside the request.
constexpr const char* kDirectory =
    "node|QMNODE|DLQ|8\n"
    "client|ClientGroup1|REPLY.FT*@QMX@NETQ@MQSeries|0|0|0|pylmqs5\n"
    "client|OtherClient|REPLY.OT*@QMX@NETQ@MQSeries|0|0|0|pylmqs5\n"
    "server|FTSENDSERVER|QFTSEND@QMX@NETQ@MQSeries|0|0|0|pylmqs5\n"
    "service|FTSendService|0|1,QFTSEND@QMX@NETQ@MQSeries,FTSENDSERVER,COMP\n"
    "format|pylMsg00000001|0|0|0\n"
    "format|pylMsg00000002|0|0|0\n";

// Text for failure messages; "?" when the library has no error to give.
std::string lastError() {
  PYLERROR error{};
  if (!pylGetLastError(&error)) return "?";
  char text[512] = {};
  uint32_t length = sizeof text;
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &length);
  return text;
}

// A results document that differs between cases only in its ReturnCode, the element the client's
// exit code comes from.
std::string results(const char* returnCode) {
  return std::string(
             "<?xml version=\"1.0\"?>\n<VelaFileTransfer><Results><Status>Done</Status>"
             "<ReturnCode>") +
         returnCode + "</ReturnCode></Results></VelaFileTransfer>\n";
}

// The sending connector's place: takes one request and answers it.
class AnsweringServer {
 public:
  // The thread starts here, so a server is already on its way up when the test goes on to run the
  // client.
  explicit AnsweringServer(std::string answer)
      : answer_(std::move(answer)), thread_([this] { serve(); }) {}
  // Destroying a std::thread that is still joinable ends the process, so a test that never asks
  // for the request is joined here.
  ~AnsweringServer() {
    if (thread_.joinable()) thread_.join();
  }
  // Joining first makes request_ complete and readable without a lock. The call blocks until
  // serve() has answered or given up; a second call finds nothing left to join.
  const std::string& request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  // Runs on the server's own thread and ends after one request. When the element does not start or
  // no request comes, request_ stays empty and the failure is recorded in the running test.
  void serve() {
    PYLAPPDEF def{};
    def.Signature = PYLAPPDEF_SIGNATURE;
    def.Version = 3;
    std::snprintf(def.Name, sizeof def.Name, "FTSENDSERVER");
    HPYL server = 0;
    if (!pylServerInitialize(&def, &server)) {
      ADD_FAILURE() << "the server element did not start: " << lastError();
      return;
    }
    PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
    PYLMSG request = WUB_ClientMessage();
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    options.ReceiveOptions = PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
    // The same figure that the client's "-w 60" becomes in the driver.
    options.WaitLen = 60000;
    HTHEME theme = 0;
    if (!pylGetRequest(server, &request, &options, &sync, &theme)) {
      ADD_FAILURE() << "no request came: " << lastError();
    } else {
      // Copied out before the buffer is released, as the test reads the text after this thread has
      // ended.
      request_.assign(static_cast<const char*>(request.MsgBuffer.pBuffer),
                      static_cast<size_t>(request.MsgLen));
      pylFreeBuffer(server, &request.MsgBuffer);
      PYLMSG response = WUB_ClientMessage();
      response.MsgLen = static_cast<int32_t>(answer_.size());
      // The response points into answer_ itself; as a member, it outlives the put and the commit.
      response.MsgBuffer =
          PYLBUFFER{0, static_cast<uint32_t>(answer_.size()), const_cast<char*>(answer_.data())};
      // The theme filled in by the get goes back with the response, and get, put and commit share
      // one sync.
      pylPutResponse(server, &response, nullptr, &sync, &theme);
      pylCommit(server, &sync);
    }
    pylTerminate(&server);
  }

  std::string answer_;
  std::string request_;
  // Must stay the last member: members are constructed in this order, and serve() uses answer_ and
  // request_ as soon as the thread starts.
  std::thread thread_;
};

class ClientExchange : public ::testing::Test {
 protected:
  // Runs before any server or client of the test starts, so both find the directory and the
  // settings in place. The final 1 makes setenv overwrite: without it, a second test in the same
  // process would keep the paths of the first one's folder.
  void SetUp() override {
    std::ofstream(dir_.path() / "directory.txt") << kDirectory;
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", (dir_.path() / "directory.txt").c_str(), 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("PYLMQS_QMGRDIR", dir_.path().c_str(), 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
  }
  // Runs on one fixture share console_, so its text adds up from run to run.
  int run(const std::vector<std::string>& args) {
    Arguments arguments(args);
    return WUB_CommandLineProcessing(arguments.argc(), arguments.argv(), console_.out(),
                                     console_.in());
  }
  wub_test::TempDir dir_{"wub_cli_exchange"};
  Console console_;
};

TEST_F(ClientExchange, ExitCodeIsTheStatusTheResultsName) {
  struct Case {
    const char* returnCode;
    int exit;
  } cases[] = {
      {"WUB_Success", 0}, {"WUB_NoFiles", 78}, {"WUB_SyntaxError", 54}, {"NoSuchStatus", 189}};
  for (const Case& c : cases) {
    // A new server for each case, since one answers a single request.
    AnsweringServer server(results(c.returnCode));
    EXPECT_EQ(run({"-f", "a.txt", "-p", "/out", "-s", "FTSendService", "-r", "FTReceiveService",
                   "-w", "60"}),
              c.exit)
        << c.returnCode << "\n"
        << console_.text();
    const std::string& request = server.request();
    EXPECT_NE(request.find("<Filename>a.txt</Filename>"), std::string::npos) << request;
    EXPECT_NE(request.find("<BusinessService>FTReceiveService</BusinessService>"),
              std::string::npos)
        << request;
  }
  // Holds the output of all four runs, so the WUB_NoFiles response is found although another case
  // ran last.
  const std::string shown = console_.text();
  EXPECT_NE(shown.find("Data Submitted to FTSendService at "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Response:  \"" + results("WUB_NoFiles") + "\"\n"), std::string::npos)
      << shown;
}

TEST_F(ClientExchange, PrebuiltRequestTravelsUnchanged) {
  // The doubled blank and the missing XML declaration would not survive a request that was parsed
  // and written anew.
  const std::string prebuilt =
      "<VelaFileTransfer>\n <Source>odd  text</Source>\n</VelaFileTransfer>";
  std::ofstream(dir_.path() / "request.xml", std::ios::binary) << prebuilt;
  AnsweringServer server(results("WUB_Success"));
  EXPECT_EQ(run({"@" + (dir_.path() / "request.xml").string(), "-s", "FTSendService", "-c",
                 "OtherClient"}),
            0)
      << console_.text();
  EXPECT_EQ(server.request(), prebuilt);
}

// Three failures at three stages: waiting for results, sending the request and starting the
// client. No server thread runs in any of them.
TEST_F(ClientExchange, FailedCallsAreReportedWithTheirStatus) {
  // No server answers within a second.
  EXPECT_EQ(run({"-f", "a", "-s", "FTSendService", "-r", "R", "-w", "1"}), 17);
  EXPECT_NE(console_.text().find("\nError Receiving Data\n\nVela Error Information:\n\n"),
            std::string::npos)
      << console_.text();
  // Nothing took the request: the wait does not say its transfer goes on.
  EXPECT_NE(console_.text().find("No results from FTSendService within the wait of 1 seconds; the "
                                 "request stays with it: a transfer it has begun goes on, and one "
                                 "it has not taken yet begins when it runs\n"),
            std::string::npos)
      << console_.text();
  // A console of its own keeps the messages of the earlier run out of this search.
  Console unknown;
  Arguments args({"-f", "a", "-s", "NoSuchService", "-r", "R"});
  EXPECT_EQ(WUB_CommandLineProcessing(args.argc(), args.argv(), unknown.out(), unknown.in()), 17);
  EXPECT_NE(unknown.text().find("\nError Sending Data\n"), std::string::npos) << unknown.text();
  Console noClient;
  Arguments other({"-f", "a", "-s", "FTSendService", "-r", "R", "-c", "NoSuchClient"});
  EXPECT_EQ(WUB_CommandLineProcessing(other.argc(), other.argv(), noClient.out(), noClient.in()),
            157);
  EXPECT_NE(noClient.text().find("\nError Initializing Client\n"), std::string::npos)
      << noClient.text();
}

}  // namespace
