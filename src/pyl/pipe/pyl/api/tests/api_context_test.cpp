// Context and service queries through the exports.
#include <cstring>
#include <string>
#include <thread>

#include "api/tests/api_fixture.h"
#include "api/tests/query_reader.h"
#include "core/connection.h"
#include "core/exit_registry.h"
#include "pyl/pyl_connection_state.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ApiContextTest : public ApiTest {
 protected:
  void SetUp() override {
    client_ = openClient();
    track(client_);
  }
  HPYL client_ = 0;
};

std::string text(const QueryItem& item) { return std::string(item.data.c_str()); }

TEST_F(ApiContextTest, RouteItemsComeQueueFirst) {
  PYLBUFFER result{0, 0, nullptr};
  ASSERT_EQ(pylQueryContext(client_, 0x07, &result), 1) << lastError().text;
  const std::vector<QueryItem> items = queryItems(result);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].type, PYLQCOPT_SUBNET);
  EXPECT_EQ(text(items[0]), "NETA@MQSeries");
  EXPECT_EQ(items[1].type, PYLQCOPT_QUEUE);
  EXPECT_EQ(text(items[1]), "ACQ");
  EXPECT_EQ(items[2].type, PYLQCOPT_QMGR);
  EXPECT_EQ(text(items[2]), "QMA");
  for (const QueryItem& item : items) EXPECT_EQ(item.data.size(), 132u);
  EXPECT_EQ(pylFreeBuffer(client_, &result), 1);
}

TEST_F(ApiContextTest, ElementTypeAndUnknownOptions) {
  PYLBUFFER result{0, 0, nullptr};
  for (uint32_t options : {0u, 0x100u}) {
    EXPECT_EQ(pylQueryContext(client_, options, &result), 0);
    EXPECT_EQ(lastError().text, "Unknown Query Context option");
  }
  ASSERT_EQ(pylQueryContext(client_, 0x110, &result), 1);
  const std::vector<QueryItem> items = queryItems(result);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].type, PYLQCOPT_ELEMENTTYPE);
  EXPECT_EQ(wordAt(items[0].data.data(), 0), 3u);
  EXPECT_EQ(wordAt(result.pBuffer, 12), 36u);
  EXPECT_EQ(pylQueryContext(client_, 0x10, nullptr), 0);
  EXPECT_EQ(pylFreeBuffer(client_, &result), 1);
}

// Every exit node of the connection's chains. Which optional exits (the XML
// routing exit) a client gets depends on the libraries built.
uint32_t chainedExits(HPYL handle) {
  uint32_t count = 0;
  for (const PylExitChain& chain : resolveConnection(handle)->exits.chains)
    for (const PylExitNode* node = chain.head; node; node = node->next) ++count;
  return count;
}

TEST_F(ApiContextTest, EveryItemWithTheExitList) {
  const uint32_t exitCount = chainedExits(client_);
  ASSERT_GE(exitCount, 2u) << "the directory exit and the transport at least";
  const uint32_t exitListSize = 4 + 12 * exitCount;
  PYLBUFFER result{0, 0, nullptr};
  ASSERT_EQ(pylQueryContext(client_, 0xFF, &result), 1) << lastError().text;
  // Seven fixed items (three texts, the application definition, three
  // words) with their headers, then the exit list.
  EXPECT_EQ(wordAt(result.pBuffer, 12), 972u + exitListSize);
  const std::vector<QueryItem> items = queryItems(result);
  ASSERT_EQ(items.size(), 8u);
  const QueryItem& appDef = items[3];
  EXPECT_EQ(appDef.data.size(), 420u);
  EXPECT_EQ(wordAt(appDef.data.data(), 0), PYLAPPDEF_SIGNATURE);
  EXPECT_EQ(std::string(appDef.data.c_str() + 8), "APICLIENT");
  const std::string& exits = items[7].data;
  ASSERT_EQ(exits.size(), exitListSize);
  EXPECT_EQ(wordAt(exits.data(), 0), exitCount);
  EXPECT_EQ(wordAt(exits.data(), 4), PYLXTYPE_ROUTER) << "the directory exit comes first";
  EXPECT_EQ(wordAt(exits.data(), 16), PYLXTYPE_TRANSPORT) << "then the transport";
  for (uint32_t i = 2; i < exitCount; ++i)
    EXPECT_EQ(wordAt(exits.data(), 4 + 12 * i), PYLXTYPE_WEB) << "only web exits follow";
  EXPECT_EQ(pylFreeBuffer(client_, &result), 1);
}

