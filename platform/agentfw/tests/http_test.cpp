// The endpoint as users reach it: a real agent loop on a free port and
// real clients (curl and the viewer) in other processes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "agentfw/automation_capsule.h"
#include "agentfw/avo.h"
#include "agentfw/test_driver.h"
#include "test_tables.h"
#include "vela_test/loopback_port.h"
#include "vela_test/other_user_clients.h"
#include "vela_test/prometheus_text.h"
#include "vela_test/shell_command.h"
#include "vela_test/slow_clients.h"
#include "wait_for.h"

namespace {

using namespace agentfw_test;

using Ran = vela_test::ShellResult;

Ran run(const std::string& command) { return vela_test::runShell(command); }

// Status 0 stands for a call that got no readable answer, so a comparison with any HTTP status
// fails.
struct Reply {
  int status = 0;
  std::string body;
};

// curl prints the body, a line feed and the status.
Reply parseCurl(const Ran& ran) {
  Reply reply;
  // The last line feed is the one curl was told to add, so a body with line feeds of its own stays
  // whole.
  const size_t cut = ran.output.rfind('\n');
  if (ran.status != 0 || cut == std::string::npos) return reply;
  reply.body = ran.output.substr(0, cut);
  reply.status = std::stoi(ran.output.substr(cut + 1));
  return reply;
}

// "UQ -ok" succeeds; any other command fails with its length as result,
// and one that ends in "-w" gets its result in words.
int uqCallback(TavoAutomationCapsule* capsule) {
  const std::string command = capsule->Command();
  // The length makes the result predictable: "UQ -start -n Billing" has 20 characters and so gives
  // 20. The message repeats what follows the first three characters, here "done -start -n
  // Billing".
  capsule->SetResults(command == "UQ -ok" ? 0 : static_cast<int>(command.size()));
  capsule->SetMessage(("done " + command.substr(3)).c_str());
  if (command.ends_with("-w")) capsule->SetResultText("in words");
  // Only a command sent with a table has a request, and it is finished through that request's
  // object.
  if (capsule->Request()) capsule->Request()->FinishedAutomationCommand(capsule);
  return 0;
}

// Runs inside the agent as its loader, so the tables and the callback exist by the time requests
// arrive.
void loader() {
  registerTestTables();
  AVO_RegisterCommandCallback("UQ", uqCallback);
}

// The viewer as built, run as a program of its own, so that its arguments, exit status and printed
// text are tested too.
const std::string viewer = std::string(VELA_BINARY_DIR) + "/bin/agentfw-view";

// Runs the agent loop on a thread of the test process, with a folder of its own for port, token,
// lock and log files. A test sets its environment variables and rows, calls startAgent and then
// talks to the agent over the network. After a start that failed the thread has ended but still
// has to be joined, which such tests do themselves.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("agentfw_http_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("AGENTFW_RUN_DIR", folder_.c_str(), 1);
    setenv("AGENTFW_LOG_DIR", folder_.c_str(), 1);
    // Port 0 lets the system pick a free port; startAgent learns it from the port file.
    setenv("AGENTFW_PORT", "0", 1);
    // Later tests count on these figures: level 2 for host1 and host3, level 1 for host2, counts
    // 5, 7 and -4. The quotes in the third name test the escaping.
    setRows("TST.ALERTS", {alertsRow("host1", "disk full", 2, 5), alertsRow("host2", "cpu", 1, 7),
                           alertsRow("host3", "say \"hi\"", 2, -4)});
    setRows("TST.SVRSTATUS", {statusRow("alpha", "UP", 3), statusRow("beta", "DOWN", 0)});
  }

  void TearDown() override {
    // Before the folder is removed, as the running agent still uses its files there.
    stopAgent();
    // Includes variables that only some tests set, so a test that stops early at an assertion does
    // not pass them on to the next.
    for (const char* name : {"AGENTFW_RUN_DIR", "AGENTFW_LOG_DIR", "AGENTFW_PORT",
                             "AGENTFW_TOKEN_FILE", "AGENTFW_HEADER_SECONDS"})
      unsetenv(name);
    std::filesystem::remove_all(folder_);
  }

  // Starts the agent loop; false when fydmain returned at once.
  bool startAgent() {
    // The framework's state belongs to the process, so a start after an earlier one begins from an
    // empty state, with the loader registered anew.
    agentfw::resetFramework();
    AVO_RegisterAgentLoader(loader);
    returned_ = false;
    agent_ = std::thread([this] {
      char name[] = "testagent";
      char* argv[] = {name, nullptr};
      // The result is stored before the flag, so whoever sees the flag set also finds the final
      // result.
      result_ = fydmain(1, argv);
      returned_ = true;
    });
    const auto portFile = folder_ / "testagent.port";
    // Waits for whichever comes first. Watching the port file alone would make each start that is
    // meant to fail run into the time limit.
    if (!waitFor([&] { return returned_ || std::filesystem::exists(portFile); })) return false;
    if (returned_) return false;
    std::ifstream(portFile) >> port_;
    return port_ > 0;
  }

  void stopAgent() {
    // An agent never started, already stopped or joined by the test leaves nothing to do, so
    // TearDown can call this in each case. Joining matters, as destroying a thread that is still
    // joinable ends the whole process.
    if (!agent_.joinable()) return;
    AVO_Shutdown(1);
    agent_.join();
  }

  // The single quotes keep the shell from acting on "&" and "?" in a query.
  std::string url(const std::string& path) const {
    return "'http://127.0.0.1:" + std::to_string(port_) + path + "'";
  }

  Reply get(const std::string& path, const std::string& options = "") {
    // The option -g stops curl from expanding brackets and braces in the address, so odd paths go
    // out as they are written. The -w format adds the line feed and status that parseCurl takes
    // off again.
    return parseCurl(run("curl -s -g -w '\\n%{http_code}' " + options + " " + url(path)));
  }

  // A command's request line and header up to its length, with the token.
  std::string commandHead() const {
    return "POST /commands HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + commandToken() + "\r\n";
  }

  // The agent's command token, as its own user reads it.
  std::string commandToken() const {
    std::string token;
    // Reading a word drops the line feed after the token. Without the file the token is empty.
    std::ifstream(folder_ / "testagent.token") >> token;
    return token;
  }

  Reply post(const std::string& path, const std::string& bodyFile,
             const std::string& options = "") {
    // Adds the right token and leaves the rest to postAs, which sends no authorization of its own,
    // so that a test can give a wrong one or none.
    return postAs(path, bodyFile, "-H 'Authorization: Bearer " + commandToken() + "' " + options);
  }

  Reply postAs(const std::string& path, const std::string& bodyFile, const std::string& options) {
    return parseCurl(
        run("curl -s -w '\\n%{http_code}' -H 'Content-Type: application/json' --data-binary @" +
            bodyFile + " " + options + " " + url(path)));
  }

  std::string writeFile(const std::string& name, const std::string& text, mode_t mode = 0600) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    // Set after writing, so the umask has no say in the mode. The default of 0600 suits token
    // files, which the agent refuses with wider rights.
    chmod(path.c_str(), mode);
    return path;
  }

  std::filesystem::path folder_;
  std::thread agent_;
  // Both are written on the agent's thread and read on the test's, hence atomic. A result of -1
  // means that fydmain has not returned yet.
  std::atomic<bool> returned_{false};
  std::atomic<int> result_{-1};
  int port_ = 0;
};

TEST_F(HttpTest, TablesListsTheRegisteredTablesWithTheirColumns) {
  ASSERT_TRUE(startAgent());
  const Reply reply = get("/tables");
  ASSERT_EQ(reply.status, 200) << reply.body;
  // The offsets follow from the widths: 32 bytes of originnode put name at 32, its 24 put level at
  // 56, and 4 more put count at 60.
  EXPECT_EQ(reply.body, R"({"tables":[{"name":"TST.ALERTS","columns":[)"
                        R"({"name":"originnode","type":"text","offset":0,"width":32},)"
                        R"({"name":"name","type":"text","offset":32,"width":24},)"
                        R"({"name":"level","type":"integer","offset":56,"width":4},)"
                        R"({"name":"count","type":"integer","offset":60,"width":4}]},)"
                        R"({"name":"TST.SVRSTATUS","columns":[)"
                        R"({"name":"node","type":"text","offset":0,"width":16},)"
                        R"({"name":"status","type":"text","offset":16,"width":8},)"
                        R"({"name":"active","type":"integer","offset":24,"width":4}]}]})");
}

TEST_F(HttpTest, AFilteredTableGivesOnlyTheMatchingRows) {
  ASSERT_TRUE(startAgent());
  // The column is named in capitals although the list gives it in small letters: names match
  // without regard to case.
  const Reply reply = get("/tables/TST.ALERTS?LEVEL=2");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(
      reply.body,
      R"({"table":"TST.ALERTS","rows":[{"originnode":"host1","name":"disk full","level":2,"count":5},)"
      R"({"originnode":"host3","name":"say \"hi\"","level":2,"count":-4}]})");
  // Two filters both have to hold: level 2 leaves host1 and host3, the node name then only host3.
  const Reply two = get("/tables/TST.ALERTS?level=2&originnode=host3");
  EXPECT_EQ(
      two.body,
      R"({"table":"TST.ALERTS","rows":[{"originnode":"host3","name":"say \"hi\"","level":2,"count":-4}]})");
  // The escape stands for the blank in "disk full". Only the presence of host1 and the absence of
  // host2 are looked at here.
  const Reply spaced = get("/tables/TST.ALERTS?name=disk%20full");
  EXPECT_NE(spaced.body.find("host1"), std::string::npos);
  EXPECT_EQ(spaced.body.find("host2"), std::string::npos);
}

