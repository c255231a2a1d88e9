// Exception messages over the real loopback transport between elements set
// up from the fixture directory: the put with its exception trailer, the
// service's queue and its fallback, the purge of a queue and of a
// generated input queue at termination.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/sys_log.h"
#include "core/tests/failure_records.h"
#include "core/tests/scoped_env.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "exceptions/ems_delivery.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/tests/ems_test_support.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/connection_setup.h"
#include "road/message_road.h"
#include "road/tests/message_road_fixture.h"
#include "routes/queue_layer.h"
#include "trailers/service_trailer_header.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_code.h"

namespace pyl::test {
namespace {

const char kService[] = "EMSSVC";

std::filesystem::path here() {
  return (std::filesystem::path(VELA_TEST_DATA_DIR) / "exceptions" / "tests");
}

// An exception message as its reader sees it: the exception and the bytes
// in front of the trailer.
struct ReadException {
  PYLEXCEPTION exception = emptyException();
  std::string front;
  std::string user;  // the user data, copied out of the reader's block
};

class ExceptionMessages : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    std::filesystem::remove(logPath_);
  }
  void TearDown() override {
    closeElement(client_);
    closeElement(reader_);
    std::filesystem::remove(logPath_);
  }

  // The service's reader and a client of the name, closed by the tear-down.
  void openReaderAndClient(const char* client) {
    reader_ = openElement(PYL_ELEMENT_SERVER, "EMSREADER");
    client_ = openElement(PYL_ELEMENT_CLIENT, client);
    ASSERT_NE(reader_, 0u);
    ASSERT_NE(client_, 0u);
  }

