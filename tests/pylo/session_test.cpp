// Sessions of the object API over the real messaging core: a client and a
// business element of the test process, on one thread, over the embedded
// queue manager and the LDIF directory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core_holds.h"
#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "other_thread.h"
#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session/impl_context.h"
#include "session_environment.h"
#include "values/value_access.h"
#include "vela_test/poll_within.h"

namespace {

using pylo_test::coreHolds;
using pylo_test::kFormat;

class Sessions : public ::testing::Test {
 protected:
  // A request to OmService with `data`, put by the client.
  bool putRequest(VelaClient& client, const std::string& data) {
    VelaClientRequest request("OmService", data.data(), static_cast<int>(data.size()));
    request.setFormatName(kFormat);
    request.setPersistence(Vela::NotPersistent);
    return client.put(request);
  }
  static VelaGetOptions waiting() {
    VelaGetOptions options;
    options.setWaitInterval(pylo_test::kWaitMillis);
    return options;
  }
  // A request with data put by client, committed and received by element;
  // null, and the test failed, when a step did not succeed.
  std::unique_ptr<VelaBeRequest> sentAndReceived(VelaClient& client, VelaBusinessElement& element,
                                                 const std::string& data) {
    EXPECT_TRUE(client.isConnected() && element.isConnected());
    EXPECT_TRUE(putRequest(client, data)) << textOf(client.error());
    EXPECT_TRUE(client.commitLocal());
    VelaGetOptions options = waiting();
    std::unique_ptr<VelaBeRequest> request(element.get(options));
    if (!request) ADD_FAILURE() << textOf(element.error());
    return request;
  }
  // The same, the request's data in a buffer of the library; null, and the
  // test failed, otherwise.
  std::unique_ptr<VelaBeRequest> receivedInLibraryData(VelaClient& client,
                                                       VelaBusinessElement& element,
                                                       const std::string& data) {
    std::unique_ptr<VelaBeRequest> request = sentAndReceived(client, element, data);
    if (request &&
        !(VelaImplAccess::impl(*request)->record().MsgBuffer.Status & PYLBUFFER_LIBRARY)) {
      ADD_FAILURE() << "the data are not in a buffer of the library";
      request.reset();
    }
    return request;
  }
  // A library buffer let go on another thread is freed by the session's
  // next get, unless that get was given the same memory again.
  static void expectFreedByTheNextGet(PYLBUFFER letGo, const VelaBeRequest& next) {
    if (VelaImplAccess::impl(next)->record().MsgBuffer.pBuffer == letGo.pBuffer) return;
    EXPECT_EQ(pylFreeBuffer(0, &letGo), 0) << "the buffer still lives";
    PYLERROR error{};
    pylGetLastError(&error);
    EXPECT_EQ(error.Main.ReturnCode, PYLRC_BUFFER_ERROR);
  }
  static VelaGetOptions noWait() {
    VelaGetOptions options;
    options.setWaitInterval(0);
    return options;
  }
  static std::string dataOf(const VelaBeRequest& request) {
    return std::string(static_cast<const char*>(request.msgBuffer()),
                       static_cast<size_t>(request.msgDataLength()));
  }
  static std::string textOf(VelaError& error) {
    const char* text = error.errorText(Vela::Primary, Vela::Full);
    return text ? text : "(none)";
  }

  pylo_test::SessionEnvironment environment_;
};

TEST_F(Sessions, ARealConnectGivesAHandleAndASecondOneIsRefused) {
  unsigned long handle = 0;
  {
    VelaClient client;
    ASSERT_TRUE(client.connect("OmClient")) << textOf(client.error());
    handle = *client;
    EXPECT_NE(handle, 0ul);
    EXPECT_EQ(static_cast<unsigned long>(client), handle);
    EXPECT_FALSE(client.anyError());
    EXPECT_FALSE(client.connect("OmClient"));
    EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_ALREADY_CONNECTED);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(*client, handle);
    // A success clears the failure before it.
    EXPECT_TRUE(client.commitLocal()) << textOf(client.error());
    EXPECT_FALSE(client.anyError());
  }
  // The destructor ended the connection: its handle is refused now.
  PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
  EXPECT_EQ(pylCommit(static_cast<HPYL>(handle), &sync), 0);
  PYLERROR error{};
  pylGetLastError(&error);
  EXPECT_TRUE(error.Main.ReturnCode == PYLRC_INVALID_HANDLE ||
              error.Main.ReturnCode == PYLRC_INVALID_CONTEXT)
      << error.Main.ReturnCode;
}

