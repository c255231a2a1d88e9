/*
 * Exercises the union that stands behind an element whose schema type offers several member types.
 * Text is tried against the members in order and the first that can read it becomes current, while
 * a typed write picks the member that fits the value. The tests reach the union through the type
 * handler of the root element, then read and write it, its members or the element's text, and
 * check that all three agree. The last tests cover invalidation and the type information merged
 * from the members.
 */
#include "zemdata/xml_union.h"

#include <gtest/gtest.h>

#include "assignments/tests/schema_doc.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_elem.h"
#include "zemdom/node_writer.h"
#include "zemutil/return_codes.h"

namespace {

// The union behind the root element of a document of the test schema.
struct UnionDoc {
  // The options pass through to the parser. The default turns namespace handling off; tests that
  // resolve prefixes pass 0.
  explicit UnionDoc(const char* xml, uint32_t options = 0x200) : doc(schemaDoc(xml, options)) {}

  ZemDcXmlElem& root() { return *doc->getRoot(); }
  ZemDcXmlUnion& owner() {
    // The cast is to a reference, so a root element whose type is not a union throws here and does
    // not yield a null pointer.
    auto& handler = dynamic_cast<ZemDcXmlUnionTypeHandler&>(root().getTypeHandler());
    return handler.getUnion(root());
  }
  ZemDcXmlUnionMember* current() { return owner().getCurrentValue(); }
  // Name of the current member's type, or none if no member is current.
  std::string currentType() {
    ZemDcXmlUnionMember* member = current();
    return member ? VobUniString(member->getTypeInfo().getTypeDef().getName()).toString()
                  : std::string("none");
  }
  std::string text() {
    VobRc rc;
    return root().getCharData(rc).toString();
  }

  // Keeps the document alive for the references handed out above. A test that replaces it must
  // first take a counted reference of its own to what it still uses.
  ZemDcRef<SchemaDoc> doc;
};

ZemDcObjectRef value(const char* text) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(text));
}

TEST(ZemDcXmlUnion, TheFirstMemberThatReadsTheTextIsCurrent) {
  // Order decides: 42 could be read by both members, but int comes first. word fails as an integer
  // and falls through to string.
  const std::pair<const char*, const char*> cases[] = {{"<choice>42</choice>", "int"},
                                                       {"<choice>word</choice>", "string"}};
  for (const auto& [xml, type] : cases) {
    UnionDoc u(xml);
    EXPECT_EQ(u.currentType(), type) << xml;
    EXPECT_TRUE(u.owner().hasActualValue());
    EXPECT_EQ(u.owner().getComplexType().getType(), ZEMDC_XMLUNION);
  }
  UnionDoc digits("<choice>7</choice>");
  // A clone of the current member is a plain typed value, here a 32-bit integer, and not another
  // union member.
  ZemDcObjectRef read = digits.current()->clone(VobFastHeapRef(), 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->getClassId(), ZEMDC_INT32);
  // The string member reads the same text too.
  VobRc rc;
  // Index 1 is the string member, index 0 the integer. A member can have a value without being the
  // current one.
  ZemDcRef<ZemDcField> word = digits.owner().getFieldAt(rc, 1, 0);
  ASSERT_TRUE(word);
  EXPECT_TRUE(word->hasActualValue());
  EXPECT_EQ(digits.owner().getNumOfFields(0), 2u);
}

