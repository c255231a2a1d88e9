// Storage queues through the exports, on the loopback transport.
#include <cstring>
#include <string>

#include "api/tests/api_fixture.h"
#include "api/tests/query_reader.h"
#include "core/tests/failure_records.h"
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

  static PYLGETOPT getOptions(uint32_t bits) {
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    options.ReceiveOptions = bits;
    options.WaitLen = 0;
    return options;
  }

  // Stores data, committed.
  void store(HSTOREQ queue, const std::string& data) {
    PYLMSG message = textMessage(data.c_str());
    PYLSYNC sync = localSync();
    ASSERT_EQ(pylPutToStorageQueue(client_, queue, &message, nullptr, &sync, nullptr), 1)
        << lastError().text;
    ASSERT_EQ(pylCommit(client_, &sync), 1) << lastError().text;
  }

  // Takes the next message, committed when it came.
  int32_t take(HSTOREQ queue, PYLMSG& message, uint32_t bits) {
    PYLGETOPT options = getOptions(bits);
    PYLSYNC sync = localSync();
    const int32_t got = pylGetFromStorageQueue(client_, queue, &message, &options, &sync, nullptr);
    if (got) {
      EXPECT_EQ(pylCommit(client_, &sync), 1) << lastError().text;
    }
    return got;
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

// A get the library may allocate for takes a message larger than the
// caller's buffer in one call, into a library buffer, and its refusal on
// the way leaves no failure-trace dump; a get that may not allocate is
// refused with the length it needs, and that refusal is dumped.
TEST_F(ApiStorageQueueTest, AGetThatMayAllocateTakesALargeMessageInOneCallWithoutADump) {
  PrivateFailureRecords records;
  PYLSTORQUEUEDEF definitionOfQueue = definition("APIGROW");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylOpenStorageQueue(client_, &definitionOfQueue, &queue), 1) << lastError().text;
  std::string large(200 * 1024, 'x');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
  char own[16];
  PYLMSG small = textMessage("");
  // A library buffer that is too small for the large message.
  store(queue, "tiny");
  ASSERT_EQ(take(queue, small, PYLGOPT_AUTOALLOC), 1) << lastError().text;
  ASSERT_EQ(small.MsgBuffer.Status, PYLBUFFER_LIBRARY);
  ASSERT_EQ(std::string(static_cast<char*>(small.MsgBuffer.pBuffer), 4), "tiny");
  const struct {
    const char* name;
    PYLBUFFER buffer;
    uint32_t bits;
  } cases[] = {
      {"the option, the caller's buffer", PYLBUFFER{0, sizeof own, own}, PYLGOPT_AUTOALLOC},
      {"the option, no buffer", PYLBUFFER{0, 0, nullptr}, PYLGOPT_AUTOALLOC},
      {"a library buffer already", small.MsgBuffer, 0},
  };
  for (const auto& c : cases) {
    store(queue, large);
    PYLMSG got = textMessage("");
    got.MsgBuffer = c.buffer;
    ASSERT_EQ(take(queue, got, c.bits), 1) << c.name << ": " << lastError().text;
    EXPECT_EQ(got.MsgLen, static_cast<int32_t>(large.size())) << c.name;
    EXPECT_EQ(got.MsgBuffer.Status, PYLBUFFER_LIBRARY) << c.name;
    ASSERT_GE(got.MsgBuffer.BufLen, large.size()) << c.name;
    EXPECT_EQ(std::string(static_cast<char*>(got.MsgBuffer.pBuffer), large.size()), large)
        << c.name;
    EXPECT_EQ(lastError().returnCode, 0u) << c.name;
    EXPECT_EQ(pylFreeBuffer(client_, &got.MsgBuffer), 1) << c.name << ": " << lastError().text;
  }
  EXPECT_EQ(records.dumps(), 0u);
  store(queue, large);
  PYLMSG refused = textMessage("");
  refused.MsgBuffer = PYLBUFFER{0, sizeof own, own};
  EXPECT_EQ(take(queue, refused, 0), 0);
  EXPECT_EQ(lastError().returnCode, PYLRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(refused.MsgLen, static_cast<int32_t>(large.size()));
  EXPECT_EQ(refused.MsgBuffer.pBuffer, own);
  EXPECT_EQ(records.dumps(), 1u);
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
