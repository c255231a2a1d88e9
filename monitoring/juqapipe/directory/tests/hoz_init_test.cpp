// HozInit over a real directory store: an LDIF file read through the public
// directory API, with a recording model taking the start-up groups.
#include "directory/hoz_init.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_result_text.h"
#include "hozbase/hoz_error.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_free_form.h"
#include "recording_model.h"
#include "settings/global_info.h"
#include "settings/password_cipher.h"
#include "slapd_test/slapd_server.h"

namespace {

namespace fs = std::filesystem;

std::vector<juq::HttpProxyEntry> handedProxies;
void keepProxies(std::vector<juq::HttpProxyEntry> list) { handedProxies = std::move(list); }

int hozInitConfigLines() {
  int n = 0;
  for (const hoz::LoggedLine& line : hoz::RecordedLog())
    if (line.message.find("RetCode(10079)") != std::string::npos) ++n;
  return n;
}

class HozInitStore : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("juq-dir-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string keyFile = (folder / "key").string();
    std::ofstream(keyFile) << "operator key\n";
    chmod(keyFile.c_str(), 0600);
    setenv("HOZKEYFILE", keyFile.c_str(), 1);
    unsetenv("PYLNODENAME");
    juq::Global().beList = &model;
    hoz::ClearRecordedLog();
  }
  void TearDown() override {
    juq::Global().beList = nullptr;
    unsetenv("HOZKEYFILE");
    unsetenv("PYLDIR");
    unsetenv("HOZLDAPTLS");
    unsetenv("HOZLDAPCA");
    fs::remove_all(folder);
  }

  // Writes the store with the master password line (and host) as given.
  void store(const std::string& passwordLine, const std::string& master = "ldaphost:1389") {
    std::ifstream in(std::string(VELA_TEST_DATA_DIR) + "/directory/tests/agent_directory.ldif");
    std::stringstream text;
    text << in.rdbuf();
    std::string ldif = text.str();
    ldif.replace(ldif.find("velapassword: @PASSWORD@"), 24, passwordLine);
    for (size_t at = ldif.find("ldaphost:1389"); at != std::string::npos;
         at = ldif.find("ldaphost:1389", at + master.size()))
      ldif.replace(at, 13, master);
    const std::string path = (folder / "agent.ldif").string();
    std::ofstream(path) << ldif;
    setenv("PYLDIR", ("file://" + path + "/cn=context,o=demo").c_str(), 1);
  }

  juq::SettingRefs refs() {
    return {&info.checkTime,     &info.ctime,          &info.csize,       &info.persist,
            &info.max,           &info.dq_size,        &info.LumetraDays, &info.LumetraEntries,
            &info.LumetraActive, &info.LumetraComplete};
  }

  fs::path folder;
  juq::GlobalInfo info;
  juq_test::RecordingModel model;
};

TEST_F(HozInitStore, FirstConnectionReadsTheConfiguration) {
  store("velapassword: " + *juq::hozScramble("masterpw", "operator key"));
  juq::HozInit init("HOST1", refs());
  ASSERT_EQ(init.IsLdapConnect(), 1);
  // Start-up groups of this machine, in order; another machine's not.
  EXPECT_EQ(model.snapshot(), (std::vector<std::string>{"register grp1 A 1", "register grp1 B 1",
                                                        "register grp1 C 2", "register grp2 D 1"}));
  // Node settings: maxappl and transfersz taken, checktime out of range.
  EXPECT_EQ(info.max, 25);
  EXPECT_EQ(info.dq_size, 50 * 1024);
  EXPECT_EQ(info.checkTime, 300);
  EXPECT_EQ(hozInitConfigLines(), 1);
  EXPECT_EQ(info.persist, 1);
  EXPECT_EQ(init.HttpProxyName(), "P1");
  // The master.
  EXPECT_EQ(init.MasterFound(), 1);
  EXPECT_EQ(init.MasterUrl(), "ldap://ldaphost:1389");
  EXPECT_EQ(init.BindDn(), "cn=agent");
  // Flows and services, each name once, in byte order.
  EXPECT_EQ(init.FlowNameList(), (std::vector<std::string>{"Billing", "Orders", "billing"}));
}

