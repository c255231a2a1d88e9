// Storage queues through the exports, on the loopback transport.
#include <cstring>
#include <string>

#include "api/tests/api_fixture.h"
#include "api/tests/query_reader.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ApiStorageQueueTest : public ApiTest {
 protected:
  void SetUp() override {
    client_ = openClient();
    track(client_);
  }

  static PYLSTORQUEUEDEF definition(const char* name, uint32_t options = 0) {
    PYLSTORQUEUEDEF queue{};
    queue.Signature = PYLSTORQUEUEDEF_SIGNATURE;
    queue.Version = 2;
    queue.Options = options;
    std::strcpy(queue.QueueName, name);
    return queue;
  }

  std::string themeId(HTHEME theme) {
    PYLBUFFER result{0, 0, nullptr};
    EXPECT_EQ(pylQueryTheme(client_, theme, PYLQTOPT_THEMEID, &result), 1) << lastError().text;
    const std::vector<QueryItem> items = queryItems(result);
    pylFreeBuffer(client_, &result);
    return items.empty() ? std::string() : items[0].data;
  }

  HPYL client_ = 0;
};

TEST_F(ApiStorageQueueTest, GeneratedNamesTakeTenCharactersBeforeTheStar) {
  PYLSTORQUEUEDEF ten = definition("ABCDEFGHIJ*");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(client_, &ten, &queue), 1) << lastError().text;
  EXPECT_NE(queue, 0u);
  EXPECT_EQ(std::string(ten.QueueName).rfind("ABCDEFGHIJ/STG/", 0), 0u) << ten.QueueName;
  EXPECT_EQ(std::string(ten.QueueName).find('*'), std::string::npos);
  EXPECT_EQ(pylCloseStorageQueue(client_, &queue), 1) << lastError().text;
  EXPECT_EQ(queue, 0u);
  for (const char* refused : {"ABCDEFGHIJK*", "AB*CD"}) {
    PYLSTORQUEUEDEF bad = definition(refused);
    EXPECT_EQ(pylOpenStorageQueue(client_, &bad, &queue), 0);
    const LastError error = lastError();
    EXPECT_EQ(error.returnCode, PYLRC_INVALID_QNAME);
    EXPECT_EQ(error.position, 3);
    EXPECT_EQ(error.text, "* must be the last char in name and name must be less than 10 chars");
  }
  PYLSTORQUEUEDEF wrong = definition("Q");
  wrong.Version = 3;
  EXPECT_EQ(pylOpenStorageQueue(client_, &wrong, &queue), 0);
  EXPECT_EQ(lastError().position, 1);
  EXPECT_EQ(pylOpenStorageQueue(client_, &ten, nullptr), 0);
  EXPECT_EQ(lastError().text, "NULL HSTOREQ handle pointer");
}

TEST_F(ApiStorageQueueTest, ThemelessPutIsFoundByItsTheme) {
  PYLSTORQUEUEDEF store = definition("APISTORE");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(client_, &store, &queue), 1) << lastError().text;
  PYLMSG message = textMessage("kept");
  HTHEME theme = 0;
  PYLSYNC sync = localSync();
  ASSERT_EQ(pylPutToStorageQueue(client_, queue, &message, nullptr, &sync, &theme), 1)
      << lastError().text;
  ASSERT_NE(theme, 0u);
  const std::string id = themeId(theme);
  ASSERT_EQ(id.size(), 24u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(message.MsgId), 24), id);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(message.CorrelId), 24), id);
  ASSERT_EQ(pylCommit(client_, &sync), 1) << lastError().text;

  char buffer[256];
  PYLMSG got = textMessage("");
  got.MsgBuffer = PYLBUFFER{0, sizeof buffer, buffer};
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = PYLGOPT_USETHEME | PYLGOPT_CLOSETHEME;
  options.WaitLen = 0;
  ASSERT_EQ(pylGetFromStorageQueue(client_, queue, &got, &options, &sync, &theme), 1)
      << lastError().text;
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(got.MsgLen)), "kept");
  EXPECT_EQ(theme, 0u) << "closed after the get";
  ASSERT_EQ(pylCommit(client_, &sync), 1);
  EXPECT_EQ(pylCloseStorageQueue(client_, &queue), 1);
}