  // Takes every message off the reader's input queue.
  static std::vector<ReadException> drainService(HPYL reader, int polls = 0) {
    std::vector<ReadException> read;
    const HSTOREQ input = resolveConnection(reader)->routeCache.inputRoute;
    std::string bytes;
    for (int poll = 0; poll <= polls && read.empty(); ++poll) {
      while (getRaw(reader, input, 0, bytes)) {
        ReadException message;
        uint32_t length = static_cast<uint32_t>(bytes.size());
        uint32_t kind = 0;
        pylCoreCheckMessage(reader, bytes.data(), length, &kind, nullptr);
        EXPECT_EQ(kind, PYLMSGKIND_EXCEPTION);
        EXPECT_EQ(pylCoreGetEMSInfo(reader, bytes.data(), &length, &message.exception), 1)
            << mainError().returnCode << "/" << mainError().position;
        message.front = bytes.substr(0, length);
        PYLBUFFER& user = message.exception.UserData.UserBuf;
        if (user.pBuffer) {
          message.user.assign(static_cast<const char*>(user.pBuffer),
                              static_cast<size_t>(message.exception.UserData.UserBufLen));
          pylBufferRelease(0, user.pBuffer);
          user = PYLBUFFER{};
        }
        read.push_back(message);
      }
      if (read.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return read;
  }

  static PYLMSG messageOf(std::string& data, int32_t persistence = 0) {
    PYLMSG message{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.Persistence = persistence;
    message.Format = PYLFMT_BY_NAME;
    std::strcpy(message.FormatName, "ORDER");
    message.MsgLen = static_cast<int32_t>(data.size());
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
    return message;
  }

  // Puts the message with the exception to the service, raw or with the
  // put's trailers.
  static int32_t putException(HPYL handle, HTHEME theme, const char* service, std::string data,
                              PYLEXCEPTION& exception, uint32_t flags, uint32_t putOptions = 0,
                              std::string* serviceTrailers = nullptr) {
    PYLMSG message = messageOf(data);
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = PYLOPT_VERSION_3;
    options.Options = putOptions;
    PYLPUTCTL control{};
    control.pMessage = &message;
    control.pPutOptions = &options;
    control.hTheme = theme;
    PylSendControl send;
    pylBuildSendCtl(handle, nullptr, &control, theme, flags, &send);
    if (serviceTrailers) {
      send.serviceTrailers = serviceTrailers->data();
      send.serviceTrailerLength = static_cast<uint32_t>(serviceTrailers->size());
    }
    const int32_t put = pylCorePutException(handle, &send, service, &message, &exception);
    EXPECT_EQ(send.workflow, nullptr);  // the service's workflow lived for the put only
    return put;
  }

  static int32_t putPlain(HPYL handle, HSTOREQ queue, std::string data, int32_t persistence) {
    PYLMSG message = messageOf(data, persistence);
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = PYLOPT_VERSION_3;
    options.Options = PYLPOPT_NOSYNC;
    return pylQueuePut(handle, queue, &options, nullptr, &message);
  }

  std::string syslog() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScopedEnv fixture_{"PYL_FIXTURE_DIRECTORY", (here() / "data" / "ems_fixture.txt").string()};
  ScopedEnv service_{"PYLEMS", kService};
  std::filesystem::path logPath_ = std::filesystem::temp_directory_path() /
                                   ("ems_syslog_" + std::to_string(::getpid()) + ".log");
  ScopedEnv syslogFile_{PYL_SYSLOG_FILE_VARIABLE, logPath_.string()};
  HPYL reader_ = 0;
  HPYL client_ = 0;
};

TEST_F(ExceptionMessages, OneThreadPutsAnotherReadsTheTrailerAndTheMessageBehindIt) {
  std::string user = "customer 7";
  const PYLEXCEPTION sent = sampleException(user);
  std::vector<ReadException> read;
  std::thread reader([&] {
    HPYL handle = openElement(PYL_ELEMENT_SERVER, "EMSREADER");
    ASSERT_NE(handle, 0u);
    read = drainService(handle, 5000);
    closeElement(handle);
  });
  std::thread writer([&] {
    HPYL handle = openElement(PYL_ELEMENT_CLIENT, "EMSCLIENT");
    ASSERT_NE(handle, 0u);
    PYLEXCEPTION exception = sent;
    EXPECT_EQ(putException(handle, newTheme(handle), kService, "order 42", exception, 0,
                           PYLPOPT_CORRELID),
              1)
        << mainError().returnCode;
    closeElement(handle);
  });
  writer.join();
  reader.join();
  ASSERT_EQ(read.size(), 1u);
  const ReadException& got = read.front();
  EXPECT_EQ(std::memcmp(&got.exception.ErrorData, &sent.ErrorData, sizeof sent.ErrorData), 0);
  EXPECT_STREQ(got.exception.VelaConfData.ElementName, "ORDERCLIENT");
  EXPECT_EQ(got.user, user);
  // In front of the exception trailer: a message with the put's trailers.
  uint32_t kind = 0;
  PylMainTrailer main{};
  pylCoreCheckMessage(0, got.front.data(), static_cast<uint32_t>(got.front.size()), &kind, &main);
  EXPECT_EQ(kind, PYLMSGKIND_TRAILERS);
  EXPECT_EQ(main.coreLength, 8u);
  EXPECT_EQ(main.extraLength, 48u);  // correlation and theme identifiers
  EXPECT_EQ(main.flags & PYLTRL_ROUTE, PYLTRL_ROUTE);
  EXPECT_EQ(got.front.substr(0, 8), "order 42");
  EXPECT_NE(syslog().find("EMS Message from [EMSCLIENT] sent to queue [EMSQ@QMR@NET1@MQSeries]"),
            std::string::npos)
      << syslog();
}

// The core block of a message in front of an exception trailer, in the
// local code.
std::string coreBlockOf(const std::string& front) {
  uint32_t kind = 0;
  PylMainTrailer main{};
  pylCoreCheckMessage(0, front.data(), static_cast<uint32_t>(front.size()), &kind, &main);
  EXPECT_EQ(kind, PYLMSGKIND_TRAILERS);
  if (main.trailerLength > front.size()) return "";
  return localForm(front.substr(front.size() - main.trailerLength));
}

TEST_F(ExceptionMessages, MessageTrailerCarriesTheThemesRetryCount) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("EMSCLIENT"));
  const HTHEME theme = newTheme(client_);
  handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE)->retryCount = 3;
  PYLEXCEPTION exception = emptyException();
  exception.ExceptionFlags = PYLEXC_ERROR_DATA;
  ASSERT_EQ(putException(client_, theme, kService, "again", exception, PYLSEND_RESPONSE), 1)
      << mainError().returnCode;
  const std::vector<ReadException> read = drainService(reader_);
  ASSERT_EQ(read.size(), 1u);
  const std::string core = coreBlockOf(read.front().front);
  ASSERT_GE(core.size(), 92u);
  EXPECT_EQ(core.substr(84, 8), "00000003");
}

