// The repository over a real slapd: the cache follows the directory's
// modification count, a failing server is never cached, and objects read
// from slapd equal those read from the LDIF file.
#include <gtest/gtest.h>

#include "repository_test_support.h"
#include "slapd_test/slapd_server.h"
#include "tests/core_test_support.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/obj_cache.h"
#include "vobcore/repository.h"

namespace {

using core_test::raised;
using repository_test::ScopedEnv;

// Entries of the test schema as generic objects below the root DN.
const VobGenDomain& quvoDomain() {
  // The static reference makes the registration run on the first call only, so tests that share
  // the domain do not register it again.
  static const VobGenDomain& domain =
      core_test::registerGenDomain("QuvoEntry", "quvoTestEntry", "quvoTestValue");
  return domain;
}

// Each parent comes before its children, because an LDAP server refuses an entry whose parent is
// absent. The top entry dc=test is not in the list, so the server must hold it already.
constexpr const char* kEntries =
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\ncommonroot: dc=test\n\n"
    "dn: dc=QuvoEntry,dc=Vela,dc=test\nobjectclass: domain\ndc: QuvoEntry\n\n"
    "dn: cn=x,dc=QuvoEntry,dc=Vela,dc=test\nobjectclass: quvoTestEntry\ncn: x\n"
    "quvoTestValue: first value\nquvoTestValue: second value\n";

// The server is a plain member, so each test gets its own and may stop or change it without
// touching another test.
class RepositorySlapdTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
  // half-filled directory.
  void SetUp() override { ASSERT_EQ(slapd_test::ldapModify(server.settings(), kEntries, true), 0); }
  std::string url() const { return server.url() + "/cn=ctx,dc=Context,dc=Vela,dc=test"; }

  ScopedEnv node{"PYLNODENAME", "none"};
  // With a time-out of 0 a change must show at the next get, without waiting or moving a clock.
  ScopedEnv ctime{"PYLCTIME", "0"};
  ScopedEnv auth{"PYLAUTH", std::nullopt};
  slapd_test::SlapdServer server;
};

TEST_F(RepositorySlapdTest, ModificationCountChangeEmptiesTheCache) {
  VobRepository repository(url());
  const VobId id = quvoDomain().parseId(u"x");
  // Holding this handle keeps the old object alive after the cache drops it. Its address therefore
  // cannot be reused, and the pointer comparison below proves that a new object was made.
  const VobCountRef<VobObject> first = repository.get(id);
  repository.get(id);
  EXPECT_EQ(repository.impl().cache().loads(), 1u);
  ASSERT_EQ(slapd_test::ldapModify(server.settings(),
                                   "dn: cn=x,dc=QuvoEntry,dc=Vela,dc=test\nchangetype: modify\n"
                                   "replace: quvoTestValue\nquvoTestValue: changed\n"),
            0);
  const VobCountRef<VobObject> second = repository.get(id);
  EXPECT_EQ(repository.impl().cache().loads(), 2u);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(static_cast<const VobGenObject&>(*second).attrValueList("quvoTestValue"),
            std::vector<std::u16string>{u"changed"});
}

TEST_F(RepositorySlapdTest, ServerDownIsNotAccessibleAndNotCached) {
  VobRepository repository(url());
  const VobId id = quvoDomain().parseId(u"x");
  server.stop();
  try {
    repository.get(id);
    // Without this line a get that succeeded would leave the try block quietly and the test would
    // pass.
    ADD_FAILURE() << "no error";
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_NOT_ACCESSIBLE);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the text free.
    EXPECT_EQ(std::string(error.what()).rfind("Directory not accessible: ", 0), 0u);
    ASSERT_NE(error.getSecondary(), nullptr);
    EXPECT_EQ(error.getSecondary()->getFailedLayer(), 6u);
  }
  server.start();
  repository.impl().dir().checkConnect();
  // Had the failure been kept as a cache entry, this get would raise again although the server is
  // back.
  EXPECT_EQ(repository.get(id)->id(), id);
}

TEST_F(RepositorySlapdTest, SlapdAndLdifFileGiveEqualObjects) {
  const VobId id = quvoDomain().parseId(u"x");
  VobRepository fromServer(url());
  VobRepository fromFile(repository_test::ldifUrl());
  const auto& a = static_cast<const VobGenObject&>(*fromServer.get(id));
  const auto& b = static_cast<const VobGenObject&>(*fromFile.get(id));
  EXPECT_EQ(a.id(), b.id());
  // The entry x in kEntries has no description, so the list also covers an attribute that the
  // server's object lacks.
  for (const char* name : {"cn", "objectclass", "quvoTestValue", "description"})
    EXPECT_EQ(a.attrValueList(name), b.attrValueList(name)) << name;
  // Two equally empty lists would pass the loop above; the size shows that both values were really
  // read.
  EXPECT_EQ(a.attrValueList("quvoTestValue").size(), 2u);
}

}  // namespace
