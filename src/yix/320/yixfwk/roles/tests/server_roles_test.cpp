// A server's importer and reporter against a far client on the test's own
// connection: what each operation mode stores and hands on, the answers on
// the importer's connection and through the reporter, and the re-read
// after a rollback.
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "records/theme_sections.h"
#include "roles/tests/role_fixture.h"
#include "roles/threads/reporter.h"
#include "vela_test/far_client.h"
#include "yixfw320/yix_work_queue_recovery.h"

namespace {

using namespace yix_test;

using RecordingReporter = RecordingPuts<yixReporter>;

struct Sent {
  HTHEME theme = 0;
  std::vector<uint8_t> msgId;
};

// The id of a theme of the connection.
std::vector<uint8_t> themeId(HPYL connection, HTHEME theme) {
  PYLBUFFER result{};
  std::vector<uint8_t> found;
  if (!pylQueryTheme(connection, theme, kYixThemeIdSection, &result)) return found;
  const auto section = yixfwk::findThemeSection(static_cast<const uint8_t*>(result.pBuffer),
                                                result.BufLen, kYixThemeIdSection);
  if (section && section->length >= kYixIdLength)
    found.assign(section->data, section->data + kYixIdLength);
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(connection, &result);
  return found;
}

class ServerRolesTest : public RoleTest {
 protected:
  void startRecordingServer(int mode) {
    server_ = std::make_unique<yixServer>(serverConfig_, mode, &sink_, descriptor_.get(),
                                          replacing(yixRole::Reporter, &reporter_));
    ASSERT_TRUE(server_->running());
    ASSERT_EQ(0, server_->event(new yixStartEvent));
  }

  // The far client's request to the server's service, committed.
  Sent request(const std::string& data) {
    Sent sent;
    vela_test::putFarRequest(hpyl_, sync_, "YIXRLSVC", data,
                             {.theme = &sent.theme, .msgId = &sent.msgId});
    return sent;
  }
  // The next response to the far client ("" when none came within 10 s),
  // on any theme as a responder takes it (a response put with its own
  // correlation id is not selected by the request's theme); its
  // correlation id into correlId.
  std::string response(std::vector<uint8_t>* correlId = nullptr) {
    return vela_test::farResponse(hpyl_, sync_, {.correlId = correlId});
  }
  static std::unique_ptr<yixVelaMessage> answer(const std::string& data, bool notify = false) {
    auto made = std::make_unique<yixVelaMessage>();
    made->setVelaMsg(yixPlugInResponse, data.data(), static_cast<uint32_t>(data.size()), nullptr);
    made->setNotify(notify);
    return made;
  }
  // The transaction id of the n-th inbound request the importer announced.
  std::string announced(size_t n = 1) {
    if (!sink_.waitFor(YIX_SERVER_REQUEST, n)) return "";
    return sink_.ofType(YIX_SERVER_REQUEST)[n - 1].tid;
  }

  // A rollback without a reason, which the importer takes.
  void rollBack(const std::string& tid) {
    auto* rollback = new yixRollbackEvent;
    std::memcpy(rollback->tid, tid.data(), kYixIdLength);
    rollback->code = 1;
    ASSERT_EQ(0, server_->event(rollback));
    ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE));
  }
  // A rollback without a reason; the importer, which got the request
  // again, then puts the answer "after" and commits.
  void rollBackAndAnswer(const std::string& tid) {
    ASSERT_NO_FATAL_FAILURE(rollBack(tid));
    auto reply = answer("after");
    ASSERT_EQ(0, server_->event(work(6, tid, reply.get(), 1)));
    ASSERT_EQ(0, server_->event(control(20, tid, 1)));
    ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 3));
    EXPECT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
    EXPECT_EQ("after", response());
  }

  RecordingReporter* reporter_ = nullptr;
};

TEST_F(ServerRolesTest, InterlockedStoresTheRequestAndTheReporterAnswersIt) {
  startRecordingServer(1);
  Sent sent = request("hello");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  EXPECT_FALSE(sink_.ofType(YIX_SERVER_REQUEST)[0].hasMessage);
  EXPECT_EQ(server_->identity(), sink_.ofType(YIX_SERVER_REQUEST)[0].origin);
  EXPECT_EQ(std::vector<std::string>{"hello"}, storedMessages(tid, yixServerRequest));
  std::string agent;
  EXPECT_EQ(uint32_t{yixXactRequest}, storedStatus(tid, &agent));
  EXPECT_EQ("S1", agent);
  auto first = answer("notified", true);
  auto second = answer("answered");
  ASSERT_EQ(0, server_->event(work(6, tid, first.get(), 3)));
  ASSERT_EQ(0, server_->event(work(6, tid, second.get(), 3)));
  ASSERT_EQ(0, server_->event(control(20, tid, 3)));
  ASSERT_EQ(0, server_->event(control(20, tid, 1)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 4));
  EXPECT_EQ((std::vector<uint32_t>{0x40000842, 0x40000042}), reporter_->options());
  EXPECT_EQ(uint32_t{yixXactCommit}, storedStatus(tid));
  EXPECT_FALSE(response().empty());
}

