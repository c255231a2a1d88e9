// Separate processes exchange messages through the transport exit pylmqs5,
// driven through the messaging function API (qm_peer); the test looks into
// the queue manager itself only to check what is left on the queues.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pyl_test/message_field_arrivals.h"
#include "qmgr/queue_manager.h"
#include "vela_test/peer_processes.h"
#include "vela_test/small_disk.h"

namespace {

class QueueManagerProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pylmqs5-procs-XXXXXX";
    folder_ = mkdtemp(pattern);
    // What the peers need: the fixture directory exit and its answers, the
    // node, and this test's queue-manager folder.
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/fixture_directory.txt", 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    peers_.emplace(folder_);
  }
  void TearDown() override {
    peers_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Starts qm_peer with `args`; its output goes to <folder>/<tag>.out.
  pid_t start(const std::string& tag, const std::vector<std::string>& args) {
    // Built in place: a string made from the literal and moved into the
    // vector's front makes GCC 12 at -O2 see its copy overrun the object
    // it came from (-Warray-bounds).
    std::vector<std::string> command;
    command.reserve(args.size() + 1);
    command.emplace_back(QM_PEER);
    command.insert(command.end(), args.begin(), args.end());
    return peers_->start(tag, std::move(command));
  }
  int finish(pid_t pid) { return peers_->finish(pid); }
  // Exit status 0, or a failure that shows the peer's output.
  void expectSuccess(pid_t pid, const std::string& tag) {
    const int status = finish(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << ": " << output(tag);
  }
  std::string output(const std::string& tag) const { return peers_->output(tag); }
  static std::string contents(const std::string& path) { return vela_test::fileContents(path); }

  // What waits on a queue, browsed without taking it; empty when nothing.
  std::vector<mqs::MessageRecord> browse(mqs::QueueManager& qm, const std::string& queue) {
    std::vector<mqs::MessageRecord> found;
    mqs::BrowseCursor cursor;
    char buffer[4096];
    for (mqs::GetMode mode = mqs::GetMode::PeekFirst;; mode = mqs::GetMode::PeekNext) {
      mqs::GetRequest request;
      request.queue = queue;
      request.mode = mode;
      request.buffer = buffer;
      request.bufferSize = sizeof buffer;
      request.cursor = &cursor;
      mqs::MessageRecord message;
      if (qm.get(request, message) != mqs::Outcome::Done) return found;
      found.push_back(message);
    }
  }
  void expectQueuesEmpty(std::initializer_list<const char*> queues) {
    mqs::QueueManager qm(folder_, "QMT");
    for (const char* queue : queues) EXPECT_TRUE(browse(qm, queue).empty()) << queue;
  }

  void answerAGoneClient(bool killed);

  std::string folder_;
  std::optional<vela_test::PeerProcesses> peers_;
};

TEST_F(QueueManagerProcesses, AClientAndAServerExchangeAThousandRequests) {
  const pid_t server = start("server", {"server", "1000"});
  const pid_t client = start("client", {"client", "QMCLIENT1", "1000"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  EXPECT_NE(output("client").find("QMCLIENT1 received 1000"), std::string::npos);
  expectQueuesEmpty({"QSRV", "QCL1"});
}

// Every trace, log and dump the peers write on a disk that is full: the
// exchange goes on as if they were not there.
TEST(QueueManagerTraces, AFullDiskUnderEveryTraceAndLogStopsNoExchange) {
  vela_test::SmallDisk disk(1 << 20);
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  char pattern[] = "/tmp/pylmqs5-traces-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  setenv("PYLMQS_QMGRDIR", folder.c_str(), 1);
  setenv("PYLDIREXITS", "pyltestfixdir", 1);
  setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/fixture_directory.txt", 1);
  setenv("PYLNODENAME", "QMNODE", 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
  setenv("SAQ_RAS1", "ALL", 1);
  setenv("SAQ_RAS1_FILE", disk.path("trace.log").c_str(), 1);
  setenv("PYLFAILURETRACEDIR", disk.folder().c_str(), 1);
  setenv("PYLSYSLOGFILE", disk.path("syslog.log").c_str(), 1);
  setenv("PYLLOG", "ERROR WARNING INFO", 1);
  setenv("PYLLOGFILENAME", disk.path("user.log").c_str(), 1);
  ASSERT_TRUE(disk.fill());
  {
    vela_test::PeerProcesses peers(folder);
    const pid_t server = peers.start("server", {QM_PEER, "server", "200"});
    const pid_t client = peers.start("client", {QM_PEER, "client", "QMCLIENT1", "200"});
    for (const auto& [pid, tag] : {std::pair{client, "client"}, std::pair{server, "server"}}) {
      const int status = peers.finish(pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << tag << ": " << peers.output(tag);
    }
    EXPECT_NE(peers.output("client").find("QMCLIENT1 received 200"), std::string::npos)
        << peers.output("client");
  }
  for (const char* name :
       {"SAQ_RAS1", "SAQ_RAS1_FILE", "PYLSYSLOGFILE", "PYLLOG", "PYLLOGFILENAME"})
    unsetenv(name);
  setenv("PYLFAILURETRACEDIR", VELA_BINARY_DIR "/tests/ffdc", 1);
  std::filesystem::remove_all(folder);
}

TEST_F(QueueManagerProcesses, FourClientsGetTheirOwnResponsesFromOneServer) {
  const pid_t server = start("server", {"server", "1000"});
  std::vector<pid_t> clients;
  for (int c = 1; c <= 4; ++c)
    clients.push_back(
        start("client" + std::to_string(c), {"client", "QMCLIENT" + std::to_string(c), "250"}));
  for (int c = 1; c <= 4; ++c) expectSuccess(clients[c - 1], "client" + std::to_string(c));
  expectSuccess(server, "server");
  expectQueuesEmpty({"QSRV", "QCL1", "QCL2", "QCL3", "QCL4"});
}

TEST_F(QueueManagerProcesses, AServerKilledBeforeCommitLosesNothing) {
  const pid_t client = start("client", {"client", "QMCLIENT1", "1"});
  const pid_t dying = start("dying", {"server", "0", "die-before-commit"});
  const int status = finish(dying);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output("dying");
  ASSERT_NE(output("dying").find("got QMCLIENT1-0"), std::string::npos);
  {
    // The waiting client or this open backs the dead server's unit out.
    mqs::QueueManager qm(folder_, "QMT");
    qm.recoverDeadOwners();
    const auto requests = browse(qm, "QSRV");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].backoutCount, 1);
    EXPECT_TRUE(browse(qm, "QCL1").empty());  // its uncommitted response is gone
  }
  const pid_t server = start("server", {"server", "1"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  expectQueuesEmpty({"QSRV", "QCL1"});
}

TEST_F(QueueManagerProcesses, RollbackReturnsTheRequestAndDropsTheResponse) {
  const pid_t server = start("server", {"server", "1", "small-buffer-first", "rollback-first"});
  const pid_t client = start("client", {"client", "QMCLIENT1", "1"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  expectQueuesEmpty({"QSRV", "QCL1"});
}

// A client whose input queue is "REPLY*" gets a dynamic queue from the
// model; it goes when the client ends.
TEST_F(QueueManagerProcesses, ADynamicReplyQueueServesItsClientAndGoes) {
  setenv("PYLMQS_QMGR", "QMT", 1);  // the host name completes REPLY*@@...
  const pid_t server = start("server", {"server", "20"});
  const pid_t client = start("client", {"client", "QMCLIENTR", "20"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  unsetenv("PYLMQS_QMGR");
  mqs::QueueManager qm(folder_, "QMT");
  mqs::Database db(folder_ + "/QMT.qmgr", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE name LIKE 'REPLY/%'"), 0);
}

// Every connection's unit of work ends with the connection, not only the
// thread's last one; a rollback ends only the unit of the connection named.
TEST_F(QueueManagerProcesses, TwoConnectionsOnOneThreadEachEndTheirOwnUnit) {
  expectSuccess(start("two", {"two-connections"}), "two");
  mqs::QueueManager qm(folder_, "QMT");
  qm.recoverDeadOwners();
  std::vector<std::string> found;
  for (const auto& message : browse(qm, "QSRV"))
    found.emplace_back(message.data.begin(), message.data.end());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].rfind("first", 0), 0u) << found[0];
  EXPECT_EQ(found[1].rfind("third", 0), 0u) << found[1];
}

// A killed client's dynamic reply queue goes, with the response it held.
TEST_F(QueueManagerProcesses, AKilledClientsReplyQueueGoesWithIt) {
  setenv("PYLMQS_QMGR", "QMT", 1);  // the host name completes REPLY*@@...
  const pid_t server = start("server", {"server", "1"});
  const pid_t client = start("client", {"client", "QMCLIENTR", "1", "die-after-response"});
  const int status = finish(client);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output("client");
  expectSuccess(server, "server");
  unsetenv("PYLMQS_QMGR");
  mqs::QueueManager qm(folder_, "QMT");
  qm.recoverDeadOwners();
  mqs::Database db(folder_ + "/QMT.qmgr", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE name LIKE 'REPLY/%'"), 0);
  EXPECT_EQ(db.integer("SELECT count(*) FROM messages"), 0);
}

// A client that ends with a response left on its generated reply queue:
// it goes to the exception service before the queue goes, not with it.
TEST_F(QueueManagerProcesses, AResponseLeftOnAnEndingClientsReplyQueueGoesToTheExceptionService) {
  setenv("PYLMQS_QMGR", "QMT", 1);  // the host name completes REPLY*@@...
  setenv("PYLEMS", "EXCEPTIONS", 1);
  const pid_t server = start("server", {"server", "1"});
  const pid_t client = start("client", {"client", "QMCLIENTR", "1", "rollback-end"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  unsetenv("PYLMQS_QMGR");
  unsetenv("PYLEMS");
  mqs::QueueManager qm(folder_, "QMT");
  std::vector<std::string> sent;
  for (const auto& message : browse(qm, "QEXC"))
    sent.emplace_back(message.data.begin(), message.data.end());
  ASSERT_EQ(sent.size(), 1u) << output("client");
  EXPECT_NE(sent[0].find("echo:QMCLIENTR-0"), std::string::npos);
  mqs::Database db(folder_ + "/QMT.qmgr", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE name LIKE 'REPLY/%'"), 0);
}

// Answers to a client gone with its requests still waiting, each answer
// put after it went: killed while the server answers it, or ended before
// the server answered it at all. Each answer finds the queue deleted; the
// server is told and goes on, the client's going is no failure of the
// server's, and no answer writes a failure dump or waits on a queue no one
// reads.
void QueueManagerProcesses::answerAGoneClient(bool killed) {
  constexpr int kRequests = 20;
  setenv("PYLMQS_QMGR", "QMT", 1);
  const std::string dumps = folder_ + "/ffdc";
  std::filesystem::create_directories(dumps);
  const char* before = std::getenv("PYLFAILURETRACEDIR");
  const std::string dumpsBefore = before ? before : "";
  setenv("PYLFAILURETRACEDIR", dumps.c_str(), 1);
  setenv("PYLFAILURETRACESIZE", "1000", 1);
  // The server's error actions send a failed answer on as an exception
  // message: to a service of its own here.
  setenv("PYLEMS", "EXCEPTIONS", 1);
  const std::string go = folder_ + "/go";
  const int answers = killed ? kRequests - 1 : kRequests;
  pid_t server = 0;
  if (killed) {
    server = start("server", {"server", std::to_string(answers), "serve-one-then-wait-for:" + go});
    const pid_t client =
        start("client", {"client", "QMCLIENTR", std::to_string(kRequests), "puts-first-die"});
    const int status = finish(client);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output("client");
    mqs::QueueManager qm(folder_, "QMT");
    qm.recoverDeadOwners();
  } else {
    expectSuccess(start("client", {"client", "QMCLIENTR", std::to_string(kRequests), "puts-end"}),
                  "client");
    server = start("server", {"server", std::to_string(answers)});
  }
  std::ofstream(go).close();
  expectSuccess(server, "server");
  unsetenv("PYLMQS_QMGR");
  unsetenv("PYLFAILURETRACESIZE");
  unsetenv("PYLEMS");
  if (before)
    setenv("PYLFAILURETRACEDIR", dumpsBefore.c_str(), 1);
  else
    unsetenv("PYLFAILURETRACEDIR");
  EXPECT_NE(output("server").find("client gone " + std::to_string(answers)), std::string::npos)
      << output("server");
  // The dumps each process's start writes (the fixture directory knows no
  // subnet NETQ), and none of an answer.
  size_t written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dumps)) {
    ++written;
    EXPECT_EQ(contents(entry.path().string()).find("Queue deleted"), std::string::npos)
        << entry.path();
  }
  EXPECT_LE(written, 2u);
  mqs::QueueManager qm(folder_, "QMT");
  mqs::Database db(folder_ + "/QMT.qmgr", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE name LIKE 'REPLY/%'"), 0);
}

// A killed client: the server's route to its reply queue is open when the
// queue goes with it.
TEST_F(QueueManagerProcesses, AnswersToAKilledClientsGoneQueueWriteNoDump) {
  answerAGoneClient(true);
}

// A client that ends normally: its reply queue went at its close, and the
// server's first route to it comes after.
TEST_F(QueueManagerProcesses, AnswersToAClientThatEndedFindItsQueueDeleted) {
  answerAGoneClient(false);
}

// The application's message shows the backout count and a real priority.
TEST_F(QueueManagerProcesses, ARolledBackRequestShowsItsBackoutCount) {
  const pid_t server = start("server", {"server", "0", "rollback-then-check"});
  const pid_t client = start("client", {"client", "QMCLIENT1", "1"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
}

// The fields a request was put with arrive as the queue manager gives them
// back.
TEST_F(QueueManagerProcesses, ARequestArrivesWithTheFieldsItWasPutWith) {
  std::vector<std::string> client = {"put-fields", "QMCLIENT1"};
  std::vector<std::string> server = {"server", "0"};
  pyl_test::addCarriedFields(client, server);
  expectSuccess(start("client", client), "client");
  expectSuccess(start("server", server), "server");
  EXPECT_EQ(pyl_test::unexpectedArrivals(output("server")), "") << output("server");
  expectQueuesEmpty({"QSRV"});
}

TEST_F(QueueManagerProcesses, AGetWithoutWaitFindsNothingAtOnce) {
  expectSuccess(start("server", {"server", "0", "no-wait"}), "server");
}

TEST_F(QueueManagerProcesses, AForeignQueueManagerFileIsRefusedByName) {
  std::mt19937 random(11);
  std::string bytes(4096, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  const std::string file = folder_ + "/QMT.qmgr";
  std::ofstream(file, std::ios::binary) << bytes;
  const int status = finish(start("server", {"server", "1"}));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_NE(output("server").find(file), std::string::npos) << output("server");
  EXPECT_EQ(contents(file), bytes);
}

// A real request as the messaging layer put it, taken off the queue.
mqs::MessageRecord takeOne(mqs::QueueManager& qm, const std::string& queue) {
  std::vector<char> buffer(1 << 16);
  mqs::GetRequest request;
  request.queue = queue;
  request.buffer = buffer.data();
  request.bufferSize = static_cast<uint32_t>(buffer.size());
  mqs::MessageRecord message;
  if (qm.get(request, message) == mqs::Outcome::Done)
    message.data.assign(buffer.begin(), buffer.begin() + message.dataLength());
  return message;
}

// The trailers of a message the layer puts are in EBCDIC: hexadecimal
// digits are F0-F9 and C1-C6.
char ebcdicDigit(unsigned value) {
  return static_cast<char>(value < 10 ? 0xF0 + value : 0xC1 + value - 10);
}
void writeEbcdicHex(std::string& text, size_t at, size_t width, uint64_t value) {
  for (size_t i = 0; i < width; ++i)
    text[at + width - 1 - i] = ebcdicDigit((value >> (4 * i)) & 0xF);
}
uint64_t readEbcdicHex(const std::string& text, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    value = value * 16 + (c >= 0xF0 ? c - 0xF0 : c - 0xC1 + 10);
  }
  return value;
}

// Main-trailer fields, counted from the start of its 36 characters.
struct MainField {
  size_t offset;
  size_t width;
};
constexpr MainField kServiceLength{4, 4}, kExtraLength{8, 4}, kCoreLength{12, 8},
    kTrailerLength{20, 4};

struct Damage {
  const char* name;
  std::string (*apply)(const std::string& real);
  // Odd but within what a receiver takes: no routes, bytes of any value
  // in a text whose length is given.
  bool taken = false;
};

std::string withMain(std::string text,
                     std::initializer_list<std::pair<MainField, uint64_t>> fields) {
  const size_t main = text.size() - 36;
  for (const auto& [field, value] : fields)
    writeEbcdicHex(text, main + field.offset, field.width, value);
  return text;
}
uint64_t mainField(const std::string& text, MainField field) {
  return readEbcdicHex(text, text.size() - 36 + field.offset, field.width);
}
// The route trailer follows the message trailer, whose length is at 16.
size_t routeStart(const std::string& text) {
  const size_t core = mainField(text, kCoreLength);
  return core + readEbcdicHex(text, core + 16, 4);
}
std::string withRouteField(std::string text, size_t offset, uint64_t value) {
  writeEbcdicHex(text, routeStart(text) + offset, 4, value);
  return text;
}
// The first byte of an EBCDIC name in the trailers set to `byte`.
std::string withNameByte(std::string text, const char* ebcdicName, char byte) {
  const size_t at = text.find(ebcdicName, mainField(text, kCoreLength));
  if (at != std::string::npos) text[at + 1] = byte;
  return text;
}
constexpr const char* kServiceName = "\xC5\xC3\xC8\xD6\xC3\xD6\xD4\xD7";  // ECHOCOMP
constexpr const char* kQueueName = "\xD8\xC3\xD3\xF1";                    // QCL1

const Damage kDamages[] = {
    {"no_trailer",
     [](const std::string&) { return std::string("a peer's own bytes, no trailer"); }},
    {"cut_in_the_main_trailer",
     [](const std::string& real) { return real.substr(0, real.size() - 10); }},
    {"cut_in_the_core_block",
     [](const std::string& real) { return real.substr(0, 5) + real.substr(60); }},
    // The main trailer still adds up to the message, but says the core
    // block is shorter than the message trailer in it.
    {"core_block_short",
     [](const std::string& real) {
       const uint64_t core = mainField(real, kCoreLength),
                      trailer = mainField(real, kTrailerLength);
       return withMain(real, {{kCoreLength, core + trailer - 40}, {kTrailerLength, 40}});
     }},
    {"user_data_taken_as_service_trailers",
     [](const std::string& real) {
       return withMain(real, {{kCoreLength, 0}, {kServiceLength, mainField(real, kCoreLength)}});
     }},
    {"user_data_taken_as_extra",
     [](const std::string& real) {
       return withMain(real, {{kCoreLength, 0}, {kExtraLength, mainField(real, kCoreLength)}});
     }},
    {"lengths_beyond_the_message",
     [](const std::string& real) {
       return withMain(real, {{kTrailerLength, 0xFFFF}, {kCoreLength, 0xFFFFFFFF}});
     }},
    {"nul_in_the_message_trailer",
     [](const std::string& real) {
       std::string text = real;
       text[mainField(real, kCoreLength) + 2] = '\0';
       return text;
     }},
    {"high_bytes_in_the_message_trailer",
     [](const std::string& real) {
       std::string text = real;
       const size_t start = mainField(real, kCoreLength);
       for (size_t i = start; i < text.size() - 36; i += 7) text[i] = static_cast<char>(0xFF);
       return text;
     }},
    {"route_count_huge", [](const std::string& real) { return withRouteField(real, 20, 0xFFFF); }},
    {"route_count_zero", [](const std::string& real) { return withRouteField(real, 20, 0); }, true},
    {"route_header_beyond",
     [](const std::string& real) { return withRouteField(real, 12, 0xFFFF); }},
    {"route_length_beyond",
     [](const std::string& real) { return withRouteField(real, 16, 0xFFFF); }},
    {"nul_in_the_route_service",
     [](const std::string& real) { return withNameByte(real, kServiceName, '\0'); }, true},
    {"high_byte_in_the_route_queue",
     [](const std::string& real) {
       return withNameByte(real, kQueueName, static_cast<char>(0xFF));
     },
     true},
    {"nul_in_the_main_trailer",
     [](const std::string& real) {
       std::string text = real;
       text[text.size() - 36 + 14] = '\0';
       return text;
     }},
};

// Messages put by a program that is not the messaging layer, or damaged on
// the way: the server refuses each (or takes one that still reads), it
// leaves the queue, and the server goes on to the next request.
TEST_F(QueueManagerProcesses, ADamagedRequestIsRefusedAndTakenOffTheQueue) {
  expectSuccess(start("put", {"put-only", "QMCLIENT1", "probe"}), "put");
  mqs::MessageRecord real;
  {
    mqs::QueueManager qm(folder_, "QMT");
    real = takeOne(qm, "QSRV");
  }
  ASSERT_GT(real.data.size(), 100u);
  const std::string realText(real.data.begin(), real.data.end());
  // Each case on a queue manager of its own: one refused wrongly leaves
  // nothing behind for the next.
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    const std::string folder = folder_ + "/" + damage.name;
    std::filesystem::create_directory(folder);
    setenv("PYLMQS_QMGRDIR", folder.c_str(), 1);
    {
      mqs::QueueManager qm(folder, "QMT");
      for (const char* queue : {"QSRV", "QCL1"}) qm.defineQueue(queue, "");
      mqs::MessageRecord message = real;
      message.msgId = {};
      const std::string text = damage.apply(realText);
      message.data.assign(text.begin(), text.end());
      ASSERT_EQ(qm.put("QSRV", message, 0), mqs::Outcome::Done);
    }
    const pid_t server =
        start(damage.name, {"server", "1", damage.taken ? "take-damaged" : "refuse-damaged"});
    const pid_t client = start(std::string("client-") + damage.name, {"client", "QMCLIENT1", "1"});
    expectSuccess(client, std::string("client-") + damage.name);
    expectSuccess(server, damage.name);
    mqs::QueueManager qm(folder, "QMT");
    EXPECT_TRUE(browse(qm, "QSRV").empty());
    // A taken one's answer goes where its route says, beside the client's.
    const auto left = browse(qm, "QCL1");
    EXPECT_LE(left.size(), damage.taken ? 1u : 0u);
    for (const auto& answer : left)
      EXPECT_EQ(std::string(answer.data.begin(), answer.data.end()).rfind("answer", 0), 0u);
  }
  setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
}

}  // namespace