TEST_F(Sessions, AnElementsTerminationIndicatorIsClearAfterConnect) {
  VelaBusinessElement element;
  EXPECT_FALSE(element.connect("NoSuchElement"));
  EXPECT_TRUE(element.anyError());
  EXPECT_NE(element.error().operationType(Vela::Primary), 50);
  EXPECT_FALSE(element.isTermIndicator());
  ASSERT_TRUE(element.connect("OmServer")) << textOf(element.error());
  EXPECT_FALSE(element.isTermIndicator());
  EXPECT_EQ(element.getILSData(), nullptr);
}

TEST_F(Sessions, AJoinedSecurityRecordPassesTheCoresCheck) {
  VelaSecurityDef security;
  ASSERT_TRUE(security.setBuffer(1, "12345", 5));
  ASSERT_TRUE(security.setBuffer(2, "12345678", 8));
  VelaClient client("OmClient", 0, security);
  EXPECT_TRUE(client.isConnected()) << textOf(client.error());
}

TEST_F(Sessions, AGetWithoutWaitOnAnEmptyQueueLeavesNoError) {
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  EXPECT_FALSE(element.closeTheme(VelaTheme(12345)));
  ASSERT_TRUE(element.anyError());
  VelaGetOptions options = noWait();
  EXPECT_EQ(element.get(options), nullptr);
  EXPECT_FALSE(element.anyError()) << textOf(element.error());
}

TEST_F(Sessions, ATooSmallBufferGivesTheLengthTheMessageNeeds) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  ASSERT_TRUE(putRequest(client, "0123456789")) << textOf(client.error());
  ASSERT_TRUE(client.commitLocal());
  char small[3];
  int length = sizeof small;
  char tag[8];
  int tagLength = sizeof tag;
  VelaGetOptions options = waiting();
  EXPECT_EQ(element.get(options, small, length, tag, tagLength), nullptr);
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLRC_BUFFER_TOO_SMALL);
  // The core needs room for the message with its trailers, not only its data.
  ASSERT_GE(length, 10);
  // The message waits on, and a buffer of the length learnt takes it.
  std::string room(static_cast<size_t>(length), '\0');
  tagLength = sizeof tag;
  VelaGetOptions again = waiting();
  std::unique_ptr<VelaBeRequest> request(element.get(again, room.data(), length, tag, tagLength));
  ASSERT_NE(request, nullptr) << textOf(element.error());
  EXPECT_EQ(dataOf(*request), "0123456789");
  EXPECT_EQ(request->msgBuffer(), room.data());
}

TEST_F(Sessions, ABufferLengthThatIsNoSizeIsRefusedBeforeTheCore) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  ASSERT_TRUE(putRequest(client, "0123456789")) << textOf(client.error());
  ASSERT_TRUE(client.commitLocal());
  char room[64];
  char tag[8];
  const struct {
    void* buffer;
    int length;
    void* tagBuffer;
    int tagLength;
  } cases[] = {
      {room, -1, tag, sizeof tag},     {room, INT32_MIN, tag, sizeof tag},
      {nullptr, 16, tag, sizeof tag},  {room, sizeof room, tag, -8},
      {room, sizeof room, nullptr, 4},
  };
  for (const auto& c : cases) {
    int length = c.length;
    int tagLength = c.tagLength;
    VelaGetOptions options = waiting();
    EXPECT_EQ(element.get(options, c.buffer, length, c.tagBuffer, tagLength), nullptr);
    EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR) << c.length;
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(tagLength, c.tagLength);
    int clientLength = c.length;
    int clientTagLength = c.tagLength;
    VelaGetOptions clientOptions = noWait();
    EXPECT_EQ(client.get(clientOptions, c.buffer, clientLength, c.tagBuffer, clientTagLength),
              nullptr);
    EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR) << c.length;
    EXPECT_EQ(clientLength, c.length);
    EXPECT_EQ(clientTagLength, c.tagLength);
  }
  // None of them took the message.
  VelaGetOptions last = waiting();
  std::unique_ptr<VelaBeRequest> request(element.get(last));
  ASSERT_NE(request, nullptr) << textOf(element.error());
  EXPECT_EQ(dataOf(*request), "0123456789");
}

// An element whose factory refuses: the received message goes with the
// temporary request.
class RefusingElement : public VelaBusinessElement {
 public:
  using VelaBusinessElement::VelaBusinessElement;
  PYLBUFFER seen{};

