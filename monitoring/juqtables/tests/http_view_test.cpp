// The tables as a user sees them: the model's rows served by the
// framework's endpoint, read with curl and the viewer in other processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "agentfw/avo.h"
#include "juqtables/report_tables.h"
#include "model_fixture.h"
#include "vela_test/shell_command.h"

namespace juqtables_test {
namespace {

const std::string viewer = std::string(VELA_BINARY_DIR) + "/bin/agentfw-view";

using Ran = vela_test::ShellResult;

Ran run(const std::string& command) { return vela_test::runShell(command); }

template <typename Condition>
bool waitFor(Condition condition) {
  return vela_test::waitUntil(condition, std::chrono::seconds(30));
}

void loadTables() {
  for (juqtables::RegisterFunction registerTable : juqtables::kStartupOrder) registerTable();
}

class JuqHttpView : public ModelFixture {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("juqtables_http_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("AGENTFW_RUN_DIR", folder_.c_str(), 1);
    setenv("AGENTFW_LOG_DIR", folder_.c_str(), 1);
    setenv("AGENTFW_PORT", "0", 1);
    unsetenv("PYLNODENAME");
    ModelFixture::SetUp();
    services_.limits["Billing"] = {2, 3};
    hoz::StatBEItem* billing = addElement("Billing");
    billing->Lock();
    billing->ActiveServices = 2;
    billing->Unlock();
    addElement("Shipping");
    AVO_RegisterAgentLoader(loadTables);
    agent_thread_ = std::thread([this] {
      char name[] = "juqtables_test";
      char* argv[] = {name, nullptr};
      result_ = fydmain(1, argv);
      returned_ = true;
    });
    const auto portFile = folder_ / "juqtables_test.port";
    ASSERT_TRUE(waitFor([&] { return returned_ || std::filesystem::exists(portFile); }));
    ASSERT_FALSE(returned_) << "fydmain returned " << result_;
    ASSERT_TRUE(waitFor([&] {
      std::ifstream(portFile) >> port_;
      return port_ > 0;
    }));
  }
  void TearDown() override {
    if (agent_thread_.joinable()) {
      AVO_Shutdown(1);
      agent_thread_.join();
    }
    ModelFixture::TearDown();
    for (const char* name : {"AGENTFW_RUN_DIR", "AGENTFW_LOG_DIR", "AGENTFW_PORT"}) unsetenv(name);
    std::filesystem::remove_all(folder_);
  }
  Ran get(const std::string& path) {
    return run("curl -s -g 'http://127.0.0.1:" + std::to_string(port_) + path + "'");
  }

  std::filesystem::path folder_;
  std::thread agent_thread_;
  std::atomic<bool> returned_{false};
  std::atomic<int> result_{-1};
  int port_ = 0;
};

TEST_F(JuqHttpView, TheServerStatusRowsReachCurlAndTheViewer) {
  const Ran tables = get("/tables");
  ASSERT_EQ(tables.status, 0) << tables.output;
  EXPECT_NE(tables.output.find(R"({"name":"JUQ.INFO","columns":[)"
                               R"({"name":"originnode","type":"text","offset":0,"width":64},)"
                               R"({"name":"request","type":"text","offset":64,"width":255},)"
                               R"({"name":"response","type":"text","offset":319,"width":255}]})"),
            std::string::npos)
      << tables.output;

  const Ran rows = get("/tables/JUQ.SVRSTATUS?STATUS=3");
  ASSERT_EQ(rows.status, 0) << rows.output;
  EXPECT_NE(rows.output.find(R"("buselmt":"Billing")"), std::string::npos) << rows.output;
  EXPECT_NE(rows.output.find(R"("actprocs":2,"minprocs":2,"maxprocs":3)"), std::string::npos)
      << rows.output;
  EXPECT_NE(rows.output.find(R"("status":3})"), std::string::npos) << rows.output;
  EXPECT_EQ(rows.output.find("Shipping"), std::string::npos) << rows.output;

  const Ran metrics = get("/metrics");
  ASSERT_EQ(metrics.status, 0);
  EXPECT_NE(metrics.output.find("# TYPE juq_svrstatus_status gauge"), std::string::npos)
      << metrics.output;

  const Ran view = run(viewer + " --agent juqtables_test JUQ.SVRSTATUS");
  ASSERT_EQ(view.status, 0) << view.output;
  EXPECT_EQ(view.output.rfind("originnode", 0), 0u) << view.output;
  EXPECT_NE(view.output.find("Billing"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("Shipping"), std::string::npos) << view.output;
}

// The info table answers its question only under its own operator, which
// the query names after the column.
TEST_F(JuqHttpView, TheInfoTableAnswersTheFlowQuestionOverHttp) {
  agent_.setFlows({"Billing", "Shipping"});
  const Ran flows = get("/tables/JUQ.INFO?request:10=BusinessFlow");
  ASSERT_EQ(flows.status, 0) << flows.output;
  const std::string node = AVO_GetOriginnode();
  EXPECT_EQ(flows.output, R"({"table":"JUQ.INFO","rows":[)"
                          R"({"originnode":")" +
                              node +
                              R"(","request":"BusinessFlow","response":"Billing"},)"
                              R"({"originnode":")" +
                              node + R"(","request":"BusinessFlow","response":"Shipping"}]})");
  EXPECT_EQ(get("/tables/JUQ.INFO?request=BusinessFlow").output,
            R"({"table":"JUQ.INFO","rows":[]})");
  const Ran view =
      run(viewer + " --agent juqtables_test --filter request:10=businessflow JUQ.INFO");
  ASSERT_EQ(view.status, 0) << view.output;
  EXPECT_NE(view.output.find("businessflow"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("Shipping"), std::string::npos) << view.output;
}

}  // namespace
}  // namespace juqtables_test
