// zemConvert over maps stored in a real slapd: the map is compiled once,
// and a change the directory counts makes the next conversion compile it
// again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "conv_fixture.h"
#include "slapd_test/slapd_server.h"
#include "typed_record.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "zemconv/convert.h"
#include "zemconv/map_cache.h"
#include "zemfmt/fmt_cache.h"
#include "zemutil/data_buffer.h"

namespace {

// The part of the URL after the server's address. It has to match the distinguished name of the
// context entry that SetUpTestSuite adds.
constexpr const char* kContext = "/cn=ctx,dc=Context,dc=Vela,dc=test";

class ConvertSlapd : public testing::Test {
 protected:
  // One server serves the whole suite, so what a test adds to the directory, such as the format
  // ADDED, is still there for the tests after it.
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    // Parents come before children, Vela, then Context, then ctx, because LDAP refuses an entry
    // whose parent doesn't exist. A refusal ends the setup here, before anything is stored.
    ASSERT_EQ(
        slapd_test::ldapModify(server->settings(),
                               "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                               "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\n"
                               "dc: Context\n\n"
                               "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                               "cn: ctx\ncommonroot: dc=test\nnamespace: conv\nversion: 320\n",
                               true),
        0);
    setenv("PYLNODENAME", "none", 1);
    setenv("PYLCTIME", "0", 1);
    const std::string auth =
        "\"" + server->settings().rootDn + ":" + server->settings().rootPassword + "\"";
    // Set before the directory object below and the repositories of the tests are made.
    setenv("PYLAUTH", auth.c_str(), 1);
    VobStanzaDirImpl dir(nullptr, "", server->url() + kContext);
    conv_test::storeDefinitions(dir);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  // Asks for the format check, so a test whose map doesn't start from ID4 has to name its source
  // format. A VobError isn't caught here and fails the test.
  std::string convert(ZemMapCacheIntf& cache, const char16_t* map, std::string text,
                      const char* format = "ID4") {
    ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
    ZemDataBuffer output;
    target = zemConvert(cache, conv_test::mapId(map), input, output, true, format);
    // The length is given because a typed record may hold zero bytes, at which a plain C string
    // would end.
    return std::string(output.getBuffer(), output.getDataLen());
  }

  static slapd_test::SlapdServer* server;
  VobId target;
};
slapd_test::SlapdServer* ConvertSlapd::server = nullptr;

TEST_F(ConvertSlapd, AStoredMapConvertsAndACountedChangeRecompilesIt) {
  const VobRepository repository(server->url() + kContext);
  // The cache is built on the formats and these on the repository, so this order also destroys
  // them safely, users first.
  ZemFmtCache formats(16, 2, repository);
  ZemMapCache cache(formats, 4, 2);
  EXPECT_EQ(convert(cache, u"suffix", "AB7D"), "AB7D-ok!");
  EXPECT_EQ(target.print(), ":conv:TXT8");
  // Holding the old entry keeps its address taken, so the comparison of pointers further down
  // can't be fooled by a new entry at the same place.
  const ZemCachedMapPtr first = cache.getMap(conv_test::mapId(u"suffix"), nullptr, nullptr);
  EXPECT_EQ(convert(cache, u"callsCopy", "QRST"), "QRST-cp!");
  EXPECT_EQ(cache.count(), 3u);  // the called map has its own entry

  VobStanzaDirImpl dir(nullptr, "", server->url() + kContext);
  // No map uses this format. It is the counted change alone that makes the cache compile again.
  const VobId added = conv_test::formatId(u":conv:ADDED");
  std::unique_ptr<VobStanza> stanza = added.domain().createStanza(added, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String width=\"2\"/>");
  dir.add(*stanza);
  // The server counts a change only after answering it.
  slapd_test::waitForModificationsCounted(server->settings());

  EXPECT_EQ(convert(cache, u"suffix", "ZZ99"), "ZZ99-ok!");
  EXPECT_NE(cache.getMap(conv_test::mapId(u"suffix"), nullptr, nullptr).get(), first.get());
  // The cache held suffix, callsCopy and copy. After the change only the map converted since is
  // left.
  EXPECT_EQ(cache.count(), 1u);
}

// The format named is the source of each direction, ORDER on the way out and orderxml on the way
// back, and the record must return byte for byte.
TEST_F(ConvertSlapd, ATypedRecordToXmlAndBack) {
  const VobRepository repository(server->url() + kContext);
  ZemFmtCache formats(16, 2, repository);
  ZemMapCache cache(formats, 4, 2);
  EXPECT_EQ(convert(cache, u"orderToXml", conv_test::kOrderRecord, "ORDER"), conv_test::kOrderXml);
  EXPECT_EQ(target.print(), ":conv:orderxml");
  EXPECT_EQ(convert(cache, u"xmlToOrder", conv_test::kOrderXml, "orderxml"),
            conv_test::kOrderRecord);
}

}  // namespace
