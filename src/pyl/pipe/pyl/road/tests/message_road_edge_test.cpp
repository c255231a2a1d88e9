// Edge cases of the road on one thread: message types, refused sends,
// native routes, buffers too small and formats the receiver does not know.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "conversion/message_utilities.h"
#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/failure_trace.h"
#include "core/handle_table.h"
#include "core/sys_log.h"
#include "core/tests/failure_records.h"
#include "core/tests/loopback_down.h"
#include "core/theme_block.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/tests/message_road_fixture.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"
#include "test_exits/fixture_directory.h"
#include "test_exits/loopback_advisory.h"

namespace pyl::test {
namespace {

// Each test gets a fresh client connection from SetUp, but the server is opened only when the test
// calls openServer. This lets a test change the environment or the client's connection before the
// server connects, as the tests of the unknown format and of the advisory log do.
class MessageRoadEdges : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    client_ = openElement(PYL_ELEMENT_CLIENT, "PLAINCLIENT");
    ASSERT_NE(client_, 0u);
  }
  // This runs even when SetUp stopped at its assertion. Tests that never opened the server are
  // fine too, because closeElement skips a handle of 0.
  void TearDown() override {
    closeElement(server_);
    closeElement(client_);
  }
  void openServer() {
    server_ = openElement(PYL_ELEMENT_SERVER, "PLAINSERVER");
    ASSERT_NE(server_, 0u);
  }
  // Publishes "goal" to the native service under the subject, written with
  // dots in the caller's list; the send's result.
  int32_t publishGoal(PYLPSLIST& list, char* subject) {
    // The list and the subject text stay the caller's, and the put options only point to them.
    // Both must therefore outlive the send, and the caller can check afterwards whether the send
    // changed them.
    list = PYLPSLIST{PYLPSLIST_SIGNATURE, 1, 1, 0, {}};
    // The length leaves out the terminating zero: "news.sport.>" counts 12.
    list.Subjects[0] = PYLSUBJECT{PYLSUBJECT_SIGNATURE, 1, PYLSUBJECT_DOTS,
                                  static_cast<uint32_t>(std::strlen(subject)), subject};
    RoadMessage request;
    request.data = "goal";
    // These publish fields survive the call below because send fills in only the signature,
    // version and options of the put options.
    request.putOptions.PSOptions = PYLPS_PUBLISH;
    request.putOptions.PSListLength = PYLPSLIST_ONE_SUBJECT_SIZE;
    request.putOptions.pSubjects = &list;
    return send(client_, newTheme(client_), "NATIVE", request);
  }
  // While the queue's transport is unavailable the call fails with 47 and
  // the client's cached routes are closed; the next call opens them again.
  template <class Call>
  void expectRoutesResetByLostTransport(const char* queue, Call call) {
    // This is a reference into the connection, not a copy, so the checks below see what each call
    // did to the cache.
    const PylRouteCache& cache = resolveConnection(client_)->routeCache;
    {
      // The outage lasts as long as this block, so the second call runs with the transport back.
      ScopedLoopbackDown down(queue);
      EXPECT_EQ(call(), 0);
      EXPECT_RECORDED(PYLRC_TRANSPORT_UNAVAILABLE, 8);
      EXPECT_EQ(cache.routesDisabled, 1);
      EXPECT_EQ(cache.inputRoute, 0u);
    }
    // Nothing is reopened by hand in between: the same call on the same handle has to bring the
    // routes back and succeed at its first try.
    EXPECT_EQ(call(), 1) << mainError().returnCode;
    EXPECT_EQ(cache.routesDisabled, 0);
    EXPECT_NE(cache.inputRoute, 0u);
  }
  HPYL client_ = 0;
  HPYL server_ = 0;
};