TEST_F(ServerRolesTest, CoupledHandsTheRequestOnAndAnswersWithTheRequestsMessageId) {
  startServer(0);
  Sent sent = request("hello");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  const Posted arrived = sink_.ofType(YIX_SERVER_REQUEST)[0];
  EXPECT_TRUE(arrived.hasMessage);
  EXPECT_EQ("hello", arrived.data);
  EXPECT_TRUE(storedMessages(tid, yixServerRequest).empty());
  auto reply = answer("world");
  ASSERT_EQ(0, server_->event(work(6, tid, reply.get(), 1)));
  ASSERT_EQ(0, server_->event(control(20, tid, 1)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  std::vector<uint8_t> correlId;
  EXPECT_EQ("world", response(&correlId));
  EXPECT_EQ(sent.msgId, correlId);
  EXPECT_EQ(uint32_t{yixXactCommit}, storedStatus(tid));
}

// Whether the importer receives a second request while the first is open.
class ModeTest : public ServerRolesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModeTest, OnlyAsynchronousReceivesTheNextRequestBeforeTheCommit) {
  const int mode = GetParam();
  startServer(mode);
  request("one");
  request("two");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  if (mode == 3) {
    EXPECT_FALSE(announced(2).empty());
    return;
  }
  // The importer handles events while the first is open, but receives
  // nothing more.
  auto* data = new yixUserDataEvent;
  data->type = YIX_USER_DATA;
  std::memcpy(data->tid, tid.data(), kYixIdLength);
  data->code = 1;
  ASSERT_EQ(0, server_->event(data));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE));
  EXPECT_EQ(1u, sink_.ofType(YIX_SERVER_REQUEST).size());
  ASSERT_EQ(0, server_->event(control(20, tid, 1)));
  EXPECT_FALSE(announced(2).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::Values(0, 1, 2, 3));

TEST_F(ServerRolesTest, RollbackWithoutEndReadsTheSameRequestAgain) {
  startServer(0);
  Sent sent = request("again");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  rollBackAndAnswer(tid);
  // The request was taken again on its theme, not announced a second time.
  EXPECT_EQ(1u, sink_.ofType(YIX_SERVER_REQUEST).size());
}

// A stop of a paused server takes the rollback that ends the request in
// hand (a dispatcher's stop sends it for the request no plug-in took), and
// the server ends: the pause held the rollback back, and the stop waited
// for a transaction that could not end until its budget was spent.
TEST_F(ServerRolesTest, AStopOfAPausedServerEndsTheRequestInHandAndTheServer) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    startServer(mode);
    request("held");
    const std::string tid = announced(mode + 1);
    ASSERT_FALSE(tid.empty());
    auto* pause = new yixTriggerEvent;
    pause->type = 53;
    ASSERT_EQ(0, server_->event(pause));
    auto* rollback = new yixRollbackEvent;
    std::memcpy(rollback->tid, tid.data(), kYixIdLength);
    rollback->code = 1;
    rollback->reason = YIX_NOT_DELIVERABLE;
    ASSERT_EQ(0, server_->event(rollback));
    server_->shutdown(true);
    ASSERT_TRUE(sink_.waitFor(YIX_SERVER_ENDED, mode + 1));
    EXPECT_EQ(sink_.ofType(YIX_REPLY_DONE).size(), static_cast<size_t>(mode + 1));
    server_.reset();
  }
  // The request went back to its queue.
  startServer(1);
  EXPECT_FALSE(announced(3).empty());
}

// A request the Asynchronous importer stored and committed as it arrived is
// not in the messaging core any more: a rollback without a reason (what a
// failed jettison ends in) leaves it in the work queue, and the importer
// goes on.
TEST_F(ServerRolesTest, AsynchronousRollbackWithoutEndKeepsTheStoredRequest) {
  startServer(3);
  request("kept");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  ASSERT_NO_FATAL_FAILURE(rollBack(tid));
  EXPECT_EQ(std::vector<std::string>{"kept"}, storedMessages(tid, yixServerRequest));
  request("next");
  EXPECT_FALSE(announced(2).empty());
}

