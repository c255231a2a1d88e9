// A client's exporter and responder against a far echo server: the put
// options of each put, the order of a transaction's events, the delivery of
// stored messages after a restart, the purge, and the responses found
// through their theme.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pylxtra/no_room_reason.h"
#include "pylxtra/pyl_error_codes.h"
#include "roles/tests/role_fixture.h"
#include "roles/threads/exporter.h"
#include "roles/threads/responder.h"
#include "roles/threads/role_messages.h"

namespace {

using namespace yix_test;

using RecordingExporter = RecordingPuts<yixExporter>;

class ClientRolesTest : public RoleTest {
 protected:
  void TearDown() override {
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
    RoleTest::TearDown();
  }
  // Names the connector, so that jettisons reach the exception service.
  static void nameConnector() {
    yixExcept::instance().setConnector("YIXRLCONN", "", false, nullptr);
  }
  void startRecordingClient(int mode) {
    client_ = std::make_unique<yixClient>(clientConfig_, mode, &sink_, descriptor_.get(),
                                          replacing(yixRole::Exporter, &exporter_));
    ASSERT_TRUE(client_->running());
    ASSERT_EQ(0, client_->event(new yixStartEvent));
  }
  static std::unique_ptr<yixVelaMessage> message(yix_cid_type kind, const std::string& data,
                                                 const char* service = "YIXRLPEERSVC") {
    auto made = std::make_unique<yixVelaMessage>();
    made->setVelaMsg(kind, data.data(), static_cast<uint32_t>(data.size()), service);
    return made;
  }
  std::vector<std::string> repliesFor(int type) {
    std::vector<std::string> tids;
    for (const auto& p : sink_.ofType(type)) tids.push_back(p.tid);
    return tids;
  }

  // An outbound transaction of one request, stored, then put and committed
  // by the exporter; the request lives as long as the test.
  void sendRequest(const std::string& tid, const std::string& data) {
    storeOutbound(tid);
    sent_.push_back(message(yixPlugInRequest, data));
    ASSERT_EQ(0, client_->event(work(4, tid, sent_.back().get())));
    ASSERT_EQ(0, client_->event(control(20, tid, 4)));
  }
  // A further transaction's response still arrives.
  void expectTheResponderGoesOn() {
    const size_t before = sink_.ofType(YIX_CLIENT_RESPONSE).size();
    ASSERT_NO_FATAL_FAILURE(sendRequest("T3", "three"));
    ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE, before + 1));
    EXPECT_EQ(std::vector<std::string>{"re:three"}, storedMessages("T3", yixClientResponse));
  }

  RecordingExporter* exporter_ = nullptr;
  std::vector<std::unique_ptr<yixVelaMessage>> sent_;
};

TEST_F(ClientRolesTest, TransactionPutsThenCommitsAndAnotherTidWaitsForTheCommit) {
  EchoServer peer("YIXRLPEERSERVER");
  storeOutbound("T1");
  storeOutbound("T2");
  startRecordingClient(3);
  auto one = message(yixPlugInRequest, "one");
  auto two = message(yixPlugInRequest, "two");
  auto gram = message(yixPlugInDatagram, "dg");
  auto other = message(yixPlugInRequest, "other");
  ASSERT_EQ(0, client_->event(work(4, "T1", one.get())));
  ASSERT_EQ(0, client_->event(work(4, "T2", other.get())));
  ASSERT_EQ(0, client_->event(work(4, "T1", two.get())));
  ASSERT_EQ(0, client_->event(work(5, "T1", gram.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 5));
  const std::string t1 = text(id("T1")), t2 = text(id("T2"));
  EXPECT_EQ((std::vector<std::string>{t1, t1, t1, t1, t2}), repliesFor(YIX_REPLY_DONE));
  EXPECT_EQ((std::vector<uint32_t>{0x40000050, 0x40000010, 0x40000250, 0x40000050}),
            exporter_->options());
  for (const auto& reply : sink_.ofType(YIX_REPLY_DONE)) {
    EXPECT_EQ(7u, reply.target);
    EXPECT_EQ(client_->identity(), reply.origin);
  }
  std::string agent;
  storedStatus("T1", &agent);
  EXPECT_EQ("C1", agent);
  // Only the commit sent the puts; the responses come back to the
  // responder, which finds T1 through their theme and stores them.
  ASSERT_TRUE(pollUntil([&] { return storedMessages("T1", yixClientResponse).size() == 2; }));
  auto responses = storedMessages("T1", yixClientResponse);
  std::sort(responses.begin(), responses.end());
  EXPECT_EQ((std::vector<std::string>{"re:one", "re:two"}), responses);
  EXPECT_EQ(uint32_t{yixXactResponse}, storedStatus("T1", &agent));
  EXPECT_EQ("C1", agent);
  ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE, 2));
  for (const auto& arrived : sink_.ofType(YIX_CLIENT_RESPONSE)) {
    EXPECT_EQ(t1, arrived.tid);
    EXPECT_FALSE(arrived.hasMessage);
  }
  ASSERT_TRUE(pollUntil([&] { return peer.served() == 3; }));
}