// The type is checked at both ends: in the sender's record after the put and in the record the
// receiver gets.
TEST_F(MessageRoadEdges, DatagramHasMessageTypeZero) {
  openServer();
  const HTHEME theme = newTheme(client_);
  RoadMessage request;
  request.data = "note";
  ASSERT_EQ(send(client_, theme, "PLAIN", request, PYLPOPT_NOSYNC | PYLPOPT_DATAGRAM), 1)
      << mainError().returnCode;
  EXPECT_EQ(request.message.MsgType, 0);
  // The sending theme must not have been marked either: both low bits of its flags stay clear.
  EXPECT_EQ(handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE)->ete.flags & 0x3u, 0u);
  RoadMessage got;
  ASSERT_EQ(receive(server_, newTheme(server_), got, 4096), 1) << mainError().returnCode;
  EXPECT_EQ(got.message.MsgType, 0);
  EXPECT_EQ(receivedData(got), "note");
}

TEST_F(MessageRoadEdges, PersistentMessageOnTibIsRefusedBeforeAnyPut) {
  openServer();
  // Only the connection's idea of its transport changes. The queues are still those of the
  // loopback transport, so the server can be peeked below to show that nothing arrived.
  resolveConnection(client_)->transportType = 16;
  RoadMessage request;
  request.data = "keep";
  // The setting reaches the put because send fills the message record without clearing it first,
  // unlike receive.
  request.message.Persistence = 1;
  EXPECT_EQ(send(client_, newTheme(client_), "PLAIN", request), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_PERSISTENCE_NOT_SUPPORTED);
  EXPECT_EQ(mainError().position, 2);
  clearErrors();
  // One poll is enough, since the refused send has already returned on this thread. The default of
  // 5000 polls would sleep for at least five seconds before giving the expected empty result.
  EXPECT_EQ(peekInput(server_, 1), "");
}

// The tag is set so that its absence can be seen: the bytes on the queue must equal the data
// exactly, with neither tag nor trailers around them.
TEST_F(MessageRoadEdges, NativeRouteCarriesTheDataOnly) {
  RoadMessage request;
  request.data = "raw bytes";
  request.tag = "tag";
  ASSERT_EQ(send(client_, newTheme(client_), "NATIVE", request), 1) << mainError().returnCode;
  PYLROUTEDEF definition{};
  definition.Version = 2;
  definition.Options = 0x3;  // put and get
  std::strcpy(definition.QueueName, "NTQ");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylQueueOpen(client_, &definition, &queue), 1);
  std::string bytes;
  // getRaw does not wait for a message, so the send has to be finished before this get, as it is
  // on one thread.
  ASSERT_TRUE(getRaw(client_, queue, 0, bytes)) << mainError().returnCode;
  EXPECT_EQ(bytes, "raw bytes");
  pylQueueClose(client_, &queue);
}

TEST_F(MessageRoadEdges, PublishSubjectReachesTheTransportInItsStyle) {
  PYLROUTEDEF definition{};
  definition.Version = 2;
  definition.Options = 0x3;  // put and get
  std::strcpy(definition.QueueName, "NTQ");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylQueueOpen(client_, &definition, &queue), 1);
  // Takes everything earlier tests left, since the get below accepts whatever is first. The loop
  // ends at the first get that fails.
  for (std::string stale; getRaw(client_, queue, 0, stale);) {
  }
  char subject[] = "news.sport.>";
  PYLPSLIST list;
  ASSERT_EQ(publishGoal(list, subject), 1) << mainError().returnCode;
  // The caller's list is left as it was.
  EXPECT_STREQ(subject, "news.sport.>");
  EXPECT_EQ(list.Subjects[0].SubjectStyle, PYLSUBJECT_DOTS);
  EXPECT_EQ(list.Subjects[0].pSubject, subject);

  // The get goes to the transport directly instead of through getRaw, because the style and the
  // subject come back in the transport's own record, which getRaw does not hand out.
  std::string buffer(256, '\0');
  PYLXGETREQ get{};
  get.record.BufferSize = static_cast<uint32_t>(buffer.size());
  get.record.Buffer = buffer.data();
  ASSERT_EQ(pylXportGetMessage(queue, &get), 1) << mainError().returnCode;
  EXPECT_EQ(std::string(buffer.data(), get.record.DataLength), "goal");
  // What the loopback transport was handed, as it reports it back.
  EXPECT_EQ(get.record.Result1, PYLSUBJECT_SLASHES);
  // The length is bounded by the area's size, so a subject that fills it without a terminating
  // zero is still read within bounds. The dots have become slashes and the closing ">" a "*".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(get.record.ResultArea),
                        strnlen(reinterpret_cast<const char*>(get.record.ResultArea),
                                sizeof get.record.ResultArea)),
            "news/sport/*");
  pylQueueClose(client_, &queue);
}

