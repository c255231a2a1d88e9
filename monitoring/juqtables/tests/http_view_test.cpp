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
#include <regex>
#include <string>
#include <thread>

#include "agentfw/avo.h"
#include "hozbase/anchor_ref.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "juqtables/report_tables.h"
#include "model_fixture.h"
#include "performance/perf_list.h"
#include "performance/perf_record.h"
#include "performance/tests/perf_records.h"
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

// Drops the return codes, unlike ModelFixture::SetUp, which asserts that each registration gives
// 0.
void loadTables() {
  for (juqtables::RegisterFunction registerTable : juqtables::kStartupOrder) registerTable();
}

// Runs the agent's main function on a thread of the test process, so a test can change the model
// directly while curl and the viewer read it over HTTP as child processes.
class JuqHttpView : public ModelFixture {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's port files
    // and logs.
    folder_ =
        std::filesystem::temp_directory_path() / ("juqtables_http_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    // The environment is set before the thread starts, because changing it while another thread
    // reads it is a data race. The viewer inherits these values as a child process.
    setenv("AGENTFW_RUN_DIR", folder_.c_str(), 1);
    setenv("AGENTFW_LOG_DIR", folder_.c_str(), 1);
    // Port 0 asks the system for a free port; the number really in use is read back from the port
    // file below.
    setenv("AGENTFW_PORT", "0", 1);
    unsetenv("PYLNODENAME");
    ModelFixture::SetUp();
    // Billing gets limits 2 to 3 through BindingServices::ReadStart. Shipping has no entry and
    // takes the base class answer.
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
      // The result is stored before the flag, so a waiter that sees returned_ set also reads the
      // final result.
      result_ = fydmain(1, argv);
      returned_ = true;
    });
    const auto portFile = folder_ / "juqtables_test.port";
    // Watching returned_ as well ends the wait at once when fydmain gives up early, instead of
    // after 30 seconds, and the next assertion can show its result.
    ASSERT_TRUE(waitFor([&] { return returned_ || std::filesystem::exists(portFile); }));
    ASSERT_FALSE(returned_) << "fydmain returned " << result_;
    ASSERT_TRUE(waitFor([&] {
      // The file may exist before its number is written. An empty file leaves port_ at 0, so it is
      // opened and read again until a positive number comes out.
      std::ifstream(portFile) >> port_;
      return port_ > 0;
    }));
  }
  void TearDown() override {
    // This also runs after a SetUp that failed, perhaps before the thread existed. A started
    // thread must be joined, since destroying a joinable std::thread ends the process, and joined
    // before the base TearDown frees the model it serves.
    if (agent_thread_.joinable()) {
      AVO_Shutdown(1);
      agent_thread_.join();
    }
    ModelFixture::TearDown();
    for (const char* name : {"AGENTFW_RUN_DIR", "AGENTFW_LOG_DIR", "AGENTFW_PORT"}) unsetenv(name);
    std::filesystem::remove_all(folder_);
  }
  // The single quotes keep the shell away from ? and &, so a path must not contain one itself; -g
  // stops curl from expanding brackets and braces. Without -f curl exits with 0 even on an HTTP
  // error, so tests must check the body as well as the status.
  Ran get(const std::string& path) {
    return run("curl -s -g 'http://127.0.0.1:" + std::to_string(port_) + path + "'");
  }

  std::filesystem::path folder_;
  std::thread agent_thread_;
  std::atomic<bool> returned_{false};
  std::atomic<int> result_{-1};
  int port_ = 0;
};

// Billing, with 2 active services and limits 2 to 3, passes the STATUS=3 filter and Shipping does
// not. The viewer run has no filter and must show both.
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
  // Searching backwards from position 0 can match at the very start alone, so this checks that the
  // output begins with the header.
  EXPECT_EQ(view.output.rfind("originnode", 0), 0u) << view.output;
  EXPECT_NE(view.output.find("Billing"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("Shipping"), std::string::npos) << view.output;
}

