// The monitors and the two tables against real slapd servers: the fixture's
// shared one, and private ones that are stopped and started again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "agentfw/test_driver.h"
#include "monitors/hoz_directory.h"
#include "monitors/server_list.h"
#include "slapd_test/slapd_server.h"
#include "tables/dir_tables.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/dexception.h"
#include "tevcpp/search_results.h"
#include "vela_test/shell_command.h"

namespace nyf {
namespace {

std::string serverList;

// The functions capture nothing and read the global list when called, so they stay usable after
// this returns, but only the latest list is in force. The second source is empty, which leaves
// that list as the only origin of servers.
ServerSources loopbackSources(const std::string& list) {
  serverList = list;
  return {[] { return serverList; }, [] { return std::string(); }, IsLocalInterface,
          [] { return std::string("127.0.0.1"); }};
}

// Every entry ends with a semicolon, so the result can be joined directly with further URLs.
std::string listOf(std::initializer_list<int> ports) {
  std::string list;
  for (int port : ports) list += "ldap://127.0.0.1:" + std::to_string(port) + ";";
  return list;
}

// Copied byte by byte because an offset into a string need not be aligned for an int32_t.
int32_t intAt(const std::string& row, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, row.data() + offset, sizeof value);
  return value;
}

// Trims both kinds of padding, since the server field is filled with blanks and a short version
// with zero bytes. The explicit length 2 matters: without it the set of characters would end
// before the zero byte.
std::string textAt(const std::string& row, size_t offset, size_t width) {
  std::string text = row.substr(offset, width);
  const size_t end = text.find_last_not_of(std::string(" \0", 2));
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Each turn is one completed operation that returns the single base entry, so count searches raise
// those totals by at least count. Callers test for "at least" because the monitor's own reads are
// counted by the server too.
void searchTimes(int port, int count) {
  DConnection connection;
  DException* error = nullptr;
  connection.connect("127.0.0.1", port, &error);
  ASSERT_EQ(error, nullptr);
  for (int i = 0; i < count; ++i) {
    SearchResults* results =
        connection.search("cn=Monitor", DSCOPE_BASE, "objectclass=*", nullptr, false, &error);
    ASSERT_EQ(error, nullptr);
    connection.deleteObject(results);
  }
  connection.disconnect(&error);
}

// Each test starts with both tables registered and no monitors. It calls watch to build the
// monitors and make them known to the tables, then opens and samples requests.
class NyfSlapd : public ::testing::Test {
 protected:
  void SetUp() override {
    agentfw::resetFramework();
    ASSERT_EQ(nyf_dirperf_register(), 0u);
    ASSERT_EQ(nyf_dirstatus_register(), 0u);
  }
  void TearDown() override {
    // The tables lose their pointer before the monitors are destroyed; in the other order they
    // could still reach freed objects.
    SetDirectories(nullptr);
    info_.reset();
    agentfw::resetFramework();
  }
  void watch(const std::string& list) {
    info_ = std::make_unique<DirGlobalInfo>(loopbackSources(list));
    SetDirectories(info_.get());
  }
  static std::unique_ptr<agentfw::TestRequest> open(const char* table, uint32_t interval) {
    agentfw::RequestSpec spec;
    spec.table = table;
    spec.interval = interval;
    return agentfw::TestRequest::open(spec);
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
  // sample the caller still gets the request's rows to check.
  static std::vector<std::string> sample(agentfw::TestRequest& request) {
    EXPECT_TRUE(request.sample());
    return request.rows();
  }
  // Owns the monitors. References taken from Monitors() are valid only until this is reset or
  // replaced.
  std::unique_ptr<DirGlobalInfo> info_;
};

TEST_F(NyfSlapd, ReadsTheMonitorOfTheTestServer) {
  const auto& server = slapd_test::SlapdServer::shared();
  // Of the three entries only the middle one is an LDAP server on this node, hence one monitor.
  watch("file:///;" + listOf({server.port}) + "ldap://192.0.2.77:389");
  ASSERT_EQ(info_->Monitors().size(), 1u);
  hozDirectory& monitor = *info_->Monitors()[0];
  EXPECT_STREQ(monitor.Url(), ("ldap://127.0.0.1:" + std::to_string(server.port)).c_str());
  ASSERT_TRUE(monitor.connected());
  DirRecord record{};
  {
    // Sampling from another thread takes the same lock, so holding it keeps the record and the
    // connection to this read alone.
    std::lock_guard<std::recursive_mutex> hold(monitor.lock);
    ASSERT_EQ(monitor.get_performance_record(record), 0);
  }
  const std::string row(record.data(), record.size());
  EXPECT_GT(intAt(row, kMaxConn), 0);
  EXPECT_GE(intAt(row, kOpenConn), 1);
  EXPECT_GE(intAt(row, kOpenDbase), 1);
  EXPECT_GT(intAt(row, kOperInit), 0);
  EXPECT_EQ(textAt(row, kVersion, kVersionWidth).rfind("OpenLDAP", 0), 0u) << row.substr(kVersion);
  const std::string start = row.substr(kSverInit, kStampWidth);
  EXPECT_EQ(start.find_first_not_of("0123456789"), std::string::npos) << start;
  EXPECT_EQ(start.substr(0, 1), "1");
  EXPECT_EQ(textAt(row, kServer, kServerWidth), monitor.Url());
  EXPECT_EQ(row[kServer + kServerWidth - 1], ' ');
}

// A client bound under a DN past the value bound makes its connection
// entry (before cn=Operations, cn=Statistics and cn=Time) too long to keep:
// the figures behind it are still read.
TEST_F(NyfSlapd, AnOverlongConnectionEntryHidesNoFigures) {
  slapd_test::SlapdServer server;
  const slapd_test::SlapdSettings& s = server.settings();
  // Nested units: the store limits the length of one name, not of a DN.
  std::string dn = s.baseDn, ldif;
  // Each turn adds 204 characters ("ou=", 200 letters and a comma) until the DN is over the bound.
  // Parents are written to the LDIF before their children, as adding them requires, and the
  // changing letter keeps the names distinct.
  for (char unit = 'a'; dn.size() <= kMaxMonitorValueLength; ++unit) {
    const std::string name(200, unit);
    dn = "ou=" + name + "," + dn;
    ldif += "dn: " + dn + "\nobjectClass: organizationalUnit\nou: " + name + "\n\n";
  }
  dn = "cn=u," + dn;
  ldif += "dn: " + dn + "\nobjectClass: person\ncn: u\nsn: u\nuserPassword: long user\n";
  ASSERT_EQ(slapd_test::ldapModify(s, ldif, true), 0);
  DConnection client;
  DException* error = nullptr;
  // Stays connected until the checks are done, because the overlong entry exists only while this
  // client is bound. It is also the second of the at least two open connections expected below.
  client.connect("127.0.0.1", s.port, dn.c_str(), "long user", &error);
  ASSERT_EQ(error, nullptr);
  watch(listOf({s.port}));
  hozDirectory& monitor = *info_->Monitors()[0];
  ASSERT_TRUE(monitor.connected());
  DirRecord record{};
  {
    std::lock_guard<std::recursive_mutex> hold(monitor.lock);
    ASSERT_EQ(monitor.get_performance_record(record), 0);
  }
  const std::string row(record.data(), record.size());
  EXPECT_GE(intAt(row, kOpenConn), 2);
  EXPECT_GT(intAt(row, kOperInit), 0);
  EXPECT_GT(intAt(row, kByteSent), 0);
  EXPECT_GT(intAt(row, kActThreads), 0);
  // The record began as zero bytes, which are not digits, so a stamp of digits alone proves that
  // the time entry was really read.
  const std::string now = row.substr(kInteTime, kStampWidth);
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
  client.disconnect(&error);
}

TEST_F(NyfSlapd, APeriodicRequestCountsTheSearchesOfItsInterval) {
  const auto& server = slapd_test::SlapdServer::shared();
  watch(listOf({server.port}));
  auto request = open("NYF.DIRPERF", 60);
  ASSERT_TRUE(request);
  const auto first = sample(*request);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].size(), 312u);
  searchTimes(server.port, 100);
  const auto second = sample(*request);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_GE(intAt(second[0], kOperComplt), 100);
  EXPECT_GE(intAt(second[0], kOperInit), 100);
  EXPECT_GE(intAt(second[0], kEntrySent), 100);
  // Intervals join without a gap: the second row starts at the moment the first one ended, so no
  // operation falls between two rows.
  EXPECT_EQ(second[0].substr(kIntsTime, kStampWidth), first[0].substr(kInteTime, kStampWidth));
}

TEST_F(NyfSlapd, ARequestTakenOnceStartsAtTheTimersBaseline) {
  const auto& server = slapd_test::SlapdServer::shared();
  watch(listOf({server.port}));
  hozDirectory& monitor = *info_->Monitors()[0];
  std::string baselineEnd;
  {
    std::lock_guard<std::recursive_mutex> hold(monitor.lock);
    // Read before the searches, so that the 20 operations fall after this end stamp and must show
    // up in the row.
    baselineEnd = std::string(monitor.records.previous.data() + kInteTime, kStampWidth);
  }
  searchTimes(server.port, 20);
  // Interval 0 is a request taken once. It has no earlier row of its own to start from, so its row
  // begins at the baseline the monitor already holds.
  auto request = open("NYF.DIRPERF", 0);
  ASSERT_TRUE(request);
  const auto rows = sample(*request);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(kIntsTime, kStampWidth), baselineEnd);
  EXPECT_GE(intAt(rows[0], kOperComplt), 20);
}