TEST_F(HttpTest, BadRequestsGetTheirExactAnswers) {
  ASSERT_TRUE(startAgent());
  // Each answer names the part that was wrong. The number 99999999999 is past the largest 32-bit
  // value, 2147483647, and has to be refused, not cut down to some other number that might match
  // rows.
  struct Case {
    std::string path;
    int status;
    std::string body;
  } cases[] = {
      {"/tables/TST.NOPE", 404, R"({"error":"no table TST.NOPE"})"},
      {"/tables/TST.ALERTS?NOPE=1", 400, R"({"error":"no column NOPE in TST.ALERTS"})"},
      {"/tables/TST.ALERTS?LEVEL=two", 400, R"({"error":"column LEVEL takes a number"})"},
      {"/tables/TST.ALERTS?LEVEL=99999999999", 400, R"({"error":"column LEVEL takes a number"})"},
      {"/nothing", 404, R"({"error":"no resource /nothing"})"},
  };
  for (const Case& c : cases) {
    const Reply reply = get(c.path);
    EXPECT_EQ(reply.status, c.status) << c.path;
    EXPECT_EQ(reply.body, c.body) << c.path;
  }
  // The path exists but takes no GET, so the answer is 405 and not the 404 of an unknown path.
  EXPECT_EQ(get("/commands").status, 405);
}