// A block of one service trailer as a received message carries it: the data,
// then its header.
std::string serviceTrailerBlock(const std::string& data, uint32_t method) {
  std::string block = data + std::string(serviceHeaderLength(1), '\0');
  writeServiceHeader(block.data() + data.size(), 1, 0, method, static_cast<uint32_t>(data.size()));
  return block;
}

TEST_F(ExceptionMessages, ForwardedServiceTrailersAreKeptInTheThread) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("EMSCLIENT"));
  // A well-formed block: with exits on the connection the put walks its headers.
  std::string forwarded = serviceTrailerBlock("forwarded service trailer", 7);
  // With exits on the connection the put writes the headers in the form of
  // the target, whose level (below 300) takes them in EBCDIC.
  std::string expected = forwarded;
  const PylExitChain* chains = resolveConnection(client_)->exits.chains;
  if (chains[PYLXTYPE_SERVICE].head || chains[PYLXTYPE_WEB].head)
    pylDoNormaliseData(nullptr, expected.data() + expected.size() - serviceHeaderLength(1),
                       serviceHeaderLength(1), PYLCODE_EBCDIC);
  PYLEXCEPTION exception = emptyException();
  exception.ExceptionFlags = PYLEXC_ERROR_DATA;
  ASSERT_EQ(putException(client_, newTheme(client_), kService, "order", exception,
                         PYLSEND_RESPONSE | PYLSEND_FORWARD_TRAILERS, 0, &forwarded),
            1)
      << mainError().returnCode;
  const PylTrailerState* state = trailerStateOf(*pylContextAccess());
  ASSERT_NE(state, nullptr);
  ASSERT_NE(state->serviceTrailer, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(state->serviceTrailer), expected.size()),
            expected);
  const std::vector<ReadException> read = drainService(reader_);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.front().front.substr(0, 5 + expected.size()), "order" + expected);
}

TEST_F(ExceptionMessages, RawMessageIsTheDataAndTheTrailerOnly) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("EMSCLIENT"));
  const HPYL reader = reader_;
  const HPYL client = client_;
  PYLEXCEPTION exception = emptyException();
  exception.ExceptionFlags = PYLEXC_ERROR_DATA;
  ASSERT_EQ(
      putException(client, newTheme(client), kService, "raw bytes", exception, PYLSEND_EMS_RAW), 1);
  const std::vector<ReadException> read = drainService(reader);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.front().front, "raw bytes");
}

TEST_F(ExceptionMessages, AnExceptionTooLargeForTheTrailerIsRefused) {
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "EMSCLIENT");
  ASSERT_NE(client, 0u);
  std::string user(PYLEMS_TRAILER_MAX, 'u');
  PYLEXCEPTION exception = sampleException(user);
  EXPECT_EQ(putException(client, newTheme(client), kService, "data", exception, PYLSEND_EMS_RAW),
            0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 2);
  closeElement(client);
}

struct AccessCase {
  const char* name;
  const char* service;
  bool profileActions;
  int32_t result;
  const char* queue;  // the workflow's first route
};

const AccessCase kAccessCases[] = {
    {"KnownService", kService, false, 1, "EMSQ@QMR@NET1@MQSeries"},
    {"KnownServiceDuringActions", kService, true, 1, "EMSQ@QMR@NET1@MQSeries"},
    {"UnknownServiceFromTheApplication", "NOSUCH", false, 0, nullptr},
    {"UnknownServiceDuringActions", "NOSUCH", true, 1, "EMS.FALLBACK@QMR@NET1@MQSeries"},
    {"NoServiceDuringActions", "", true, 1, "EMS.FALLBACK@QMR@NET1@MQSeries"},
};

