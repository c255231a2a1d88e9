// A client's exporter and responder against a far echo server: the put
// options of each put, the order of a transaction's events, the delivery of
// stored messages after a restart, the purge, and the responses found
// through their theme.
#include <algorithm>

#include "roles/tests/role_fixture.h"
#include "roles/threads/exporter.h"
#include "roles/threads/responder.h"

namespace {

using namespace yix_test;

// Notes the option word of every put it makes.
class RecordingExporter : public yixExporter {
 public:
  using yixExporter::yixExporter;
  std::vector<uint32_t> options() {
    std::lock_guard<std::mutex> lock(mutex_);
    return options_;
  }

 protected:
  int put(yixVelaMessage& message, bool first, bool datagram) override {
    const int rc = yixExporter::put(message, first, datagram);
    std::lock_guard<std::mutex> lock(mutex_);
    options_.push_back(putOptions_.Options);
    return rc;
  }

 private:
  std::mutex mutex_;
  std::vector<uint32_t> options_;
};

class ClientRolesTest : public RoleTest {
 protected:
  void startRecordingClient(int mode) {
    auto standard = yixStandardRoles(nullptr, 50);
    yixRoleFactory factory = [this, standard](yixRole role, int opMode,
                                              yixStorageDescriptor* descriptor) {
      if (role != yixRole::Exporter) return standard(role, opMode, descriptor);
      auto made = std::make_unique<RecordingExporter>(descriptor, nullptr);
      exporter_ = made.get();
      return std::unique_ptr<yixTriggerable>(std::move(made));
    };
    client_ = std::make_unique<yixClient>(clientConfig_, mode, &sink_, descriptor_.get(), factory);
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

  RecordingExporter* exporter_ = nullptr;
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
  storeOutbound("T1");
  startRecordingClient(3);
  auto one = message(yixPlugInRequest, "one");
  ASSERT_EQ(0, client_->event(work(4, "T1", one.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  // Another client takes the transaction over before the response comes.
  yixTransaction stored(id("T1").data());
  ASSERT_EQ(0, front_->read(true, hpyl_, &stored, kYixSelectTid | kYixSelectCid, &sync_));
  stored.setAgent("C2");
  ASSERT_EQ(0, front_->write(hpyl_, &stored, &sync_));
  ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  // The far server answers only now, after the takeover.
  EchoServer peer("YIXRLPEERSERVER");
  ASSERT_TRUE(sink_.waitFor(62));
  EXPECT_TRUE(storedMessages("T1", yixClientResponse).empty());
  EXPECT_TRUE(sink_.ofType(YIX_CLIENT_RESPONSE).empty());
  // The responder goes on: a further transaction's response arrives.
  storeOutbound("T3");
  auto three = message(yixPlugInRequest, "three");
  ASSERT_EQ(0, client_->event(work(4, "T3", three.get())));
  ASSERT_EQ(0, client_->event(control(20, "T3", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_RESPONSE));
  EXPECT_EQ(std::vector<std::string>{"re:three"}, storedMessages("T3", yixClientResponse));
}

}  // namespace

namespace {

struct ResponderCase {
  int mode;
  bool travels;      // the response goes with the kind-3 event
  size_t stored;     // responses kept in the work queue
  uint32_t status;   // the transaction's status afterwards (0: not looked at)
};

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
  yixClient* client = client_.get();
  sink_.setHandler([client](yixTriggerEvent& event) {
    auto* stored = dynamic_cast<yixTransactionEvent*>(&event);
    if (event.type != 12 || !stored) return;
    auto* found = new yixTransactionEvent;
    found->type = 13;
    std::memcpy(found->tid, stored->tid, kYixIdLength);
    if (client->event(found) != 0) delete found;
  });
  auto one = message(yixPlugInRequest, "one");
  ASSERT_EQ(0, client_->event(work(4, "T1", one.get())));
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  // The request is answered while the transaction is in status request.
  yixTransaction stored(id("T1").data());
  ASSERT_EQ(0, front_->read(true, hpyl_, &stored, kYixSelectTid | kYixSelectCid, &sync_));
  stored.setStatus(yixXactRequest);
  ASSERT_EQ(0, front_->write(hpyl_, &stored, &sync_));
  ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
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

}  // namespace