PYLQUERYOPT_1 serviceQuery(const char* service) {
  PYLQUERYOPT_1 options{};
  options.Signature = PYLQUERYOPT_SIGNATURE;
  options.Version = 1;
  options.Options = PYLQOPT_SERVICEWF;
  options.Service.Signature = PYLSERVICE_SIGNATURE;
  options.Service.Version = 1;
  std::strcpy(options.Service.ServiceName, service);
  return options;
}

TEST_F(ApiContextTest, ServiceWorkflowWithoutTheReturnHop) {
  PYLQUERYOPT_1 options = serviceQuery("TWOHOPSVC");
  PYLQUERYRES_1 result{PYLQUERYRES_SIGNATURE, 1, 0, nullptr};
  PYLBUFFER buffer{0, 0, nullptr};
  ASSERT_EQ(pylQuery(client_, &options, &result, &buffer), 1) << lastError().text;
  EXPECT_EQ(buffer.BufLen, 2700u);
  EXPECT_EQ(buffer.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(result.ResultFlags, PYLQRES_SERVICEWF);
  EXPECT_EQ(result.pWorkflow, buffer.pBuffer);
  const auto* flow = static_cast<const PYLWFLOW_5*>(buffer.pBuffer);
  EXPECT_EQ(flow->RouteCount, 2u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_NE(pylWorkflowRoute(flow, i)->Type, PYL_APPTYPE_CLIENT);
  EXPECT_EQ(pylQuery(client_, &options, &result, &buffer), 0) << "the descriptor holds a block";
  EXPECT_EQ(lastError().position, 3);
  EXPECT_EQ(pylFreeBuffer(client_, &buffer), 1);
  options.Options = 0x02;
  ASSERT_EQ(pylQuery(client_, &options, &result, &buffer), 1);
  EXPECT_EQ(buffer.BufLen, 0u);
  EXPECT_EQ(result.ResultFlags, 0u);
  EXPECT_EQ(pylFreeBuffer(client_, &buffer), 1);
}

TEST_F(ApiContextTest, ServiceQueryChecks) {
  PYLQUERYOPT_1 options = serviceQuery("TWOHOPSVC");
  PYLQUERYRES_1 result{PYLQUERYRES_SIGNATURE, 1, 0, nullptr};
  PYLBUFFER buffer{0, 0, nullptr};
  EXPECT_EQ(pylQuery(client_, nullptr, &result, &buffer), 0);
  EXPECT_EQ(lastError().text, "Query option structure not valid");
  PYLERROR status{};
  pylGetLastError(&status);
  EXPECT_EQ(status.Status & PYLERRSTAT_SUB, 0u);
  EXPECT_EQ(pylQuery(client_, &options, nullptr, &buffer), 0);
  EXPECT_EQ(lastError().position, 2);
  options.Options = 0;
  EXPECT_EQ(pylQuery(client_, &options, &result, &buffer), 0);
  EXPECT_EQ(lastError().text, "No query option selected");
  options = serviceQuery("");
  EXPECT_EQ(pylQuery(client_, &options, &result, &buffer), 0);
  EXPECT_EQ(lastError().text, "Service data not valid");
  EXPECT_EQ(buffer.pBuffer, nullptr);
}

// Whether a connection exists is answered on any thread, until it ends,
// and leaves the asking thread's last error alone.
TEST_F(ApiContextTest, AConnectionExistsOnEveryThreadUntilItEnds) {
  HPYL ended = openClient();
  ASSERT_NE(ended, 0u);
  const HPYL endedHandle = ended;
  EXPECT_EQ(pylConnectionExists(client_), 1);
  int32_t seenElsewhere = 0;
  uint32_t errorBefore = 0;
  uint32_t errorAfter = 0;
  std::thread([&] {
    PYLSYNC sync = localSync();
    EXPECT_EQ(pylCommit(client_, &sync), 0);
    errorBefore = lastError().returnCode;
    seenElsewhere = pylConnectionExists(client_);
    errorAfter = lastError().returnCode;
  }).join();
  EXPECT_EQ(seenElsewhere, 1);
  EXPECT_EQ(errorBefore, PYLRC_INVALID_CONTEXT);
  EXPECT_EQ(errorAfter, errorBefore);
  ASSERT_EQ(pylTerminate(&ended), 1) << lastError().text;
  EXPECT_EQ(pylConnectionExists(endedHandle), 0);
  EXPECT_EQ(pylConnectionExists(0), 0);
  EXPECT_EQ(pylConnectionExists(endedHandle ^ 0x10000u), 0);
  EXPECT_EQ(pylConnectionExists(client_), 1);
}

}  // namespace
}  // namespace pyl::test