class ServiceQueue : public ExceptionMessages, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(ServiceQueue, FallsBackToTheOwnQueueManagerOnlyForAnErrorProfile) {
  const AccessCase& c = GetParam();
  ScopedEnv fallback("PYLEMS", "EMS.FALLBACK");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "EMSCLIENT");
  ASSERT_NE(client, 0u);
  PylThreadContext& context = *resolveConnection(client)->context;
  clearErrors();
  if (c.profileActions) context.callState |= PYLCALLSTATE_PROFILE_ACTIONS;
  HSTOREQ queue = 0;
  PYLWFLOW_5* workflow = nullptr;
  EXPECT_EQ(pylCoreEMSAccess(client, c.service, &queue, &workflow), c.result);
  context.callState &= ~PYLCALLSTATE_PROFILE_ACTIONS;
  if (c.result) {
    EXPECT_EQ(mainError().returnCode, 0u);
    EXPECT_EQ(context.errorStatus.Status, 0u);
    ASSERT_NE(workflow, nullptr);
    ASSERT_GE(workflow->RouteCount, 1u);
    EXPECT_STREQ(pylWorkflowRoute(workflow, 0)->TargetQueue, c.queue);
    EXPECT_EQ(pylWorkflowRoute(workflow, 0)->Type, PYL_APPTYPE_SERVER);
    EXPECT_NE(handleBlock<PylRoute>(queue, PYL_ROUTE_SIGNATURE), nullptr);
    EXPECT_EQ(putPlain(client, queue, "reaches the queue", 0), 1);
    std::string bytes;
    EXPECT_TRUE(getRaw(client, queue, 0, bytes));
    EXPECT_EQ(bytes, "reaches the queue");
    pylQueueDisconnect(queue, 0);
    pylBufferRelease(0, workflow);
  } else {
    EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_SERVICE);
    EXPECT_EQ(queue, 0u);
  }
  closeElement(client);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceQueue, ::testing::ValuesIn(kAccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExceptionMessages, PurgeSendsPersistentMessagesRawAndDeletesTheQueue) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("EMSCLIENT"));
  const HPYL reader = reader_;
  const HPYL client = client_;
  PYLROUTEDEF definition{2, PYLQOPEN_PUT, "PURGE.Q", "", ""};
  HSTOREQ queue = 0;
  ASSERT_EQ(pylQueueOpen(client, &definition, &queue), 1);
  ASSERT_EQ(putPlain(client, queue, "kept order", 1), 1);
  ASSERT_EQ(putPlain(client, queue, "passing note", 0), 1);
  pylQueueClose(client, &queue);

  ASSERT_EQ(pylCorePurgeQToEMS(client, "PURGE.Q"), 1) << mainError().returnCode;
  const std::vector<ReadException> read = drainService(reader);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.front().front, "kept order");
  const PYLEXCEPTION& exception = read.front().exception;
  EXPECT_EQ(exception.ExceptionFlags & PYLEXC_ERROR_DATA, PYLEXC_ERROR_DATA);
  EXPECT_EQ(exception.ExceptionFlags & PYLEXC_VELA_CONFIG, PYLEXC_VELA_CONFIG);
  EXPECT_EQ(exception.ErrorData.Error.Status, PYLERRSTAT_MAIN);
  EXPECT_EQ(exception.ErrorData.Error.Main.ReturnCode, PYLRC_Q_DELETED);
  EXPECT_EQ(exception.ErrorData.Error.Main.Reason, PYLRC_Q_DELETED);
  EXPECT_EQ(exception.ErrorData.Error.Main.CompCode, 2u);
  EXPECT_EQ(exception.ErrorData.Error.Main.Position, 1);
  EXPECT_STREQ(exception.VelaConfData.ElementName, "EMSCLIENT");
  // The queue is gone: deleting it again finds nothing.
  clearErrors();
  EXPECT_EQ(pylQueueDelete(client, "PURGE.Q@QMR@NET1@MQSeries", PYLQDEL_LEAVE_DISABLED), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_OBJECT);
}

