// Removal against the test slapd: a namespace goes leaf first with its
// count, descriptors of group and XML document formats go with them, the
// root is refused and a missing entry fails with the delete failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "slapd_test/slapd_server.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
#include "vobtool/stanza_dir_ex.h"
#include "vobutil/error.h"

namespace {

// Stores small namespace trees in the test slapd through a VobStanzaDir, removes them through
// VobStanzaDirEx, and checks the reported count and what still exists. The suite setup creates the
// container entries and the context once; each test then opens its own directory connection with
// credentials taken from the environment. Helpers turn short literals into ids carrying the
// process id and add the matching stanzas. Each removing test clears what it stored, because the
// server outlives the test and is shared with other programs.
constexpr const char* kContext = "cn=rmctx,dc=Context,dc=VobTool,dc=test";

class RemovalSlapdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The order of the list matters: an LDAP add needs its parent entry, so each dc container
    // precedes the entries below it and the context comes last. Results are ignored because an
    // entry that already exists is an expected outcome.
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    // One entry per call: another test of the run may have made some already.
    for (const char* entry :
         {"dn: dc=VobTool,dc=test\nobjectclass: domain\ndc: VobTool\n",
          // The repository's entries lie below its root "dc=Vela,<commonroot>".
          "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n",
          "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n",
          // Made here, so that tests running beside each other never race
          // to make the container of top-level namespaces.
          "dn: dc=Namespace,dc=Vela,dc=test\nobjectclass: domain\ndc: Namespace\n",
          "dn: dc=Context,dc=VobTool,dc=test\nobjectclass: domain\ndc: Context\n",
          "dn: cn=rmctx,dc=Context,dc=VobTool,dc=test\nobjectclass: context\ncn: rmctx\n"
          "commonroot: dc=test\nnamespace: ns1\nversion: 320\n"})
      slapd_test::ldapModify(server, entry, true);
  }
  void SetUp() override {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    setenv("PYLNODENAME", "none", 1);
    // Must be set before makeInterface below, which is given no user or password here. The quotes
    // are part of the value and enclose the DN, a colon and the password.
    setenv("PYLAUTH", ("\"" + server.rootDn + ":" + server.rootPassword + "\"").c_str(), 1);
    dir.reset(VobStanzaDir::makeInterface(nullptr, "", server.url + "/" + kContext));
    dir->setUtilMode(true);
  }
  void TearDown() override { unsetenv("PYLAUTH"); }

  void addNamespace(const VobId& id) {
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    dir->add(*stanza);
  }
  // The id's domain must create a VobDefinitionStanza, since the static_cast is unchecked. The
  // definition text is only a placeholder; mdrType, when given, is stored as a separate attribute.
  // On failure the id is recorded and the error rethrown, so the test body ends in its own
  // handler.
  void addDefinition(const VobId& id, const char16_t* mdrType = nullptr) {
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<x/>");
    if (mdrType) stanza->setAttrValue("mdrtype", mdrType);
    try {
      dir->add(*stanza);
    } catch (const VobError&) {
      ADD_FAILURE() << "adding " << id.print();
      throw;
    }
  }
  // The descriptor's id is the format's absolute id, parsed again in the descriptor domain. The
  // checks in the tests must derive it the same way to find the same entry.
  void addDescriptor(const VobId& format) {
    const VobId id = vobMsgDescDomain().parseId(format.makeAbs().toString());
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, nullptr);
    stanza->setAttrValue("messagetype", u"binary");
    SCOPED_TRACE("descriptor " + id.print());
    dir->add(*stanza);
  }

  // Names carry the process id: test programs share the one server.
  static std::u16string unique(std::u16string text) {
    const std::string pid = std::to_string(getpid());
    // With process id 4711, ":rm.inner:deep" becomes ":rm4711.inner:deep" and ":rmempty" becomes
    // ":rm4711empty". The search resumes after the matched ":rm", so the same match is not found
    // twice. Text without ":rm", such as ":nowhere:fmt", passes through unchanged.
    for (size_t at = text.find(u":rm"); at != std::u16string::npos; at = text.find(u":rm", at + 3))
      text.insert(at + 3, std::u16string(pid.begin(), pid.end()));
    return text;
  }
  static VobId ns(const char16_t* text) {
    return VobNamespaceDomain::getInstance().parseId(unique(text));
  }
  static VobId format(const char16_t* text) {
    return VobDataDefDomain::getInstance().parseId(unique(text));
  }
  static VobId in(const VobDomain& domain, const char16_t* text) {
    return domain.parseId(unique(text));
  }

  // GoogleTest builds a new fixture object for each test, so the connection is not carried over.
  // The fixture keeps ownership; VobStanzaDirEx is handed only the raw pointer.
  std::unique_ptr<VobStanzaDir> dir;
};

