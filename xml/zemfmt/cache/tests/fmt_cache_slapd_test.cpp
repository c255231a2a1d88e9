// The format cache over a repository in a real slapd: a change that the
// directory counts makes the next fetch load the definition again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "scoped_env.h"
#include "slapd_test/slapd_server.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "zemfmt/fmt_cache.h"

namespace {

// Path of the context entry that SetUpTestSuite() creates; it is appended to the server's URL.
constexpr const char* kContext = "/cn=ctx,dc=Context,dc=Vela,dc=test";

VobId formatId(const std::u16string& text) { return VobDataDefDomain::getInstance().parseId(text); }

class FmtCacheSlapdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new slapd_test::SlapdServer;
    // Each parent entry comes before its child, since a directory refuses an entry whose parent
    // does not exist. The context names fmt as its namespace, which is what relative identifiers
    // resolve to.
    ASSERT_EQ(slapd_test::ldapModify(server->settings(),
                                     "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                                     "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\n"
                                     "dc: Context\n\n"
                                     "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                                     "cn: ctx\ncommonroot: dc=test\nnamespace: fmt\nversion: 320\n",
                                     true),
              0);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  // Reads the settings of the running server, so it works only after SetUpTestSuite() has started
  // one.
  std::string auth() const {
    return "\"" + server->settings().rootDn + ":" + server->settings().rootPassword + "\"";
  }
  // Adds one definition to the fmt namespace through a directory object of its own, not through
  // the repository under test.
  void store(const std::u16string& name, const char16_t* text) {
    VobStanzaDirImpl dir(nullptr, "", server->url() + kContext);
    const VobId id = formatId(u":fmt:" + name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
    dir.add(*stanza);
    // The server counts a change only after answering it.
    slapd_test::waitForModificationsCounted(server->settings());
  }

  static slapd_test::SlapdServer* server;
  // These variables are set when the fixture is built, before the test body opens its repository.
  ScopedEnv node{"PYLNODENAME", "none"};
  ScopedEnv ctime{"PYLCTIME", "0"};
  ScopedEnv credentials{"PYLAUTH", auth()};
};
slapd_test::SlapdServer* FmtCacheSlapdTest::server = nullptr;

TEST_F(FmtCacheSlapdTest, AChangeCountedByTheDirectoryReloads) {
  {
    // The namespace has to exist before store() can put definitions into it.
    VobStanzaDirImpl dir(nullptr, "", server->url() + kContext);
    const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":fmt");
    dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
  }
  store(u"order", u"<String width=\"5\"/>");
  const VobRepository repository(server->url() + kContext);
  // Built after the first definition was counted, so that change does not empty the cache later.
  ZemFmtCache cache(512, 2, repository);
  const ZemCachedFmtPtr first = cache.getFormat(formatId(u":fmt:order"), nullptr);
  // The relative name resolves to the same absolute identifier and finds the same entry, with no
  // reload in between.
  EXPECT_EQ(cache.getFormat(formatId(u"order"), nullptr), first);
  // An unrelated definition is enough: it raises the modification count, and the next fetch
  // empties the whole cache.
  store(u"other", u"<String/>");
  const ZemCachedFmtPtr reloaded = cache.getFormat(formatId(u":fmt:order"), nullptr);
  // The definition of order did not change, yet its format was built anew. The old one is still
  // held here, so the two cannot share an address.
  EXPECT_NE(reloaded, first);
  // Only the format fetched after the clearing is in the cache.
  EXPECT_EQ(cache.count(), 1u);
  // The cache has given up its count, which leaves the one held by this test.
  EXPECT_EQ(first->getRefCount(), 1);
}

}  // namespace