// A message larger than the purge's first buffer is got again into a larger
// one: it goes whole, and the first attempt's "too small" is no failure.
TEST_F(ExceptionMessages, PurgeGetsALargeMessageAgainWithoutAFailureRecord) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("EMSCLIENT"));
  PYLROUTEDEF definition{2, PYLQOPEN_PUT, "PURGE.Q", "", ""};
  HSTOREQ queue = 0;
  ASSERT_EQ(pylQueueOpen(client_, &definition, &queue), 1);
  const std::string large(5000, 'L');
  ASSERT_EQ(putPlain(client_, queue, large, 1), 1);
  pylQueueClose(client_, &queue);

  PrivateFailureRecords records;
  ASSERT_TRUE(ffdcFlags() & PYLFFDC_ON);
  ASSERT_EQ(pylCorePurgeQToEMS(client_, "PURGE.Q"), 1) << mainError().returnCode;
  const std::vector<ReadException> read = drainService(reader_);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.front().front, large);
  EXPECT_EQ(records.dumps(), 0u);
  EXPECT_EQ(loggedErrorCount(records, "PYLRC_BUFFER_TOO_SMALL"), 0u) << records.logged();
}

TEST_F(ExceptionMessages, FailedPurgeRollsBackAndLeavesTheQueue) {
  ScopedEnv unknown("PYLEMS", "NOSUCH");
  HPYL client = openElement(PYL_ELEMENT_CLIENT, "EMSCLIENT");
  ASSERT_NE(client, 0u);
  resolveConnection(client)->appDef.Options |= PYLAPPOPT_NONTRANSACTIONAL;
  PYLROUTEDEF definition{2, PYLQOPEN_PUT, "STUCK.Q", "", ""};
  HSTOREQ queue = 0;
  ASSERT_EQ(pylQueueOpen(client, &definition, &queue), 1);
  ASSERT_EQ(putPlain(client, queue, "kept order", 1), 1);

  EXPECT_EQ(pylCorePurgeQToEMS(client, "STUCK.Q"), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_SERVICE);
  std::string bytes;
  EXPECT_TRUE(getRaw(client, queue, 0, bytes));
  EXPECT_EQ(bytes, "kept order");
  pylQueueClose(client, &queue);
  EXPECT_EQ(pylQueueDelete(client, "STUCK.Q@QMR@NET1@MQSeries", PYLQDEL_LEAVE_DISABLED), 1);
  closeElement(client);
}

TEST_F(ExceptionMessages, TerminateSendsWhatIsLeftOnAGeneratedInputQueue) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("DYNCLIENT"));
  const HPYL reader = reader_;
  const HPYL client = client_;
  PylConnection& connection = *resolveConnection(client);
  ASSERT_EQ(connection.routeCache.dynamicInputQueue, 1);
  ASSERT_EQ(putPlain(client, connection.routeCache.inputRoute, "late response", 1), 1);
  const std::string input = connection.exits.details.InputQueue;
  EXPECT_EQ(connectionTerminate(client), 1);
  client_ = 0;
  const std::vector<ReadException> read = drainService(reader);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.front().front, "late response");
  EXPECT_EQ(read.front().exception.ErrorData.Error.Main.ReturnCode, PYLRC_Q_DELETED);
  clearErrors();
  EXPECT_EQ(pylQueueDelete(reader, input.c_str(), PYLQDEL_LEAVE_DISABLED), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_OBJECT);
}

struct NoPurgeCase {
  const char* name;
  int32_t generated;
  int32_t transport;
};

class NoPurge : public ExceptionMessages, public ::testing::WithParamInterface<NoPurgeCase> {};

TEST_P(NoPurge, AnInputQueueThatIsNotGeneratedOrOnTibStays) {
  ASSERT_NO_FATAL_FAILURE(openReaderAndClient("DYNCLIENT"));
  const HPYL reader = reader_;
  const HPYL client = client_;
  PylConnection& connection = *resolveConnection(client);
  ASSERT_EQ(putPlain(client, connection.routeCache.inputRoute, "late response", 1), 1);
  connection.routeCache.dynamicInputQueue = GetParam().generated;
  connection.transportType = GetParam().transport;
  EXPECT_EQ(purgeGeneratedInputQueue(client, connection), 1);
  EXPECT_TRUE(drainService(reader).empty());
  std::string bytes;
  EXPECT_TRUE(getRaw(client, connection.routeCache.inputRoute, 0, bytes));
  connection.transportType = PYLXPORT_MQSERIES;
}

INSTANTIATE_TEST_SUITE_P(Cases, NoPurge,
                         ::testing::Values(NoPurgeCase{"NotGenerated", 0, PYLXPORT_MQSERIES},
                                           NoPurgeCase{"Tib", 1, PYLXPORT_TIB}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pyl::test