 protected:
  bool createRequest(const VelaBeRequest& prototype, VelaBeRequest*& request) override {
    seen = VelaImplAccess::impl(prototype)->record().MsgBuffer;
    request = nullptr;
    return false;
  }
};

TEST_F(Sessions, ARefusingFactoryGivesNullAndTheMessageIsFreed) {
  VelaClient client("OmClient");
  RefusingElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  ASSERT_TRUE(putRequest(client, "refused")) << textOf(client.error());
  ASSERT_TRUE(client.commitLocal());
  VelaGetOptions options = waiting();
  EXPECT_EQ(element.get(options), nullptr);
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_CREATE_REQUEST);
  ASSERT_EQ(element.seen.Status & PYLBUFFER_LIBRARY, PYLBUFFER_LIBRARY);
  // The library block went back already: freeing it again is refused.
  PYLBUFFER again = element.seen;
  EXPECT_EQ(pylFreeBuffer(0, &again), 0);
}

// A response whose hook refuses the put.
class RefusingResponse : public VelaBeResponse {
 public:
  using VelaBeResponse::VelaBeResponse;

 protected:
  bool marshalResponse() override { return false; }
};

TEST_F(Sessions, ARefusingMarshalHookStopsThePut) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  VelaClientRequest request("OmService", "ask", 3);
  request.setFormatName(kFormat);
  request.setPersistence(Vela::NotPersistent);
  ASSERT_TRUE(client.put(request)) << textOf(client.error());
  ASSERT_TRUE(client.commitLocal());
  VelaGetOptions options = waiting();
  std::unique_ptr<VelaBeRequest> received(element.get(options));
  ASSERT_NE(received, nullptr) << textOf(element.error());
  RefusingResponse refused(received.get());
  refused.setFormatName(kFormat);
  EXPECT_FALSE(element.put(refused));
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_MARSHAL_RESPONSE);
  ASSERT_TRUE(element.commitLocal());
  // Nothing reached the client's queue.
  VelaGetOptions none(request);
  none.setWaitInterval(0);
  EXPECT_EQ(client.get(none), nullptr);
  EXPECT_FALSE(client.anyError()) << textOf(client.error());
  // A response that lets itself be put does arrive.
  VelaBeResponse answer(received.get());
  answer.setFormatName(kFormat);
  answer.setPersistence(Vela::NotPersistent);
  answer.setMsgBuffer("yes", 3);
  ASSERT_TRUE(element.put(answer)) << textOf(element.error());
  ASSERT_TRUE(element.commitLocal());
  VelaGetOptions forResponse(request);
  forResponse.setWaitInterval(pylo_test::kWaitMillis);
  std::unique_ptr<VelaClientResponse> response(client.get(forResponse));
  ASSERT_NE(response, nullptr) << textOf(client.error());
  EXPECT_EQ(std::string(static_cast<const char*>(response->msgBuffer()), 3), "yes");
}

TEST_F(Sessions, ReplacingReceivedDataHandsTheLibraryBufferBackOnce) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  std::unique_ptr<VelaBeRequest> request = sentAndReceived(client, element, "library data");
  ASSERT_NE(request, nullptr);
  VelaImplMsgIncoming& impl = *VelaImplAccess::impl(*request);
  const PYLBUFFER library = impl.record().MsgBuffer;
  ASSERT_EQ(library.Status & PYLBUFFER_LIBRARY, PYLBUFFER_LIBRARY);
  ASSERT_TRUE(impl.setMsgBuffer("mine", 4));
  PYLBUFFER again = library;
  EXPECT_EQ(pylFreeBuffer(0, &again), 0);
  ASSERT_TRUE(impl.setMsgBuffer("more", 4));
  EXPECT_EQ(impl.record().MsgBuffer.Status, 0u);
  EXPECT_EQ(std::string(static_cast<const char*>(request->msgBuffer()), 4), "more");
}