TEST_F(HozInitStore, EnvironmentWinsOverTheNodeEntry) {
  store("velapassword: x");
  info.max = 12;
  juq::HozInit init("host1", refs());
  EXPECT_EQ(info.max, 12);
  // A password that does not decipher: no master, one error line.
  EXPECT_EQ(init.MasterFound(), 0);
  int lines = 0;
  for (const hoz::LoggedLine& line : hoz::RecordedLog())
    if (line.message.rfind("Master password not usable", 0) == 0) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(HozInitStore, MissingPasswordLeavesNoMaster) {
  store("description: no password");
  juq::HozInit init("HOST1", refs());
  EXPECT_EQ(init.MasterFound(), 0);
}

TEST_F(HozInitStore, AMasterPortOutsideOneTo65535IsRefused) {
  struct Case {
    const char* host;
    const char* url;  // null: refused
  } cases[] = {{"ldaphost:1", "ldap://ldaphost:1"},
               {"ldaphost:65535", "ldap://ldaphost:65535"},
               {"ldaphost", "ldap://ldaphost:389"},
               {"ldaphost:65925", nullptr},
               // Past 32 bits: wrapped, this would read as 1389.
               {"ldaphost:4294968685", nullptr},
               {"ldaphost:0", nullptr},
               {"ldaphost:-389", nullptr},
               {"ldaphost:", nullptr}};
  const std::string password = "velapassword: " + *juq::hozScramble("masterpw", "operator key");
  for (const Case& c : cases) {
    store(password, c.host);
    hoz::ClearRecordedLog();
    juq::HozInit init("HOST1", refs());
    int refusals = 0;
    for (const hoz::LoggedLine& line : hoz::RecordedLog())
      if (line.message.rfind("Master Access entry refused", 0) == 0) ++refusals;
    EXPECT_EQ(init.MasterFound(), c.url ? 1 : 0) << c.host;
    EXPECT_EQ(init.MasterUrl(), c.url ? c.url : "") << c.host;
    EXPECT_EQ(refusals, c.url ? 0 : 1) << c.host;
  }
}

TEST_F(HozInitStore, LocationLookups) {
  store("velapassword: x");
  juq::HozInit init("HOST1", refs());
  char data[16], nick[8];
  {
    juq::LocationLookup look = init.GetNodesLocation("host1");
    ASSERT_NE(look.record(), nullptr);
    EXPECT_EQ(look.record()->NumTokens, 3u);
    EXPECT_EQ(look.record()->ConstructName(2), "US:TX");
    look.FindLocation(data, sizeof data, nick, sizeof nick);
  }
  EXPECT_EQ(std::string(data, sizeof data), "30/97           ");
  EXPECT_EQ(std::string(nick, sizeof nick), "Texas   ");
  // Look-ups are case-sensitive: the node entry is host1.
  {
    juq::LocationLookup look = init.GetNodesLocation("HOST1");
    EXPECT_EQ(look.record(), nullptr);
    look.FindLocation(data, sizeof data, nick, sizeof nick);
  }
  EXPECT_EQ(std::string(data, sizeof data), "0/0             ");
  EXPECT_EQ(std::string(nick, sizeof nick), "NA      ");
  // Only the whole location counts for the nickname.
  EXPECT_EQ(init.FindNickname("host1"), "");
  // The lock went with each look-up.
  EXPECT_EQ(init.FindNickname("host2"), "");
}

TEST_F(HozInitStore, StartAndDynamicRecords) {
  store("velapassword: x");
  juq::HozInit init("HOST1", refs());
  juq::StartRecord start;
  EXPECT_EQ(init.ReadStart("A", 1, &start), 1);
  EXPECT_EQ(start.minimum, 2);
  EXPECT_EQ(start.subsystem, "SUBA");
  EXPECT_EQ(start.subsystemId, "");
  const int reads = init.StartReads();
  // Unchanged modification count: no second read.
  EXPECT_EQ(init.ReadStart("A", 1, &start), 1);
  EXPECT_EQ(init.StartReads(), reads);

  struct Case {
    const char* name;
    int kind;
    int cost;
    int availability;
  } cases[] = {{"A", 1, 7, 0},
               {"B", 1, 100, 0},
               {"C", 2, 100, 1},
               // Numbers past 32 bits read as the nearest end, not wrapped
               // (4294967297 is no availability of 1).
               {"D", 1, INT32_MAX, 0}};
  info.ctime = 0;
  for (const Case& c : cases) {
    juq::DynamicSettings dynamic;
    EXPECT_EQ(init.ReadDynamic(c.name, c.kind, &dynamic), 1) << c.name;
    EXPECT_EQ(dynamic.cost, c.cost) << c.name;
    EXPECT_EQ(dynamic.availability, c.availability) << c.name;
  }
  EXPECT_EQ(init.CheckName("A"), 1);
  EXPECT_EQ(init.CheckName("C"), 0);
  EXPECT_EQ(init.CheckName("a,dc=x"), 0);
  EXPECT_EQ(init.CheckName("A,dc=BusinessElement"), 0);
}

TEST_F(HozInitStore, ProxyListHandedOver) {
  store("velapassword: x");
  juq::HozInit init("HOST1", refs());
  init.SetProxyListSink(keepProxies);
  handedProxies.clear();
  init.GetHttpConfig();
  ASSERT_EQ(handedProxies.size(), 2u);
  EXPECT_STREQ(handedProxies[0].Host, "px1");
  EXPECT_EQ(handedProxies[0].Port, 8080);
  EXPECT_STREQ(handedProxies[1].Host, "px2");
}

TEST_F(HozInitStore, NoDirectoryGivesDefaults) {
  setenv("PYLDIR", ("file://" + (folder / "missing.ldif").string() + "/cn=context,o=demo").c_str(),
         1);
  juq::HozInit init("HOST1", refs());
  juq::StartRecord start;
  EXPECT_EQ(init.ReadStart("A", 1, &start), 0);
  EXPECT_EQ(start.subsystem, "none");
  juq::DynamicSettings dynamic;
  EXPECT_EQ(init.ReadDynamic("A", 1, &dynamic), init.IsLdapConnect() ? 0 : 0);
  EXPECT_EQ(dynamic.cost, 100);
  EXPECT_EQ(dynamic.availability, 1);
  int reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 2, 1, 0, &reason), 0);
  EXPECT_EQ(reason, 100);
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 0);
  EXPECT_EQ(reason, 101);
  EXPECT_FALSE(juq::HozInit::LastUnavailableHadDirectory());
  EXPECT_STREQ(juq::CommandResultText(101), "the agent's directory is not open");
}