TEST_F(ClientRolesTest, DeliveryAfterRestartSendsDatagramsFirstAndAFailureKeepsEverything) {
  EchoServer peer("YIXRLPEERSERVER");
  storeOutbound("T1");
  storeOutbound("T2");
  for (const auto& [tid, service] : {std::pair{"T1", "YIXRLPEERSVC"}, {"T2", "YIXRLNOSUCHSVC"}}) {
    for (auto kind : {yixPlugInRequest, yixPlugInDatagram}) {
      auto stored = message(kind, kind == yixPlugInDatagram ? "dg" : "rq", service);
      stored->setTID(id(tid).data());
      ASSERT_EQ(0, front_->write(hpyl_, stored.get(), &sync_));
    }
  }
  ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  startRecordingClient(3);
  ASSERT_EQ(0, client_->event(control(YIX_DELIVER_MESSAGES, "T1", 0)));
  ASSERT_EQ(0, client_->event(control(YIX_DELIVER_MESSAGES, "T2", 0)));
  ASSERT_TRUE(sink_.waitFor(YIX_TRANSACTION_FAILURE));
  ASSERT_TRUE(pollUntil([&] { return exporter_->options().size() == 4; }));
  EXPECT_EQ((std::vector<uint32_t>{0x40000250, 0x40000050, 0x40000250, 0x40000050}),
            exporter_->options());
  // T1 went; T2's put failed: both its messages are stored again and the
  // transaction is marked failed.
  EXPECT_TRUE(storedMessages("T1", yixPlugInRequest).empty());
  EXPECT_TRUE(storedMessages("T1", yixPlugInDatagram).empty());
  EXPECT_EQ(std::vector<std::string>{"rq"}, storedMessages("T2", yixPlugInRequest));
  EXPECT_EQ(std::vector<std::string>{"dg"}, storedMessages("T2", yixPlugInDatagram));
  EXPECT_EQ(uint32_t{yixXactError}, storedStatus("T2"));
  EXPECT_EQ((std::vector<std::string>{text(id("T2"))}), repliesFor(YIX_TRANSACTION_FAILURE));
  EXPECT_TRUE(sink_.ofType(YIX_REPLY_DONE).empty());
  ASSERT_TRUE(pollUntil([&] { return peer.served() == 2; }));
  EXPECT_EQ((std::vector<std::string>{"dg", "rq"}), peer.data());
  EXPECT_EQ(2, clientConfig_->GetMsgsFlowed());
}

TEST_F(ClientRolesTest, DeliveryAskingForAJettisonSendsTheStoredMessagesToTheExceptionService) {
  nameConnector();
  storeOutbound("T1");
  for (auto kind : {yixPlugInRequest, yixPlugInDatagram}) {
    auto stored = message(kind, kind == yixPlugInDatagram ? "dg" : "rq");
    stored->setTID(id("T1").data());
    ASSERT_EQ(0, front_->write(hpyl_, stored.get(), &sync_));
  }
  ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  startRecordingClient(3);
  ASSERT_EQ(0, client_->event(control(YIX_DELIVER_MESSAGES, "T1", yixfwk::kDeliverByJettison)));
  ASSERT_TRUE(pollUntil([&] { return clientConfig_->GetMsgsSuppressed() == 2; }));
  EXPECT_TRUE(exporter_->options().empty());
  EXPECT_EQ(2u, exceptionTexts(hpyl_, "YIXRLEMSQ").size());
  EXPECT_TRUE(storedMessages("T1", yixPlugInRequest).empty());
  EXPECT_TRUE(storedMessages("T1", yixPlugInDatagram).empty());
  EXPECT_TRUE(sink_.ofType(YIX_TRANSACTION_FAILURE).empty());
}

