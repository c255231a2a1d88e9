// A client in the test process and a business element of its own process
// (pylo_peer) exchange requests and responses through the object API.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "pylo/pylo.h"
#include "session_environment.h"

namespace {

// Three rounds run in lockstep: the client puts and commits one request, then waits for its answer
// before sending the next. The peer connects, prints "ready", answers a fixed number of requests
// and exits, so its output and exit status complete the check.
TEST(SessionProcesses, TheElementAnswersOnTheRequestsThemeAfterDeletingTheRequest) {
  pylo_test::SessionEnvironment environment;
  // The count must equal the loop's rounds: with more, the peer's next get would run out its wait
  // and exit with 1.
  const pid_t server = environment.start("server", {PYLO_PEER, "serve", "3"});
  ASSERT_TRUE(environment.waitForOutput(server, "server", "ready")) << environment.output("server");
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << client.error().errorText(Vela::Primary, Vela::Full);
  for (int n = 0; n < 3; ++n) {
    const std::string data = "request " + std::to_string(n);
    VelaClientRequest request("OmService", data.data(), static_cast<int>(data.size()));
    request.setFormatName(pylo_test::kFormat);
    request.setPersistence(Vela::NotPersistent);
    ASSERT_TRUE(client.put(request)) << client.error().errorText(Vela::Primary, Vela::Full);
    ASSERT_TRUE(client.commitLocal());
    EXPECT_FALSE(request.theme().isNull());
    // Built after the put, once the request has its theme.
    VelaGetOptions options(request);
    options.setWaitInterval(pylo_test::kWaitMillis);
    // The conversation's theme stays open, so the response names it.
    options.setRetainTheme(true);
    std::unique_ptr<VelaClientResponse> response(client.get(options));
    ASSERT_NE(response, nullptr) << client.error().errorText(Vela::Primary, Vela::Full) << "\n"
                                 << environment.output("server");
    // The length bounds the string; round 0 expects "echo:request 0".
    EXPECT_EQ(std::string(static_cast<const char*>(response->msgBuffer()),
                          static_cast<size_t>(response->msgDataLength())),
              "echo:" + data);
    EXPECT_EQ(*response->theme(), *request.theme());
    EXPECT_EQ(response->msgType(), Vela::MsgResponse);
    ASSERT_TRUE(client.commitLocal());
    // The retained theme is closed here, once per round.
    EXPECT_TRUE(client.closeTheme(response->theme()))
        << client.error().errorText(Vela::Primary, Vela::Full);
  }
  // Finish comes before the search for "served 3", which the peer prints without a flush just
  // before exiting.
  const int status = environment.finish(server);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << environment.output("server");
  EXPECT_NE(environment.output("server").find("served 3"), std::string::npos);
}

}  // namespace
