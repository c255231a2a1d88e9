/*
 * Checks XML names through their layers: the URI, the name with its prefix and local part, the
 * QName value object built on it, and the ZemDcXmlId made from a path step. Bad input is reported
 * in two ways, by a return code or by a raised error, and the tests state which one applies where.
 * The last part follows filter values through copies to see whether they are shared or cloned.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_name.h"

namespace {

VobUniString u(const char* text) { return VobUniString(text); }

TEST(ZemDcUri, UnknownAndNoNamespace) {
  ZemDcUri uri;
  EXPECT_TRUE(uri.isUnknown());
  EXPECT_FALSE(uri.isNoNamespace());
  // Setting an empty URI is a statement in itself: the name is known to be in no namespace, unlike
  // a fresh URI about which nothing is known.
  uri.set(VobUniString());
  EXPECT_FALSE(uri.isUnknown());
  EXPECT_TRUE(uri.isNoNamespace());
  ZemDcUri known(u("urn:x"));
  // An unknown URI sorts after a known one whatever the texts are, and two unknown ones are equal.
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
  // The parts are worked out from the full text on request. A leading or trailing colon gives an
  // empty part, yet getName() still returns the text as it was given.
  for (const auto& c : cases) {
    ZemDcXmlName name(u(c.name), false);
    EXPECT_EQ(name.getPrefix().toString(), c.prefix) << c.name;
    EXPECT_EQ(name.getLocalPart().toString(), c.local) << c.name;
    EXPECT_EQ(name.getName().toString(), c.name);
  }
  ZemDcXmlName renamed(u("a:b"), false);
  // Changing the prefix splits "a:b" first, so the local part "b" is kept and the full name is
  // composed again as "x:b". It also turns the name into a QName, though it was created as a plain
  // one.
  renamed.setPrefix(u("x"));
  EXPECT_EQ(renamed.getName().toString(), "x:b");
  EXPECT_TRUE(renamed.isQName());
  EXPECT_TRUE(ZemDcXmlName().empty());
}

TEST(ZemDcXmlName, XmlNameFollowsTheNamespace) {
  ZemDcXmlName name(u("p"), u("l"));
  EXPECT_EQ(name.getXmlName().toString(), "p:l");  // unknown URI
  // Once the name is known to be in no namespace its prefix has no meaning, so getXmlName() leaves
  // it out; the prefix itself is not erased.
  name.setUri(ZemDcUri(VobUniString()));
  EXPECT_EQ(name.getXmlName().toString(), "l");
}

TEST(ZemDcXmlName, UriForm) {
  // The URI has colons of its own, so the split has to happen at the last one, leaving "local" as
  // the name.
  ZemDcXmlName name(u("uri(urn:a:b):local"), true);
  EXPECT_EQ(name.getName().toString(), "local");
  EXPECT_FALSE(name.getUri().isUnknown());
  EXPECT_EQ(name.getUri().get().toString(), "urn:a:b");
  VobErrorFull error = raised([] { ZemDcXmlName bad(VobUniString("uri(nocolon"), true); });
  EXPECT_EQ(error.getReturnCode(), 20303u);
  EXPECT_EQ(error.getErrString(), "Mising closing paren in field name 'uri(nocolon'.");
}

// For texts expected to be valid: a failure is recorded with the text and message, but the caller
// still goes on with whatever was returned.
ZemDcRef<ZemDcXmlQName> qname(const char* text) {
  VobRc rc;
  ZemDcRef<ZemDcXmlQName> made = ZemDcXmlQName::fromString(rc, VobFastHeapRef(), u(text), 0);
  EXPECT_EQ(rc.getRc(), 0) << text << ": " << rc.getMsg();
  return made;
}

TEST(ZemDcXmlName, EscapesAndChecks) {
  EXPECT_EQ(ZemDcXmlName::escapeUri(u("it's")).toString(), "it\\'s");
  EXPECT_EQ(ZemDcXmlName::unescapeUri(u("it\\'s")).toString(), "it's");
  // Only a backslash directly before a quote is an escape; this one is followed by b and stays.
  EXPECT_EQ(ZemDcXmlName::unescapeUri(u("a\\b")).toString(), "a\\b");
  ZemDcXmlName quoted(u("uri(it\\'s:x):item"), true);
  EXPECT_EQ(quoted.getUri().get().toString(), "it's:x");
  VobRc rc;
  // An empty name passes validation, which lets optional names such as an absent filter name go
  // through the same check.
  ZemDcXmlName().validate(rc);
  EXPECT_EQ(rc.getRc(), 0);
  ZemDcXmlName(u("a b"), false).validate(rc);
  EXPECT_EQ(rc.getRc(), 20303);
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Invalid XML Name: ", 0), 0u) << rc.getMsg();
  // Without a return code argument validate() raises instead; an XML name can't start with a
  // digit.
  EXPECT_EQ(raised([] { ZemDcXmlName(VobUniString("1a:b"), true).validate(); }).getReturnCode(),
            20303u);
  // Plain names split at the first colon, so the remainder "b:c" is the local part.
  EXPECT_EQ(ZemDcXmlName(u("a:b:c"), false).getLocalPart().toString(), "b:c");
  ZemDcXmlName x(u("p"), u("a"), ZemDcUri(u("urn:x")));
  ZemDcXmlName y(u("q"), u("a"), ZemDcUri(u("urn:x")));
  // Qualified names compare by URI and local part, so the prefixes p and q make no difference.
  EXPECT_EQ(x.fastCompare(y), 0);
}

TEST(ZemDcXmlQName, TextFormReadsBack) {
  ZemDcRef<ZemDcXmlQName> full = qname("p:a;urn:x");
  EXPECT_EQ(full->getXmlName().getPrefix().toString(), "p");
  EXPECT_EQ(full->getXmlName().getLocalPart().toString(), "a");
  EXPECT_EQ(full->getXmlName().getUri().get().toString(), "urn:x");
  EXPECT_EQ(textOf(full), "p:a;urn:x");
  // "a;" and "a" are written back differently: the first says the name has no namespace, the
  // second leaves the URI open.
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
  // The constructor takes a return code but raises 21020 when the name is not marked as a QName,
  // so the mark is a precondition, not an input error.
  EXPECT_EQ(raised([] {
              VobRc rc;
              ZemDcXmlQName unqualified(rc, ZemDcXmlName(VobUniString("a"), false));
            }).getReturnCode(),
            21020u);
}

TEST(ZemDcXmlQName, StringsConvertToQNames) {
  VobRc rc;
  ZemDcRef<ZemDcXmlQName> converted(rc, str("p:a;urn:x"));
  ASSERT_TRUE(converted) << rc.getMsg();
  EXPECT_EQ(converted->getXmlName().getUri().get().toString(), "urn:x");
  VobRc bad;
  // The text makes the name constructor raise, and the conversion turns that into a code in the
  // return code and a null reference, so no exception reaches the caller.
  ZemDcRef<ZemDcXmlQName> raisedInside(bad, str("uri(x"));
  EXPECT_FALSE(raisedInside);
  EXPECT_EQ(bad.getRc(), 20303);
}

TEST(ZemDcXmlName, Traces) {
  std::ostringstream os;
  ZemDcXmlName(u("p:a"), true).trace(os);
  ZemDcUri(u("urn:x")).trace(os);
  EXPECT_EQ(os.str(),
            "ZemDcXmlName(getName()(p:a) getLocalPart()(a) getPrefix()(p) isQName()(1) )"
            "ZemDcUri(isUnknown()(0) get()(urn:x) )");
}

TEST(ZemDcXmlQName, IdentityAndEquality) {
  using C = ZemDcComparable;
  // With known URIs the prefix is ignored. Without them it is all there is to tell p:x from q:x,
  // so there it counts, and a name without a URI never equals the same name with one here.
  EXPECT_EQ(qname("p:x;urn:a")->equal(qname("q:x;urn:a"), nullptr), C::EQ_EQUAL);
  EXPECT_EQ(qname("p:x;urn:a")->equal(qname("p:x;urn:b"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(qname("p:x")->equal(qname("p:x"), nullptr), C::EQ_EQUAL);
  EXPECT_EQ(qname("p:x")->equal(qname("q:x"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(qname("x")->equal(qname("x;urn:a"), nullptr), C::EQ_NOT_EQUAL);
  EXPECT_EQ(qname("x")->equal(str("x"), nullptr), C::EQ_EQUAL);  // the text converts
  EXPECT_EQ(qname("x")->equal(fake(ZEMDC_INT32, "1"), nullptr), C::EQ_NOT_COMPARABLE);
  // QNames know equality but no order, so even two equal ones are not comparable with compare().
  EXPECT_EQ(qname("x")->compare(qname("x"), nullptr), C::CMP_NOT_COMPARABLE);
  ZemDcRef<ZemDcXmlQName> a = qname("x");
  ZemDcObject* root = a.get();
  EXPECT_EQ(root->getClassId(), ZEMDC_XMLQNAME);
  EXPECT_NE(root->cast(ZEMDC_COMPARABLE), nullptr);
  EXPECT_EQ(root->cast(ZEMDC_STRING), nullptr);
  EXPECT_EQ(textOf(a->clone(VobFastHeap::create(0), 0)), "x");
}

// The defaults describe a bare step: index -1, no filter name and a null filter value, which
// differs from a value holding empty text.
ZemDcPathItem step(ZemDcPathItem::Type type, const char* name, int32_t index = -1,
                   const char* filterName = "", const char* filterValue = nullptr) {
  ZemDcRef<ZemDcValue> value;
  if (filterValue) value = ZemDcRef<ZemDcValue>(ZemDcObjectRef(str(filterValue)));
  return ZemDcPathItem(type, u(name), index, u(filterName), value);
}

TEST(ZemDcXmlId, ScalarIndexAndFilterString) {
  ZemDcXmlId id(ZemDcXmlId::ID_ELEM);
  EXPECT_TRUE(id.isScalarIndex(0));
  id.setIndex(0);
  EXPECT_FALSE(id.isScalarIndex(0));
  EXPECT_TRUE(id.isScalarIndex(0x400000));
  // Defaults of an identifier that was given no declaration positions: the name's is the largest
  // signed 32-bit number, the filter's is 0.
  EXPECT_EQ(id.getNameDeclPos(), 0x7FFFFFFF);
  EXPECT_EQ(id.getFilterDeclPos(), 0);
  EXPECT_FALSE(id.hasFilter());
  ZemDcRef<ZemDcValue> five(ZemDcObjectRef(fake(ZEMDC_INT32, "5")));
  id.setFilter(ZemDcXmlName(u("key"), false), five);
  EXPECT_TRUE(id.hasFilter());
  EXPECT_EQ(id.getFilterString().toString(), "5");
  // Once a filter text is set getFilterString() returns nothing, although the value 5 is still
  // held; the text takes over from the value.
  id.setFilterText(u("5"));
  EXPECT_EQ(id.getFilterString().toString(), "");
}

TEST(ZemDcXmlId, FromPathSteps) {
  VobRc rc;
  ZemDcXmlId element(rc, step(ZemDcPathItem::TYPE_FIELD, "a", 3), false);
  EXPECT_EQ(element.getType(), ZemDcXmlId::ID_ELEM);
  EXPECT_EQ(element.getName().getName().toString(), "a");
  EXPECT_EQ(element.getIndex(), 3);
  // Both signs go: the first marks the step as an attribute and is cut off, the second is removed
  // while the name is being set.
  ZemDcXmlId attribute(rc, step(ZemDcPathItem::TYPE_FIELD, "@@id"), false);
  EXPECT_EQ(attribute.getType(), ZemDcXmlId::ID_ATTR);
  EXPECT_EQ(attribute.getName().getName().toString(), "id");
  EXPECT_EQ(attribute.getIndex(), -1);
  ZemDcXmlId filtered(rc, step(ZemDcPathItem::TYPE_FIELD, "a", -1, "@type", "x"), false);
  EXPECT_EQ(filtered.getFilterName().getName().toString(), "type");
  EXPECT_EQ(filtered.getFilterString().toString(), "x");
  EXPECT_EQ(rc.getRc(), 0);
  // Only the type of a document step counts; its field text "doc()" is not taken over as a name.
  ZemDcXmlId doc(rc, step(ZemDcPathItem::TYPE_DOC, "doc()"), false);
  EXPECT_EQ(doc.getType(), ZemDcXmlId::ID_DOC);
  EXPECT_TRUE(doc.getName().empty());
  ZemDcXmlId qualified(rc, step(ZemDcPathItem::TYPE_FIELD, "p:item"), true);
  EXPECT_EQ(qualified.getName().getPrefix().toString(), "p");
  EXPECT_EQ(qualified.getName().getLocalPart().toString(), "item");

  VobNullRc notAttribute;
  // A filter name without "@" sets the code but doesn't stop construction, and its first character
  // is dropped all the same, turning "xtype" into "type".
  ZemDcXmlId stillBuilt(notAttribute, step(ZemDcPathItem::TYPE_FIELD, "a", -1, "xtype", "1"),
                        false);
  EXPECT_EQ(notAttribute.getRc(), 20303);
  EXPECT_EQ(stillBuilt.getFilterName().getName().toString(), "type");

  // The index limit is raised as an error and not put into rc, unlike the filter complaint above.
  VobErrorFull index =
      raised([&] { ZemDcXmlId(rc, step(ZemDcPathItem::TYPE_FIELD, "a", 100000001), false); });
  EXPECT_EQ(index.getReturnCode(), 20203u);
  EXPECT_EQ(index.getErrString(), "Invalid array index: 100000001.");
  // A wildcard names no single node, so it can't become an identifier and is refused by the type
  // check.
  EXPECT_EQ(raised([&] {
              ZemDcXmlId(rc, step(ZemDcPathItem::TYPE_WILDCARD, "*"), false);
            }).getReturnCode(),
            21020u);
  EXPECT_EQ(raised([&] {
              ZemDcXmlId(rc, step(ZemDcPathItem::TYPE_FIELD, "a b"), false);
            }).getReturnCode(),
            20303u);
  // Passes when nothing is raised: -1 means no index and is exempt from the range check.
  ZemDcXmlId::validateIndex(-1);
}

TEST(ZemDcXmlId, MarkedIdentifiersCloneTheirFilterValue) {
  VobRc rc;
  ZemDcXmlId shared(rc, step(ZemDcPathItem::TYPE_FIELD, "a", -1, "@k", "v"), false);
  ZemDcXmlId copy(shared);
  EXPECT_EQ(copy.getFilterValue().get(), shared.getFilterValue().get());
  shared.setCopyOnShare();
  ZemDcXmlId cloned(shared);
  EXPECT_NE(cloned.getFilterValue().get(), shared.getFilterValue().get());
  EXPECT_EQ(cloned.getFilterString().toString(), "v");
  ZemDcXmlId assigned;
  // Assignment and the copy onto another heap follow the same rule as the copy constructor: the
  // mark on the source decides, and the target needs none.
  assigned = shared;
  EXPECT_NE(assigned.getFilterValue().get(), shared.getFilterValue().get());
  ZemDcXmlId onHeap(VobFastHeap::create(0), shared);
  EXPECT_EQ(onHeap.getName().getName().toString(), "a");
  EXPECT_NE(onHeap.getFilterValue().get(), shared.getFilterValue().get());
}

}  // namespace