TEST_F(NyfSlapd, AStoppedServerIsBrokenThenComesBackAtItsStartTime) {
  slapd_test::SlapdServer server;
  watch(listOf({server.port()}));
  hozDirectory& monitor = *info_->Monitors()[0];
  auto status = open("NYF.DIRSTATUS", 60);
  auto perf = open("NYF.DIRPERF", 60);
  ASSERT_TRUE(status && perf);
  auto rows = sample(*status);
  ASSERT_EQ(rows.size(), 1u);
  // The state is the last four bytes of the 200-byte row: 1 for connected, 0 for broken.
  EXPECT_EQ(intAt(rows[0], 196), 1);
  EXPECT_EQ(textAt(rows[0], 64, kServerWidth), monitor.Url());
  ASSERT_EQ(sample(*perf).size(), 1u);

  server.stop();
  // The performance request goes first because its failed read marks the connection as broken; the
  // checks that follow build on that.
  EXPECT_TRUE(sample(*perf).empty());
  EXPECT_FALSE(monitor.connected());
  rows = sample(*status);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(intAt(rows[0], 196), 0);
  DirRecord record{};
  EXPECT_EQ(monitor.get_performance_record(record), -1);

  server.start();
  // Nothing reconnects explicitly here. Sampling the status table is enough to bring the
  // connection back, and the performance row after it depends on that.
  rows = sample(*status);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(intAt(rows[0], 196), 1);
  rows = sample(*perf);
  ASSERT_EQ(rows.size(), 1u);
  // The new connection's baseline starts at the server's new start time; the
  // row a request gets is the short interval after it, which starts no
  // earlier (the same second only on a quiet machine).
  EXPECT_LE(rows[0].substr(kSverInit, kStampWidth), rows[0].substr(kIntsTime, kStampWidth));
  // Stamps have a fixed width and run from year to second, so comparing them as text orders them
  // by time.
  EXPECT_LE(rows[0].substr(kIntsTime, kStampWidth), rows[0].substr(kInteTime, kStampWidth));
}