// Ending the connection frees what the library handed out on it: a
// received message, and a copy sharing it, keep their data as their own.
TEST_F(Sessions, ReceivedDataOutliveTheConnectionTheyCameOn) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  std::unique_ptr<VelaBeRequest> request = sentAndReceived(client, element, "kept data");
  ASSERT_NE(request, nullptr);
  const PYLBUFFER& data = VelaImplAccess::impl(*request)->record().MsgBuffer;
  ASSERT_EQ(data.Status & PYLBUFFER_LIBRARY, PYLBUFFER_LIBRARY);
  const VelaBeRequest sharing(*request);
  ASSERT_TRUE(element.commitLocal());
  ASSERT_TRUE(element.disconnect());
  EXPECT_EQ(data.Status, 0u);
  EXPECT_EQ(dataOf(*request), "kept data");
  EXPECT_EQ(dataOf(sharing), "kept data");
  // A new connection of the session leaves it whole too.
  ASSERT_TRUE(element.connect("OmServer")) << textOf(element.error());
  EXPECT_EQ(dataOf(*request), "kept data");
}

// A connection belongs to the thread that made it: a disconnect the core
// refuses on another thread leaves it open, its unit of work included, for
// that thread to commit and end.
TEST_F(Sessions, ADisconnectRefusedOnAnotherThreadLeavesTheConnectionToItsOwn) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  const unsigned long handle = *client;
  ASSERT_TRUE(putRequest(client, "put before the refused disconnect")) << textOf(client.error());
  const pylo_test::OtherThreadCall refused =
      pylo_test::onAnotherThread(client, [&] { return client.disconnect(); });
  EXPECT_FALSE(refused.result);
  EXPECT_EQ(refused.returnCode, PYLRC_INVALID_CONTEXT);
  EXPECT_TRUE(client.isConnected());
  EXPECT_EQ(*client, handle);
  ASSERT_TRUE(client.commitLocal()) << textOf(client.error());
  VelaGetOptions options = waiting();
  std::unique_ptr<VelaBeRequest> request(element.get(options));
  ASSERT_NE(request, nullptr) << textOf(element.error());
  EXPECT_EQ(dataOf(*request), "put before the refused disconnect");
  EXPECT_TRUE(client.disconnect()) << textOf(client.error());
  EXPECT_FALSE(client.isConnected());
}

// The layer can end a session's connection behind it: the raw handle ended
// by its caller, or the connecting thread gone while another holds the
// session. The session's disconnect lets such a connection go (a thread's
// end the session hears of, and counts as not connected from then), and the
// session connects again.
TEST_F(Sessions, AConnectionTheLayerEndedIsLetGoAndTheSessionConnectsAgain) {
  struct Road {
    const char* name;
    bool connectOnAnotherThread;
  };
  for (const Road road : {Road{"raw handle ended", false}, Road{"its thread exited", true}}) {
    SCOPED_TRACE(road.name);
    std::unique_ptr<VelaClient> client;
    if (road.connectOnAnotherThread) {
      std::thread([&] { client = std::make_unique<VelaClient>("OmClient"); }).join();
    } else {
      client = std::make_unique<VelaClient>("OmClient");
      HPYL raw = static_cast<HPYL>(*client);
      ASSERT_EQ(pylTerminate(&raw), 1);
    }
    ASSERT_EQ(client->isConnected(), !road.connectOnAnotherThread);
    EXPECT_EQ(client->disconnect(), road.connectOnAnotherThread);
    EXPECT_EQ(client->error().returnCode(Vela::Primary),
              road.connectOnAnotherThread ? 0 : PYLRC_INVALID_CONTEXT);
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(client->connect("OmClient")) << textOf(client->error());
    EXPECT_TRUE(client->commitLocal()) << textOf(client->error());
    EXPECT_TRUE(client->disconnect()) << textOf(client->error());
  }
}

// A received message whose connection the layer ended behind its session
// hands nothing back to the layer, whose buffers went with it: a refusal
// would overwrite this thread's last error.
TEST_F(Sessions, AMessageOfAConnectionTheLayerEndedLeavesItsBuffersAlone) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  std::unique_ptr<VelaBeRequest> request = receivedInLibraryData(client, element, "library data");
  ASSERT_NE(request, nullptr);
  HPYL raw = static_cast<HPYL>(*element);
  ASSERT_EQ(pylTerminate(&raw), 1);
  PYLERROR before{};
  pylGetLastError(&before);
  request.reset();
  PYLERROR after{};
  pylGetLastError(&after);
  EXPECT_EQ(after.Main.ReturnCode, before.Main.ReturnCode);
  EXPECT_FALSE(element.disconnect());
  EXPECT_FALSE(element.isConnected());
}

