/*
 * Checks the type information that getTypeInfo attaches to the types of the fixture XSD, and the
 * complex types it makes for the field kinds. A test names an element, follows it to its type
 * definition and compares what the resulting object reports with literal expectations. Order
 * matters in the lists of type ids, because they are compared as vectors. Several checks compare
 * addresses instead of contents, since type information and complex types are made once and then
 * shared. The last tests parse schema defaults, where the kind of declaration decides how binary
 * text is read.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "type_fixture.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/number_values.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_list.h"
#include "zemdata/xml_type_infos.h"
#include "zemdata/xml_union.h"

namespace {

using FT = ZemDcXmlTypeHandler;

// The String row's first convert-to targets after String itself.
std::vector<int> plainStringCanSet() {
  // String goes first and the remaining targets follow in ascending id order. The result is
  // compared element by element, so this order is part of the expectation. Only ids 0 to 63 are
  // probed.
  std::vector<int> out{ZEMDC_STRING};
  const ZemDcTypeIdSet& targets = ZemDcType::getType(ZEMDC_STRING).getCanConvertToTypes(0);
  for (int id = 0; id < 64; ++id)
    if (id != ZEMDC_STRING && targets.isMember(static_cast<ZemDcTypeId>(id))) out.push_back(id);
  return out;
}

// GoogleTest constructs a new fixture object for each test, so the XSD is parsed anew every time
// and its declarations live until that test ends.
class TypeInfoTest : public ::testing::Test {
 protected:
  TypesSchema types;
};

TEST_F(TypeInfoTest, OneObjectPerDefinitionAndOneComplexTypePerKind) {
  ZemSchTypeDef& type = types.elementType(u"int");
  ZemDcXmlTypeInfo& first = ZemDcXmlTypeInfo::getTypeInfo(type);
  EXPECT_EQ(&ZemDcXmlTypeInfo::getTypeInfo(type), &first);
  EXPECT_EQ(&first.getTypeDef(), &type);
  // The definition's user data slot holds the very pointer that getTypeInfo returned; that slot is
  // how the second call finds the first object.
  EXPECT_EQ(type.getUserDataContainer().getUserData(), &first);
  EXPECT_EQ(&first.getComplexType(FT::FT_ATTR), &first.getComplexType(FT::FT_ATTR));
}

// Four threads ask for the same definition at once. If the slot were read before the lock was
// taken, two threads could each find it empty and make their own object.
TEST_F(TypeInfoTest, ConcurrentFirstRequestsShareOneObject) {
  ZemSchTypeDef& type = types.elementType(u"decimal");
  // The vector has its full size before a thread starts, so each thread writes its own element and
  // nothing reallocates. The values are read only after the joins.
  std::vector<ZemDcXmlTypeInfo*> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &ZemDcXmlTypeInfo::getTypeInfo(type); });
  for (std::thread& t : threads) t.join();
  for (ZemDcXmlTypeInfo* info : seen) EXPECT_EQ(info, seen[0]);
}

// A made complex type is read without the lock: threads that ask for a
// kind while it is being made all get the one object.
TEST_F(TypeInfoTest, ConcurrentComplexTypeRequestsShareOneObject) {
  ZemDcXmlTypeInfo& info = types.info(u"byte");
  // The order reaches nested creation too: the repeating kind makes the array element kind, which
  // borrows from the single element made in the round before.
  for (FT::FieldType kind : {FT::FT_SINGLE_ELEM, FT::FT_REPEATING_ELEM, FT::FT_ATTR}) {
    std::vector<const ZemDcComplexType*> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
      threads.emplace_back([&info, &seen, kind, i] { seen[i] = &info.getComplexType(kind); });
    for (std::thread& t : threads) t.join();
    for (const ZemDcComplexType* type : seen) EXPECT_EQ(type, seen[0]);
    // By now the slot is filled, so this request takes the path without the lock and must still
    // give the same object.
    EXPECT_EQ(&info.getComplexType(kind), seen[0]);
  }
}

TEST_F(TypeInfoTest, ComplexTypesOfTheKindsOfAnIntField) {
  ZemDcXmlTypeInfo& info = types.info(u"int");
  const ZemDcComplexType& single = info.getComplexType(FT::FT_SINGLE_ELEM);
  EXPECT_EQ(single.getType(), ZEMDC_XMLELEMSCALAR);
  EXPECT_EQ(single.getValueType(), ZEMDC_INT32);
  EXPECT_EQ(idsOf(single.getSupportedTypes()), (std::vector<int>{ZEMDC_INT32}));
  // XMLELEM leads because updateCanSetTypes adds it before the value's own settable types.
  EXPECT_EQ(idsOf(single.getCanSetTypes()), (std::vector<int>{ZEMDC_XMLELEM, ZEMDC_INT32}));
  EXPECT_TRUE(idsOf(single.getConvertToTypes()).empty());

  // The array element borrows its lists from the single element, so the two differ in type id but
  // agree in what they accept.
  const ZemDcComplexType& item = info.getComplexType(FT::FT_ARRAY_ELEM);
  EXPECT_EQ(item.getType(), ZEMDC_XMLELEM);
  EXPECT_EQ(item.getValueType(), ZEMDC_INT32);
  EXPECT_EQ(idsOf(item.getCanSetTypes()), idsOf(single.getCanSetTypes()));
  EXPECT_EQ(idsOf(item.getSupportedTypes()), idsOf(single.getSupportedTypes()));

  const ZemDcComplexType& repeating = info.getComplexType(FT::FT_REPEATING_ELEM);
  EXPECT_EQ(repeating.getType(), ZEMDC_XMLELEMARRAY);
  EXPECT_EQ(repeating.getValueType(), ZEMDC_ARRAY);
  // An address comparison: the array must point to the cached array element type, not to an equal
  // copy.
  EXPECT_EQ(repeating.getArrayElementType(), &item);
  EXPECT_EQ(idsOf(repeating.getCanSetTypes()), (std::vector<int>{ZEMDC_ARRAY}));
  EXPECT_TRUE(idsOf(repeating.getSupportedTypes()).empty());

  const ZemDcComplexType& unknown = info.getComplexType(FT::FT_UNKNOWN_ELEM);
  EXPECT_EQ(unknown.getType(), ZEMDC_XMLELEMUNKNOWN);
  EXPECT_EQ(unknown.getValueType(), ZEMDC_INT32);
  EXPECT_EQ(unknown.getArrayElementType(), &single);
  EXPECT_EQ(idsOf(unknown.getSupportedTypes()),
            (std::vector<int>{ZEMDC_INT32, ZEMDC_XMLELEMARRAY}));
  // The settable list grows in steps: ARRAY first, then the single element's XMLELEM and INT32,
  // then updateCanSetTypes adds XMLELEM once more. INT32 is expected only once although the
  // value's list is added again at the end.
  EXPECT_EQ(idsOf(unknown.getCanSetTypes()),
            (std::vector<int>{ZEMDC_ARRAY, ZEMDC_XMLELEM, ZEMDC_INT32, ZEMDC_XMLELEM}));

  const ZemDcComplexType& attr = info.getComplexType(FT::FT_ATTR);
  EXPECT_EQ(attr.getType(), ZEMDC_XMLATTR);
  EXPECT_EQ(idsOf(attr.getCanSetTypes()), (std::vector<int>{ZEMDC_INT32}));

  const ZemDcComplexType& member = info.getComplexType(FT::FT_UNION_MEMBER);
  EXPECT_EQ(member.getType(), ZEMDC_FIELD);
  EXPECT_EQ(member.getValueType(), ZEMDC_INT32);

  // A list item takes the value's convert-to list as its settable list as well. For an int that
  // list is empty, so both come out empty here.
  const ZemDcComplexType& listItem = info.getComplexType(FT::FT_LIST_ITEM);
  EXPECT_EQ(listItem.getType(), ZEMDC_OBJECT);
  EXPECT_EQ(idsOf(listItem.getSupportedTypes()), (std::vector<int>{ZEMDC_INT32}));
  EXPECT_TRUE(idsOf(listItem.getCanSetTypes()).empty());  // the int's convert-to list
  EXPECT_TRUE(idsOf(listItem.getConvertToTypes()).empty());

  const ZemDcComplexType& list = info.getComplexType(FT::FT_LIST);
  EXPECT_EQ(list.getType(), ZEMDC_ARRAY);
  EXPECT_TRUE(idsOf(list.getSupportedTypes()).empty());
  EXPECT_TRUE(idsOf(list.getCanSetTypes()).empty());
}

// Walks all kinds for simple, list, union and complex types, so a kind that throws for some class
// of type information shows up here.
TEST_F(TypeInfoTest, EveryKindOfEveryFixtureTypeIsBuilt) {
  const char16_t* const elements[] = {u"int",   u"string",    u"qname", u"group",
                                      u"empty", u"dated",     u"mixed", u"ints",
                                      u"hex",   u"millisUtc", u"either"};
  for (const char16_t* element : elements) {
    ZemDcXmlTypeInfo& info = types.info(element);
    for (uint32_t kind = 0; kind < FT::FIELD_TYPE_COUNT; ++kind) {
      const ZemDcComplexType& type = info.getComplexType(static_cast<FT::FieldType>(kind));
      EXPECT_NE(type.getType(), ZEMDC_NONE) << VobUniString(element).toString() << kind;
      // Settable lists are put together from several sources and may repeat an id, so their length
      // is held to a bound.
      EXPECT_LE(type.getCanSetTypes().size(), ZEMDC_TYPEID_MAX);
    }
  }
}

// The cast makes a kind one past the last. The range test on the path without the lock must turn
// it away before the slot array is indexed, and the locked path then raises the error.
TEST_F(TypeInfoTest, AKindAboveSevenFailsTheCheck) {
  ZemDcXmlTypeInfo& info = types.info(u"int");
  EXPECT_EQ(raised([&] { info.getComplexType(static_cast<FT::FieldType>(8)); }).getReturnCode(),
            ZEMRC_INTERNAL_ERROR);
}

// One expected outcome for a single element; settable is compared in order, not as a set.
struct SettableCase {
  const char16_t* element;
  ZemDcTypeId valueType;
  std::vector<int> settable;
};

TEST_F(TypeInfoTest, SettableTypesOfSingleElementsOfComplexTypes) {
  // Mixed content adds these three ids one by one before the String targets, so they lead the list
  // and are left out when the String targets follow.
  std::vector<int> mixed{ZEMDC_XMLELEM, ZEMDC_RAWGROUP, ZEMDC_XMLDOC};
  for (int id : plainStringCanSet())
    if (id != ZEMDC_XMLELEM && id != ZEMDC_RAWGROUP && id != ZEMDC_XMLDOC) mixed.push_back(id);
  // The cases separate the content branches: an empty type offers RAWGROUP only when it has
  // attributes, element-only content adds XMLDOC as well, and both report GROUP as value type.
  // Simple content keeps the value type of its content, DATE for dated.
  const SettableCase cases[] = {
      {u"group", ZEMDC_GROUP, {ZEMDC_XMLELEM, ZEMDC_RAWGROUP, ZEMDC_XMLDOC, ZEMDC_STRING}},
      {u"empty", ZEMDC_GROUP, {ZEMDC_XMLELEM, ZEMDC_STRING}},
      {u"emptyWithAttr", ZEMDC_GROUP, {ZEMDC_XMLELEM, ZEMDC_RAWGROUP, ZEMDC_STRING}},
      {u"dated", ZEMDC_DATE, {ZEMDC_XMLELEM, ZEMDC_RAWGROUP, ZEMDC_DATE}},
      {u"mixed", ZEMDC_STRING, mixed},
  };
  for (const SettableCase& c : cases) {
    ZemDcXmlTypeInfo& info = types.info(c.element);
    const ZemDcComplexType& single = info.getComplexType(FT::FT_SINGLE_ELEM);
    EXPECT_EQ(single.getValueType(), c.valueType) << VobUniString(c.element).toString();
    EXPECT_EQ(idsOf(single.getCanSetTypes()), c.settable) << VobUniString(c.element).toString();
  }
}

// Element-only types have no value of their own, so their value complex type is the shared none
// object and parsing text for them is an internal error. Simple and mixed content instead delegate
// to the type information of a content type.
TEST_F(TypeInfoTest, ContentOfComplexTypesDecidesTheClass) {
  ZemDcXmlTypeInfo& group = types.info(u"group");
  EXPECT_NE(dynamic_cast<ZemDcXmlElemOnlyTypeInfo*>(&group), nullptr);
  EXPECT_EQ(&group.getValueComplexType(), &ZemDcComplexTypeHelper::getNone());
  EXPECT_EQ(group.getValueLenRange(), ZemUtRange(0, 0));
  EXPECT_EQ(group.getArrayLenRange(), ZemUtRange(1, 1));
  VobRc rc;
  EXPECT_EQ(raised([&] { group.parseValue(rc, VobUniString(u"x"), 0); }).getReturnCode(),
            ZEMRC_INTERNAL_ERROR);

  auto* dated = dynamic_cast<ZemDcXmlComplexTypeInfo*>(&types.info(u"dated"));
  ASSERT_NE(dated, nullptr);
  EXPECT_FALSE(dated->isVariableType());
  EXPECT_NE(dynamic_cast<ZemDcXmlDateTimeTypeInfo*>(&dated->getContentTypeInfo()), nullptr);
  EXPECT_EQ(dated->getValueComplexType().getValueType(), ZEMDC_DATE);

  auto* mixed = dynamic_cast<ZemDcXmlComplexTypeInfo*>(&types.info(u"mixed"));
  ASSERT_NE(mixed, nullptr);
  // Mixed content has no simple type in the schema, so the any type stands in for it and its
  // values are Strings.
  EXPECT_EQ(&mixed->getContentTypeInfo().getTypeDef(), ZemSchSimpleTypeDef::getAnyType());
  EXPECT_EQ(mixed->getValueComplexType().getValueType(), ZEMDC_STRING);
}

struct ValueTypeCase {
  const char16_t* element;
  ZemDcTypeId valueType;
};

// For a plain value the type id and the value type are the same; the two differ only in the
// complex types made for fields, such as XMLELEMSCALAR over INT32.
TEST_F(TypeInfoTest, BuiltinDatatypeChoosesTheValueType) {
  const ValueTypeCase cases[] = {
      {u"int", ZEMDC_INT32},           {u"byte", ZEMDC_INT8},
      {u"positive", ZEMDC_BIGINTEGER}, {u"negative", ZEMDC_BIGINTEGER},
      {u"uint", ZEMDC_UINT32},         {u"long", ZEMDC_INT64},
      {u"decimal", ZEMDC_DECIMAL},     {u"money", ZEMDC_DECIMAL},
      {u"string", ZEMDC_STRING},       {u"token", ZEMDC_STRING},
      {u"anySimple", ZEMDC_STRING},    {u"boolean", ZEMDC_BOOLEAN},
      {u"hex", ZEMDC_BINARY},          {u"base64", ZEMDC_BINARY},
      {u"float", ZEMDC_FLOAT},         {u"double", ZEMDC_DOUBLE},
      {u"duration", ZEMDC_DURATION},   {u"dateTime", ZEMDC_DATETIME},
      {u"date", ZEMDC_DATE},           {u"time", ZEMDC_TIME},
      {u"gYear", ZEMDC_GYEAR},         {u"gYearMonth", ZEMDC_GYEARMONTH},
      {u"gMonth", ZEMDC_GMONTH},       {u"gMonthDay", ZEMDC_GMONTHDAY},
      {u"gDay", ZEMDC_GDAY},           {u"anyURI", ZEMDC_STRING},
  };
  for (const ValueTypeCase& c : cases) {
    const ZemDcComplexType& value = types.info(c.element).getValueComplexType();
    EXPECT_EQ(value.getValueType(), c.valueType) << VobUniString(c.element).toString();
    EXPECT_EQ(value.getType(), c.valueType) << VobUniString(c.element).toString();
  }
  EXPECT_NE(dynamic_cast<ZemDcXmlIntegerTypeInfo*>(&types.info(u"byte")), nullptr);
  EXPECT_NE(dynamic_cast<ZemDcXmlStringTypeInfo*>(&types.info(u"token")), nullptr);
  // The value type alone does not tell the class: anyURI also yields a String but is served by the
  // general value class.
  EXPECT_NE(dynamic_cast<ZemDcXmlValueTypeInfo*>(&types.info(u"anyURI")), nullptr);
  EXPECT_EQ(idsOf(types.info(u"string").getValueComplexType().getCanSetTypes()),
            plainStringCanSet());
}

TEST_F(TypeInfoTest, VarietyDecidesListsAndUnions) {
  EXPECT_NE(dynamic_cast<ZemDcXmlListTypeInfo*>(&types.info(u"ints")), nullptr);
  ZemDcXmlTypeInfo& either = types.info(u"either");
  auto* unionInfo = dynamic_cast<ZemDcXmlUnionTypeInfo*>(&either);
  ASSERT_NE(unionInfo, nullptr);
  EXPECT_TRUE(either.isVariableType());
  ASSERT_EQ(unionInfo->getMemberTypeInfos().size(), 2u);
  // The union's first member is the same object as the type information of the int element,
  // because both lead to one type definition.
  EXPECT_EQ(unionInfo->getMemberTypeInfos()[0], &types.info(u"int"));
}

// A missing facet leaves its side open: shortToken has only an upper limit and gives 0 to 3,
// longToken only a lower one and gives 8 to unbounded.
TEST_F(TypeInfoTest, LengthRangesComeFromTheFacets) {
  EXPECT_EQ(types.info(u"shortToken").getValueLenRange(), ZemUtRange(0, 3));
  EXPECT_EQ(types.info(u"longToken").getValueLenRange(), ZemUtRange(8, ZemUtRange::kUnbounded));
  EXPECT_EQ(types.info(u"shortToken").getArrayLenRange(), ZemUtRange(1, 1));
}

// The default value of a declaration, by the type information of its type.
ZemDcObjectRef defaultOf(VobRc& rc, const ZemSchDecl& decl) {
  // Options are 0, so getDefaultValue itself picks the binary format from the kind of declaration.
  return ZemDcXmlTypeInfo::getTypeInfo(TypesSchema::typeOf(decl)).getDefaultValue(rc, decl, 0);
}

// The bytes of a binary value.
std::vector<int> bytesOf(const ZemDcObjectRef& value) {
  // The value must not be empty, since it is dereferenced before the cast.
  auto* binary = static_cast<ZemDcBinary*>(value->cast(ZEMDC_BINARY));
  return std::vector<int>(binary->getData(), binary->getData() + binary->getDataLen());
}

TEST_F(TypeInfoTest, DefaultValuesOfDeclarations) {
  VobRc rc;
  ZemDcObjectRef value = defaultOf(rc, types.attribute(u"defaults", u"ten"));
  ASSERT_TRUE(value) << rc.getMsg();
  ASSERT_EQ(value->getClassId(), ZEMDC_INT32);
  EXPECT_EQ(static_cast<ZemDcInt32*>(value->cast(ZEMDC_INT32))->getInt32(), 10);
  // A declaration without a default gives an empty reference too; only rc tells this apart from a
  // default that fails to parse.
  EXPECT_FALSE(defaultOf(rc, types.attribute(u"defaults", u"plain")));

  // Attributes read binary defaults as hexadecimal, elements as Base64.
  value = defaultOf(rc, types.attribute(u"defaults", u"bytes"));
  ASSERT_TRUE(value) << rc.getMsg();
  EXPECT_EQ(bytesOf(value), (std::vector<int>{0x0A, 0x0B}));
  value = defaultOf(rc, types.element(u"defaultBytes"));
  ASSERT_TRUE(value) << rc.getMsg();
  EXPECT_EQ(bytesOf(value), (std::vector<int>{0, 1, 2}));

  // The default of this attribute does not parse as its type, so the result is empty and rc
  // carries the error.
  EXPECT_FALSE(defaultOf(rc, types.attribute(u"defaults", u"when")));
  EXPECT_NE(rc.getRc(), 0);
}

}  // namespace