// The master entry of element A on a private slapd: the cost and
// availability writes land there.
class MasterFixture : public HozInitStore {
 protected:
  explicit MasterFixture(slapd_test::Transport transport) : master({}, transport) {}
  void SetUp() override {
    HozInitStore::SetUp();
    const slapd_test::SlapdSettings& m = master.settings();
    const std::string root = m.baseDn;
    const std::string ldif = "dn: dc=Vela," + root + "\nobjectClass: domain\ndc: Vela\n\n" +
                             "dn: dc=BusinessElement,dc=Vela," + root +
                             "\nobjectClass: domain\ndc: BusinessElement\n\n" +
                             "dn: cn=A,dc=BusinessElement,dc=Vela," + root +
                             "\nobjectClass: BusinessElement\ncn: A\n\n" +
                             "dn: cn=Q,dc=BusinessElement,dc=Vela," + root +
                             "\nobjectClass: BusinessElement\ncn: Q\nappmgrcontrol: 0\n";
    ASSERT_EQ(slapd_test::ldapModify(m, ldif, true), 0);
  }

  // The Access entry names the master, its root and its administrator.
  void storeMaster(const std::string& password) {
    const slapd_test::SlapdSettings& m = master.settings();
    store("velapassword: " + *juq::hozScramble(password, "operator key"),
          "127.0.0.1:" + std::to_string(m.port));
    rewrite("velaroot: o=master", "velaroot: " + m.baseDn);
    rewrite("velauserid: agent", "velauserid: " + m.rootDn.substr(3));
  }
  void rewrite(const std::string& from, const std::string& to) {
    const std::string path = (folder / "agent.ldif").string();
    std::string ldif = vela_file(path);
    ldif.replace(ldif.find(from), from.size(), to);
    std::ofstream(path) << ldif;
  }
  static std::string vela_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The attribute's value on the master, read as the administrator.
  std::string onMaster(const char* name, const char* attribute) {
    const slapd_test::SlapdSettings& m = master.settings();
    PYLXCTL ctl{};
    pylDirInterface* dir = pylDirInterface::makeInterface(&ctl, nullptr, m.url.c_str());
    if (!dir) return "(no interface)";
    std::string value = "(none)";
    const std::string dn = std::string("cn=") + name + ",dc=BusinessElement,dc=Vela," + m.baseDn;
    if (dir->bindAs(&ctl, m.rootDn.c_str(), m.rootPassword.c_str()) &&
        dir->getEntries(&ctl, dn.c_str(), pylSearchBase, "objectclass=*") >= 1) {
      const char** values = dir->getEntry(&ctl, 0).getAttrValue(attribute);
      if (values && values[0]) value = values[0];
    }
    pylDirInterface::deleteInterface(dir);
    return value;
  }