// A disconnect tried on another thread than the one a message came in on:
// the message first takes copies of the library's data, and the buffers it
// lets go there are handed back to the session. The disconnect returns (the
// layer refuses it there), the connection stays, the message keeps its data
// and the session's next get frees the buffer it let go.
TEST_F(Sessions, ADisconnectOnAnotherThreadWithLibraryDataOutReturns) {
  VelaClient client("OmClient");
  auto element = std::make_unique<VelaBusinessElement>("OmServer");
  std::unique_ptr<VelaBeRequest> request =
      receivedInLibraryData(client, *element, "out while another thread ends it");
  ASSERT_NE(request, nullptr);
  const PYLBUFFER copied = VelaImplAccess::impl(*request)->record().MsgBuffer;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  VelaBusinessElement* session = element.get();
  std::thread([session, ended] {
    session->disconnect();
    ended->store(true);
  }).detach();
  if (!vela_test::within(std::chrono::seconds(20), [&] { return ended->load(); })) {
    // The disconnect still holds the session's lock: anything more of it
    // would block too.
    (void)element.release();
    (void)request.release();
    FAIL() << "the disconnect on the other thread never returned";
  }
  EXPECT_TRUE(element->isConnected());
  EXPECT_EQ(dataOf(*request), "out while another thread ends it");
  EXPECT_TRUE(element->commitLocal()) << textOf(element->error());
  std::unique_ptr<VelaBeRequest> next = receivedInLibraryData(client, *element, "the next one");
  ASSERT_NE(next, nullptr);
  expectFreedByTheNextGet(copied, *next);
  EXPECT_EQ(dataOf(*request), "out while another thread ends it");
}

// The session behind a client, with the inline-service data a connect's
// exits would return given directly.
class SessionGivenReturnedData : public VelaImplContext {
 public:
  void returned(uint32_t ils) { m_ils = ils; }
};

// A disconnect refused on another thread leaves the connection open, and
// with it the data its connect returned, still there for its own thread.
TEST_F(Sessions, ADisconnectRefusedOnAnotherThreadKeepsTheDataItsConnectReturned) {
  auto* session = new SessionGivenReturnedData;
  ASSERT_TRUE(session->connect(Vela::CallClientConnect, "OmClient", 0, VelaSecurityDef(), nullptr,
                               VelaILSData(), VelaDirectoryAccess()));
  char bytes[] = "returned";
  PYLILSOPT store{};
  store.Signature = PYLILSOPT_SIGNATURE;
  store.Version = 1;
  store.ILSType = PYLILSTYPE_SERVICE;
  store.Method = 4;
  store.DataBuf = PYLBUFFER{0, 8, bytes};
  store.DataLen = 8;
  HPYLILS ils = 0;
  ASSERT_EQ(pylSetILSData(&store, &ils), 1);
  session->returned(ils);
  bool refused = true;
  std::thread([&] { refused = !session->disconnect(); }).join();
  EXPECT_TRUE(refused);
  std::unique_ptr<VelaILSData> data(session->getILSData());
  ASSERT_NE(data, nullptr);
  int length = 0;
  const void* back = data->getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)), "returned");
  data.reset();
  EXPECT_TRUE(session->disconnect());
  EXPECT_EQ(session->getILSData(), nullptr);
  session->releaseInstance();
}

// A received message let go on another thread while its session ends is
// either copied whole by the session or gone from its list first, never
// touched half destroyed (ThreadSanitizer sees any such touch).
TEST_F(Sessions, AMessageLetGoWhileItsSessionEndsIsNotTouchedHalfGone) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  for (int round = 0; round < 24; ++round) {
    std::unique_ptr<VelaBeRequest> request =
        sentAndReceived(client, element, "round " + std::to_string(round));
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(element.commitLocal());
    std::atomic<bool> go{false};
    std::thread letGo([&] {
      while (!go) std::this_thread::yield();
      // A different start each round moves the destruction across the
      // session's end.
      for (int turn = 0; turn < round % 6; ++turn) std::this_thread::yield();
      request.reset();
    });
    go = true;
    EXPECT_TRUE(element.disconnect());
    letGo.join();
    ASSERT_TRUE(element.connect("OmServer")) << textOf(element.error());
  }
}

