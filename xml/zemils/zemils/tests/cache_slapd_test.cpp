// The decision cache over definitions stored in a real slapd: a change
// the directory counts empties the cache before the next decision. slapd
// counts a change only after it has answered it, so the test waits for the
// count after each change it makes before it looks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core_double.h"
#include "repository_fixture.h"
#include "slapd_test/slapd_server.h"
#include "vela_test/ldif_directory.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_module.h"
#include "zemils/ils_cache.h"
#include "zemils/ils_helper.h"

namespace {

constexpr const char* kContext = "/cn=ctx,dc=Context,dc=Vela,dc=test";

TEST(DecisionCacheSlapd, CountedDirectoryChangeEmptiesTheCacheAndTheRecentDecision) {
  VobMsgFormatModule::install();
  slapd_test::SlapdServer server;
  ASSERT_EQ(
      slapd_test::ldapModify(server.settings(),
                             "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                             "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
                             "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\n"
                             "cn: ctx\ncommonroot: dc=test\nnamespace: ils\nversion: 320\n",
                             true),
      0);
  const std::string url = server.url() + kContext;
  const std::string auth =
      "\"" + server.settings().rootDn + ":" + server.settings().rootPassword + "\"";
  vela_test::useDirectory(url, auth.c_str());
  {
    VobStanzaDirImpl dir(nullptr, "", url);
    ils_test::storeDefinitions(dir);
  }
  slapd_test::waitForModificationsCounted(server.settings());

  ils_test::CoreDouble core;
  core.addEntry(ils_test::DirEntry{"dc=Client", "C1", {{"messagelist", "A"}}});
  PYLXCTL control = core.control();
  const ZemIlsHelper helper(&control);
  VobRepository repository;
  ZemIlsCache& cache = ZemIlsCache::addRef(repository);
  PYLMSG_3 message{};
  message.Format = -1;
  std::strcpy(message.FormatName, "F");
  // The thread's recent decision answers the repeat, and a counted change
  // must still reach the directory.
  ZemIlsCache::Recent recent;
  auto decide = [&] {
    VobId map;
    std::string format;
    return cache.getMap(repository, helper, message, ZemIlsCacheKey::CLIENT, "C1", map, format,
                        &recent);
  };
  EXPECT_EQ(decide(), ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(decide(), ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(core.lookUps(), 1);

  const int before = repository.modsCount();
  {
    VobStanzaDirImpl dir(nullptr, "", url);
    const VobId added = VobDataDefDomain::getInstance().parseId(u":ils:ADDED");
    std::unique_ptr<VobStanza> stanza = added.domain().createStanza(added, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String width=\"2\"/>");
    dir.add(*stanza);
  }
  slapd_test::waitForModificationsCounted(server.settings());
  ASSERT_NE(repository.modsCount(), before);
  EXPECT_EQ(decide(), ZemIlsCache::CONVERT_BY_MAP);
  EXPECT_EQ(core.lookUps(), 2);
}

}  // namespace
