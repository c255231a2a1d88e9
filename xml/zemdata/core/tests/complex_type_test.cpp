/*
 * Checks what complex types answer when asked which types they can give, accept and convert to.
 * The shared types are compared with the type table and with each other by address. Types built in
 * the tests show when a list is borrowed, copied or handed over, and how a proxy merges the lists
 * of the type behind it. Ids written as numbers are type ids: 7 is String, 14 is Int32 and 22 is
 * Double.
 */
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "zemdata/complex_type.h"
#include "zemdata/type_table.h"

namespace {

TEST(ZemDcComplexType, CanGetOfSharedTypes) {
  // Neither type restricts what it gives, so XMLDOC is obtainable under each of these option
  // values.
  for (const ZemDcComplexType* any : {&ZemDcComplexTypeHelper::getNothing(),
                                      ZemDcComplexTypeHelper::getArray().getArrayElementType()})
    for (uint32_t options : {0u, 2u, 4u, 6u}) EXPECT_TRUE(any->canGet(ZEMDC_XMLDOC, options));
  const ZemDcComplexType& int32 = ZemDcComplexTypeHelper::getValue(ZEMDC_INT32);
  EXPECT_TRUE(int32.canGet(ZEMDC_STRING, 0));
  // Option 4 shuts off the text form and option 2 conversion to other value types. Option 2 leaves
  // the text form open, as the Boolean below shows.
  EXPECT_FALSE(int32.canGet(ZEMDC_STRING, 4));
  EXPECT_TRUE(int32.canGet(ZEMDC_DOUBLE, 0));
  EXPECT_FALSE(int32.canGet(ZEMDC_DOUBLE, 2));
  EXPECT_TRUE(ZemDcComplexTypeHelper::getValue(ZEMDC_BOOLEAN).canGet(ZEMDC_STRING, 2));
  EXPECT_FALSE(int32.canGet(ZemDcTypeIdList(), 0));
  // One obtainable id is enough, here 22 for Double, while the empty list above has none to
  // satisfy.
  EXPECT_TRUE(int32.canGet(idList({8, 22}), 0));
}

TEST(ZemDcComplexType, SharedTypesAsTabled) {
  const ZemDcComplexType& rawString = ZemDcComplexTypeHelper::getRawPrimitive(ZEMDC_STRING);
  ZemDcTypeIdList expected = idList({7});
  // Built in the same order as the shared list, because the loop below compares position by
  // position.
  expected.addSet(ZemDcType::getType(ZEMDC_STRING).getCanConvertToTypes(0));
  ASSERT_EQ(rawString.getCanSetTypes().size(), expected.size());
  for (uint32_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(rawString.getCanSetTypes().at(i), expected.at(i));
  EXPECT_EQ(rawString.getCanSetTypes().at(1), ZEMDC_BINARY);
  const ZemDcComplexType& raw14 = ZemDcComplexTypeHelper::getRawPrimitive(ZEMDC_INT32);
  ASSERT_EQ(raw14.getCanSetTypes().size(), 1u);
  EXPECT_EQ(raw14.getCanSetTypes().at(0), ZEMDC_INT32);
  // Compared by address: the element type must be the shared entry itself and not an equal copy.
  EXPECT_EQ(ZemDcComplexTypeHelper::getRawArray(ZEMDC_RAWGROUP).getArrayElementType(),
            &ZemDcComplexTypeHelper::getRawGroup());
  EXPECT_EQ(ZemDcComplexTypeHelper::getRawArray(ZEMDC_INT32).getArrayElementType(), &raw14);
  EXPECT_EQ(ZemDcComplexTypeHelper::getValue(ZEMDC_QUERIABLE).getType(), ZEMDC_NONE);
  EXPECT_EQ(ZemDcComplexTypeHelper::getValue(ZEMDC_TIMEZONE).getType(), ZEMDC_TIMEZONE);
  EXPECT_TRUE(raw14.canSet(ZEMDC_INT32));
}

TEST(ZemDcComplexTypeImpl, ListsToChange) {
  ZemDcComplexTypeImpl type(ZEMDC_FIELD, ZEMDC_NONE, nullptr);
  ZemDcTypeIdList& supported = type.getSupportedTypesToChange();
  supported.add(ZEMDC_STRING);
  // Adding to a type without lists must create a list of its own; writing into the common empty
  // list would change each type that uses it.
  EXPECT_TRUE(ZemDcTypeIdList::getEmptyList().isEmpty());
  EXPECT_EQ(&type.getSupportedTypesToChange(), &supported);

  ZemDcTypeIdList borrowed = idList({7, 14});
  ZemDcComplexTypeImpl withLists(ZEMDC_FIELD, ZEMDC_NONE, nullptr, borrowed, borrowed, borrowed);
  ZemDcTypeIdList& canSet = withLists.getCanSetTypesToChange();
  // The first request for change replaces the borrowed can-set list with an own copy, so both
  // entries are still there and `borrowed` stays as it was.
  EXPECT_NE(&canSet, &borrowed);
  EXPECT_EQ(canSet.size(), 2u);
  ZemDcTypeIdList& convertTo = withLists.getConvertToTypesToChange();
  // The convert-to list, in contrast, starts out empty and not as a copy of the borrowed one.
  EXPECT_TRUE(convertTo.isEmpty());
  EXPECT_EQ(&withLists.getConvertToTypesToChange(), &convertTo);

  // Copying hands the lists over: the new object holds the same list at the same address, and
  // asking the source for it afterwards raises check 21020.
  ZemDcComplexTypeImpl moved(withLists);
  EXPECT_EQ(&moved.getCanSetTypes(), &canSet);
  EXPECT_EQ(raised([&] { (void)withLists.getCanSetTypes(); }).getReturnCode(), 21020u);
  EXPECT_TRUE(moved.canSet(ZEMDC_INT32));
  ZemDcComplexTypeImpl numbers(ZEMDC_FIELD, ZEMDC_NONE, nullptr);
  numbers.getCanSetTypesToChange().add(ZEMDC_NUMBER);
  // A value is accepted if it casts to a listed type. Int32 is a Number, but it is no String even
  // though it has a text form.
  EXPECT_TRUE(numbers.canSet(ZEMDC_INT32));
  ZemDcComplexTypeImpl strings(ZEMDC_FIELD, ZEMDC_NONE, nullptr);
  strings.getCanSetTypesToChange().add(ZEMDC_STRING);
  EXPECT_FALSE(strings.canSet(ZEMDC_INT32));
}

TEST(ZemDcProxyComplexType, OwnIdFirstNoRepeats) {
  ZemDcTypeIdList repeats = idList({14, 7, 14});
  ZemDcComplexTypeImpl proxied(ZEMDC_INT32, ZEMDC_NONE, nullptr, repeats,
                               ZemDcTypeIdList::getEmptyList(), ZemDcTypeIdList::getEmptyList());
  ZemDcArrayElementComplexType element(ZemDcComplexTypeHelper::getNone());
  element.setProxiedType(&proxied);
  // The proxied type's own id 14 comes first, then its list {14, 7, 14} without repeats, which
  // leaves {14, 7}.
  ASSERT_EQ(element.getSupportedTypes().size(), 2u);
  EXPECT_EQ(element.getSupportedTypes().at(0), ZEMDC_INT32);
  EXPECT_EQ(element.getSupportedTypes().at(1), ZEMDC_STRING);
  EXPECT_EQ(element.getType(), ZEMDC_ARRAYELEMENT);
  // The can-set list is the element's own and does not come from the proxied type.
  EXPECT_EQ(element.getCanSetTypes().at(0), ZEMDC_OBJECT);
  element.setProxiedType(nullptr);
  EXPECT_TRUE(element.getSupportedTypes().isEmpty());
}

TEST(ZemDcRepeatingType, AssignTable) {
  using R = ZemDcRepeatingType;
  EXPECT_EQ(R(R::SCALAR).getAssignType(R(R::REPEATING)), R::ASSIGN_NONE);
  EXPECT_EQ(R(R::REPEATING).getAssignType(R(R::SCALAR)), R::ASSIGN_NONE);
  // The direction matters: the same two kinds give 14 one way and 6 the other.
  EXPECT_EQ(R(R::REPEATING).getAssignType(R(R::LIST)), 14);
  EXPECT_EQ(R(R::LIST).getAssignType(R(R::REPEATING)), 6);
  EXPECT_TRUE(R(R::UNKNOWN).isRepeatingOrUnknown());
  EXPECT_FALSE(R(R::LIST).isRepeatingOrUnknown());
  EXPECT_TRUE(R(R::LIST).canBeScalar());
}

}  // namespace