TEST_F(Sessions, ReportsAlertsAndExceptionsReachTheCore) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  ASSERT_TRUE(putRequest(client, "to be reported")) << textOf(client.error());
  ASSERT_TRUE(client.commitLocal());
  VelaGetOptions options = waiting();
  std::unique_ptr<VelaBeRequest> request(element.get(options));
  ASSERT_NE(request, nullptr) << textOf(element.error());
  VelaExceptionMessage exception(*request);
  exception.setElements(Vela::ElementAll);
  exception.setCallType(Vela::CallBeGet);
  exception.setStatus(Vela::StatusPrimary);
  exception.setCompCode(Vela::Primary, Vela::CompFailed);
  exception.setReturnCode(Vela::Primary, 5);
  exception.setErrorType(Vela::Primary, Vela::ErrorTypeError);
  unsigned long actions = 12345;
  VelaReportOptions report;
  report.setDefaultActions(VELA_REPORT_LOG);
  ASSERT_TRUE(element.reportError(exception, actions, report)) << textOf(element.error());
  EXPECT_EQ(actions, VELA_REPORT_LOG);
  // Without an exception service in the directory the core refuses the
  // put: its own error, recorded.
  EXPECT_FALSE(element.putException(exception, VelaExceptionOptions()));
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLRC_UNKNOWN_SERVICE);
  EXPECT_EQ(element.error().operationType(Vela::Primary), 0);
  // Named, the service takes it.
  VelaExceptionOptions named;
  named.setServiceName("OmService");
  EXPECT_TRUE(element.putException(exception, named)) << textOf(element.error());
  EXPECT_FALSE(element.anyError());
  VelaLogInformation alert;
  ASSERT_TRUE(alert.setUserText("an alert from the object API test"));
  EXPECT_TRUE(element.sendAlert(alert)) << textOf(element.error());
  EXPECT_FALSE(element.deleteStorageQueue("OM.NO.SUCH.QUEUE"));
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLRC_UNKNOWN_OBJECT);
}

TEST_F(Sessions, InlineServiceDataGoesToTheCoreAndComesBack) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaILSData data;
  char bytes[] = "inline bytes";
  ASSERT_TRUE(data.setBuffer(bytes, 12, 4, Vela::IlsUser));
  VelaILSData shared(data);
  int length = 0;
  const void* back = shared.getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)),
            "inline bytes");
  // A type the object does not hold gives nothing.
  EXPECT_EQ(shared.getBuffer(length, 5, Vela::IlsUser), nullptr);
  EXPECT_EQ(length, 0);
}

// The library frees its blocks of a thread with the thread's last
// connection: data got before stay the object's, and each get hands the
// library's block back at once.
TEST_F(Sessions, InlineServiceDataGotOutliveTheConnection) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaILSData data;
  char bytes[] = "kept inline";
  ASSERT_TRUE(data.setBuffer(bytes, 11, 4, Vela::IlsUser));
  int length = 0;
  const void* first = data.getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(first, nullptr);
  const void* back = data.getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(back, nullptr);
  PYLBUFFER claimed{PYLBUFFER_LIBRARY, static_cast<uint32_t>(length), const_cast<void*>(back)};
  EXPECT_EQ(pylFreeBuffer(0, &claimed), 0) << "no library block is left behind";
  ASSERT_TRUE(client.disconnect()) << textOf(client.error());
  EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)),
            "kept inline");
}

// Each object that made its own handle closes it as it goes, while the
// thread's context lives on: objects made one after another leave no block.
TEST_F(Sessions, InlineServiceDataMadeByAnObjectGoWithIt) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  char bytes[] = "own block";
  for (int round = 0; round < 200; ++round) {
    uint32_t handle = 0;
    {
      VelaILSData data;
      ASSERT_TRUE(data.setBuffer(bytes, 9, 4, Vela::IlsUser));
      // A second set fills the same block.
      data.setReplace(true);
      ASSERT_TRUE(data.setBuffer(bytes, 3, 4, Vela::IlsUser));
      handle = handleOf(data);
      ASSERT_TRUE(coreHolds(handle));
    }
    ASSERT_FALSE(coreHolds(handle)) << "round " << round;
  }
}

// Data released on another thread than the one that made their handle
// leave that thread's last error as it was: the core lists the handle for
// its maker only.
TEST_F(Sessions, InlineServiceDataReleasedOnAnotherThreadLeaveItsLastErrorAlone) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  char bytes[] = "made here";
  auto data = std::make_unique<VelaILSData>();
  ASSERT_TRUE(data->setBuffer(bytes, 9, 4, Vela::IlsUser));
  EXPECT_TRUE(pylo_test::leavesItsLastErrorAlone([&] { data.reset(); }));
}