// What an exporter's commit stores for the status it finds.
class CommitStatusTest : public ClientRolesTest,
                         public ::testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

TEST_P(CommitStatusTest, CommitStoresTheResponseStatusOnlyAfterRequestAndResponse) {
  const auto [found, stored] = GetParam();
  storeOutbound("T1", nullptr, found);
  startRecordingClient(3);
  auto one = message(yixPlugInRequest, "one");
  ASSERT_EQ(0, client_->event(work(4, "T1", one.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  EXPECT_EQ(stored, storedStatus("T1"));
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, CommitStatusTest,
    ::testing::Values(std::pair{uint32_t{yixXactReqResp}, uint32_t{yixXactResponse}},
                      std::pair{uint32_t{yixXactRequest}, uint32_t{yixXactCommit}},
                      std::pair{uint32_t{yixXactInit}, uint32_t{yixXactCommit}}));

TEST_F(ClientRolesTest, CompleteEventPurgesOnlyACompleteTransaction) {
  storeOutbound("T1", "C1", yixXactComplete);
  storeOutbound("T2", "C1", yixXactCommit);
  startRecordingClient(3);
  ASSERT_EQ(0, client_->event(control(YIX_TRANSACTION_COMPLETE, "T2", 0)));
  ASSERT_EQ(0, client_->event(control(YIX_TRANSACTION_COMPLETE, "T1", 0)));
  ASSERT_TRUE(pollUntil([&] { return storedStatus("T1") == 99; }));
  EXPECT_EQ(uint32_t{yixXactCommit}, storedStatus("T2"));
}

TEST_F(ClientRolesTest, ResponseOfAnotherClientsTransactionIsJettisonedAndTheResponderGoesOn) {
  nameConnector();
  storeOutbound("T1");
  startRecordingClient(3);
  auto one = message(yixPlugInRequest, "one");
  auto two = message(yixPlugInRequest, "two");
  ASSERT_EQ(0, client_->event(work(4, "T1", one.get())));
  ASSERT_EQ(0, client_->event(work(4, "T1", two.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 3));
  // Another client takes the transaction over before the response comes.
  changeStored("T1", [](yixTransaction& stored) { stored.setAgent("C2"); });
  // The far server answers only now, after the takeover.
  EchoServer peer("YIXRLPEERSERVER");
  // Both responses of the transaction reach the exception service.
  ASSERT_TRUE(sink_.waitFor(62, 2));
  const auto texts = exceptionTexts(hpyl_, "YIXRLEMSQ");
  ASSERT_EQ(2u, texts.size());
  for (const auto& text : texts)
    EXPECT_NE(std::string::npos, text.find("<TID: T1, agent: C2, created on ")) << text;
  // The other client's transaction stays as it was.
  std::string agent;
  EXPECT_EQ(uint32_t{yixXactCommit}, storedStatus("T1", &agent));
  EXPECT_EQ("C2", agent);
  EXPECT_TRUE(storedMessages("T1", yixClientResponse).empty());
  EXPECT_TRUE(sink_.ofType(YIX_CLIENT_RESPONSE).empty());
  expectTheResponderGoesOn();
}

// In the Asynchronous mode the responder stores each response as it arrives
// and goes on with the next; the plug-in's jettison of an earlier
// transaction's response holds that transaction until its commit.
TEST_F(ClientRolesTest, AsynchronousJettisonOfAnEarlierResponseIsCommittedByItsTransaction) {
  nameConnector();
  EchoServer peer("YIXRLPEERSERVER");
  startRecordingClient(3);
  ASSERT_NO_FATAL_FAILURE(sendRequest("T1", "one"));
  ASSERT_NO_FATAL_FAILURE(sendRequest("T2", "two"));
  ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE, 2));
  const std::vector<Posted> arrived = sink_.ofType(YIX_CLIENT_RESPONSE);
  const std::string earlier = arrived[0].tid;
  const std::string later = arrived[1].tid;
  ASSERT_EQ(text(id("T1")), earlier);
  const size_t done = sink_.ofType(YIX_REPLY_DONE).size();
  ASSERT_EQ(0, client_->event(jettison(earlier, 3)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, done + 1));
  ASSERT_EQ(0, client_->event(control(20, earlier, 3)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, done + 2));
  const std::vector<std::string> replies = repliesFor(YIX_REPLY_DONE);
  EXPECT_EQ((std::vector<std::string>{earlier, earlier}),
            std::vector<std::string>(replies.begin() + static_cast<long>(done), replies.end()));
  EXPECT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
  EXPECT_TRUE(storedMessages(earlier, yixClientResponse).empty());
  EXPECT_EQ(std::vector<std::string>{"re:two"}, storedMessages(later, yixClientResponse));
  expectTheResponderGoesOn();
}

// A message put straight to the client's reply queue: its theme names no
// transaction of the work queue.
void putStray(HPYL hpyl, PYLSYNC& sync) {
  PYLSTORQUEUEDEF queue{};
  queue.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  queue.Version = 2;
  queue.Options = PYLSQOPT_OUTPUT;
  std::snprintf(queue.QueueName, sizeof queue.QueueName, "YIXRLREPLY");
  HSTOREQ reply = 0;
  ASSERT_TRUE(pylOpenStorageQueue(hpyl, &queue, &reply)) << lastErrorText();
  std::string data = "stray";
  PYLMSG_3 stray = yixfwk::defaultMessage();
  stray.MsgLen = static_cast<int32_t>(data.size());
  stray.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
  ASSERT_TRUE(pylPutToStorageQueue(hpyl, reply, &stray, nullptr, &sync, nullptr))
      << lastErrorText();
  ASSERT_TRUE(pylCommit(hpyl, &sync));
  pylCloseStorageQueue(hpyl, &reply);
}

TEST_F(ClientRolesTest, ResponseNamingNoTransactionIsJettisonedAndTheResponderGoesOn) {
  nameConnector();
  EchoServer peer("YIXRLPEERSERVER");
  startRecordingClient(3);
  putStray(hpyl_, sync_);
  ASSERT_TRUE(sink_.waitFor(62));
  const auto texts = exceptionTexts(hpyl_, "YIXRLEMSQ");
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find("<TID: ")) << texts[0];
  EXPECT_TRUE(sink_.ofType(YIX_CLIENT_RESPONSE).empty());
  expectTheResponderGoesOn();
}

// Where the dispatcher looks the transaction up, it answers that it has
// none; the responder jettisons the response and takes the next one.
TEST_F(ClientRolesTest, ResponseTheDispatcherFindsNoTransactionForIsJettisonedAndTheClientGoesOn) {
  nameConnector();
  EchoServer peer("YIXRLPEERSERVER");
  startRecordingClient(2);
  answerLookups(YIX_NOTHING);
  putStray(hpyl_, sync_);
  ASSERT_TRUE(sink_.waitFor(62));
  sink_.setHandler(nullptr);
  const auto texts = exceptionTexts(hpyl_, "YIXRLEMSQ");
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find("<TID: ")) << texts[0];
  EXPECT_TRUE(client_->running());
}

