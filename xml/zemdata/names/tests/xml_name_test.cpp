#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/xml_name.h"

namespace {

VobUniString u(const char* text) { return VobUniString(text); }

TEST(ZemDcUri, UnknownAndNoNamespace) {
  ZemDcUri uri;
  EXPECT_TRUE(uri.isUnknown());
  EXPECT_FALSE(uri.isNoNamespace());
  uri.set(VobUniString());
  EXPECT_FALSE(uri.isUnknown());
  EXPECT_TRUE(uri.isNoNamespace());
  ZemDcUri known(u("urn:x"));
  EXPECT_GT(ZemDcUri().fastCompare(known), 0);
  EXPECT_LT(known.fastCompare(ZemDcUri()), 0);
  EXPECT_EQ(ZemDcUri().fastCompare(ZemDcUri()), 0);
}

TEST(ZemDcXmlName, SplitsLazily) {
  const struct {
    const char* name;
    const char* prefix;
    const char* local;
  } cases[] = {{"a:b", "a", "b"}, {"b", "", "b"}, {":b", "", "b"}, {"a:", "a", ""}};
  for (const auto& c : cases) {
    ZemDcXmlName name(u(c.name), false);
    EXPECT_EQ(name.getPrefix().toString(), c.prefix) << c.name;
    EXPECT_EQ(name.getLocalPart().toString(), c.local) << c.name;
    EXPECT_EQ(name.getName().toString(), c.name);
  }
  ZemDcXmlName renamed(u("a:b"), false);
  renamed.setPrefix(u("x"));
  EXPECT_EQ(renamed.getName().toString(), "x:b");
  EXPECT_TRUE(renamed.isQName());
  EXPECT_TRUE(ZemDcXmlName().empty());
}

TEST(ZemDcXmlName, XmlNameFollowsTheNamespace) {
  ZemDcXmlName name(u("p"), u("l"));
  EXPECT_EQ(name.getXmlName().toString(), "p:l");  // unknown URI
  name.setUri(ZemDcUri(VobUniString()));
  EXPECT_EQ(name.getXmlName().toString(), "l");
}

TEST(ZemDcXmlName, UriForm) {
  ZemDcXmlName name(u("uri(urn:a:b):local"), true);
  EXPECT_EQ(name.getName().toString(), "local");
  EXPECT_FALSE(name.getUri().isUnknown());
  EXPECT_EQ(name.getUri().get().toString(), "urn:a:b");
  VobErrorFull error = raised([] { ZemDcXmlName bad(VobUniString("uri(nocolon"), true); });
  EXPECT_EQ(error.getReturnCode(), 20303u);
  EXPECT_EQ(error.getErrString(), "Mising closing paren in field name 'uri(nocolon'.");
}

ZemDcRef<ZemDcXmlQName> qname(const char* text) {
  VobRc rc;
  ZemDcRef<ZemDcXmlQName> made = ZemDcXmlQName::fromString(rc, VobFastHeapRef(), u(text), 0);
  EXPECT_EQ(rc.getRc(), 0) << text << ": " << rc.getMsg();
  return made;
}

TEST(ZemDcXmlName, EscapesAndChecks) {
  EXPECT_EQ(ZemDcXmlName::escapeUri(u("it's")).toString(), "it\\'s");
  EXPECT_EQ(ZemDcXmlName::unescapeUri(u("it\\'s")).toString(), "it's");
  EXPECT_EQ(ZemDcXmlName::unescapeUri(u("a\\b")).toString(), "a\\b");
  ZemDcXmlName quoted(u("uri(it\\'s:x):item"), true);
  EXPECT_EQ(quoted.getUri().get().toString(), "it's:x");
  VobRc rc;
  ZemDcXmlName().validate(rc);
  EXPECT_EQ(rc.getRc(), 0);
  ZemDcXmlName(u("a b"), false).validate(rc);
  EXPECT_EQ(rc.getRc(), 20303);
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Invalid XML Name: ", 0), 0u) << rc.getMsg();
  EXPECT_EQ(raised([] { ZemDcXmlName(VobUniString("1a:b"), true).validate(); }).getReturnCode(),
            20303u);
  EXPECT_EQ(ZemDcXmlName(u("a:b:c"), false).getLocalPart().toString(), "b:c");
  ZemDcXmlName x(u("p"), u("a"), ZemDcUri(u("urn:x")));
  ZemDcXmlName y(u("q"), u("a"), ZemDcUri(u("urn:x")));
  EXPECT_EQ(x.fastCompare(y), 0);
}

TEST(ZemDcXmlQName, TextFormReadsBack) {
  ZemDcRef<ZemDcXmlQName> full = qname("p:a;urn:x");
  EXPECT_EQ(full->getXmlName().getPrefix().toString(), "p");
  EXPECT_EQ(full->getXmlName().getLocalPart().toString(), "a");
  EXPECT_EQ(full->getXmlName().getUri().get().toString(), "urn:x");
  EXPECT_EQ(textOf(full), "p:a;urn:x");
  EXPECT_EQ(textOf(qname("a;")), "a;");
  EXPECT_EQ(textOf(qname("a")), "a");
  const struct {
    const char* text;
    int32_t code;
    const char* message;
  } failures[] = {
      {"p:a;", 20218, "QName can't have prefix if is out of any namespace."},
      {";urn:x", 20202, "Invalid QName value in XML: QName is empty string."},
  };
  for (const auto& f : failures) {
    VobRc rc;
    ZemDcRef<ZemDcXmlQName> made = ZemDcXmlQName::fromString(rc, VobFastHeapRef(), u(f.text), 0);
    EXPECT_EQ(rc.getRc(), f.code) << f.text;
    EXPECT_STREQ(rc.getMsg(), f.message);
  }
  VobRc bad;
  EXPECT_FALSE(ZemDcXmlQName::fromString(bad, VobFastHeapRef(), u("a b"), 0));
  EXPECT_EQ(bad.getRc(), 20303);
  EXPECT_EQ(raised([] {
              VobRc rc;
              ZemDcXmlQName unqualified(rc, ZemDcXmlName(VobUniString("a"), false));
            }).getReturnCode(),
            21020u);
}

TEST(ZemDcXmlQName, IdentityAndEquality) {
  using C = ZemDcComparable;
  EXPECT_EQ(qname("p:x;urn:a")->equal(qname("q:x;urn:a"), nullptr), C::EQ_EQUAL);
  EXPECT_EQ(qname("p:x;urn:a")->equal(qname("p:x;urn:b"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(qname("p:x")->equal(qname("p:x"), nullptr), C::EQ_EQUAL);
  EXPECT_EQ(qname("p:x")->equal(qname("q:x"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(qname("x")->equal(qname("x;urn:a"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(qname("x")->equal(str("x"), nullptr), C::EQ_NOT_COMPARABLE);
  EXPECT_EQ(qname("x")->compare(qname("x"), nullptr), C::CMP_NOT_COMPARABLE);
  ZemDcRef<ZemDcXmlQName> a = qname("x");
  ZemDcObject* root = a.get();
  EXPECT_EQ(root->getClassId(), ZEMDC_XMLQNAME);
  EXPECT_NE(root->cast(ZEMDC_COMPARABLE), nullptr);
  EXPECT_EQ(root->cast(ZEMDC_STRING), nullptr);
  EXPECT_EQ(textOf(a->clone(VobFastHeap::create(0), 0)), "x");
}

TEST(ZemDcXmlId, ScalarIndexAndFilter) {
  ZemDcXmlId id;
  EXPECT_TRUE(id.isScalarIndex(0));
  id.setIndex(0);
  EXPECT_FALSE(id.isScalarIndex(0));
  EXPECT_TRUE(id.isScalarIndex(0x400000));
  EXPECT_EQ(id.getNameDeclPos(), 0x7FFFFFFF);
  EXPECT_FALSE(id.hasFilter());
  ZemDcRef<ZemDcValue> five(ZemDcObjectRef(fake(ZEMDC_INT32, "5")));
  id.setFilter(ZemDcXmlName(u("@key"), false), VobUniString(), five);
  EXPECT_TRUE(id.hasFilter());
  EXPECT_EQ(id.getFilterString().toString(), "5");
  id.setFilter(ZemDcXmlName(u("@key"), false), u("5"), five);
  EXPECT_EQ(id.getFilterString().toString(), "");
  VobErrorFull error =
      raised([&] { id.setFilter(ZemDcXmlName(u("key"), false), VobUniString(), five); });
  EXPECT_EQ(error.getReturnCode(), 20303u);
  EXPECT_EQ(error.getErrString(), "XML filter field should be attribute.");
}

}  // namespace