// Options, a request and a connection given the data keep its handle
// until they go; data a session hands out are not closed by the object.
// A session destroyed on another thread than the one that connected it
// leaves that thread's last error as it was, and its connection to the
// thread that made it, the only one the messaging layer lets end it.
TEST_F(Sessions, ASessionDestroyedOnAnotherThreadLeavesItsLastErrorAlone) {
  auto client = std::make_unique<VelaClient>("OmClient");
  ASSERT_TRUE(client->isConnected()) << textOf(client->error());
  HPYL handle = static_cast<HPYL>(*client);
  EXPECT_TRUE(pylo_test::leavesItsLastErrorAlone([&] { client.reset(); }));
  EXPECT_EQ(pylTerminate(&handle), 1);
}

// A received message let go on another thread than its session's leaves
// that thread's last error as it was: the messaging layer hands a buffer
// back on the thread it gave it on only.
TEST_F(Sessions, AReceivedMessageLetGoOnAnotherThreadLeavesItsLastErrorAlone) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  std::unique_ptr<VelaBeRequest> request =
      receivedInLibraryData(client, element, "let go elsewhere");
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(pylo_test::leavesItsLastErrorAlone([&] { request.reset(); }));
  EXPECT_TRUE(element.commitLocal()) << textOf(element.error());
}

// A received message let go on another thread gives its buffer back at
// the session's next get: a server handing each message to a worker keeps
// no buffer a message until its connection ends. The buffer is then either
// the next message's or no block of the layer's any more.
TEST_F(Sessions, AMessageLetGoOnAnotherThreadGivesItsBufferBackAtTheNextGet) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<VelaBeRequest> first = receivedInLibraryData(client, element, "handed over");
    ASSERT_NE(first, nullptr);
    PYLBUFFER letGo = VelaImplAccess::impl(*first)->record().MsgBuffer;
    std::thread([&] { first.reset(); }).join();
    std::unique_ptr<VelaBeRequest> next = receivedInLibraryData(client, element, "the next one");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dataOf(*next), "the next one");
    SCOPED_TRACE(round);
    expectFreedByTheNextGet(letGo, *next);
    EXPECT_TRUE(element.commitLocal()) << textOf(element.error());
  }
}

// A worker lets go of received messages, and asks whether the session is
// still connected, while the session's own thread disconnects: both read
// the handle the disconnect clears.
TEST_F(Sessions, MessagesLetGoOnAWorkerWhileTheSessionDisconnects) {
  VelaClient client("OmClient");
  constexpr int kMessages = 8;
  for (int round = 0; round < 3; ++round) {
    VelaBusinessElement element("OmServer");
    std::vector<std::unique_ptr<VelaBeRequest>> received;
    for (int k = 0; k < kMessages; ++k) {
      received.push_back(receivedInLibraryData(client, element, "to a worker"));
      ASSERT_NE(received.back(), nullptr);
    }
    ASSERT_TRUE(element.commitLocal()) << textOf(element.error());
    std::atomic<bool> started{false};
    bool connectedAgain = false;
    std::thread worker([&] {
      started = true;
      bool seenDisconnected = false;
      for (std::unique_ptr<VelaBeRequest>& request : received) {
        request.reset();
        const bool connected = element.isConnected();
        connectedAgain = connectedAgain || (seenDisconnected && connected);
        seenDisconnected = seenDisconnected || !connected;
      }
    });
    EXPECT_TRUE(vela_test::within(std::chrono::seconds(10), [&] { return started.load(); }));
    EXPECT_TRUE(element.disconnect()) << textOf(element.error());
    worker.join();
    EXPECT_FALSE(connectedAgain) << "round " << round;
    EXPECT_FALSE(element.isConnected());
  }
}

TEST_F(Sessions, InlineServiceDataLiveWhileSomethingHandsTheirHandleOn) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  char bytes[] = "passed on";
  const auto made = [&] {
    auto data = std::make_unique<VelaILSData>();
    EXPECT_TRUE(data->setBuffer(bytes, 9, 4, Vela::IlsUser));
    return data;
  };
  uint32_t handle = 0;
  {
    VelaGetOptions options;
    {
      std::unique_ptr<VelaILSData> data = made();
      handle = handleOf(*data);
      options.setILSData(*data);
    }
    VelaGetOptions copied(options);
    EXPECT_TRUE(coreHolds(handle));
  }
  EXPECT_FALSE(coreHolds(handle));
  {
    VelaClientRequest request("OmService", "x", 1);
    {
      std::unique_ptr<VelaILSData> data = made();
      handle = handleOf(*data);
      request.setILSData(*data);
    }
    EXPECT_TRUE(coreHolds(handle));
  }
  EXPECT_FALSE(coreHolds(handle));
  {
    std::unique_ptr<VelaClient> second;
    {
      std::unique_ptr<VelaILSData> data = made();
      handle = handleOf(*data);
      second = std::make_unique<VelaClient>("OmClient", 0, VelaSecurityDef(), nullptr, *data);
    }
    ASSERT_TRUE(second->isConnected()) << textOf(second->error());
    EXPECT_TRUE(coreHolds(handle));
  }
  EXPECT_FALSE(coreHolds(handle));
}