TEST_F(NyfSlapd, AFrozenServerIsCountedBrokenAndHoldsNoOtherTable) {
  slapd_test::SlapdServer server;
  watch(listOf({server.port()}));
  hozDirectory& monitor = *info_->Monitors()[0];
  auto perf = open("NYF.DIRPERF", 0);
  auto status = open("NYF.DIRSTATUS", 0);
  ASSERT_TRUE(perf && status);
  ASSERT_EQ(sample(*perf).size(), 1u);

  server.freeze();
  // The flag is atomic because both threads use it while the slow read runs. The rows are plain
  // and may be looked at only after the join. Their starting text makes an empty result proof that
  // the sample really ran.
  std::atomic<bool> perfDone{false};
  std::vector<std::string> perfRows{"not sampled"};
  std::thread slow([&] {
    perfRows = sample(*perf);
    perfDone = true;
  });
  // Once the slow read holds the monitor, the status table answers beside it.
  ASSERT_TRUE(vela_test::waitUntil([&] {
    // Ends the wait if the read has already finished, when the lock would never be seen held.
    // Otherwise a failed try_lock shows that the other thread is inside its read; a lock that was
    // obtained is given back at once.
    if (perfDone) return true;
    if (!monitor.lock.try_lock()) return true;
    monitor.lock.unlock();
    return false;
  }));
  const auto busy = sample(*status);
  // Must be taken before the join, after which the flag is true in every case.
  const bool answeredBeside = !perfDone;
  slow.join();
  ASSERT_EQ(busy.size(), 1u);
  EXPECT_TRUE(answeredBeside) << "the status table waited for the slow read";
  EXPECT_EQ(intAt(busy[0], 196), 1) << "connected as far as it knows";
  EXPECT_TRUE(perfRows.empty());
  EXPECT_FALSE(monitor.connected()) << "the read that ran out broke the connection";
  // Reconnecting to the frozen server fails within the bound too.
  const auto rows = sample(*status);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(intAt(rows[0], 196), 0);
}