TEST_F(ApiStorageQueueTest, BrowseNeedsTheQueueOpenedForIt) {
  PYLSTORQUEUEDEF store = definition("APIBROWSE", PYLSQOPT_OUTPUT | PYLSQOPT_INPUT);
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(client_, &store, &queue), 1) << lastError().text;
  char buffer[64];
  PYLMSG got = textMessage("");
  got.MsgBuffer = PYLBUFFER{0, sizeof buffer, buffer};
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = PYLGOPT_PEEKFIRST;
  options.WaitLen = 0;
  EXPECT_EQ(pylGetFromStorageQueue(client_, queue, &got, &options, nullptr, nullptr), 0);
  const LastError error = lastError();
  EXPECT_EQ(error.returnCode, PYLRC_INVALID_OPTIONS);
  EXPECT_EQ(error.text, "Q not opened for browse");
  EXPECT_EQ(pylCloseStorageQueue(client_, &queue), 1);
  EXPECT_EQ(pylCloseStorageQueue(client_, nullptr), 0);
  EXPECT_EQ(lastError().text, "NULL HSTOREQ handle pointer");
}

TEST_F(ApiStorageQueueTest, DeleteNamesTheQueueOnTheElementsOwnQueueManager) {
  PYLSTORQUEUEDEF work = definition("WORK");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(client_, &work, &queue), 1) << lastError().text;
  EXPECT_EQ(pylCloseStorageQueue(client_, &queue), 1);
  // The open made WORK@QMA@NETA@MQSeries: the delete finds it once.
  ASSERT_EQ(pylDeleteStorageQueue(client_, &work), 1) << lastError().text;
  EXPECT_EQ(pylDeleteStorageQueue(client_, &work), 0);
  EXPECT_EQ(lastError().text, "Unknown queue");
  PYLSTORQUEUEDEF noVersion = definition("WORK");
  noVersion.Version = 0;
  EXPECT_EQ(pylDeleteStorageQueue(client_, &noVersion), 0);
  EXPECT_EQ(lastError().text, "Invalid Signature/Version on PYLSTORQUEUEDEF structure");
}

TEST_F(ApiStorageQueueTest, DeleteOnCloseDeletesTheQueue) {
  PYLSTORQUEUEDEF temporary = definition("APITEMP", PYLSQOPT_DELETE_ON_CLOSE);
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(client_, &temporary, &queue), 1) << lastError().text;
  ASSERT_EQ(pylCloseStorageQueue(client_, &queue), 1) << lastError().text;
  EXPECT_EQ(queue, 0u);
  EXPECT_EQ(pylDeleteStorageQueue(client_, &temporary), 0) << "already gone";
  EXPECT_EQ(lastError().text, "Unknown queue");
}

TEST_F(ApiStorageQueueTest, QueueManagerAndPurgeChecks) {
  EXPECT_EQ(pylSPIQmgrConnect(client_, nullptr), 0);
  EXPECT_EQ(lastError().text, "NULL PYLQMGRDEF structure pointer supplied");
  PYLQMGRDEF manager{PYLQMGRDEF_SIGNATURE, 2, 1, 0, "QMB"};
  EXPECT_EQ(pylSPIQmgrConnect(client_, &manager), 0);
  EXPECT_EQ(lastError().text, "Invalid Signature/Version on supplied PYLQMGRDEF structure");
  EXPECT_EQ(pylSPIPurgeQToEMS(client_, nullptr), 0);
  EXPECT_EQ(lastError().text, "Q Name pointer is NULL");
}

}  // namespace
}  // namespace pyl::test