// The layer lets a thread's blocks go with its last connection: data an
// object stored in a block of its own stay its own, for its next reads,
// sets and connections, with nothing of them lost.
TEST_F(Sessions, InlineServiceDataMadeByAnObjectOutliveTheThreadsLastConnection) {
  VelaILSData data;
  char bytes[] = "own data";
  char other[] = "other key";
  ASSERT_TRUE(data.setBuffer(bytes, 8, 4, Vela::IlsUser));
  ASSERT_TRUE(data.setBuffer(other, 9, 5, Vela::IlsTransportData));
  // A set without a buffer under the replace option clears its key.
  ASSERT_TRUE(data.setBuffer(other, 9, 7, Vela::IlsUser));
  data.setReplace(true);
  ASSERT_TRUE(data.setBuffer(nullptr, 0, 7, Vela::IlsUser));
  const auto read = [&](int method, Vela::ILSType type) {
    int length = 0;
    const void* back = data.getBuffer(length, method, type);
    return back ? std::string(static_cast<const char*>(back), static_cast<size_t>(length))
                : "(none)";
  };
  // Each use after an end finds the data: a read, a set, a connect.
  const std::function<void()> uses[] = {
      [&] { EXPECT_EQ(read(4, Vela::IlsUser), "own data"); },
      [&] {
        char more[] = "more";
        EXPECT_TRUE(data.setBuffer(more, 4, 6, Vela::IlsUser));
        EXPECT_EQ(read(6, Vela::IlsUser), "more");
      },
      [&] {
        VelaClient client("OmClient", 0, VelaSecurityDef(), nullptr, data);
        EXPECT_TRUE(client.isConnected()) << textOf(client.error());
      },
      [&] {
        VelaClient client("OmClient");
        ASSERT_TRUE(client.isConnected()) << textOf(client.error());
        VelaGetOptions options;
        options.setILSData(data);
        options.setWaitIndefinite(false);  // the defaults wait without limit; nothing comes
        std::unique_ptr<VelaClientResponse> none(client.get(options));
        EXPECT_EQ(none, nullptr);
        EXPECT_FALSE(client.anyError()) << textOf(client.error());
      },
  };
  for (size_t use = 0; use < std::size(uses); ++use) {
    SCOPED_TRACE(use);
    {
      VelaClient client("OmClient", 0, VelaSecurityDef(), nullptr, data);
      ASSERT_TRUE(client.isConnected()) << textOf(client.error());
      ASSERT_TRUE(client.disconnect()) << textOf(client.error());
    }
    uses[use]();
    EXPECT_EQ(read(4, Vela::IlsUser), "own data");
    EXPECT_EQ(read(5, Vela::IlsTransportData), "other key");
    EXPECT_EQ(read(7, Vela::IlsUser), "(none)");
  }
}

// A walk of getNextBuffer leaves the object's record as it found it but for
// the replace setting, which it clears: a keyed read after it reads its
// key, and a set of a new key is a set.
TEST_F(Sessions, InlineServiceDataReadByKeyAndSetAfterAWalk) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaILSData data;
  char first[] = "first", second[] = "second", third[] = "third";
  ASSERT_TRUE(data.setBuffer(first, 5, 4, Vela::IlsUser));
  ASSERT_TRUE(data.setBuffer(second, 6, 5, Vela::IlsUser));
  int length = 0;
  int method = 0;
  Vela::ILSType type = Vela::IlsCore;
  const void* next = data.getNextBuffer(length, method, type);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(next), static_cast<size_t>(length)), "first");
  const void* keyed = data.getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(keyed, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(keyed), static_cast<size_t>(length)), "first");
  EXPECT_TRUE(data.setBuffer(third, 5, 6, Vela::IlsUser));
  const void* set = data.getBuffer(length, 6, Vela::IlsUser);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(set), static_cast<size_t>(length)), "third");
}

}  // namespace