TEST(ZemDcXmlUnion, WritingPrefersAnExactMember) {
  UnionDoc u("<choice>1</choice>");
  VobRc rc;
  // A string is taken by the string member as it is, before the integer
  // member would convert it.
  static_cast<ZemDcSettable&>(u.owner()).set(rc, value("123"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(u.text(), "123");
  // The text 123 would parse as int, yet string stays current: after a write the member that took
  // the value counts, not a new reading of the text.
  EXPECT_EQ(u.currentType(), "string");
  ZemDcObjectRef number = zemDcCreate<ZemDcInt32>(VobFastHeapRef(), 99);
  static_cast<ZemDcSettable&>(u.owner()).set(rc, number, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(u.text(), "99");
  EXPECT_EQ(u.currentType(), "int");
}

TEST(ZemDcXmlUnion, ChangedTextIsParsedAgain) {
  UnionDoc u("<choice>5</choice>");
  EXPECT_EQ(u.currentType(), "int");
  VobRc rc;
  // This changes the element's text without going through the union, which must notice and choose
  // again; five cannot be an integer.
  u.root().setCharData(rc, VobUniString("five"));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(u.currentType(), "string");
}

TEST(ZemDcXmlUnion, MembersByTypeName) {
  UnionDoc u("<choice>5</choice>", 0);
  // Binds the prefix on the element itself, where the union looks it up to resolve xs:int.
  u.root().declareNs(VobUniString("xs"), VobUniString("http://www.w3.org/2001/XMLSchema"));
  VobRc rc;
  ZemDcRef<ZemDcField> member =
      u.owner().getXmlField(rc, ZemDcXmlName(VobUniString("xs:int"), true));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_TRUE(member);
  // Lookup by name and by index lead to the same member object, not to two equal ones.
  EXPECT_EQ(member.get(), static_cast<ZemDcField*>(u.owner().getFieldAt(rc, 0, 0).get()));
  ZemDcPathItem step;
  member->getPathItem(step);
  EXPECT_EQ(step.getField().toString(), "xs:int");

  // Where no prefix is bound the step names the URI itself, and reads back.
  UnionDoc plain("<choice>5</choice>", 0);
  ZemDcRef<ZemDcField> first = plain.owner().getFieldAt(rc, 0, 0);
  ZemDcPathItem uriStep;
  first->getPathItem(uriStep);
  EXPECT_EQ(uriStep.getField().toString(), "uri(http://www.w3.org/2001/XMLSchema):int");
  // The step made from a member leads back to that very member, so a path built from it stays
  // usable without any declared prefix.
  EXPECT_EQ(plain.owner().getField(rc, uriStep, 0).get(), first.get());
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();

  VobRc unbound;
  // An unbound prefix and an unknown type share the code 20205; the message tells them apart. In
  // the second case it gives the name followed by a semicolon and the URI the prefix stood for.
  EXPECT_FALSE(u.owner().getXmlField(unbound, ZemDcXmlName(VobUniString("q:int"), true)));
  EXPECT_EQ(unbound.getRc(), 20205);
  EXPECT_STREQ(unbound.getMsg(), "Could not find URI for prefix:q.");
  VobRc unknown;
  EXPECT_FALSE(u.owner().getXmlField(unknown, ZemDcXmlName(VobUniString("xs:date"), true)));
  EXPECT_EQ(unknown.getRc(), 20205);
  EXPECT_STREQ(unknown.getMsg(), "Unknown union member: xs:date;http://www.w3.org/2001/XMLSchema.");
}

TEST(ZemDcXmlUnion, FieldComplexTypeFollowsTheCurrentMember) {
  UnionDoc u("<choice>5</choice>");
  const ZemDcComplexType& type =
      u.owner().getComplexType(ZemDcXmlTypeHandler::FT_SINGLE_ELEM, nullptr);
  // The element is described as a single one whose value type is that of the current member: with
  // the text 5 that is the 32-bit integer. The union remains among the supported types.
  EXPECT_EQ(type.getType(), ZEMDC_XMLELEMSCALAR);
  EXPECT_EQ(type.getValueType(), ZEMDC_INT32);
  EXPECT_TRUE(type.getSupportedTypes().isMember(ZEMDC_INT32));
  EXPECT_TRUE(type.getSupportedTypes().isMember(ZEMDC_XMLUNION));
}

TEST(ZemDcXmlUnion, MemberWritesAndFailures) {
  UnionDoc u("<choice>5</choice>");
  VobRc rc;
  ZemDcRef<ZemDcField> word = u.owner().getFieldAt(rc, 1, 0);
  // Writing through a member makes it current, even though 88 would be read as int if the text
  // were parsed afresh.
  word->set(rc, value("88"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(u.text(), "88");
  EXPECT_EQ(u.currentType(), "string");
  ZemDataBuffer out;
  word->write(rc, out, ZemEncoding("UTF-8"), 0);
  EXPECT_EQ(rc.getRc(), 20006);
  EXPECT_STREQ(rc.getMsg(), "Can't write union member.");
  // The parent of a member is the element that carries the text, not the union in between.
  EXPECT_EQ(word->getParent().get(), static_cast<ZemDcField*>(&u.root()));
  EXPECT_ANY_THROW(word->getDef());

  // A member that does not read the text leaves it alone.
  UnionDoc w("<choice>abc</choice>");
  ZemDcRef<ZemDcField> number = w.owner().getFieldAt(rc, 0, 0);
  // The integer member cannot read abc and so has no value to clear. Clearing the text here would
  // destroy what the string member holds.
  number->setNothing();
  EXPECT_EQ(w.text(), "abc");
}

TEST(ZemDcXmlUnion, InvalidatedWhenTheHandlerGoes) {
  UnionDoc u("<choice>5</choice>");
  ZemDcRef<ZemDcXmlUnion> held(&u.owner());
  VobRc rc;
  ZemDcRef<ZemDcField> member = held->getFieldAt(rc, 0, 0);
  // Drops the test's own reference to the document while held and member still exist.
  u.doc = ZemDcRef<SchemaDoc>();
  // The member and the union keep the field alive; the handler lives on.
  EXPECT_TRUE(held->isValid());
  held->invalidate();
  EXPECT_FALSE(held->isValid());
  VobRc after;
  // After invalidation a lookup returns nothing and sets an error. A member obtained earlier is
  // affected too: its write fails with the same code but a message of its own.
  EXPECT_FALSE(held->getXmlField(after, ZemDcXmlName(VobUniString("int"), false)));
  EXPECT_EQ(after.getRc(), 20300);
  EXPECT_STREQ(after.getMsg(), "Invalid union field.");
  VobRc write;
  member->set(write, value("1"), 0);
  EXPECT_EQ(write.getRc(), 20300);
  EXPECT_STREQ(write.getMsg(), "Union object is invalid.");
}

TEST(ZemDcXmlUnionTypeInfo, MergedRangesAndDefaults) {
  auto doc = schemaDoc("<holder/>");
  // The union type is that of the attribute d in the declaration of holder, so the information
  // comes from the schema alone and no value is needed. getTypeInfo takes a non-const type, hence
  // the const_cast.
  auto& info =
      dynamic_cast<ZemDcXmlUnionTypeInfo&>(ZemDcXmlTypeInfo::getTypeInfo(const_cast<ZemSchTypeDef&>(
          *AssignSchema::child(ZemDcDefinition::get(*doc->getRoot()->getSchDecl(), false, false),
                               "@d")
               ->getSchTypeDef())));
  EXPECT_EQ(info.getMemberTypeInfos().size(), 2u);
  EXPECT_EQ(info.getValueLenRange().getMin(), 0u);
  EXPECT_EQ(info.getArrayLenRange(), ZemUtRange(1, 1));
  EXPECT_TRUE(info.isVariableType());
  EXPECT_EQ(info.getValueComplexType().getType(), ZEMDC_XMLUNION);
  VobRc rc;
  // Parsing returns the value in the type of the member that read it: a date for 2004-02-03, an
  // integer for 12. Text that no member reads gives an empty reference and an error.
  ZemDcObjectRef date = info.parseValue(rc, VobUniString("2004-02-03"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(date->getClassId(), ZEMDC_DATE);
  EXPECT_EQ(info.parseValue(rc, VobUniString("12"), 0)->getClassId(), ZEMDC_INT32);
  EXPECT_FALSE(info.parseValue(rc, VobUniString("nothing"), 0));
  EXPECT_EQ(rc.getRc(), 20005);
  EXPECT_STREQ(rc.getMsg(), "Can't parse default value for union.");
}

}  // namespace