// The try belongs to the whole test body, so a VobError from any helper or removal is reported
// with its message and location.
TEST_F(RemovalSlapdTest, NamespaceLeafFirstWithItsCount) try {
  const VobId outer = ns(u":rm");
  const VobId inner = ns(u":rm.inner");
  addNamespace(outer);
  // The inner namespace's entry lies below the outer one, so the outer must be stored first.
  addNamespace(inner);
  addDefinition(format(u":rm.inner:deep"), u"Group");
  addDefinition(in(VobMapDefDomain::getInstance(), u":rm:m1"));
  addDefinition(in(VobMapDefDomain::getInstance(), u":rm:m2"));
  addDefinition(format(u":rm:grp"), u"Group");
  addDefinition(format(u":rm:doc"), u"XmlDocument");
  addDefinition(format(u":rm:str"), u"String");
  addDefinition(in(VobXmlEntityDomain::getInstance(), u":rm:'e.dtd'"));
  addDefinition(in(VobXmlSchemaDomain::getInstance(), u":rm:'urn:s'"));
  addDefinition(in(VobFuncLibDefDomain::getInstance(), u":rm:lib"));
  addDescriptor(format(u":rm:grp"));
  addDescriptor(format(u":rm:str"));
  // Proves the group was really stored; otherwise the later check that it is gone would pass
  // without any removal.
  ASSERT_TRUE(dir->exists(format(u":rm:grp")));

  int32_t count = 0;
  VobStanzaDirEx(dir.get()).remove(outer, &count);
  // Two namespaces and nine definitions make 11. The group's descriptor is removed as well but is
  // not part of the count.
  EXPECT_EQ(count, 11);
  EXPECT_FALSE(dir->exists(outer));
  EXPECT_FALSE(dir->exists(inner));
  EXPECT_FALSE(dir->exists(format(u":rm:grp")));
  // The group's descriptor went with it; a string format has none to remove.
  EXPECT_FALSE(dir->exists(vobMsgDescDomain().parseId(format(u":rm:grp").makeAbs().toString())));
  // This descriptor was added by hand as the contrast to the group's: it must survive the removal
  // of its format, and so needs a removal of its own.
  const VobId stringDescriptor =
      vobMsgDescDomain().parseId(format(u":rm:str").makeAbs().toString());
  EXPECT_TRUE(dir->exists(stringDescriptor));
  // The shared server stays as the test found it.
  VobStanzaDirEx(dir.get()).remove(stringDescriptor, nullptr);
} catch (const VobError& error) {
  FAIL() << error.getErrorMessage() << " " << error.getLocation() << " "
         << (dynamic_cast<const VobErrorFull*>(&error)
                 ? dynamic_cast<const VobErrorFull*>(&error)->what()
                 : "");
}

TEST_F(RemovalSlapdTest, EmptyNamespaceAndNullCount) try {
  const VobId empty = ns(u":rmempty");
  addNamespace(empty);
  int32_t count = 0;
  VobStanzaDirEx(dir.get()).remove(empty, &count);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(dir->exists(empty));
  // Adding the same id again also shows that the first removal freed the name. The second removal
  // covers a caller that wants no count.
  addNamespace(empty);
  VobStanzaDirEx(dir.get()).remove(empty, nullptr);
  EXPECT_FALSE(dir->exists(empty));
} catch (const VobError& error) {
  FAIL() << error.getErrorMessage() << " " << error.getLocation() << " "
         << (dynamic_cast<const VobErrorFull*>(&error)
                 ? dynamic_cast<const VobErrorFull*>(&error)->what()
                 : "");
}

// FAIL returns from the test when a removal wrongly succeeds, so each catch block sees only a
// thrown error. The closing removeMsgDesc stands outside any try: an exception there fails the
// test.
TEST_F(RemovalSlapdTest, RootRefusedMissingEntryFails) {
  try {
    VobStanzaDirEx(dir.get()).remove(VobId::root(), nullptr);
    FAIL() << "root removed";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_BAD_PARAM);
  }
  try {
    VobStanzaDirEx(dir.get()).remove(format(u":nowhere:fmt"), nullptr);
    FAIL() << "missing entry removed";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), 89u);
  }
  // A group without a descriptor is no failure.
  VobStanzaDirEx(dir.get()).removeMsgDesc(format(u":nowhere:fmt"), u"Group");
}

// Uses plain TEST, not the fixture, because a null directory needs neither server nor credentials.
TEST(StanzaDirEx, ProxyWithoutConnectionFailsItsCheck) {
  try {
    VobStanzaDirEx(nullptr).proxy();
    FAIL() << "no check";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INTERNAL_ERROR);
  }
}

}  // namespace
