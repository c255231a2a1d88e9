// A script over formats and maps stored in a real slapd: a record parsed by
// its format's name and converted through a stored map; with the server
// gone, the repository's error and its secondary chain read from Error.
#include <stdlib.h>

#include "conv_fixture.h"
#include "script_bytes.h"
#include "script_env.h"
#include "slapd_test/slapd_server.h"
#include "typed_record.h"
#include "vela_test/ldif_directory.h"
#include "vobcore/stanza/stanza_dir.h"

namespace zemxhf_test {
namespace {

class SlapdFormats : public RegisteredServer {
 protected:
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    ASSERT_EQ(slapd_test::ldapModify(server->settings(), vela_test::contextEntries("conv"), true),
              0);
    const std::string url = server->url() + "/" + vela_test::kContextDn;
    const std::string auth =
        "\"" + server->settings().rootDn + ":" + server->settings().rootPassword + "\"";
    vela_test::useDirectory(url, auth.c_str());
    VobStanzaDirImpl dir(nullptr, "", url);
    conv_test::storeDefinitions(dir);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  static slapd_test::SlapdServer* server;
};
slapd_test::SlapdServer* SlapdFormats::server = nullptr;

TEST_F(SlapdFormats, ARecordConvertsThenTheLostServerIsReported) {
  com::ComScript message = make(u"Zem.ZemMessage");
  ASSERT_EQ(
      message.call(u"Parse", {bytesOf(conv_test::kOrderRecord), com::Variant::ofText(u"ORDER")}),
      S_OK);
  com::Variant id;
  ASSERT_EQ(message.call(u"GetField", {com::Variant::ofText(u"id")}, &id), S_OK);
  com::ComScript idField = object(id);
  EXPECT_EQ(getText(idField, u"Value"), u"ORD00042");
  com::Variant converted;
  ASSERT_EQ(message.call(u"Convert", {com::Variant::ofText(u"orderToXml"), com::Variant::ofI4(4)},
                         &converted),
            S_OK);
  com::ComScript xml = object(converted);
  com::Variant bytes;
  ASSERT_EQ(xml.call(u"Write", {com::Variant::ofText(u"UTF-8")}, &bytes), S_OK);
  EXPECT_EQ(bytesIn(bytes), conv_test::kOrderXml);

  // A format not read yet, with the server gone.
  server->stop();
  const HRESULT hr = message.call(u"Parse", {bytesOf("ABCD"), com::Variant::ofText(u"ID4")});
  ASSERT_TRUE(FAILED(hr));
  EXPECT_EQ(message.error().source, u"Zem.ZemMessage.1");
  com::Variant error;
  ASSERT_EQ(message.get(u"Error", &error), S_OK);
  com::ComScript details = object(error);
  EXPECT_EQ(getI4(details, u"ReturnCode"), hr);
  EXPECT_EQ(getText(details, u"ErrorMessage").rfind(u"VOBRC_NOT_ACCESSIBLE", 0), 0u);
  // Secondary errors down to the end of the chain.
  com::Variant secondary;
  ASSERT_EQ(details.get(u"Secondary", &secondary), S_OK);
  int depth = 0;
  while (secondary.vt == VT_DISPATCH && secondary.pdispVal && depth < 16) {
    com::ComScript next = object(secondary);
    EXPECT_NE(getI4(next, u"ReturnCode"), 0);
    EXPECT_FALSE(getText(next, u"ErrorMessage").empty());
    com::Variant further;
    ASSERT_EQ(next.get(u"Secondary", &further), S_OK);
    secondary = further;
    ++depth;
  }
  EXPECT_GE(depth, 1);
  EXPECT_LT(depth, 16);
  // The parsed record stays.
  EXPECT_EQ(getText(message, u"FormatName"), u"ORDER");
}

}  // namespace
}  // namespace zemxhf_test