  // The binds the master has completed.
  long long masterBinds() {
    return slapd_test::operationsCompleted(master.settings(), "Bind").value_or(-1);
  }
  static int logLines(const std::string& start) {
    int lines = 0;
    for (const hoz::LoggedLine& line : hoz::RecordedLog())
      if (line.message.rfind(start, 0) == 0) ++lines;
    return lines;
  }

  slapd_test::SlapdServer master;
};

class MasterUpdates : public MasterFixture {
 protected:
  MasterUpdates() : MasterFixture(slapd_test::Transport::plain) {}
};

class TlsMasterUpdates : public MasterFixture {
 protected:
  TlsMasterUpdates() : MasterFixture(slapd_test::Transport::startTls) {}
};

TEST_F(MasterUpdates, CostAndAvailabilityOnTheMaster) {
  storeMaster(master.settings().rootPassword);
  juq::HozInit init("HOST1", refs());
  ASSERT_EQ(init.MasterFound(), 1);
  int reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 1);
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(onMaster("A", "class"), "101");
  EXPECT_EQ(init.UpdateCost("A", 1, 4, 0, &reason), 1);
  EXPECT_EQ(init.UpdateCost("A", 1, 2, 0, &reason), 1);
  EXPECT_EQ(onMaster("A", "class"), "0");
  EXPECT_EQ(init.UpdateAvailability("A", 1, 2, &reason), 1);
  EXPECT_EQ(onMaster("A", "tempavail"), "0");
  EXPECT_EQ(init.UpdateAvailability("A", 1, 1, &reason), 1);
  EXPECT_EQ(onMaster("A", "tempavail"), "1");
  // Not controlled by the application manager: nothing written, no reason.
  EXPECT_EQ(init.UpdateAvailability("Q", 1, 2, &reason), 0);
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(onMaster("Q", "tempavail"), "(none)");
  struct Case {
    const char* name;
    int kind;
    int reason;
  } cases[] = {{"C", 2, 100}, {"NOSUCH", 1, 104}, {"a,dc=x", 1, 104}};
  for (const Case& c : cases) {
    reason = 0;
    EXPECT_EQ(init.UpdateCost(c.name, c.kind, 1, 0, &reason), 0) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
  master.stop();
  reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 0);
  EXPECT_EQ(reason, 102);
}

TEST_F(MasterUpdates, WrongPasswordIsRefused) {
  storeMaster("not the password");
  juq::HozInit init("HOST1", refs());
  int reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 0);
  EXPECT_EQ(reason, 103);
  EXPECT_EQ(onMaster("A", "class"), "(none)");
}

