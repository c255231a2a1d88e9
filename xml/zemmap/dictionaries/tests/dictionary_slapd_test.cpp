// A dictionary stored in a real slapd, where the entry values live under
// the directory's own attribute name, read back by the look-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dictionaries/convert_by_dict.h"
#include "dictionaries/dictionary_domain.h"
#include "slapd_test/slapd_server.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "zemdata/string_value.h"

namespace {

constexpr const char* kContext = "/cn=ctx,dc=Context,dc=Vela,dc=test";

class DictionarySlapd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    ASSERT_EQ(
        slapd_test::ldapModify(server->settings(),
                               "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                               "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\n"
                               "dc: Context\n\n"
                               "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                               "cn: ctx\ncommonroot: dc=test\nnamespace: dict\nversion: 320\n",
                               true),
        0);
    setenv(
        "PYLAUTH",
        ("\"" + server->settings().rootDn + ":" + server->settings().rootPassword + "\"").c_str(),
        1);
  }
  static void TearDownTestSuite() {
    unsetenv("PYLAUTH");
    delete server;
    server = nullptr;
  }

  static slapd_test::SlapdServer* server;
};
slapd_test::SlapdServer* DictionarySlapd::server = nullptr;

TEST_F(DictionarySlapd, EntriesWrittenAndReadThroughTheDirectory) {
  const VobGenDomain& domain = zemMpDictionaryDomain();
  const VobId id = domain.parseId("Countries");
  {
    VobCountRef<VobGenObjectImpl> object = new VobGenObjectImpl(domain.createStanza(id, "300"));
    object->setId(id);
    auto& dictionary = static_cast<VobGenObject&>(*object->getPeer());
    ASSERT_TRUE(dictionary.setAttrValueList("entry", {u"DE=Germany", u"FR=France"}));
    VobStanzaDirImpl dir(nullptr, "", server->url() + kContext);
    dir.add(*dictionary.detachStanza());
  }
  VobRepository repository(server->url() + kContext);
  for (const auto& [option, key, expected] : {std::tuple{u"DICT_MATCH_NAME", u"FR", "France"},
                                              std::tuple{u"DICT_MATCH_VALUE", u"Germany", "DE"}}) {
    std::vector<ZemDcObjectRef> literals{
        zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"Countries")), ZemDcObjectRef(),
        zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(option))};
    ZemMpCallInfo info;
    info.count = 3;
    info.values = literals.data();
    VobRc rc;
    ZemMpConvertByDictFunc call(rc, info, repository);
    ASSERT_TRUE(rc.isOk()) << rc.getMsg();
    const VobUniString* found = call.getTable().find(VobUniString(key));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->toString(), expected);
  }
}

}  // namespace