// Gives the origin nodes of an answer in its row order, as in "host1,host3", and an empty text for
// no rows. It reads up to the next quote, so it suits only node names without an escaped quote.
std::string originsOf(const std::string& body) {
  std::string out;
  // The raw string has a delimiter of its own, because the pattern itself holds a parenthesis
  // followed by a quote.
  const std::regex node(R"re("originnode":"([^"]*)")re");
  for (std::sregex_iterator it(body.begin(), body.end(), node), end; it != end; ++it)
    out += (out.empty() ? "" : ",") + (*it)[1].str();
  return out;
}

// Query strings as odd clients send them: an escape that is not one, or
// that decodes to a NUL byte, is refused before any table is asked (a NUL
// would cut the name or value short and serve another filter); names and
// values are otherwise taken byte for byte, and what an answer repeats of
// them is bounded.
TEST_F(HttpTest, OddAddressesGetClearRefusalsOrTheirRows) {
  ASSERT_TRUE(startAgent());
  // Far longer than what an answer repeats: the refusal is expected to hold its first 128
  // characters only.
  const std::string longName(5000, 'A');
  // Repeating a filter changes nothing, while level 1 and level 2 together match no row. A plus
  // sign stands for a blank, and "%6e" for the letter n, so the escaped column name is found. The
  // stray byte 0xff in a refusal comes back as the two bytes c3 bf, which keeps the answer valid
  // UTF-8. Escaped slashes stay part of the table name and lead to no other path.
  struct Case {
    std::string path;
    int status;
    std::string body;  // the whole body, or for 200 the origins of its rows
  } cases[] = {
      {"/tables/TST.ALERTS?name=disk%00full", 400, R"({"error":"bad escape %00 in the address"})"},
      {"/tables/TST.ALERTS?name=disk%20full%00", 400,
       R"({"error":"bad escape %00 in the address"})"},
      {"/tables/TST.ALERTS?level%00x=2", 400, R"({"error":"bad escape %00 in the address"})"},
      {"/tables/TST.ALERTS%00.txt", 400, R"({"error":"bad escape %00 in the address"})"},
      {"/tables/TST.ALERTS?name=%zzdisk", 400, R"({"error":"bad escape %zz in the address"})"},
      {"/tables/TST.ALERTS?name=disk%2", 400, R"({"error":"bad escape %2 in the address"})"},
      {"/tables/TST.ALERTS?name=%", 400, R"({"error":"bad escape % in the address"})"},
      {"/tables/TST.ALERTS?name=%\xff"
       "1",
       400,
       "{\"error\":\"bad escape %\xc3\xbf"
       "1 in the address\"}"},
      {"/tables/TST.ALERTS?=1", 400, R"({"error":"bad filter "})"},
      {"/tables/TST.ALERTS?level=2&level=2", 200, "host1,host3"},
      {"/tables/TST.ALERTS?level=1&level=2", 200, ""},
      {"/tables/TST.ALERTS?name=disk+full", 200, "host1"},
      {"/tables/TST.ALERTS?name=%ff%fe", 200, ""},
      {"/tables/TST.ALERTS?origin%6eode=host2", 200, "host2"},
      {"/tables/..%2F..%2Fetc%2Fpasswd", 404, R"({"error":"no table ../../etc/passwd"})"},
      {"/tables/TST.ALERTS%2F..%2FTST.SVRSTATUS", 404,
       R"({"error":"no table TST.ALERTS/../TST.SVRSTATUS"})"},
      {"/tables/", 404, R"({"error":"no table "})"},
      {"/tables/" + longName, 404, R"({"error":"no table )" + longName.substr(0, 128) + R"("})"},
      {"/tables/TST.ALERTS?name=" + std::string(2000, 'x'), 400,
       R"({"error":"value of column name too long"})"},
  };
  for (const Case& c : cases) {
    const Reply reply = get(c.path);
    EXPECT_EQ(reply.status, c.status) << c.path.substr(0, 80) << " " << reply.body.substr(0, 200);
    // For a table answer the row origins are enough; a refusal is compared as a whole.
    if (c.status == 200)
      EXPECT_EQ(originsOf(reply.body), c.body) << c.path;
    else
      EXPECT_EQ(reply.body, c.body) << c.path.substr(0, 80);
  }
}

TEST_F(HttpTest, MetricsParseAndEqualTheJsonRows) {
  ASSERT_TRUE(startAgent());
  const Reply metrics = get("/metrics");
  ASSERT_EQ(metrics.status, 200);
  std::string problem;
  const auto samples = vela_test::readPrometheus(metrics.body, problem);
  ASSERT_TRUE(samples) << problem << "\n" << metrics.body;
  // Each integer column of each JSON row has its sample, labelled by the
  // row's identifying texts (TST.SVRSTATUS's status is not one).
  std::map<std::string, long long> byKey;
  for (const vela_test::PrometheusSample& s : *samples) {
    // A sample becomes one text such as "tst_alerts_level|name=cpu|originnode=host2". The texts of
    // a JSON row are joined below in the order of their names, so the labels have to come in that
    // order for the keys to be equal.
    std::string key = s.metric;
    for (const auto& [name, value] : s.labels) key += "|" + name + "=" + value;
    byKey[key] = s.value;
  }
  size_t compared = 0;
  for (const char* table : {"TST.ALERTS", "TST.SVRSTATUS"}) {
    const Reply rows = get(std::string("/tables/") + table);
    // Matches only braces without braces inside, which are the rows and not the object around
    // them. The test's values hold no braces.
    const std::regex row(R"(\{([^{}]*)\})");
    // Group 1 is the member's name, group 2 its whole value and group 3 the inside of a quoted
    // text. The text part steps over escaped quotes, so the third alert's name is not cut short.
    const std::regex member(R"re("([a-z]+)":("((?:[^"\\]|\\.)*)"|-?[0-9]+))re");
    for (auto r = std::sregex_iterator(rows.body.begin(), rows.body.end(), row);
         r != std::sregex_iterator(); ++r) {
      const std::string text = (*r)[1];
      std::map<std::string, std::string> texts;
      std::map<std::string, long long> numbers;
      for (auto m = std::sregex_iterator(text.begin(), text.end(), member);
           m != std::sregex_iterator(); ++m) {
        if ((*m)[3].matched || std::string((*m)[2]).starts_with("\"")) {
          // The backslash escapes are taken out, as the sample's label holds the plain text, say
          // "hi" with its quotes.
          if ((*m)[1] != "status")
            texts[(*m)[1]] = std::regex_replace(std::string((*m)[3]), std::regex(R"(\\(.))"), "$1");
        } else
          numbers[(*m)[1]] = std::stoll((*m)[2]);
      }
      // A metric's name is the table's in small letters with an underscore for the dot, then the
      // column's: level of TST.ALERTS becomes tst_alerts_level.
      const std::string prefix =
          std::string(table) == "TST.ALERTS" ? "tst_alerts_" : "tst_svrstatus_";
      for (const auto& [column, value] : numbers) {
        std::string key = prefix + column;
        for (const auto& [name, label] : texts) key += "|" + name + "=" + label;
        // Checked first, since looking up a missing key in the map would add it with the value 0.
        ASSERT_TRUE(byKey.count(key)) << key << "\n" << metrics.body;
        EXPECT_EQ(byKey[key], value) << key;
        ++compared;
      }
    }
  }
  // Three alerts with two integer columns and two status rows with one make 8. Without this count
  // the test would pass when no row was read at all.
  EXPECT_EQ(compared, 3u * 2 + 2u * 1);
  // Equal numbers mean that the metrics hold no sample beyond those the rows call for, nor one
  // twice.
  EXPECT_EQ(samples->size(), compared);
}

TEST_F(HttpTest, BytesThatAreNotUtf8StillGiveStrictlyReadableAnswers) {
  // The text is split because c and d are hex digits, which the compiler would otherwise read as
  // part of the escape before them.
  setRows("TST.ALERTS", {alertsRow("ab\xf8\x80\x80"
                                   "cd",
                                   "\xff\xfe", 1, 1)});
  ASSERT_TRUE(startAgent());
  const Reply rows = get("/tables/TST.ALERTS");
  ASSERT_EQ(rows.status, 200);
  const std::string json = writeFile("rows.json", rows.body);
  // Python decodes strictly, so a single byte that is not UTF-8 in the answer makes it fail with a
  // status other than 0.
  const Ran decoded =
      run("/usr/bin/python3 -c \"import json,sys; r=json.loads(open(sys.argv[1],"
          "'rb').read().decode('utf-8')); print(r['rows'][0]['originnode'])\" " +
          json);
  EXPECT_EQ(decoded.status, 0) << decoded.output;
  // Each stray byte becomes the character with its number: f8 is sent as c3 b8 and 80 as c2 80,
  // while the letters around them stay.
  EXPECT_EQ(decoded.output,
            "ab\xc3\xb8\xc2\x80\xc2\x80"
            "cd\n");
  std::string problem;
  const auto samples = vela_test::readPrometheus(get("/metrics").body, problem);
  ASSERT_TRUE(samples) << problem;
  ASSERT_FALSE(samples->empty());
  // The metrics write the same bytes in the same way, so a row and its sample can still be matched
  // by name.
  EXPECT_EQ(samples->front().labels.at("originnode"),
            "ab\xc3\xb8\xc2\x80\xc2\x80"
            "cd");
}

TEST_F(HttpTest, CommandsReachTheCallbackAndOversizedBodiesAreRefused) {
  ASSERT_TRUE(startAgent());
  const Reply plain =
      post("/commands", writeFile("plain.json", R"({"command":"UQ -start -n Billing"})"));
  ASSERT_EQ(plain.status, 200) << plain.body;
  // The result 20 is the length of the command, which shows that the callback got it whole.
  EXPECT_EQ(plain.body,
            R"({"result":20,"message":"done -start -n Billing","text":"","finished":true})");
  const Reply onRow = post(
      "/commands", writeFile("row.json", R"({"command":"UQ -stop","table":"TST.ALERTS","row":1})"));
  EXPECT_EQ(onRow.status, 200) << onRow.body;
  // The table has three rows, so row 9 is refused before a callback runs.
  const Reply noRow =
      post("/commands",
           writeFile("norow.json", R"({"command":"UQ -stop","table":"TST.ALERTS","row":9})"));
  EXPECT_EQ(noRow.status, 400);
  EXPECT_EQ(noRow.body, R"({"error":"no row 9 in TST.ALERTS"})");
  // The first word picks the callback, and none is registered for this one, hence 404; the body
  // cut off in its middle below is a 400.
  const Reply noCode = post("/commands", writeFile("yf.json", R"({"command":"YF -x"})"));
  EXPECT_EQ(noCode.status, 404);
  EXPECT_EQ(noCode.body, R"({"error":"no command callback YF"})");
  EXPECT_EQ(post("/commands", writeFile("bad.json", "{\"command\":")).status, 400);
  // The body is a little over 2 MiB and otherwise well formed, so only its size can be the reason
  // for the 413.
  const std::string big = R"({"command":"UQ )" + std::string(2 * 1024 * 1024, 'x') + "\"}";
  EXPECT_EQ(post("/commands", writeFile("big.json", big)).status, 413);
  // Without a length up front the cap holds as well.
  EXPECT_EQ(
      post("/commands", writeFile("big2.json", big), "-H 'Transfer-Encoding: chunked'").status,
      413);
}

// One chunk without end: past the cap the body is dropped as it comes,
// and past 256 caps the connection is closed, long before its deadline;
// the door serves on.
// A socket connected to the loopback port; -1 when none could be.
int connectTo(int port) {
  // Closed in child processes, as this test process starts others: a copy left open there would
  // keep the connection alive after it is closed here.
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(client);
    return -1;
  }
  return client;
}

TEST_F(HttpTest, ABodyWithoutEndIsCutOffByItsBytes) {
  // A deadline of 120 seconds takes time out of the picture, so that only the number of bytes can
  // end the connection. The variable is needed only while the agent starts and is unset right
  // after.
  setenv("AGENTFW_HEADER_SECONDS", "120", 1);
  ASSERT_TRUE(startAgent());
  unsetenv("AGENTFW_HEADER_SECONDS");
  const std::string token = commandToken();
  const int client = connectTo(port_);
  ASSERT_GE(client, 0);
  // The chunk announces FFFFFFFFFFFF bytes, about 281 million million, so the body never comes to
  // its end by itself.
  const std::string head = "POST /commands HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                           "\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\n";
  // Without MSG_NOSIGNAL a send on a connection the agent has closed would end the test process
  // with SIGPIPE instead of returning an error.
  ASSERT_EQ(send(client, head.data(), head.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(head.size()));
  const std::string block(1024 * 1024, 'x');
  constexpr size_t kBound = 256u << 20;
  size_t sent = 0;
  // The test sends at most 256 MiB, so it ends even if the agent reads on. A failed send is the
  // sign that the connection was closed.
  while (sent < kBound) {
    const ssize_t n = send(client, block.data(), block.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(client);
  // The count includes bytes that only reached the system's buffers, hence the generous bound of
  // 128 MiB.
  EXPECT_LT(sent, kBound / 2);
  const Reply after = get("/tables");
  EXPECT_EQ(after.status, 200) << after.body;
}

TEST_F(HttpTest, CommandsNeedTheTokenOnlyTheAgentsUserCanRead) {
  ASSERT_TRUE(startAgent());
  const auto tokenFile = folder_ / "testagent.token";
  struct stat status {};
  ASSERT_EQ(stat(tokenFile.c_str(), &status), 0);
  // The mask includes the special bits, so the mode must be 0600 and nothing more.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, geteuid());
  const std::string token = commandToken();
  EXPECT_EQ(token.size(), 64u);
  const std::string body = writeFile("stop.json", R"({"command":"UQ -stop -n DEMOSERVER"})");
  // The scheme counts as well as the token: the right token under Basic is refused, while Bearer
  // may be written in small or capital letters.
  struct Case {
    std::string options;
    int status;
  } cases[] = {
      {"", 401},
      {"-H 'Authorization: Bearer wrong'", 401},
      {"-H 'Authorization: Basic " + token + "'", 401},
      {"-H 'Authorization: Bearer " + token + "'", 200},
      {"-H 'Authorization: bearer " + token + "'", 200},
      {"-H 'Authorization: BEARER " + token + "'", 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(postAs("/commands", body, c.options).status, c.status) << c.options;
  // The views stay open to the machine.
  EXPECT_EQ(get("/tables").status, 200);
  // The viewer takes the token from the agent's folder.
  const Ran viewed = run(viewer + " --agent testagent --command 'UQ -ok'");
  // No token is given on the command line, so success shows that the viewer found it by the
  // agent's name.
  EXPECT_EQ(viewed.status, 0) << viewed.output;
  EXPECT_EQ(viewed.output, "done -ok\n");
  stopAgent();
  // A normal end takes the token file away.
  EXPECT_FALSE(std::filesystem::exists(tokenFile));
}

TEST_F(HttpTest, EachStartMakesANewToken) {
  ASSERT_TRUE(startAgent());
  const std::string first = commandToken();
  stopAgent();
  ASSERT_TRUE(startAgent());
  EXPECT_NE(commandToken(), first);
  // An empty token would differ from the first one too, so the length is compared as well.
  EXPECT_EQ(commandToken().size(), first.size());
}

TEST_F(HttpTest, AFolderOthersMayWriteRefusesToStart) {
  chmod(folder_.c_str(), 0777);
  // The thread has ended by itself, but has to be joined here: then the result is final and
  // TearDown does not try to shut down an agent that never ran.
  EXPECT_FALSE(startAgent());
  agent_.join();
  EXPECT_EQ(result_, 1);
  chmod(folder_.c_str(), 0700);
  const auto lines = agentfw::readLog("testagent");
  ASSERT_FALSE(lines.empty());
  // The reason is looked for in the last line, which makes the refusal the last thing logged.
  EXPECT_NE(lines.back().find("no one else may write"), std::string::npos) << lines.back();
}

TEST_F(HttpTest, ATokenFileOfAnotherUserRefusesToStart) {
  // Only root may give a file to another user. Root could also read that file without trouble, so
  // the refusal has to come from a check of the owner and not from a failed open.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
  const std::string path = writeFile("token", "s3cret-token\n");
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  setenv("AGENTFW_TOKEN_FILE", path.c_str(), 1);
  EXPECT_FALSE(startAgent());
  agent_.join();
  EXPECT_EQ(result_, 1);
  const auto lines = agentfw::readLog("testagent");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("owned by the agent's user"), std::string::npos) << lines.back();
}

TEST_F(HttpTest, WithATokenFileOnlyTheTokenIsLetIn) {
  setenv("AGENTFW_TOKEN_FILE", writeFile("token", "s3cret-token\n").c_str(), 1);
  ASSERT_TRUE(startAgent());
  // With a token file of the operator's own, the table views need the token too, unlike in the
  // default setting, where only commands do.
  EXPECT_EQ(get("/tables").status, 401);
  EXPECT_EQ(get("/tables", "-H 'Authorization: Bearer wrong'").status, 401);
  EXPECT_EQ(get("/tables", "-H 'Authorization: Bearer s3cret-token'").status, 200);
  // The token was just used in good and bad requests, so no log in the folder may hold it. The
  // search is for its first part, which also finds a shortened copy.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (entry.path().extension() != ".log") continue;
    std::ifstream log(entry.path());
    // Reads the log byte by byte with its blanks and line feeds. The extra parentheses keep the
    // line from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << entry.path();
  }
}

TEST_F(HttpTest, ATokenFileOthersMayReadRefusesToStart) {
  // The same content as in the test above, with 0644 in place of 0600, so the mode alone decides.
  setenv("AGENTFW_TOKEN_FILE", writeFile("token", "s3cret-token\n", 0644).c_str(), 1);
  EXPECT_FALSE(startAgent());
  agent_.join();
  EXPECT_EQ(result_, 1);
  const auto lines = agentfw::readLog("testagent");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("must be a regular file of mode 0600"), std::string::npos)
      << lines.back();
}

// Each way the endpoint cannot start: fydmain returns 1 and says why.
TEST_F(HttpTest, AnEndpointThatCannotStartIsAFailureWithItsReason) {
  // Holds its port for the length of the test, so a start on that port cannot listen.
  const vela_test::LoopbackPort taken(true);
  ASSERT_GT(taken.port(), 0);
  const std::string takenPort = taken.text();
  // A port that is no number, a port already held, an address that is none, and a token file with
  // too wide a mode.
  const struct {
    const char* variable;
    std::string value;
  } cases[] = {{"AGENTFW_PORT", "abc"},
               {"AGENTFW_PORT", takenPort},
               {"AGENTFW_BIND", "not-an-address"},
               {"AGENTFW_TOKEN_FILE", writeFile("open-token", "t\n", 0644)}};
  for (const auto& c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    EXPECT_FALSE(startAgent()) << c.variable << "=" << c.value;
    agent_.join();
    EXPECT_EQ(result_, 1);
    char reason[256] = "unset";
    // A failed start is told as -1 with a reason in the caller's buffer.
    EXPECT_EQ(AVO_EndpointStarted(0, reason, sizeof reason), -1) << c.variable;
    EXPECT_GT(std::strlen(reason), 0u) << c.variable;
    unsetenv(c.variable);
    // Two of the cases replace the port setting, and the line above has just removed it, so it is
    // put back for the next start.
    setenv("AGENTFW_PORT", "0", 1);
  }
  // After four failures in the same process a start still succeeds, so none of them left anything
  // behind that stands in its way. The call then gives 1, and takes no buffer.
  ASSERT_TRUE(startAgent());
  EXPECT_EQ(AVO_EndpointStarted(0, nullptr, 0), 1);
}

// A second start of an agent whose port is held (by the agent running)
// leaves the running one's command token where its viewer reads it.
TEST_F(HttpTest, AStartThatCannotListenLeavesTheRunningAgentsToken) {
  const vela_test::LoopbackPort taken(true);
  ASSERT_GT(taken.port(), 0);
  // No other agent runs here: the file with a known content and the held port stand for one.
  const std::string running = writeFile("testagent.token", "token-of-the-running-agent\n");
  setenv("AGENTFW_PORT", taken.text().c_str(), 1);
  EXPECT_FALSE(startAgent());
  agent_.join();
  EXPECT_EQ(result_, 1);
  std::string kept;
  std::ifstream(running) >> kept;
  // The failed start may neither replace nor remove the file, so a new token must not be written
  // before listening has succeeded.
  EXPECT_EQ(kept, "token-of-the-running-agent");
}

// A start beside the agent that holds the folder is told so (-2) and
// leaves that agent's log alone.
TEST_F(HttpTest, AStartBesideTheFoldersAgentWritesNoLog) {
  const int held = open((folder_ / "testagent.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  // A flock lock belongs to the opened file, not to the process, so the agent's own open of the
  // same file meets the lock even though both are in this process.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(startAgent());
  agent_.join();
  EXPECT_EQ(result_, 1);
  char reason[256] = "";
  // The value -2 sets this case apart from the other failures, which give -1.
  EXPECT_EQ(AVO_EndpointStarted(0, reason, sizeof reason), -2);
  EXPECT_NE(std::string(reason).find("already runs with the folder"), std::string::npos) << reason;
  // Nothing may be written there, as the log's name is that of the agent already at work.
  EXPECT_TRUE(agentfw::readLog("testagent").empty());
  close(held);
}

TEST_F(HttpTest, ClientsAndTheDriverWorkAtOnce) {
  ASSERT_TRUE(startAgent());
  std::atomic<int> good{0};
  std::vector<std::thread> clients;
  // Four threads send five requests each, even ones for a filtered table and odd ones for the
  // metrics, which makes the 20 checked below.
  for (int t = 0; t < 4; ++t)
    clients.emplace_back([&] {
      for (int i = 0; i < 5; ++i)
        if (get(i % 2 ? "/metrics" : "/tables/TST.ALERTS?LEVEL=1").status == 200) ++good;
    });
  // Meanwhile this thread samples the same framework directly, 50 times, and each time has to see
  // both status rows whole.
  int sampled = 0;
  for (int i = 0; i < 50; ++i) {
    auto request = agentfw::TestRequest::open(requestOn("TST.SVRSTATUS"));
    if (request && request->sample() && request->rows().size() == 2) ++sampled;
  }
  // The threads use variables of this function by reference, so they must end before it does.
  for (auto& client : clients) client.join();
  EXPECT_EQ(good, 20);
  EXPECT_EQ(sampled, 50);
}

TEST_F(HttpTest, SlowClientsOfOneUserHoldNeitherTheDoorNorTheirConnections) {
  // Short, so that the test can wait for the deadline to pass for real.
  setenv("AGENTFW_HEADER_SECONDS", "2", 1);
  ASSERT_TRUE(startAgent());
  unsetenv("AGENTFW_HEADER_SECONDS");
  // Sending a header line, or a byte of the body, now and then keeps
  // neither open past its deadline.
  for (const vela_test::SlowPart part : {vela_test::SlowPart::Header, vela_test::SlowPart::Body}) {
    SCOPED_TRACE(part == vela_test::SlowPart::Header ? "slow header" : "slow body");
    // More than the listener takes in all, from one user.
    vela_test::SlowClients slow("127.0.0.1", static_cast<uint16_t>(port_), 70, part);
    ASSERT_EQ(slow.opened(), 70);
    // Another local client is another user: only root can be one here.
    if (geteuid() == 0) {
      const Reply other = parseCurl(run(vela_test::asOtherLocalUser(
          "curl -s -w '\\n%{http_code}' --max-time 20 " + url("/tables"))));
      EXPECT_EQ(other.status, 200) << "another user is served while they hold on";
    }
    // All 70 have to be closed by the agent: those over the limit and those it let in first, once
    // their time is up.
    EXPECT_TRUE(waitFor([&] { return slow.closedByServer() == 70; }, 60)) << slow.closedByServer();
    // The slow clients' own user is served again, so their connections were given back.
    EXPECT_EQ(get("/tables", "--max-time 20").status, 200);
  }
}

std::string nonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (ifaddrs* a = list; a != nullptr && found.empty(); a = a->ifa_next) {
    // An interface may come without an address, which is a null pointer here.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
    if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

TEST_F(HttpTest, TheMachinesOtherAddressIsRefusedByDefault) {
  const std::string address = nonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "no non-loopback IPv4 address";
  ASSERT_TRUE(startAgent());
  // Answers on loopback first, so that the refusal below is due to the address and not to an agent
  // that is down.
  ASSERT_EQ(get("/tables").status, 200);
  const Ran refused = run("curl -s --connect-timeout 10 'http://" + address + ":" +
                          std::to_string(port_) + "/tables'");
  // Status 7 is curl's word for a connection that could not be made. A listener that accepted and
  // then refused would give another status.
  EXPECT_EQ(refused.status, 7) << refused.output;
}

TEST_F(HttpTest, TheViewerPrintsATableAsAlignedText) {
  ASSERT_TRUE(startAgent());
  // By default the key and count columns, the status text left out.
  const Ran ran = run(viewer + " --agent testagent TST.SVRSTATUS");
  EXPECT_EQ(ran.status, 0) << ran.output;
  // The first column is as wide as "alpha", two blanks follow, and numbers are set to the right
  // under their heading.
  EXPECT_EQ(ran.output,
            "node   active\n"
            "alpha       3\n"
            "beta        0\n");
  const Ran all = run(viewer + " --agent testagent --all-columns TST.SVRSTATUS");
  EXPECT_EQ(all.status, 0) << all.output;
  EXPECT_EQ(all.output,
            "node   status  active\n"
            "alpha  UP           3\n"
            "beta   DOWN         0\n");
  const Ran filtered =
      run(viewer + " --agent testagent --all-columns --filter STATUS=DOWN TST.SVRSTATUS");
  // The widths follow the rows shown: with only "beta" left, the first column shrinks to 4.
  EXPECT_EQ(filtered.output, "node  status  active\nbeta  DOWN         0\n");
  const Ran bad = run(viewer + " --agent testagent TST.NOPE");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.output, "agentfw-view: no table TST.NOPE\n");
  // Columns come in the order asked for, a blank after the comma is allowed, and the filter may
  // use a column that is not shown.
  const Ran chosen =
      run(viewer + " --agent testagent --columns 'active, node' --filter STATUS=UP TST.SVRSTATUS");
  EXPECT_EQ(chosen.status, 0) << chosen.output;
  EXPECT_EQ(chosen.output, "active  node\n     3  alpha\n");
  const Ran unknown = run(viewer + " --agent testagent --columns node,nope TST.SVRSTATUS");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.output, "agentfw-view: no column nope in TST.SVRSTATUS\n");
  // Node names outside ASCII, as the directory gives them (and a stray
  // Latin-1 byte): the columns stay in line on a terminal.
  setRows("TST.SVRSTATUS",
          {statusRow("Z\xc3\xbcrich", "UP", 3), statusRow("\xe6\x9d\xb1\xe4\xba\xac", "UP", 12),
           statusRow("M\xfcller", "DOWN", 0)});
  // The padding counts places on the screen, not bytes: the first name has 7 bytes and takes 6
  // places, the second has 6 bytes in two wide characters and takes 4. The stray byte fc is shown
  // as the character it is in Latin-1.
  EXPECT_EQ(run(viewer + " --agent testagent --all-columns TST.SVRSTATUS").output,
            "node    status  active\n"
            "Z\xc3\xbcrich  UP           3\n"
            "\xe6\x9d\xb1\xe4\xba\xac    UP          12\n"
            "M\xc3\xbcller  DOWN         0\n");
}

// A command's answer in words; a result other than 0 is a failure.
TEST_F(HttpTest, TheViewerSaysWhatACommandAnswered) {
  ASSERT_TRUE(startAgent());
  // The third command has 12 characters, hence its result. Its callback sets both a message and a
  // result text, and the text is the one shown.
  const struct {
    const char* command;
    int status;
    const char* output;
  } cases[] = {
      {"UQ -ok", 0, "done -ok\n"},
      {"UQ -start -n Billing", 1,
       "agentfw-view: the command failed: done -start -n Billing (result 20)\n"},
      {"UQ -bogus -w", 1, "agentfw-view: the command failed: in words (result 12)\n"},
  };
  for (const auto& c : cases) {
    const Ran ran = run(viewer + " --agent testagent --command '" + c.command + "'");
    // The viewer's exit status is 1 for any failed command, while the command's own result is only
    // in the text.
    EXPECT_EQ(ran.status, c.status) << c.command;
    EXPECT_EQ(ran.output, c.output) << c.command;
  }
}

// Names holding a backslash, quotes, a tab and bytes outside ASCII reach
// the agent, come back in its JSON answers and are printed as they were.
TEST_F(HttpTest, TheViewerGivesBackNamesByteForByte) {
  // 15 bytes long, so it fits the node column of 16: nine single bytes including the tab, a
  // two-byte and a four-byte character.
  const std::string name = "a\\b \"q\" \t\xc3\xa9\xf0\x9f\x98\x80";
  setRows("TST.SVRSTATUS", {statusRow(name, "UP", 3), statusRow("plain", "UP", 1)});
  ASSERT_TRUE(startAgent());
  // Inside double quotes the shell still acts on a quote, a backslash, a dollar sign and a
  // backquote, so each gets a backslash before it.
  const std::string quoted =
      "\"" + std::regex_replace(name, std::regex(R"((["\\$`]))"), "\\$1") + "\"";
  // The callback's result is the length of the command in bytes: 6 for what stands before the name
  // and 15 for the name make 21. If any byte were lost or doubled on the way, this number would
  // change too. Only the table view replaces the tab, as it would break the alignment.
  const struct {
    std::string options;
    int status;
    std::string output;
  } cases[] = {
      {"--command " + quoted.substr(0, 1) + "UQ -n " + quoted.substr(1), 1,
       "agentfw-view: the command failed: done -n " + name + " (result " +
           std::to_string(6 + name.size()) + ")\n"},
      {"--columns " + quoted + " TST.SVRSTATUS", 1,
       "agentfw-view: no column " + name + " in TST.SVRSTATUS\n"},
      {quoted, 1, "agentfw-view: no table " + name + "\n"},
      {"--columns node --filter node=" + quoted + " TST.SVRSTATUS", 0,
       "node\na\\b \"q\"  \xc3\xa9\xf0\x9f\x98\x80\n"},  // the tab a blank
  };
  for (const auto& c : cases) {
    const Ran ran = run(viewer + " --agent testagent " + c.options);
    EXPECT_EQ(ran.status, c.status) << c.options;
    EXPECT_EQ(ran.output, c.output) << c.options;
  }
}

// An agent of another version orders its answers' members otherwise and
// adds members of every kind: the viewer still finds a table's key and
// count columns and a command's words.
TEST_F(HttpTest, TheViewerReadsTheAnswersOfAnotherVersion) {
  const std::string portFile = (folder_ / "other.port").string();
  const pid_t other = fork();
  if (other == 0) {
    const std::string script = std::string(VELA_TEST_DATA_DIR) + "/tests/other_version_agent.py";
    execlp("python3", "python3", script.c_str(), portFile.c_str(), nullptr);
    // Reached only when python3 could not be run. Leaving with _exit keeps the child from running
    // the test program's own cleanup.
    _exit(127);
  }
  ASSERT_GT(other, 0);
  // The result is kept and asserted only after the other process has been ended, so a failure does
  // not leave it running.
  const bool listening = waitFor([&] { return std::filesystem::exists(portFile); });
  int port = 0;
  std::ifstream(portFile) >> port;
  const std::string where = " --address 127.0.0.1:" + std::to_string(port) + " ";
  const Ran table = run(viewer + where + "TST.SVRSTATUS");
  const Ran command = run(viewer + where + "--command 'UQ -x'");
  kill(other, SIGTERM);
  waitpid(other, nullptr, 0);
  ASSERT_TRUE(listening);
  EXPECT_EQ(table.status, 0) << table.output;
  // No option named the columns, so the viewer worked out node and active from the table list of
  // this peer.
  EXPECT_EQ(table.output, "columns: node,active\n");
  EXPECT_EQ(command.status, 1);
  EXPECT_EQ(
      command.output,
      "agentfw-view: the command failed: tab\there \\ \xc3\xa9 \xf0\x9f\x98\x80 (result 3)\n");
}

// Runs the viewer until its output holds `frames` watch frames, then ends it.
std::string watchFrames(const std::string& agent, int frames) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  // The child's standard output becomes the pipe; its own copies of both ends are no longer needed
  // after that.
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(viewer.c_str(), viewer.c_str(), "--agent", agent.c_str(), "--watch", "1", "TST.SVRSTATUS",
          nullptr);
    _exit(127);
  }
  // As long as this process held the writing end, a read would never report the end when the
  // viewer stops.
  close(out[1]);
  std::string text;
  char buffer[1024];
  ssize_t got = 0;
  // Counts the heading lines seen so far, searching all of the text again, so a heading split
  // between two reads is still counted.
  auto count = [&] {
    int seen = 0;
    for (size_t at = text.find("--- "); at != std::string::npos; at = text.find("--- ", at + 1))
      ++seen;
    return seen;
  };
  // Reads on until one heading more than asked for: for 2 frames the third heading has to appear,
  // which proves that the second frame came whole.
  while (count() <= frames && (got = read(out[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, got);
  kill(child, SIGTERM);
  // Collects the ended child, which would otherwise stay behind as a zombie.
  waitpid(child, nullptr, 0);
  close(out[0]);
  return text;
}

TEST_F(HttpTest, TheViewerWatchesATable) {
  ASSERT_TRUE(startAgent());
  const std::string text = watchFrames("testagent", 2);
  // The time is matched by its form only, the rows exactly.
  const std::regex frame(R"(--- TST\.SVRSTATUS \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\nnode   active\n)"
                         R"(alpha       3\nbeta        0\n)");
  EXPECT_GE(
      std::distance(std::sregex_iterator(text.begin(), text.end(), frame), std::sregex_iterator()),
      2)
      << text;
}

// The viewer watching in a process of its own, its standard output and
// error read as one.
class Watcher {
 public:
  explicit Watcher(const std::string& agent) {
    int out[2];
    if (pipe(out) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      dup2(out[1], 1);
      // Error messages go into the same pipe, so a test can check where they stand between the
      // frames.
      dup2(out[1], 2);
      close(out[0]);
      close(out[1]);
      execl(viewer.c_str(), viewer.c_str(), "--agent", agent.c_str(), "--watch", "1",
            "TST.SVRSTATUS", nullptr);
      _exit(127);
    }
    close(out[1]);
    // Stays at -1 when no pipe could be made, and the destructor then closes nothing.
    out_ = out[0];
  }
  ~Watcher() {
    if (child_ > 0) {
      kill(child_, SIGTERM);
      waitpid(child_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // A copy would end the same child and close the same descriptor a second time.
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Reads on until the text after `from` holds `words`; false when the
  // output ends or 30 seconds pass first.
  bool saysAfter(size_t from, const std::string& words) {
    // One deadline for the whole wait. The time left is worked out anew before each poll, so
    // output that keeps coming without the words cannot stretch it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Searches from the same place each time, so words that arrive in two pieces are found once
    // the second is there.
    while (text_.find(words, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd wait{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[1024];
      const ssize_t got = read(out_, buffer, sizeof buffer);
      if (got <= 0) return false;
      text_.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }
  // With WNOHANG the call does not wait, and 0 says that the child has not ended.
  bool running() const { return child_ > 0 && waitpid(child_, nullptr, WNOHANG) == 0; }
  const std::string& text() const { return text_; }

 private:
  pid_t child_ = -1;
  int out_ = -1;
  std::string text_;
};

// A watcher outlives its agent: it says the agent is away, once, and shows
// the table again when the agent is back, on the port it took then.
TEST_F(HttpTest, TheViewerWatchesOnWhileTheAgentIsAway) {
  ASSERT_TRUE(startAgent());
  Watcher watcher("testagent");
  // A first frame has to be there before the agent is stopped, otherwise the test would show a
  // viewer that never reached it.
  ASSERT_TRUE(watcher.saysAfter(0, "alpha")) << watcher.text();
  stopAgent();
  ASSERT_TRUE(watcher.saysAfter(0, "watching on until the agent answers\n")) << watcher.text();
  // Its normal end took its port file along.
  const size_t away = watcher.text().find(
      "agentfw-view: no agent testagent found: no "
      "testagent.port in " +
      folder_.string() + ", and testagent has no fixed port\n");
  // This place in the text divides what was said before the absence from what came after it.
  EXPECT_NE(away, std::string::npos) << watcher.text();
  EXPECT_TRUE(watcher.running());
  // Counts on the old port file being gone, since startAgent takes the file's presence as the sign
  // that the new agent listens.
  ASSERT_TRUE(startAgent());
  // Looked for after the notice only, as frames from before the stop hold the same words.
  ASSERT_TRUE(watcher.saysAfter(away, "--- TST.SVRSTATUS")) << watcher.text();
  EXPECT_TRUE(watcher.saysAfter(away, "alpha")) << watcher.text();
  EXPECT_TRUE(watcher.running());
  // Said once for the whole absence.
  const std::string& text = watcher.text();
  // The search begins one character on, so the notice already found does not count as a second.
  EXPECT_EQ(text.find("agentfw-view: no agent", away + 1), std::string::npos) << text;
}

// Every connection this address may hold is taken: the agent is there
// and says so by closing at once, which is not "no agent".
TEST_F(HttpTest, TheViewerTellsABusyAgentFromNone) {
  // Keeps the eight held connections from reaching their deadline before the viewer has had its
  // turn.
  setenv("AGENTFW_HEADER_SECONDS", "120", 1);
  ASSERT_TRUE(startAgent());
  unsetenv("AGENTFW_HEADER_SECONDS");
  vela_test::SlowClients slow("127.0.0.1", static_cast<uint16_t>(port_), 8);
  // All eight have to be open, as with one place free the viewer would be served.
  ASSERT_EQ(slow.opened(), 8);
  const std::string where = "127.0.0.1:" + std::to_string(port_);
  const Ran ran = run(viewer + " --address " + where + " --all-columns TST.SVRSTATUS");
  EXPECT_EQ(ran.status, 1);
  // The viewer reached the agent and got no byte back, which it words differently from an address
  // where nobody listens.
  EXPECT_EQ(ran.output, "agentfw-view: the agent at " + where +
                            " closed the connection without an answer (it may hold as many "
                            "connections as it takes)\n");
}

// Every local client comes from loopback: a program of another user that
// holds its share of connections keeps the operator's viewer out no longer.
TEST_F(HttpTest, TheViewerGetsInWhileAnotherLocalUserHoldsItsConnections) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  setenv("AGENTFW_HEADER_SECONDS", "120", 1);
  ASSERT_TRUE(startAgent());
  unsetenv("AGENTFW_HEADER_SECONDS");
  vela_test::OtherUserClients other(65534, 65534, static_cast<uint16_t>(port_), 10);
  ASSERT_EQ(other.opened(), 10);
  // Of the ten connections the agent closes two, which leaves that user the eight it may hold.
  EXPECT_TRUE(waitFor([&] { return other.closedByServer() == 2; })) << other.closedByServer();
  const Ran ran = run(viewer + " --agent testagent --all-columns TST.SVRSTATUS");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("alpha"), std::string::npos) << ran.output;
  // Still two afterwards: the viewer got in without any of the other user's connections being
  // closed for it.
  EXPECT_EQ(other.closedByServer(), 2);
}

// No agent listens: the viewer names the address it tried and, for an
// agent found by name, what gave it that address, or that nothing did.
TEST_F(HttpTest, TheViewerSaysWhereItLookedWhenNoAgentListens) {
  // A port on which nobody listens, so a connection there is refused.
  const int free = vela_test::freeLoopbackPort();
  ASSERT_GT(free, 0);
  const std::string where = "127.0.0.1:" + std::to_string(free);
  const std::string folder = folder_.string();
  struct Case {
    std::string words;
    std::string portFile;  // written as testagent.port first, when set
    std::string said;
  };
  // With an address given, the message names just that. With an agent's name there are three
  // endings: no port file, a file whose port nobody answers on, and a file without a usable port,
  // for which both 0 and a word count.
  const Case cases[] = {
      {"--address " + where, "", "no agent at " + where},
      {"--agent testagent", "",
       "no agent testagent found: no testagent.port in " + folder +
           ", and testagent has no fixed port"},
      {"--agent testagent", std::to_string(free) + "\n",
       "no agent at " + where + " (the port " + folder + "/testagent.port names)"},
      {"--agent testagent", "0\n",
       "no agent testagent found: " + folder +
           "/testagent.port holds no port, and testagent has no fixed port"},
      {"--agent testagent", "port\n",
       "no agent testagent found: " + folder +
           "/testagent.port holds no port, and testagent has no fixed port"},
  };
  for (const Case& c : cases) {
    // The file of the case before must go, or the cases meant to have none would find it.
    std::filesystem::remove(folder_ / "testagent.port");
    if (!c.portFile.empty()) std::ofstream(folder_ / "testagent.port") << c.portFile;
    // Each way of asking has to give the same message, so the wording cannot depend on which
    // request the viewer sends first.
    for (const char* asked : {" TST.SVRSTATUS", " --all-columns TST.SVRSTATUS", " --tables",
                              " --subnodes", " --command 'TS -x'"}) {
      const Ran ran = run(viewer + " " + c.words + asked);
      EXPECT_EQ(ran.status, 1) << c.words << asked;
      EXPECT_EQ(ran.output, "agentfw-view: " + c.said + "\n") << c.words << asked;
    }
  }
}

// A token file the option names must give a token the agent could take;
// the viewer says which file it could not use before it calls anyone.
TEST_F(HttpTest, TheViewerNamesATokenFileItCannotUse) {
  // Nobody listens there. Had the viewer called before reading the token file, it would complain
  // about the agent instead.
  const std::string where = "127.0.0.1:" + std::to_string(vela_test::freeLoopbackPort());
  const std::string missing = (folder_ / "none").string();
  // One byte over the bound of 4096, not counting the line feed.
  const std::string longer = writeFile("long", std::string(4097, 't') + "\n");
  // A folder can be opened but not read as a file, so it is reported like a missing one.
  const std::pair<std::string, std::string> cases[] = {
      {missing, "agentfw-view: cannot read the token file " + missing + "\n"},
      {folder_.string(), "agentfw-view: cannot read the token file " + folder_.string() + "\n"},
      {longer, "agentfw-view: the token file " + longer + " holds more than 4096 bytes\n"},
  };
  for (const auto& [file, said] : cases) {
    const Ran ran = run(viewer + " --address " + where + " --token-file " + file + " --tables");
    EXPECT_EQ(ran.status, 1) << file;
    EXPECT_EQ(ran.output, said);
  }
}

// A peer that answers 200 and then sends without end: the viewer stops
// reading at its bound and says so, and the peer's sends then fail.
TEST_F(HttpTest, TheViewerCutsOffAnAnswerWithoutEnd) {
  const vela_test::LoopbackPort listener(true);
  ASSERT_GT(listener.port(), 0);
  size_t sent = 0;
  std::thread peer([&] {
    const int client = accept(listener.fd(), nullptr, nullptr);
    if (client < 0) return;
    char request[4096];
    (void)!recv(client, request, sizeof request, 0);
    // The head gives neither a length nor chunks, so for the viewer the body lasts until the
    // connection closes, which does not happen by itself.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    (void)!send(client, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string block(1024 * 1024, 'x');
    // Bounded too, should the viewer read on.
    while (sent < (1u << 30)) {
      // Fails once the viewer has closed its end. MSG_NOSIGNAL turns that into an error return,
      // where a signal would end the test.
      const ssize_t n = send(client, block.data(), block.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(client);
  });
  const std::string where = "127.0.0.1:" + listener.text();
  const Ran ran = run(viewer + " --address " + where + " --tables");
  // The peer's thread writes the count of sent bytes, so it may be read only after the join.
  peer.join();
  EXPECT_EQ(ran.status, 1);
  // The bound is 64 MiB, 64 times 1048576.
  EXPECT_EQ(ran.output, "agentfw-view: the answer from " + where + " passes 67108864 bytes\n");
  EXPECT_LT(sent, 1u << 30);
}

// Reads one request, its head and the body its length names, so that
// closing afterwards resets nothing the viewer still reads.
void readRequest(int client) {
  std::string request;
  char buffer[4096];
  size_t head = std::string::npos;
  // The head may come in several pieces, so the search for the blank line runs over all that has
  // arrived.
  while ((head = request.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  size_t length = 0;
  const size_t named = request.find("Content-Length: ");
  // The header's name, colon and blank are 16 characters, and the number follows them. A match
  // after the head would belong to the body and is not used; without the header the length is 0.
  if (named != std::string::npos && named < head) length = std::stoul(request.substr(named + 16));
  // The head, the 4 bytes of the blank line's ending and the body. Closing a connection with bytes
  // still unread can reset it and cost the viewer an answer it has not read yet.
  while (request.size() < head + 4 + length) {
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
}

// The viewer run with `options` against a peer that answers its one
// request with `answer`; `where` is the peer's address.
Ran viewerAnswered(const std::string& answer, const std::string& options, std::string& where) {
  const vela_test::LoopbackPort listener(true);
  if (listener.port() <= 0) return Ran{-1, "no port"};
  // Accepts one connection, reads the request, sends the answer and closes, which also marks the
  // end of an answer without a length.
  std::thread peer([&] {
    const int client = accept(listener.fd(), nullptr, nullptr);
    if (client < 0) return;
    readRequest(client);
    (void)!send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(client);
  });
  where = "127.0.0.1:" + listener.text();
  const Ran ran = run(viewer + " --address " + where + " " + options);
  peer.join();
  return ran;
}

// Something on the agent's port answers what was not asked for (a page of
// another server, a refusal, a body cut off where it stopped): the viewer
// says why and fails instead of printing it as a success.
TEST_F(HttpTest, TheViewerRefusesAnAnswerThatIsNotWhatItAskedFor) {
  const std::string html = "<html><body>502 Bad Gateway</body></html>";
  // The sign @ stands for the peer's address, known only when it listens. Two answers are cut off
  // at the same place: with a length of 400 the missing bytes show at once, while with neither
  // length nor chunks the close looks like a normal end and only the JSON check finds it. The
  // chunked one lacks its closing chunk.
  const struct {
    const char* options;
    std::string answer;
    const char* said;  // after "agentfw-view: "
  } cases[] = {
      {"--tables",
       "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(html.size()) + "\r\n\r\n" + html,
       "the answer from @ is not the table list: its Content-Type is text/html"},
      {"--tables",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n\r\n"
       "{\"error\":\"busy\"}",
       "the answer from @ is not the table list: it holds no \"tables\" list"},
      {"--tables",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
       "{\"tables\":[{\"name\":\"A.B\"",
       "the answer from @ is not the table list: it is not whole JSON"},
      {"--tables",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n"
       "{\"tables\":[{\"name\":\"A.B\"",
       "the agent at @ stopped in the middle of its answer"},
      {"--all-columns TST.SVRSTATUS",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
       "5\r\nnode \r\n",
       "the agent at @ stopped in the middle of its answer"},
      {"--subnodes",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}",
       "the answer from @ is not text: its Content-Type is application/json"},
      {"--command 'UQ -x'",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\ndone",
       "the answer from @ is not a command's answer: its Content-Type is text/plain"},
      {"--tables",
       "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(html.size()) + "\r\n\r\n" + html,
       "HTTP 502"},
  };
  for (const auto& c : cases) {
    std::string where;
    const Ran ran = viewerAnswered(c.answer, c.options, where);
    std::string said = c.said;
    if (const size_t at = said.find('@'); at != std::string::npos) said.replace(at, 1, where);
    // Each of them fails, even though all but the last came with the status 200.
    EXPECT_EQ(ran.status, 1) << c.options << " " << c.answer;
    EXPECT_EQ(ran.output, "agentfw-view: " + said + "\n") << c.answer;
  }
}

// However long the words of an answer, the viewer prints a bounded part.
TEST_F(HttpTest, TheViewerPrintsABoundedPartOfLongAnswerWords) {
  const std::string longWords(1 << 20, 'w');
  // Builds a whole answer with its right length, so nothing but the size of the words is unusual.
  const auto json = [](unsigned status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  // Of 1048576 letters 1024 are shown, so the note counts 1047552 more bytes.
  const std::string shown =
      std::string(1024, 'w') + " ... (" + std::to_string((1 << 20) - 1024) + " more bytes)";
  // In the third case the whole body is shown, as it has no result to speak of: 9 bytes come
  // before the letters and 2 after them. So only 1015 letters fit into the 1024 bytes, and the
  // count of the rest grows by 11 to 1047563.
  const struct {
    const char* what;
    std::string answer;
    int status;
    std::string output;
  } cases[] = {
      {"a success", json(200, R"({"result":0,"text":")" + longWords + "\"}"), 0, shown + "\n"},
      {"a failure", json(200, R"({"result":4,"message":")" + longWords + "\"}"), 1,
       "agentfw-view: the command failed: " + shown + " (result 4)\n"},
      {"no result", json(200, "{\"text\":\"" + longWords + "\"}"), 1,
       "agentfw-view: the agent's answer holds no result: {\"text\":\"" +
           std::string(1024 - 9, 'w') + " ... (" + std::to_string((1 << 20) - 1024 + 11) +
           " more bytes)\n"},
      {"an error", json(500, R"({"error":")" + longWords + "\"}"), 1,
       "agentfw-view: " + shown + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string where;
    const Ran ran = viewerAnswered(c.answer, "--command 'UQ -x'", where);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.output, c.output);
  }
}

// The origin nodes of the rows a query gives, in order.

TEST_F(HttpTest, AFilterKeyNamesItsOperator) {
  ASSERT_TRUE(startAgent());
  // The operator follows the column's name after a colon, as two letters in either case or as a
  // number. With counts of 5, 7 and -4, "count:gt=0" gives host1 and host2, and "COUNT:LE=5" gives
  // host1 and host3. Texts compare by their bytes: of the three names only "cpu" comes before "d".
  // The number 10 is accepted as an operator and matches no row.
  struct Case {
    std::string query;
    std::string origins;
  } cases[] = {
      {"count:gt=0", "host1,host2"},
      {"COUNT:LE=5", "host1,host3"},
      {"level:ne=2", "host2"},
      {"level:eq=1", "host2"},
      {"count:3=6", "host2"},
      {"originnode:ge=host2", "host2,host3"},
      {"name:lt=d", "host2"},
      {"count:10=5", ""},
      {"level:ge=1&count:lt=6", "host1,host3"},
  };
  for (const Case& c : cases) {
    const Reply reply = get("/tables/TST.ALERTS?" + c.query);
    ASSERT_EQ(reply.status, 200) << c.query << " " << reply.body;
    EXPECT_EQ(originsOf(reply.body), c.origins) << c.query;
  }
  // An unknown word, the numbers 0 and 32768, an empty operator and a missing column name are
  // refused, not ignored, since a dropped filter would give too many rows. The answer repeats the
  // part before the equals sign.
  for (const std::string bad : {"count:zz=1", "count:0=1", "count:32768=1", "count:=1", ":gt=1"}) {
    const Reply reply = get("/tables/TST.ALERTS?" + bad);
    EXPECT_EQ(reply.status, 400) << bad;
    EXPECT_EQ(reply.body, R"({"error":"bad filter )" + bad.substr(0, bad.find('=')) + R"("})");
  }
  // The viewer passes the operator on as part of the filter's name: of the counts 3 and 0 only the
  // first is greater than 0.
  const Ran viewed = run(viewer + " --agent testagent --filter 'active:gt=0' TST.SVRSTATUS");
  EXPECT_EQ(viewed.output, "node   active\nalpha       3\n");
}

TEST_F(HttpTest, SubnodesAppearWhenSentAndGoWhenWithdrawn) {
  ASSERT_TRUE(startAgent());
  EXPECT_EQ(get("/subnodes").body, R"({"subnodes":[]})");
  EXPECT_EQ(AVO_Subnode_Register("Billing:01:host1:UQ", "0000G", "UQ", "03.02.00"), 0);
  // Registered second but listed first below, as the list is kept by name.
  EXPECT_EQ(AVO_Subnode_Register("Audit:01:host1:UQ", "00008", "UQ", "03.02.00"), 0);
  EXPECT_EQ(get("/subnodes").body, R"({"subnodes":[]})") << "nothing shows before the send";
  EXPECT_EQ(AVO_Subnode_SendRequest(), 0);
  EXPECT_EQ(get("/subnodes").body,
            R"({"subnodes":[{"name":"Audit:01:host1:UQ","affinity":"00008","product":"UQ",)"
            R"("version":"03.02.00"},{"name":"Billing:01:host1:UQ","affinity":"0000G",)"
            R"("product":"UQ","version":"03.02.00"}]})");
  EXPECT_EQ(AVO_Subnode_Deregister("Audit:01:host1:UQ"), 0);
  // Withdrawing a name that was never registered is accepted and changes nothing, and the send
  // after it still gives 0.
  EXPECT_EQ(AVO_Subnode_Deregister("Never:01:host1:UQ"), 0);
  EXPECT_EQ(AVO_Subnode_SendRequest(), 0);
  const Ran viewed = run(viewer + " --agent testagent --subnodes");
  EXPECT_EQ(viewed.status, 0) << viewed.output;
  EXPECT_EQ(viewed.output,
            "subnode affinity product version\nBilling:01:host1:UQ 0000G UQ 03.02.00\n");
}

TEST_F(HttpTest, SubnodeCallsRefuseWhatTheyCannotKeep) {
  ASSERT_TRUE(startAgent());
  // One character over the bound of 64; the version below is one over its bound of 16.
  const std::string longName(65, 'n');
  EXPECT_EQ(AVO_Subnode_Register(longName.c_str(), "a", "UQ", "1"), 1);
  EXPECT_EQ(AVO_Subnode_Register("", "a", "UQ", "1"), 1);
  EXPECT_EQ(AVO_Subnode_Register("x", nullptr, "UQ", "1"), 1);
  EXPECT_EQ(AVO_Subnode_Register("x", "a", "UQ", std::string(17, 'v').c_str()), 1);
  EXPECT_EQ(AVO_Subnode_Deregister(nullptr), 1);
  // Fills the queue to its bound of 1024. That all of these are accepted also shows that the
  // refused calls above took no place in it.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(AVO_Subnode_Register("same", "a", "UQ", "1"), 0);
  EXPECT_EQ(AVO_Subnode_Register("one-too-many", "a", "UQ", "1"), 1);
  EXPECT_EQ(AVO_Subnode_SendRequest(), 0);
  // The 1024 registrations of one name renew a single entry, and the refused one is not there.
  EXPECT_EQ(get("/subnodes").body,
            R"({"subnodes":[{"name":"same","affinity":"a","product":"UQ","version":"1"}]})");
}

}  // namespace

// Everything the agent sends for `bytes` until it closes the connection
// (the client half-closes once it has sent them).
std::string rawAnswers(int port, const std::string& bytes) {
  const int client = connectTo(port);
  if (client < 0) return "no connection";
  timeval wait{30, 0};
  // Without this an agent that neither answers nor closes would hold the test for ever; with it
  // the read gives up after 30 seconds.
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string got;
  if (send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(bytes.size())) {
    // Tells the agent that no more is coming, while its answers can still be read.
    shutdown(client, SHUT_WR);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = recv(client, buffer, sizeof buffer, 0)) > 0)
      got.append(buffer, static_cast<size_t>(n));
  }
  close(client);
  return got;
}

// A whole request in itself: placed after another one, it would bring a second answer if the agent
// went on to read it.
constexpr char kTablesRequest[] = "GET /tables HTTP/1.1\r\nHost: x\r\n\r\n";
constexpr char kOkCommand[] = R"({"command":"UQ -ok"})";

// Counts the status lines in what came back. The answers' own texts hold no such words, so the
// number is that of the answers.
size_t answersIn(const std::string& got) {
  size_t count = 0;
  for (size_t at = got.find("HTTP/1.1 "); at != std::string::npos;
       at = got.find("HTTP/1.1 ", at + 1))
    ++count;
  return count;
}

// A request after another on one connection, or with a header past what
// is judged, is never read unjudged: one answer each, and the end.
TEST_F(HttpTest, EveryRequestOfAConnectionIsJudgedAlike) {
  ASSERT_TRUE(startAgent());
  const std::string first = kTablesRequest;
  const std::string post = commandHead();
  const std::string command = kOkCommand;
  const std::string tooLong = R"({"error":"header over 8192 bytes"})";
  // The first three cases put a faulty request behind a good one: the good one gets its 200 and
  // the other no answer at all. The rest stand alone and are refused by their own status. In the
  // last one both the header's size and its length are wrong, and the size decides, with 431.
  const struct {
    const char* what;
    std::string bytes;
    const char* status;
    std::string body;  // empty: not looked at
  } cases[] = {
      {"a length with letters after a request",
       first + post + "Content-Length: 12abc\r\n\r\n" + command, "200", ""},
      {"a negative length after a request", first + post + "Content-Length: -5\r\n\r\n" + command,
       "200", ""},
      {"a folded line after a request", first + "GET /tables HTTP/1.1\r\nHost: x\r\n\ty\r\n\r\n",
       "200", ""},
      {"another coding", post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "501",
       R"({"error":"Transfer-Encoding other than chunked"})"},
      {"no coding at all", post + "Transfer-Encoding: identity\r\n\r\n" + command, "501",
       R"({"error":"Transfer-Encoding other than chunked"})"},
      {"a long header",
       "GET /tables HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(9000, 'a') + "\r\n\r\n", "431",
       tooLong},
      {"a long request line", "GET /tables?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "414",
       R"({"error":"request line over 8192 bytes"})"},
      {"a bad length past a long header",
       post + "X-Pad: " + std::string(9000, 'a') + "\r\nContent-Length: 12abc\r\n\r\n" + command,
       "431", tooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string got = rawAnswers(port_, c.bytes);
    // True only when the text begins with this status line, as the search is held to place 0.
    EXPECT_EQ(got.rfind(std::string("HTTP/1.1 ") + c.status + " ", 0), 0u) << got.substr(0, 300);
    EXPECT_EQ(answersIn(got), 1u) << got.substr(0, 600);
    // The client is told that the connection ends here, so it does not wait for an answer to its
    // second request.
    EXPECT_NE(got.find("Connection: close\r\n"), std::string::npos) << got.substr(0, 300);
    const size_t head = got.find("\r\n\r\n");
    if (!c.body.empty() && head != std::string::npos) {
      EXPECT_EQ(got.substr(head + 4), c.body);
    }
  }
  // The request that came second, on a connection of its own, is refused alone.
  const std::string second = rawAnswers(port_, post + "Content-Length: 12abc\r\n\r\n" + command);
  EXPECT_EQ(second.rfind("HTTP/1.1 400 ", 0), 0u) << second;
  EXPECT_NE(second.find(R"({"error":"bad Content-Length"})"), std::string::npos) << second;
  EXPECT_EQ(answersIn(second), 1u) << second;
}

// A first line that is no request line is answered, not dropped; one that
// is, however it arrives, reaches the tables.
TEST_F(HttpTest, AFirstLineThatIsNoRequestLineIsAnswered400) {
  ASSERT_TRUE(startAgent());
  const std::string bad = R"({"error":"bad request line"})";
  // Two of the inputs hold control or zero bytes and come with their length, 7 and 15, because a
  // zero would otherwise end the text early. Empty lines at the start are passed over, before a
  // good line as before a bad one. A method of 9000 letters is a bad line, not one that is too
  // long.
  const struct {
    const char* what;
    std::string bytes;
    const char* status;
    std::string body;
  } cases[] = {
      {"a word", "GARBAGE\r\n\r\n", "400", bad},
      {"a method alone", "GET\r\n\r\n", "400", bad},
      {"controls", std::string("\x01\x02\x03\r\n\r\n", 7), "400", bad},
      {"a TLS greeting", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 x\r\n", 15),
       "400", bad},
      {"empty lines, then a word", "\r\n\r\nGARBAGE\r\n", "400", bad},
      {"a space first", " GET /tables HTTP/1.1\r\nHost: x\r\n\r\n", "400", bad},
      {"a method of 9000 letters", std::string(9000, 'G') + " /tables HTTP/1.1\r\n\r\n", "400",
       bad},
      {"a request", "GET /tables HTTP/1.1\r\nHost: x\r\n\r\n", "200", ""},
      {"an empty line, then a request", "\r\nGET /tables HTTP/1.1\r\nHost: x\r\n\r\n", "200", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string got = rawAnswers(port_, c.bytes);
    EXPECT_EQ(got.rfind(std::string("HTTP/1.1 ") + c.status + " ", 0), 0u) << got;
    EXPECT_EQ(answersIn(got), 1u) << got;
    const size_t head = got.find("\r\n\r\n");
    if (!c.body.empty() && head != std::string::npos) {
      EXPECT_EQ(got.substr(head + 4), c.body) << got;
    }
  }
  // A request line that comes a byte at a time is waited for.
  const int client = connectTo(port_);
  ASSERT_GE(client, 0);
  // Asks for the connection to be closed, as this client does not half-close and its reading loop
  // below ends only then.
  const std::string request = "GET /tables HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  for (const char byte : request) {
    ASSERT_EQ(send(client, &byte, 1, MSG_NOSIGNAL), 1);
    // The pause makes the bytes arrive apart instead of being joined on the way, so the agent sees
    // an unfinished line many times.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::string got;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = recv(client, buffer, sizeof buffer, 0)) > 0)
    got.append(buffer, static_cast<size_t>(n));
  close(client);
  EXPECT_EQ(got.rfind("HTTP/1.1 200 ", 0), 0u) << got;
}

// A length told twice or not as a number, a Host told twice or not at all,
// or a folded header line would let a proxy and the agent take the bytes
// apart: the request is refused with one answer and nothing after it is
// read as another one.
TEST_F(HttpTest, ARequestFramedAmbiguouslyIsRefusedAndNothingAfterItIsRead) {
  ASSERT_TRUE(startAgent());
  // Stands behind each faulty request as bait. If any part of it were taken for a request of its
  // own, a second answer would come back.
  const std::string smuggled = kTablesRequest;
  const std::string head = commandHead();
  const std::string command = kOkCommand;
  // In the second case the command has 20 bytes and the request behind it 33, so the lengths say
  // 20 and 53. A reader that takes the first finds another request after the command, one that
  // takes the second counts it as part of the body. Equal lengths are refused as well, and header
  // names count as the same in small letters. Two Hosts are refused for HTTP/1.0 too, although
  // that version may leave the Host out.
  const struct {
    const char* what;
    std::string request;
    const char* said;
  } cases[] = {
      {"two equal lengths",
       head + "Content-Length: " + std::to_string(command.size()) + "\r\nContent-Length: " +
           std::to_string(command.size()) + "\r\n\r\n" + command + smuggled,
       "more than one Content-Length"},
      {"two lengths apart",
       head + "Content-Length: " + std::to_string(command.size()) + "\r\ncontent-length: " +
           std::to_string(command.size() + smuggled.size()) + "\r\n\r\n" + command + smuggled,
       "more than one Content-Length"},
      {"a length beside chunks",
       head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled,
       "Content-Length beside Transfer-Encoding"},
      {"a length with a space before its colon",
       head + "Content-Length : " + std::to_string(command.size()) + "\r\n\r\n" + command +
           smuggled,
       "white space in a header name"},
      {"a name with a tab", "GET /tables HTTP/1.1\r\nHost: x\r\nX-A\tB: 1\r\n\r\n" + smuggled,
       "white space in a header name"},
      {"a GET with two lengths",
       "GET /tables HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n" +
           smuggled,
       "more than one Content-Length"},
      {"a folded line", "GET /tables HTTP/1.1\r\nHost: x\r\nX-A: 1\r\n 2\r\n\r\n" + smuggled,
       "folded header line"},
      {"a folded Host", "GET /tables HTTP/1.1\r\nHost: x\r\n\ty\r\n\r\n" + smuggled,
       "folded header line"},
      {"a bare CR in a header line", "GET /tables HTTP/1.1\r\nHost: x\rX-A: y\r\n\r\n" + smuggled,
       "bare CR or NUL in a header line"},
      {"a length with letters", head + "Content-Length: 12abc\r\n\r\n" + command + smuggled,
       "bad Content-Length"},
      {"a negative length", head + "Content-Length: -5\r\n\r\n" + command + smuggled,
       "bad Content-Length"},
      {"no Host", "GET /tables HTTP/1.1\r\n\r\n" + smuggled, "no Host"},
      {"two Hosts", "GET /tables HTTP/1.1\r\nHost: x\r\nhost: y\r\n\r\n" + smuggled,
       "more than one Host"},
      {"two Hosts from an HTTP/1.0 client",
       "GET /tables HTTP/1.0\r\nHost: x\r\nHost: x\r\n\r\n" + smuggled, "more than one Host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string got = rawAnswers(port_, c.request);
    // Each gets the same status, and the text tells which rule was broken, so a case cannot pass
    // by tripping over a different one.
    EXPECT_EQ(got.rfind("HTTP/1.1 400 ", 0), 0u) << got;
    EXPECT_NE(got.find(std::string(R"({"error":")") + c.said + "\"}"), std::string::npos) << got;
    EXPECT_EQ(answersIn(got), 1u) << got;
  }
  // The same command and the same request behind it, but with one right length: only the fault
  // made the difference above.
  const std::string one = std::to_string(command.size());
  const std::string good =
      rawAnswers(port_, head + "Content-Length: " + one + "\r\n\r\n" + command + smuggled);
  // Told once, the command is answered, and the connection ends with it.
  EXPECT_EQ(good.rfind("HTTP/1.1 200 ", 0), 0u) << good;
  // Even after a good request the one behind it is not answered, since each connection serves a
  // single request.
  EXPECT_EQ(answersIn(good), 1u) << good;
  // An HTTP/1.0 client need not name its host.
  const std::string older = rawAnswers(port_, "GET /tables HTTP/1.0\r\n\r\n");
  EXPECT_EQ(older.rfind("HTTP/1.1 200 ", 0), 0u) << older;
}
