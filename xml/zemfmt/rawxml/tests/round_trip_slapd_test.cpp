// The round trip of an XML message through a record with the definitions
// stored in a real slapd: the process's repository is the server.
#include <gtest/gtest.h>

#include <string>

#include "rawxml/tests/round_trip.h"
#include "slapd_test/slapd_server.h"
#include "vela_test/ldif_directory.h"
#include "xmldoc/tests/xml_test_formats.h"

namespace {

// Runs the shared round trip against an LDAP server started for the suite. The suite setup starts
// the server, adds the entries of the context, points the process at that directory and then
// stores the formats, each step needing the one before. The static server pointer is owned by the
// suite and released in its teardown.
constexpr const char* kContext = "/cn=ctx,dc=Context,dc=Vela,dc=test";

class RoundTripSlapdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    // Entries are listed parent first, because LDAP refuses an entry whose parent does not exist.
    // The last one is the entry that kContext names.
    ASSERT_EQ(slapd_test::ldapModify(server->settings(),
                                     "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                                     "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\n"
                                     "dc: Context\n\n"
                                     "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                                     "cn: ctx\ncommonroot: dc=test\nnamespace: xs\nversion: 320\n",
                                     true),
              0);
    const std::string credentials =
        "\"" + server->settings().rootDn + ":" + server->settings().rootPassword + "\"";
    vela_test::useDirectory(server->url() + kContext, credentials.c_str());
    // A VobError from storing becomes a test failure that carries the directory's message.
    try {
      zem_test::storeFormats(server->url() + kContext, u"xs", zem_test::xmlFormats());
    } catch (const VobError& error) {
      FAIL() << "directory: " << error.getErrorMessage();
    }
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static slapd_test::SlapdServer* server;
};
slapd_test::SlapdServer* RoundTripSlapdTest::server = nullptr;

TEST_F(RoundTripSlapdTest, AnXmlMessageThroughARecordComesBackByteForByte) {
  zem_test::expectRoundTripThroughARecord();
}

}  // namespace
