#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobcore/accessor_error.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/count_ref.h"
#include "vobcore/impl/count_base.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/rdf/model.h"

namespace {

using core_test::raised;

VobId namespaceId(const char16_t* text) { return vobParseNamespaceId(text); }

TEST(CoreErrorMsg, IdentifierTexts) {
  const VobId id = namespaceId(u":a.b");
  const VobId context = namespaceId(u":c");
  EXPECT_EQ(VobCoreErrorMsg::objUnknown(id), "Unknown object: ':a.b'");
  EXPECT_EQ(VobCoreErrorMsg::objUnknown(context, id),
            "Unknown object: ':a.b', search context: ':c'");
  EXPECT_EQ(VobCoreErrorMsg::objUnknown(VobId()), "Unknown object: '{NullId}'");
  EXPECT_EQ(VobCoreErrorMsg::inlineObjUnknown(context, u"part"),
            "Unknown inline component: 'part', search context: ':c'");
  EXPECT_EQ(VobCoreErrorMsg::attemptSetInlineId(u"one", u"two"),
            "Attempt to set inline ID name: 'one', name: 'two'");
}

TEST(CoreErrorMsg, ObjInvalidPutsOneTabBeforeTheDetail) {
  const VobId id = namespaceId(u"ns");
  EXPECT_EQ(VobCoreErrorMsg::objInvalid(id, "\tSchema error: x"),
            "Invalid object: 'ns'\n\tSchema error: x");
  EXPECT_EQ(VobCoreErrorMsg::objInvalid(id, "Schema error: x"),
            "Invalid object: 'ns'\n\tSchema error: x");
  EXPECT_EQ(VobCoreErrorMsg::objInvalid(id, ""), "Invalid object: 'ns'\n\t");
}

TEST(CoreErrorMsg, OtherTexts) {
  EXPECT_EQ(VobCoreErrorMsg::mgrUnknown(VobCountBase::rttiClassInfo()),
            "Unknown manager: (VobCountBase)");
  EXPECT_EQ(VobCoreErrorMsg::invalidAttr("cn=x,dc=V", "ctime", u"abc"),
            "Invalid LDAP attribute: ctime=[abc]\n\tDN=[cn=x,dc=V]");
  EXPECT_EQ(VobCoreErrorMsg::apiUnsupported("rename"), "Unsupported API call: (rename)");
  EXPECT_EQ(VobCoreErrorMsg::rdfUnknownResType(RdfId(u"Group", u"urn:s")),
            "Unknown resource type: 'Group'");
}

TEST(CoreErrorMsg, LdapFailureKeepsFourHundredCharacters) {
  const std::string detail(1000, 'e');
  const VobErrorFull error(21001, "VOBRC_NOT_ACCESSIBLE", 6, "PYL", 0, "", 1, VobError::ERROR, 0,
                           "", "", "", "", detail, nullptr);
  EXPECT_EQ(VobCoreErrorMsg::ldapFailure(error),
            "Directory not accessible: " + std::string(400, 'e'));
}

TEST(CoreErrorMsg, InvalidNameShowsTheSymbolAndAtMost450Characters) {
  EXPECT_EQ(VobCoreErrorMsg::invalidName(u"a:b", 1), "Invalid symbol: ':', found in: 'a:b'");
  const std::u16string longName = u"#" + std::u16string(499, u'n');
  EXPECT_EQ(VobCoreErrorMsg::invalidName(longName, 0),
            "Invalid symbol: '#', found in: '#" + std::string(449, 'n') + "'");
  // A cut never splits a surrogate pair.
  const std::u16string pairAtCut = std::u16string(449, u'n') + u"\U0001F600";
  EXPECT_EQ(VobCoreErrorMsg::invalidName(pairAtCut, 449),
            "Invalid symbol: '\U0001F600', found in: '" + std::string(449, 'n') + "'");
}

TEST(CoreErrorMsg, InvalidIdKeyShowsSeparatorAnd32Characters) {
  EXPECT_EQ(VobCoreErrorMsg::invalidIdKey(u';', u"obj"),
            "Invalid LDAP key syntax of MDR id, [;] not found in [obj]");
  EXPECT_EQ(VobCoreErrorMsg::invalidIdKey(u'^', std::u16string(40, u'k')),
            "Invalid LDAP key syntax of MDR id, [^] not found in [" + std::string(32, 'k') + "]");
}

TEST(CoreErrorMsg, CheckRdfWantsExactlyOneResource) {
  const std::string expected = "Only one resource per definition is expected";
  Rdf none(u"d");
  std::string message = "unchanged";
  EXPECT_FALSE(VobCoreErrorMsg::checkRdf(none, message));
  EXPECT_EQ(message, expected);
  Rdf one(u"d");
  one.addResource(new RdfResource);
  message = "unchanged";
  EXPECT_TRUE(VobCoreErrorMsg::checkRdf(one, message));
  EXPECT_EQ(message, "unchanged");
  one.addResource(new RdfResource);
  EXPECT_FALSE(VobCoreErrorMsg::checkRdf(one, message));
  EXPECT_EQ(message, expected);
}

TEST(CoreChecks, BadCastNamesTheObjectsClassFirst) {
  EXPECT_EQ(raised([] {
              VobAccessorError::badCast(VobNamespaceDomain::getInstance(),
                                        VobCountBase::rttiClassInfo());
            }),
            "21027: Object type mismatch, source type: ('VobNamespaceDomain'), target type: "
            "('VobCountBase')");
}

TEST(CoreChecks, CheckPointerRefusesNull) {
  const VobRttiBase* noObject = nullptr;
  const void* noPointer = nullptr;
  EXPECT_EQ(raised([&] { VobCountRefBase::checkPointer(noObject); }),
            "21020: Internal error: p != NULL");
  EXPECT_EQ(raised([&] { VobCountRefBase::checkPointer(noPointer); }),
            "21020: Internal error: p != NULL");
  const VobRttiBase* domain = &VobNamespaceDomain::getInstance();
  EXPECT_EQ(raised([&] { VobCountRefBase::checkPointer(domain); }), "none");
}

}  // namespace