// A cost at an end of its 32 bits stays there, and a stored text past the
// range reads as the nearest end.
TEST_F(MasterUpdates, ACostAtAnEndOfItsRangeIsNotWrapped) {
  storeMaster(master.settings().rootPassword);
  juq::HozInit init("HOST1", refs());
  ASSERT_EQ(init.MasterFound(), 1);
  const slapd_test::SlapdSettings& m = master.settings();
  struct Case {
    const char* stored;
    int operation;
    const char* written;
  } const cases[] = {
      {"2147483647", 1, "2147483647"},
      {"-2147483648", 2, "-2147483648"},
      {"99999999999", 2, "2147483646"},
      {"-99999999999", 1, "-2147483647"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(slapd_test::ldapModify(
                  m, "dn: cn=A,dc=BusinessElement,dc=Vela," + m.baseDn +
                         "\nchangetype: modify\nreplace: class\nclass: " + c.stored + "\n"),
              0);
    int reason = 0;
    EXPECT_EQ(init.UpdateCost("A", 1, c.operation, 0, &reason), 1) << c.stored;
    EXPECT_EQ(reason, 0) << c.stored;
    EXPECT_EQ(onMaster("A", "class"), c.written) << c.stored;
  }
}

TEST_F(TlsMasterUpdates, CostIsWrittenOverStartTls) {
  storeMaster(master.settings().rootPassword);
  setenv("HOZLDAPTLS", "yes", 1);
  setenv("HOZLDAPCA", master.settings().caFile.c_str(), 1);
  juq::HozInit init("HOST1", refs());
  ASSERT_EQ(init.MasterFound(), 1);
  EXPECT_TRUE(init.MasterStartTls());
  const std::optional<long long> extended =
      slapd_test::operationsCompleted(master.settings(), "Extended");
  ASSERT_TRUE(extended);
  const long long binds = masterBinds();
  int reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 1);
  EXPECT_EQ(reason, 0);
  // Each connection the write made began with StartTLS before its bind.
  const long long startTls =
      slapd_test::operationsCompleted(master.settings(), "Extended").value_or(0) - *extended;
  EXPECT_GE(startTls, 1);
  EXPECT_EQ(masterBinds() - binds, startTls);
  EXPECT_EQ(onMaster("A", "class"), "101");
}

// With StartTLS asked for, a master without it or with a certificate the
// CA file does not vouch for gets no bind at all: the write fails as with
// the master down, and the log says why.
TEST_F(TlsMasterUpdates, UntrustedCertificateGetsNoBind) {
  storeMaster(master.settings().rootPassword);
  setenv("HOZLDAPTLS", "yes", 1);
  setenv("HOZLDAPCA", slapd_test::makeThrowAwayCa((folder / "other").string()).c_str(), 1);
  juq::HozInit init("HOST1", refs());
  ASSERT_EQ(init.MasterFound(), 1);
  const long long binds = masterBinds();
  hoz::ClearRecordedLog();
  int reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 0);
  EXPECT_EQ(reason, 102);
  EXPECT_EQ(logLines("Master ldap://127.0.0.1:"), 1);
  EXPECT_EQ(masterBinds(), binds);
  EXPECT_EQ(onMaster("A", "class"), "(none)");
}

TEST_F(MasterUpdates, MasterWithoutTlsGetsNoPlainBind) {
  storeMaster(master.settings().rootPassword);
  setenv("HOZLDAPTLS", "yes", 1);
  juq::HozInit init("HOST1", refs());
  ASSERT_EQ(init.MasterFound(), 1);
  const long long binds = masterBinds();
  hoz::ClearRecordedLog();
  int reason = 0;
  EXPECT_EQ(init.UpdateCost("A", 1, 1, 0, &reason), 0);
  EXPECT_EQ(reason, 102);
  EXPECT_EQ(init.UpdateAvailability("A", 1, 2, &reason), 0);
  EXPECT_EQ(reason, 102);
  EXPECT_EQ(logLines("Master ldap://127.0.0.1:"), 2);
  EXPECT_EQ(masterBinds(), binds);
  EXPECT_EQ(onMaster("A", "class"), "(none)");
  EXPECT_EQ(onMaster("A", "tempavail"), "(none)");
}

}  // namespace