// A server whose jettisons reach the exception-message service.
class JettisoningServerTest : public ServerRolesTest {
 protected:
  void SetUp() override {
    ServerRolesTest::SetUp();
    yixExcept::instance().setConnector("YIXRLCONN", "", false, nullptr);
  }
  void TearDown() override {
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
    ServerRolesTest::TearDown();
  }
};

// Outside a transaction nothing else backs a failed commit's unit out: the
// Asynchronous importer rolls it back, so the transaction's record is the
// work queue's again and the refused item is never stored.
TEST_F(JettisoningServerTest, AsynchronousFailedCommitRollsItsUnitBack) {
  constexpr uint32_t kTag = 41;
  startServer(3);
  request("first");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  ASSERT_EQ(0, server_->event(userData(tid, kTag, "refused", 1).release()));
  // A response put in the unit (on the request's theme, which the
  // importer closed once the request was stored), whose queue then goes:
  // the messaging core refuses to commit a unit that put to a deleted queue.
  yixTransaction stored(id(tid).data());
  ASSERT_EQ(0, front_->peek_first(hpyl_, &stored, kYixSelectTid | kYixSelectCid));
  auto reply = answer("lost");
  const auto& theme = stored.commonData().bytes();
  ASSERT_EQ(0, reply->theme().setBytes(theme.data(), static_cast<uint32_t>(theme.size())));
  ASSERT_EQ(0, server_->event(work(6, tid, reply.get(), 1)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  ASSERT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
  char replyQueue[] = "YIXRLPEERREPLY@QMT@NETQ@MQSeries";
  ASSERT_TRUE(pylDeleteQueue(hpyl_, replyQueue));
  ASSERT_EQ(0, server_->event(control(20, tid, 1)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_FAILED));
  EXPECT_EQ(uint32_t{yixXactRequest}, storedStatus(tid));
  EXPECT_TRUE(storedItems(tid, kTag).empty());
  // The importer goes on with the next request and its commit.
  request("second");
  const std::string next = announced(2);
  ASSERT_FALSE(next.empty());
  ASSERT_EQ(0, server_->event(control(20, next, 1)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 3));
  EXPECT_EQ(1u, sink_.ofType(YIX_REPLY_FAILED).size());
  EXPECT_EQ(uint32_t{yixXactCommit}, storedStatus(next));
  EXPECT_EQ(uint32_t{yixXactRequest}, storedStatus(tid));
  EXPECT_TRUE(storedItems(tid, kTag).empty());
}

// In the Asynchronous mode the importer stores and commits each request as
// it arrives and goes on with the next; a jettison the plug-in asks for at
// once can reach it before it gets again. What it jettisons is the
// transaction's stored request, whichever request it received last.
struct EarlyJettison {
  const char* name;
  std::vector<std::string> requests;
  size_t jettisoned;  // the request jettisoned once the last is announced
};

void PrintTo(const EarlyJettison& c, std::ostream* out) { *out << c.name; }

class EarlyJettisonTest : public JettisoningServerTest,
                          public ::testing::WithParamInterface<EarlyJettison> {};

TEST_P(EarlyJettisonTest, TakesTheTransactionsStoredRequestBeforeTheNextGet) {
  const EarlyJettison& c = GetParam();
  std::mutex mutex;
  std::vector<std::string> tids;
  std::vector<std::string> announcedTids;
  sink_.setOnPost([&](yixTriggerEvent& event) {
    if (event.type != YIX_SERVER_REQUEST) return;
    const auto& arrived = static_cast<const yixTransactionEvent&>(event);
    std::lock_guard<std::mutex> lock(mutex);
    tids.emplace_back(reinterpret_cast<const char*>(arrived.tid), kYixIdLength);
    if (tids.size() == c.requests.size()) server_->event(jettison(tids[c.jettisoned], 1));
  });
  startServer(3);
  for (const std::string& data : c.requests) request(data);
  ASSERT_TRUE(pollUntil([&] {
    return !sink_.ofType(YIX_REPLY_DONE).empty() || !sink_.ofType(YIX_REPLY_FAILED).empty();
  }));
  {
    std::lock_guard<std::mutex> lock(mutex);
    announcedTids = tids;
  }
  const std::string target = announcedTids[c.jettisoned];
  EXPECT_TRUE(sink_.ofType(YIX_REPLY_FAILED).empty());
  ASSERT_EQ(1u, sink_.ofType(YIX_REPLY_DONE).size());
  EXPECT_EQ(target, sink_.ofType(YIX_REPLY_DONE)[0].tid);
  ASSERT_EQ(0, server_->event(control(20, target, 1)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  for (size_t i = 0; i < announcedTids.size(); ++i) {
    SCOPED_TRACE(c.requests[i]);
    const auto expected =
        i == c.jettisoned ? std::vector<std::string>{} : std::vector<std::string>{c.requests[i]};
    EXPECT_EQ(expected, storedMessages(announcedTids[i], yixServerRequest));
  }
  EXPECT_EQ(uint32_t{yixXactCommit}, storedStatus(target));
  // The importer goes on with the next request.
  request("next");
  EXPECT_FALSE(announced(announcedTids.size() + 1).empty());
}

const EarlyJettison kEarlyJettisons[] = {
    {"TheRequestJustAnnounced", {"only"}, 0},
    {"AnEarlierRequest", {"first", "second"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Asynchronous, EarlyJettisonTest, ::testing::ValuesIn(kEarlyJettisons),
                         [](const auto& info) { return std::string(info.param.name); });

// In the modes that hand the request on with its event, the event's
// message outlives the importer, its connection and its server: a
// synchronizer may still read it while the server goes.
class HandedOnRequest : public ServerRolesTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandedOnRequest, OutlivesTheServerThatReceivedIt) {
  std::mutex mutex;
  std::unique_ptr<yixTriggerEvent> kept;
  sink_.setHandler([&](yixTriggerEvent& event) {
    if (event.type != YIX_SERVER_REQUEST) return;
    std::lock_guard<std::mutex> lock(mutex);
    kept.reset(yixCopyEventByType(event));
  });
  startServer(GetParam());
  request("outlives its server");
  ASSERT_FALSE(announced().empty());
  server_.reset();
  std::lock_guard<std::mutex> lock(mutex);
  auto* event = dynamic_cast<yixMessageEvent*>(kept.get());
  ASSERT_TRUE(event && event->message);
  EXPECT_EQ("outlives its server", std::string(static_cast<const char*>(event->message->getData()),
                                               event->message->getSize()));
}

// The re-read after a rollback goes into a message of its own: the one the
// first event carried, which a synchronizer may be reading, stays as it was.
TEST_P(HandedOnRequest, IsLeftAsItWasByTheReReadAfterARollback) {
  std::mutex mutex;
  std::unique_ptr<yixTriggerEvent> kept;
  sink_.setHandler([&](yixTriggerEvent& event) {
    std::lock_guard<std::mutex> lock(mutex);
    if (event.type == YIX_SERVER_REQUEST && !kept) kept.reset(yixCopyEventByType(event));
  });
  startServer(GetParam());
  request("read twice");
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  yixMessage* first = nullptr;
  const void* data = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto* event = dynamic_cast<yixMessageEvent*>(kept.get());
    ASSERT_TRUE(event && event->message);
    first = event->message;
    data = first->getData();
  }
  rollBackAndAnswer(tid);
  if (HasFatalFailure()) return;
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(data, first->getData());
  EXPECT_EQ("read twice",
            std::string(static_cast<const char*>(first->getData()), first->getSize()));
}

INSTANTIATE_TEST_SUITE_P(Modes, HandedOnRequest, ::testing::Values(0, 2));

// A request delivered again after a restart: the scan kept its
// transaction, in status 0, with its theme and message ids.
class RestartTest : public ServerRolesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestartTest, RedeliveredRequestKeepsItsTidWhileTheRecordIsThere) {
  const bool stored = GetParam();
  Sent sent = request("redelivered");
  const std::vector<uint8_t> theme = themeId(hpyl_, sent.theme);
  ASSERT_EQ(kYixIdLength, theme.size());
  if (stored) {
    yixTransaction kept(yixInbound, "S1", true);
    kept.setTID(id("OLD1").data());
    ASSERT_EQ(0, front_->createTID(hpyl_, &kept, &sync_));
    ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  }
  yixConnectRecord entry{};
  std::memcpy(entry.tid, id("OLD1").data(), kYixIdLength);
  entry.direction = yixInbound;
  entry.status = yixXactInit;
  std::memcpy(entry.themeId, theme.data(), kYixIdLength);
  std::memcpy(entry.velaMid, sent.msgId.data(), kYixIdLength);
  auto* start = new yixStartEvent;
  start->transactions = &entry;
  start->count = 1;
  startServer(1, start);
  const std::string tid = announced();
  ASSERT_FALSE(tid.empty());
  EXPECT_EQ(stored, tid == text(id("OLD1")));
  EXPECT_EQ(std::vector<std::string>{"redelivered"}, storedMessages(tid, yixServerRequest));
  EXPECT_EQ(uint32_t{yixXactRequest}, storedStatus(tid));
}

INSTANTIATE_TEST_SUITE_P(StoredRecord, RestartTest, ::testing::Bool());

}  // namespace