// The info table answers its question only under its own operator, which
// the query names after the column.
TEST_F(JuqHttpView, TheInfoTableAnswersTheFlowQuestionOverHttp) {
  // The agent is already serving, so the names change under the mutex in TestReportAgent. They are
  // listed in the order given here, which the exact comparison below relies on.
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
  // A plain = is not the request operator, so the table keeps no question and the answer is a
  // valid, empty row list.
  EXPECT_EQ(get("/tables/JUQ.INFO?request=BusinessFlow").output,
            R"({"table":"JUQ.INFO","rows":[]})");
  // The question matches in any letter case, and the row repeats it as it was typed.
  const Ran view =
      run(viewer + " --agent juqtables_test --filter request:10=businessflow JUQ.INFO");
  ASSERT_EQ(view.status, 0) << view.output;
  EXPECT_NE(view.output.find("businessflow"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("Shipping"), std::string::npos) << view.output;
}

// Sizes in hundredths of a byte pass 2^31 at 21.5 MB: two requests of
// 40 MB, taken by the model as the channel hands them over, are shown as
// the unsigned numbers they are in every view and compared so in filters.
TEST_F(JuqHttpView, CountsPastTwoToTheThirtyOneAreShownUnsigned) {
  // The hooks are process-wide; ModelFixture::TearDown sets them back to empty ones.
  hoz::InstallModelHooks();
  hoz::StatBEItem* element = addElement("Sizes");
  auto* ref = new hoz::AnchorRef;
  ref->service = hoz::testing::PerfService(900, true);
  // No attached service: kept as an ended one whose data stays readable.
  ref->EndTime = hoz::CurrentTime();
  ref->retaininterval = 86400;
  ref->performance = hoz::NewPerfList();
  hoz::testing::PerfSample request;
  request.msgKind = 1;
  request.msgSize = 40000000;
  request.businessService = "Bulk";
  const std::vector<unsigned char> bytes = hoz::testing::PerfBytes(request);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(ref->performance->UpdatePerfData(
                  *ref, hoz::PerfRecord(bytes.data(), static_cast<uint32_t>(bytes.size())),
                  hoz::ZeroTime(), 0),
              1);
  // The reference is complete before it is linked, and the list and flag change under the
  // element's lock, because the agent thread may sample the element at the same moment.
  element->Lock();
  ref->elementItem.AddToList(&element->anchorList, 0, ref);
  element->OnlineFlag = 1;
  element->Unlock();

  // Both requests have the same size, so average, minimum and maximum agree: 40,000,000 bytes *
  // 100 = 4,000,000,000, which fits 32 unsigned bits (up to 4,294,967,295) but not 32 signed ones.
  const Ran json = get("/tables/JUQ.MSGSIZE?buselmt=Sizes&busservc=Bulk");
  ASSERT_EQ(json.status, 0) << json.output;
  EXPECT_NE(json.output.find(R"("avgreqmsiz":4000000000,"minreqmsiz":4000000000,)"
                             R"("maxreqmsiz":4000000000,)"),
            std::string::npos)
      << json.output;
  EXPECT_NE(json.output.find(R"("totreqmsiz":40000000,)"), std::string::npos) << json.output;

  struct Filter {
    const char* query;
    bool rows;
  };
  // Read as signed, the stored value would be -294,967,296: the first filter would then lose the
  // row and the second, whose bound is 2^31, would wrongly keep it.
  for (const Filter& f :
       {Filter{"avgreqmsiz:gt=3000000000", true}, Filter{"avgreqmsiz:lt=2147483648", false},
        Filter{"avgreqmsiz=4000000000", true}}) {
    const Ran filtered = get(std::string("/tables/JUQ.MSGSIZE?buselmt=Sizes&") + f.query);
    ASSERT_EQ(filtered.status, 0) << filtered.output;
    // The left side is true when the row list is not empty.
    EXPECT_EQ(filtered.output.find("\"rows\":[]") == std::string::npos, f.rows)
        << f.query << ": " << filtered.output;
  }
  // 4294967296 is 2^32, one past the largest value the column holds, and -1 lies below the
  // smallest. Both must be refused, not wrapped round to 0 and 4294967295.
  EXPECT_NE(get("/tables/JUQ.MSGSIZE?avgreqmsiz=4294967296").output.find("takes a number"),
            std::string::npos);
  EXPECT_NE(get("/tables/JUQ.MSGSIZE?avgreqmsiz=-1").output.find("takes a number"),
            std::string::npos);

  const Ran metrics = get("/metrics");
  // The newlines at both ends tie the match to one whole line, so a longer number that merely
  // starts with these digits does not pass.
  EXPECT_TRUE(std::regex_search(
      metrics.output,
      std::regex("\njuq_msgsize_avgreqmsiz\\{[^}]*busservc=\"Bulk\"[^}]*\\} 4000000000\n")))
      << metrics.output;
  const Ran view = run(viewer + " --agent juqtables_test --filter buselmt=Sizes " +
                       "--columns busservc,avgreqmsiz JUQ.MSGSIZE");
  ASSERT_EQ(view.status, 0) << view.output;
  EXPECT_TRUE(std::regex_search(view.output, std::regex("\nBulk +4000000000\n"))) << view.output;
  // This is 4000000000 - 2^32, the text a signed print would give.
  EXPECT_EQ(view.output.find("-294967296"), std::string::npos) << view.output;
}

}  // namespace
}  // namespace juqtables_test