// A received message takes the library's block over and gives it back when
// it goes, also when its data fills only part of the block (a response in
// a receive area): a block refused then stayed until the connection ended,
// one for every response of the Asynchronous and Interlocked modes.
TEST_F(ClientRolesTest, AReceivedBlockGoesBackWithTheMessageThatTookItOver) {
  struct Case {
    uint32_t block;
    int32_t length;
  };
  for (const Case& c : {Case{10240, 5428}, Case{5428, 5428}, Case{4096, 0}}) {
    SCOPED_TRACE(std::to_string(c.block) + " " + std::to_string(c.length));
    PYLBUFFER block{};
    ASSERT_EQ(1, pylSPIAllocBuffer(hpyl_, &block, c.block));
    const PYLBUFFER original = block;
    PYLMSG_3 received = yixfwk::emptyMessage();
    received.MsgBuffer = block;
    received.MsgLen = c.length;
    auto message = std::make_unique<yixVelaMessage>();
    ASSERT_EQ(0, message->decodeVelaData(hpyl_, &received, false));
    EXPECT_EQ(static_cast<uint32_t>(c.length), message->getSize());
    message.reset();
    // Given back, the block is no longer the library's to free.
    PYLBUFFER again = original;
    EXPECT_EQ(0, pylFreeBuffer(hpyl_, &again));
  }
}

}  // namespace

