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
  EXPECT_EQ(name.getUri().getText().toString(), "urn:a:b");
  VobErrorFull error = raised([] { ZemDcXmlName bad(VobUniString("uri(nocolon"), true); });
  EXPECT_EQ(error.getReturnCode(), 20303u);
  EXPECT_EQ(error.getErrString(), "Mising closing paren in field name 'uri(nocolon'.");
}

TEST(ZemDcXmlQName, IdentityAndEquality) {
  VobRc rc;
  ZemDcRef<ZemDcXmlQName> a =
      zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, ZemDcXmlName(u("p:x"), true));
  ZemDcRef<ZemDcXmlQName> b =
      zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, ZemDcXmlName(u("p:x"), true));
  ZemDcRef<ZemDcXmlQName> c =
      zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, ZemDcXmlName(u("q:x"), true));
  EXPECT_EQ(a->equal(b, nullptr), ZemDcComparable::EQ_EQUAL);
  EXPECT_EQ(a->equal(c, nullptr), ZemDcComparable::EQ_NOT_EQUAL);
  EXPECT_EQ(a->compare(b, nullptr), ZemDcComparable::CMP_NOT_COMPARABLE);
  ZemDcObject* root = a.get();
  EXPECT_EQ(root->getClassId(), ZEMDC_XMLQNAME);
  EXPECT_NE(root->cast(ZEMDC_COMPARABLE), nullptr);
  EXPECT_EQ(root->cast(ZEMDC_STRING), nullptr);
  EXPECT_EQ(textOf(a), "p:x");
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