// One row of the table: the style the receiver asks for and the subject it must then find.
struct SubjectCase {
  const char* name;
  uint32_t wantedStyle;  // of the receiver's get options
  const char* received;
};

// Deriving from the edge fixture supplies the connected client and publishGoal, while the
// receiving server is opened by the test itself under another name.
class ReceivedSubjectTest : public MessageRoadEdges,
                            public ::testing::WithParamInterface<SubjectCase> {};

// The loopback transport keeps the subject in its own style (slashes).
TEST_P(ReceivedSubjectTest, ArrivesInTheStyleTheGetOptionsAskFor) {
  const SubjectCase& c = GetParam();
  const HPYL server = openElement(PYL_ELEMENT_SERVER, "NATIVESERVER");
  ASSERT_NE(server, 0u);
  char subject[] = "news.sport.>";
  PYLPSLIST list;
  ASSERT_EQ(publishGoal(list, subject), 1) << mainError().returnCode;
  RoadMessage got;
  // Set before the receive, which clears the other get options but carries this one over.
  got.getOptions.SubjectStyle = c.wantedStyle;
  ASSERT_EQ(receive(server, newTheme(server), got, 4096, PYLGOPT_ALLOWNATIVE), 1)
      << mainError().returnCode;
  EXPECT_EQ(receivedData(got), "goal");
  EXPECT_STREQ(got.message.SubjectName, c.received);
  closeElement(server);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedSubjectTest,
    ::testing::Values(SubjectCase{"dots_asked", PYLSUBJSTYLE_TIB, "news.sport.>"},
                      SubjectCase{"slashes_asked", PYLSUBJSTYLE_MQSERIES, "news/sport/*"},
                      SubjectCase{"own_style_asked", PYLSUBJSTYLE_VELA, "news/sport/*"},
                      SubjectCase{"none_asked", PYLSUBJSTYLE_NONE, "news/sport/*"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageRoadEdges, TooLargeForTheBufferGivesTheLengthOrALibraryBuffer) {
  openServer();
  const std::string data(300, 'x');
  // Two equal messages are sent, so either get below finds 300 bytes of data against its buffer of
  // 64.
  for (int round = 0; round < 2; ++round) {
    RoadMessage request;
    request.data = data;
    ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
  }
  RoadMessage small;
  EXPECT_EQ(receive(server_, newTheme(server_), small, 64), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_BUFFER_TOO_SMALL);
  // Although the get failed, the record must report at least the 300 bytes of data, which tells a
  // caller that 64 was too little.
  EXPECT_GE(small.message.MsgLen, static_cast<int32_t>(data.size()));
  clearErrors();
  RoadMessage allocated;
  ASSERT_EQ(receive(server_, newTheme(server_), allocated, 64, PYLGOPT_AUTOALLOC), 1)
      << mainError().returnCode;
  // receive passed in the test's own buffer, so a different pointer shows that the library put its
  // block in the descriptor.
  EXPECT_NE(allocated.message.MsgBuffer.pBuffer, allocated.buffer.data());
  EXPECT_EQ(allocated.message.MsgBuffer.Status & PYLBUFFER_LIBRARY, PYLBUFFER_LIBRARY);
  EXPECT_EQ(receivedData(allocated), data);
  // A library block belongs to the caller after the get. It is released only after receivedData
  // has read it, since that function follows the same pointer.
  releaseDescriptorBlock(allocated.message.MsgBuffer);
}

// The block a get makes for a message larger than the caller's buffer is
// written by the get, not cleared first, and the next such get starts in a
// block of the size the last one needed: whatever comes next, the caller
// finds exactly its message and zeros behind it in the block, and a message
// that fits the caller's buffer still goes there.
TEST_F(MessageRoadEdges, ALibraryBufferHoldsTheMessageAndZerosBehindIt) {
  openServer();
  // The queues outlive the tests: start from an empty one.
  const PylConnection* connection = resolveConnection(server_);
  ASSERT_NE(connection, nullptr);
  for (std::string stale; getRaw(server_, connection->routeCache.inputRoute, 0, stale);) {
  }
  struct Case {
    const char* name;
    std::string data;
    bool inLibraryBlock;
  };
  // The order of the rows matters, as each size is judged against the block the one before it
  // needed: 300 after 400 leaves old bytes behind the data, 9000 outgrows the block, and 500 comes
  // after a message that needed none.
  const Case cases[] = {
      {"first large", std::string(400, 'y'), true},
      {"shorter than the last", std::string(300, 'x'), true},
      {"larger than the last", std::string(9000, 'w'), true},
      {"fits the caller", std::string(20, 'v'), false},
      {"large again", std::string(500, 'u'), true},
  };
  // All messages are queued before the first get, so the receives below follow each other with no
  // send between them. They rely on the queue handing messages out in the order they were put.
  for (const Case& c : cases) {
    RoadMessage request;
    request.data = c.data;
    ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
  }
  for (const Case& c : cases) {
    RoadMessage allocated;
    ASSERT_EQ(receive(server_, newTheme(server_), allocated, 64, PYLGOPT_AUTOALLOC), 1)
        << c.name << " " << mainError().returnCode;
    EXPECT_EQ(receivedData(allocated), c.data) << c.name;
    PYLBUFFER& buffer = allocated.message.MsgBuffer;
    const bool library = buffer.Status & PYLBUFFER_LIBRARY;
    EXPECT_EQ(library, c.inLibraryBlock) << c.name;
    if (!library) {
      EXPECT_EQ(buffer.pBuffer, allocated.buffer.data()) << c.name;
      continue;
    }
    const auto* bytes = static_cast<const char*>(buffer.pBuffer);
    // This must hold before the subtraction below, which is unsigned and would wrap if the block
    // were shorter than the data. For 400 bytes of data in a block of 512, the last 112 bytes
    // would have to be zero.
    ASSERT_GE(buffer.BufLen, c.data.size()) << c.name;
    EXPECT_EQ(std::string(bytes + c.data.size(), buffer.BufLen - c.data.size()),
              std::string(buffer.BufLen - c.data.size(), '\0'))
        << c.name;
    // The memory may serve the next block, bytes and all.
    std::memset(buffer.pBuffer, 'z', buffer.BufLen);
    releaseDescriptorBlock(buffer);
  }
}

// A get that gives up on a message larger than its buffer is a failure,
// logged and dumped; one that gets it again into a larger buffer leaves no
// trace of its first, too small, attempt.
TEST_F(MessageRoadEdges, OnlyAGetThatGivesUpOnItsBufferLeavesAFailureRecord) {
  openServer();
  PrivateFailureRecords records;
  // With failure capture switched off, the dump counts below would say nothing, so the test stops
  // here.
  ASSERT_TRUE(ffdcFlags() & PYLFFDC_ON);
  RoadMessage request;
  request.data = std::string(300, 'x');
  ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
  // Counts anew at each call, so the same check can be made after either get.
  const auto tooSmallLogged = [&] { return loggedErrorCount(records, "PYLRC_BUFFER_TOO_SMALL"); };

  RoadMessage small;
  EXPECT_EQ(receive(server_, newTheme(server_), small, 64), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_BUFFER_TOO_SMALL);
  // The counts add up over the whole test. They are 1 after this get and must still be 1 at the
  // end, which shows that the second get added nothing.
  EXPECT_EQ(records.dumps(), 1u);
  EXPECT_EQ(tooSmallLogged(), 1u) << records.logged();
  clearErrors();

  // Only one message was sent, so this receive relies on the failed get having left it on the
  // queue.
  RoadMessage allocated;
  ASSERT_EQ(receive(server_, newTheme(server_), allocated, 64, PYLGOPT_AUTOALLOC), 1)
      << mainError().returnCode;
  EXPECT_EQ(receivedData(allocated), request.data);
  releaseDescriptorBlock(allocated.message.MsgBuffer);
  EXPECT_EQ(records.dumps(), 1u);
  EXPECT_EQ(tooSmallLogged(), 1u) << records.logged();
}

// The order of the steps makes the two ends differ: the client connected and sent with the usual
// fixture file, and the directory is switched before the server opens. The fixture's environment
// member restores the variable afterwards.
TEST_F(MessageRoadEdges, FormatUnknownToTheReceiverGives61) {
  RoadMessage request;
  request.data = "order";
  ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
  RoadEnvironment::useFixture("message_road_no_format.txt");
  openServer();
  RoadMessage got;
  // This returns without polling on, because receive retries only while no message is available.
  EXPECT_EQ(receive(server_, newTheme(server_), got, 4096), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_MSGFORMAT);
}

TEST_F(MessageRoadEdges, AdvisoryInFrontIsLoggedAndSkipped) {
  // The process number in the name keeps test processes that run at the same time out of each
  // other's log.
  const std::string log =
      ::testing::TempDir() + "pyl_road_advisory_" + std::to_string(::getpid()) + ".log";
  std::remove(log.c_str());
  ::setenv(PYL_SYSLOG_FILE_VARIABLE, log.c_str(), 1);
  openServer();
  const PylConnection* connection = resolveConnection(server_);
  ASSERT_NE(connection, nullptr);
  const HSTOREQ input = connection->routeCache.inputRoute;
  // The queues outlive the tests: start from an empty one.
  for (std::string stale; getRaw(server_, input, 0, stale);) {
  }
  std::string text = "Queue manager quiescing";
  // The advisory is put by hand on the server's own input queue, with the 23 characters of its
  // text as data and no terminating zero.
  PYLMSG advisory{};
  advisory.Signature = PYLMSG_SIGNATURE;
  advisory.Version = PYLMSG_VERSION_3;
  advisory.MsgLen = static_cast<int32_t>(text.size());
  advisory.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(text.size()), text.data()};
  std::memcpy(advisory.FormatName, test_exits::kLoopbackAdvisoryFormat,
              sizeof test_exits::kLoopbackAdvisoryFormat);
  PYLPUTOPT putOptions{};
  putOptions.Signature = PYLPUTOPT_SIGNATURE;
  putOptions.Version = 3;
  putOptions.Options = PYLPOPT_NOSYNC;
  // This must come before the send below, so that the advisory lies in front of the note.
  ASSERT_EQ(pylQueuePut(server_, input, &putOptions, nullptr, &advisory), 1)
      << mainError().returnCode;

  RoadMessage request;
  request.data = "note";
  ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
  RoadMessage got;
  // A single receive has to pass over the advisory and return the note behind it.
  ASSERT_EQ(receive(server_, newTheme(server_), got, 4096), 1) << mainError().returnCode;
  EXPECT_EQ(receivedData(got), "note");
  std::string left;
  EXPECT_FALSE(getRaw(server_, input, 0, left)) << left;  // the advisory was taken, too
  ::unsetenv(PYL_SYSLOG_FILE_VARIABLE);
  std::ifstream file(log);
  std::stringstream logged;
  logged << file.rdbuf();
  // Errors recorded on the way reach the same log; the advisory is one line of it.
  const std::string lines = "\n" + logged.str();
  // The searched text starts and ends with a line break, so it matches a whole line only. The
  // break put in front of the log lets its very first line match as well.
  EXPECT_NE(lines.find("\nVela Error,Queue manager quiescing\n"), std::string::npos) << lines;
  std::remove(log.c_str());
}

TEST_F(MessageRoadEdges, RequestFormatIsCheckedAgainstTheClientsOutputListWhenAsked) {
  openServer();
  PylConnection& connection = *resolveConnection(client_);
  // The cast holds only because the fixture directory, named in the environment the connection was
  // opened in, heads the router chain and keeps its control record as its context.
  auto& directory = *reinterpret_cast<test_exits::FixtureDirectoryControl*>(
      connection.exits.chains[PYLXTYPE_ROUTER].head->ctl.HandleContext);
  // The unchecked round has to come first, since the option is added to the connection and not
  // taken away again.
  for (const uint32_t check : {0u, 1u}) {
    if (check) connection.appDef.Options |= PYLAPPOPT_FASTPATH;
    // 99 is neither of the expected values, so a send that never reached the directory's check
    // would fail the comparison instead of passing on the value of the round before.
    directory.lastFormatCheck = 99;
    RoadMessage request;
    request.data = "order";
    ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
    EXPECT_EQ(directory.lastFormatCheck, check);
    EXPECT_STREQ(directory.lastFormatTarget, "PLAINCLIENT");
  }
}

TEST_F(MessageRoadEdges, PutAfterABrowseIsNotPeeked) {
  openServer();
  RoadMessage note;
  note.data = "look";
  // The server sends here, to the service that leads to the client's input, so that the client has
  // something to browse.
  ASSERT_EQ(send(server_, newTheme(server_), "PLAINREPLY", note, PYLPOPT_NOSYNC | PYLPOPT_DATAGRAM),
            1)
      << mainError().returnCode;
  RoadMessage browsed;
  ASSERT_EQ(receive(client_, newTheme(client_), browsed, 4096, PYLGOPT_PEEKFIRST), 1)
      << mainError().returnCode;
  const PylConnection& connection = *resolveConnection(client_);
  // Without this the final check would prove little, as the mark might never have been set.
  ASSERT_EQ(connection.ete.peeked, 1u);
  RoadMessage request;
  request.data = "after";
  ASSERT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
  EXPECT_EQ(connection.ete.peeked, 0u);
}

// The first send succeeds with the routes in place, so the outage meets a connection that is
// already in use. Each call in the lambda builds a new message but keeps the theme.
TEST_F(MessageRoadEdges, SendOnLostTransportResetsTheRouteCache) {
  openServer();
  const HTHEME theme = newTheme(client_);
  RoadMessage request;
  request.data = "once";
  ASSERT_EQ(send(client_, theme, "PLAIN", request), 1) << mainError().returnCode;
  expectRoutesResetByLostTransport("PSQ@QMR", [&] {
    RoadMessage again;
    again.data = "again";
    return send(client_, theme, "PLAIN", again);
  });
}

TEST_F(MessageRoadEdges, ReceiveOnLostTransportResetsTheRouteCache) {
  openServer();
  // The notes are queued before the outage, so the receive after it has one to take. The test
  // checks only that it succeeds, not which note it gets.
  for (const char* data : {"first", "second"}) {
    RoadMessage note;
    note.data = data;
    ASSERT_EQ(
        send(server_, newTheme(server_), "PLAINREPLY", note, PYLPOPT_NOSYNC | PYLPOPT_DATAGRAM), 1)
        << mainError().returnCode;
  }
  // The outage is on the queue the client reads, not the one it sends to. The failing receive
  // returns at once, since a lost transport is not the error that receive polls on.
  expectRoutesResetByLostTransport("PCQ@QMR", [&] {
    RoadMessage got;
    return receive(client_, newTheme(client_), got, 4096);
  });
}

}  // namespace
}  // namespace pyl::test