namespace {

struct ResponderCase {
  int mode;
  bool travels;     // the response goes with the kind-3 event
  size_t stored;    // responses kept in the work queue
  uint32_t status;  // the transaction's status afterwards (0: not looked at)
};

void PrintTo(const ResponderCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class ResponderModeTest : public ClientRolesTest,
                          public ::testing::WithParamInterface<ResponderCase> {
 protected:
  void TearDown() override {
    sink_.setHandler(nullptr);
    ClientRolesTest::TearDown();
  }
};

TEST_P(ResponderModeTest, TheModeDecidesWhereTheResponseGoes) {
  const ResponderCase& c = GetParam();
  storeOutbound("T1");
  startRecordingClient(c.mode);
  // The dispatcher's answer to a response-stored event: found.
  answerLookups();
  auto one = message(yixPlugInRequest, "one");
  ASSERT_EQ(0, client_->event(work(4, "T1", one.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  // The request is answered while the transaction is in status request.
  changeStored("T1", [](yixTransaction& stored) { stored.setStatus(yixXactRequest); });
  EchoServer peer("YIXRLPEERSERVER");
  ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE));
  const Posted arrived = sink_.ofType(YIX_CLIENT_RESPONSE).front();
  EXPECT_EQ(text(id("T1")), arrived.tid);
  EXPECT_EQ(c.travels, arrived.hasMessage);
  if (c.travels) {
    EXPECT_EQ("re:one", arrived.data);
  }
  if (c.mode == 1) {
    // The work queue's unit stays open until the commit, which stores 1
    // for a transaction in status 4.
    ASSERT_EQ(0, client_->event(control(20, "T1", 3)));
    ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 3));
  }
  EXPECT_EQ(c.stored, storedMessages("T1", yixClientResponse).size());
  if (c.status) {
    EXPECT_EQ(c.status, storedStatus("T1"));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ResponderModeTest,
                         ::testing::Values(ResponderCase{0, true, 1, 0},
                                           ResponderCase{1, false, 0, yixXactRequest},
                                           ResponderCase{2, true, 0, 0},
                                           ResponderCase{3, false, 1, yixXactReqResp}));

// A responder that stops while its client runs: the exporter does not go
// on sending work whose answers nobody takes. It ends too, and the
// dispatcher hears that the client ended.
TEST_F(ClientRolesTest, AStoppedResponderEndsItsClient) {
  yixTriggerable* responder = nullptr;
  const yixRoleFactory standard = yixStandardRoles(nullptr, 50);
  const yixRoleFactory noting = [&](yixRole role, int mode, yixStorageDescriptor* descriptor) {
    std::unique_ptr<yixTriggerable> made = standard(role, mode, descriptor);
    if (role == yixRole::Responder) responder = made.get();
    return made;
  };
  client_ = std::make_unique<yixClient>(clientConfig_, 3, &sink_, descriptor_.get(), noting);
  ASSERT_TRUE(client_->running());
  ASSERT_EQ(0, client_->event(new yixStartEvent));
  ASSERT_NE(responder, nullptr);
  ASSERT_EQ(0, responder->end(true));
  EXPECT_TRUE(sink_.waitFor(YIX_CLIENT_ENDED));
  EXPECT_EQ(clientConfig_->GetState(), yixStateStop);
}

// A put the queue manager has no room for (its transport's MQSeries reason
// 2056, as on a full disk; the test reads every failure so) waits for room
// as the work queue's writes do, and the client's stop ends the wait at
// once instead of failing the transaction at the first try.
TEST_F(ClientRolesTest, APutWithoutRoomWaitsForRoomAndAStopEndsTheWait) {
  yixExcept::instance().setErrorSourceForTesting([](PYLERRINFO_1* info) {
    if (!pylGetError(info)) return false;
    info->Status |= PYLERRSTAT_SUB;
    info->Sub.LastOpType = PYLOPTYPE_MQSERIES;
    info->Sub.LastReason = MQRC_Q_SPACE_NOT_AVAILABLE;
    return true;
  });
  const auto reported = [&](const std::string& text) {
    for (const std::string& report : taken())
      if (report.find(text) != std::string::npos) return true;
    return false;
  };
  storeOutbound("T1");
  startClient(3);
  // No queue serves this service: the put fails every time.
  auto request = message(yixPlugInRequest, "one", "YIXRLNOSUCHSVC");
  ASSERT_EQ(0, client_->event(work(4, "T1", request.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  EXPECT_TRUE(pollUntil([&] {
    return reported("Exporter C1: its queue manager has no room for ExptPutRequest");
  })) << testing::PrintToString(taken());
  EXPECT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
  client_.reset();
  EXPECT_TRUE(reported("Exporter C1: a stop ended the wait for room"))
      << testing::PrintToString(taken());
  yixExcept::instance().setErrorSourceForTesting({});
}

}  // namespace