TEST_F(NyfSlapd, TwoServersEachKeepTheirOwnInterval) {
  const auto& shared = slapd_test::SlapdServer::shared();
  slapd_test::SlapdServer second;
  // A port where nothing listens gives a monitor that stays in the list unconnected. That is why
  // the performance table has two rows and the status table three.
  const int refused = slapd_test::closedLoopbackPort();
  watch(listOf({shared.port, second.port(), refused}));
  ASSERT_EQ(info_->Monitors().size(), 3u);
  EXPECT_FALSE(info_->Monitors()[2]->connected());
  auto request = open("NYF.DIRPERF", 60);
  ASSERT_TRUE(request);
  const auto first = sample(*request);
  ASSERT_EQ(first.size(), 2u);
  searchTimes(second.port(), 30);
  const auto next = sample(*request);
  ASSERT_EQ(next.size(), 2u);
  // Rows come in the order of the monitors. Each server's second row must start at its own first
  // row's end, which would fail if the monitors shared one baseline.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(textAt(next[i], kServer, kServerWidth), info_->Monitors()[i]->Url());
    EXPECT_EQ(next[i].substr(kIntsTime, kStampWidth), first[i].substr(kInteTime, kStampWidth)) << i;
  }
  EXPECT_GE(intAt(next[1], kOperComplt), 30);
  auto status = open("NYF.DIRSTATUS", 0);
  const auto states = sample(*status);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(intAt(states[0], 196), 1);
  EXPECT_EQ(intAt(states[1], 196), 1);
  EXPECT_EQ(intAt(states[2], 196), 0);
}

TEST_F(NyfSlapd, TheTimerSampleMovesTheBaselineOnlyOfListedMonitors) {
  const auto& server = slapd_test::SlapdServer::shared();
  watch(listOf({server.port}));
  hozDirectory& monitor = *info_->Monitors()[0];
  // Takes the lock for each look, and lets it go before the handler is called.
  const auto baseline = [&] {
    std::lock_guard<std::recursive_mutex> hold(monitor.lock);
    return getField(monitor.records.previous, kOperComplt);
  };
  const int32_t before = baseline();
  searchTimes(server.port, 10);
  EXPECT_EQ(PerfHandler(&monitor), 0);
  const int32_t after = baseline();
  EXPECT_GE(after - before, 10);
  // Removes the monitor from the list without destroying it, since info_ still owns it. The
  // handler then still returns 0 but must leave the baseline where it was, despite ten more
  // searches.
  SetDirectories(nullptr);
  searchTimes(server.port, 10);
  EXPECT_EQ(PerfHandler(&monitor), 0);
  EXPECT_EQ(baseline(), after);
}

TEST_F(NyfSlapd, MonitorsAreNamedAfterThisNodeAndStayWhenRefused) {
  serverList = "file:///;LDAP://MYHOST:1389;ldap://otherhost:389";
  info_ = std::make_unique<DirGlobalInfo>(
      ServerSources{[] { return serverList; }, [] { return std::string(); },
                    [](const std::string& host) { return host == "myhost"; },
                    [] { return std::string("MyHost"); }});
  SetDirectories(info_.get());
  ASSERT_EQ(info_->Monitors().size(), 1u);
  EXPECT_STREQ(info_->Monitors()[0]->Url(), "ldap://myhost:1389");
  EXPECT_EQ(info_->Monitors()[0]->Port(), 1389);
  EXPECT_FALSE(info_->Monitors()[0]->connected());
  auto status = open("NYF.DIRSTATUS", 0);
  const auto rows = sample(*status);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(intAt(rows[0], 196), 0);
  auto perf = open("NYF.DIRPERF", 0);
  EXPECT_TRUE(sample(*perf).empty());
}

TEST_F(NyfSlapd, NoServerListGivesNoMonitorsAndNoRows) {
  // The directories are set here but hold no monitors, which must look the same to a request as
  // having none set at all: it opens, samples and yields nothing.
  watch("");
  EXPECT_TRUE(info_->Monitors().empty());
  for (const char* table : {"NYF.DIRPERF", "NYF.DIRSTATUS"}) {
    auto request = open(table, 0);
    ASSERT_TRUE(request);
    EXPECT_TRUE(sample(*request).empty()) << table;
  }
}

}  // namespace
}  // namespace nyf
