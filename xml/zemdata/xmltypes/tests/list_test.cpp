/*
 * Exercises list-typed XML fields, whose text is a run of whitespace-separated tokens seen as an
 * array. The fixture makes a handler for an element of the types schema and asks it for the array,
 * after which the tests reach the same content three ways: the field's text, the handler's
 * getValue and setValue, and the array with its items. Writes through the array or the handler
 * show in the field's text at once, but a change made directly to the text is seen only after the
 * handler is reset. Tests therefore assign the field before they call arrayOf.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "type_fixture.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_list.h"

namespace {

using FT = ZemDcXmlTypeHandler;

class ListTest : public ::testing::Test {
 protected:
  // The list array of a field of the element's type.
  ZemDcRef<ZemDcArray> arrayOf(const char16_t* element) {
    // The handler is kept in the fixture because items depend on it: once it is released they only
    // answer "Invalid list item."
    handler = types.info(element).createTypeHandler(VobFastHeapRef());
    VobRc rc;
    ZemDcObjectRef array = handler->getValue(rc, &field, ZEMDC_ARRAY, 0);
    EXPECT_TRUE(array) << rc.getMsg();
    return ZemDcRef<ZemDcArray>(static_cast<ZemDcArray*>(array->cast(ZEMDC_ARRAY)));
  }

  TypesSchema types;
  TextField field;
  ZemDcXmlTypeHandlerRef handler;
};

TEST_F(ListTest, ItemsAreTheTokensAndAWriteRewritesTheText) {
  // Blank, tab and newline all separate tokens, and those at either edge make no empty items, so
  // this text holds three.
  field = TextField(u"  a b\tc\n");
  ZemDcRef<ZemDcArray> list = arrayOf(u"words");
  ASSERT_EQ(list->getLen(), 3u);
  VobRc rc;
  EXPECT_EQ(stringOf(list->getAt(rc, 2, 0)), u"c");
  // Writing one item rebuilds the whole text with single blanks, which is why the original spacing
  // is gone from "a x c".
  list->setAt(rc, 1, parsedValue(ZEMDC_STRING, u"x"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"a x c");
}

TEST_F(ListTest, SettingATextReplacesEveryItem) {
  field = TextField(u"7 8 9 10");
  ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
  VobRc rc;
  // The array obtained earlier follows the new text: it shrinks from four items to three without
  // being fetched again.
  handler->setValue(rc, &field, parsedValue(ZEMDC_STRING, u" 1 2\n3 "), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"1 2 3");
  EXPECT_EQ(list->getLen(), 3u);
  ZemDcObjectRef first = list->getAt(rc, 0, 0);
  ZemDcRef<ZemDcInt32> number(rc, first);
  ASSERT_TRUE(number) << rc.getMsg();
  EXPECT_EQ(number->getInt32(), 1);

  // Items are written one at a time, not as a unit. Here 4 replaces 1, x fails as an int, and the
  // old 2 and 3 are left standing.
  handler->setValue(rc, &field, parsedValue(ZEMDC_STRING, u"4 x 6"), 0);
  EXPECT_NE(rc.getRc(), 0);
  EXPECT_EQ(field.text(), u"4 2 3");  // the items before the failure stay
}

TEST_F(ListTest, SettingAnArrayCopiesItsElements) {
  field = TextField(u"7 8 9");
  // Called only to create the handler; the returned array is not needed.
  arrayOf(u"ints");
  ZemDcRef<ZemDcObjectArray> source = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  VobRc rc;
  source->setAt(rc, 0, parsedValue(ZEMDC_INT32, u"4"), 0);
  // Elements may be of different classes, since each is converted to the item type: the int 4 and
  // the string "5" both end up as int text, and the old third item is dropped.
  source->setAt(rc, 1, parsedValue(ZEMDC_STRING, u"5"), 0);
  handler->setValue(rc, &field, source, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"4 5");
  // A single int is neither an array nor a string, so it is refused by an exception and not
  // through rc.
  EXPECT_THROW(handler->setValue(rc, &field, parsedValue(ZEMDC_INT32, u"4"), 0), VobError);
}

TEST_F(ListTest, TheEndGrowsByOneEmptyItem) {
  field = TextField(u"");
  ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
  EXPECT_EQ(list->getLen(), 0u);
  VobRc rc;
  // Reading at an index equal to the length appends an item. It exists in the array but has no
  // value until something is set into it.
  ZemDcObjectRef added = list->getAt(rc, 0, 0);
  ASSERT_TRUE(added) << rc.getMsg();
  EXPECT_EQ(list->getLen(), 1u);
  auto& item = *static_cast<ZemDcXmlListItem*>(added.get());
  item.getFieldText(rc);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
  EXPECT_STREQ(rc.getMsg(), "List item has no value.");
  EXPECT_FALSE(added->hasActualValue());

  // Only the position right after the end may grow the list. With one item that is index 1, so
  // index 3 yields null and an error.
  EXPECT_FALSE(list->getAt(rc, 3, 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(rc.getMsg(), "Index is out of range.");

  // This fills the item that already exists at index 0, so the reference taken before the write
  // now reports a value too.
  list->setAt(rc, 0, parsedValue(ZEMDC_INT32, u"5"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(field.text(), u"5");
  EXPECT_TRUE(added->hasActualValue());
}

TEST_F(ListTest, AnItemBeyondTheEndCannotBeWritten) {
  field = TextField(u"1 2 3");
  ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
  VobRc rc;
  // The item is fetched while the list still has three entries, so that it is left past the end
  // when setLen cuts the list to one.
  ZemDcObjectRef last = list->getAt(rc, 2, 0);
  list->setLen(1);
  EXPECT_EQ(field.text(), u"1");
  // Writing index 2 into a list of length 1 would leave index 1 without text, which a list of
  // tokens cannot express.
  static_cast<ZemDcXmlListItem*>(last.get())->setFieldText(rc, VobUniString(u"9"));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(rc.getMsg(), "Can't leave list item empty.");
  EXPECT_EQ(field.text(), u"1");
  // setLen cuts but does not extend: asking for 4 leaves the single item.
  list->setLen(4);
  EXPECT_EQ(list->getLen(), 1u);
}

TEST_F(ListTest, StringValueJoinsTheItemsOtherTypesGiveTheArray) {
  field = TextField(u"1   2");
  ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
  VobRc rc;
  ZemDcObjectRef joined = handler->getValue(rc, &field, ZEMDC_STRING, 0);
  ASSERT_TRUE(joined) << rc.getMsg();
  EXPECT_EQ(joined->getClassId(), ZEMDC_STRING);
  EXPECT_EQ(stringOf(joined), u"1 2");
  // With no particular type asked for, the handler returns the very array object it gave before,
  // not a new one.
  EXPECT_EQ(handler->getValue(rc, &field, ZEMDC_NONE, 0).get(),
            static_cast<ZemDcObject*>(list.get()));
}

TEST_F(ListTest, ItemsConvertThroughTheItemHandler) {
  field = TextField(u"5 6");
  ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
  VobRc rc;
  ZemDcObjectRef item = list->getAt(rc, 1, 0);
  EXPECT_EQ(&item->getComplexType(), &types.info(u"int").getComplexType(FT::FT_LIST_ITEM));
  ZemDcRef<ZemDcInt32> number(rc, item);
  ASSERT_TRUE(number) << rc.getMsg();
  EXPECT_EQ(number->getInt32(), 6);
  // A clone is a plain int value, no longer an item tied to the list.
  ZemDcObjectRef copy = item->clone(VobFastHeapRef(), 0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getClassId(), ZEMDC_INT32);
}

// The rows of an 8-byte binary table a schema holds as a list of doubles:
// each item asked for as a 64-bit integer is the integer its text writes,
// as an element of the type gives it, not the double nearest to it.
TEST_F(ListTest, DoubleItemsAskedForAsSixtyFourBitIntegers) {
  // The values are chosen to expose a detour through double: 9007199254740993 is 2^53 + 1, whose
  // nearest double ends in 992, and 18446744073709551615 would round up to 2^64, beyond the
  // unsigned range.
  const struct {
    ZemDcTypeId type;
    const char* value;  // trace form, or the error's message
    bool ok;
  } items[] = {
      {ZEMDC_INT64, "Int64(123456789012345678)", true},
      {ZEMDC_UINT64, "UInt64(18446744073709551615)", true},
      {ZEMDC_INT64, "Int64(-9007199254740993)", true},
      {ZEMDC_INT64, "Int64(9007199254740993)", true},
      {ZEMDC_INT64, "Number 1.5 does not fit Int64.", false},
      {ZEMDC_UINT64, "UInt64(5)", true},
  };
  field = TextField(
      u"123456789012345678 18446744073709551615 -9007199254740993 9.007199254740993E15 1.5 5.0E0");
  ZemDcRef<ZemDcArray> list = arrayOf(u"doubles");
  ASSERT_EQ(list->getLen(), std::size(items));
  for (uint32_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(i);
    // A fresh rc for each item keeps the expected failure of 1.5 from spilling into the next one.
    VobRc rc;
    ZemDcObjectRef item = list->getAt(rc, i, 0);
    ASSERT_TRUE(item) << rc.getMsg();
    ZemDcObjectRef read = item->getObjectOfType(rc, items[i].type, 0, VobFastHeapRef());
    if (items[i].ok) {
      ASSERT_TRUE(read) << rc.getMsg();
      EXPECT_EQ(zemDcTraceForm(*read), items[i].value);
    } else {
      EXPECT_FALSE(read);
      EXPECT_NE(std::string(rc.getMsg() ? rc.getMsg() : "").find(items[i].value), std::string::npos)
          << rc.getMsg();
    }
  }
}

TEST_F(ListTest, ItemsOutliveTheirHandlerDetached) {
  field = TextField(u"5 6");
  ZemDcObjectRef item;
  {
    // The inner scope drops the array reference, so that after the handler is released only the
    // item itself is still held.
    ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
    VobRc rc;
    item = list->getAt(rc, 0, 0);
  }
  handler = ZemDcXmlTypeHandlerRef();
  VobRc rc;
  EXPECT_FALSE(item->getObjectOfType(rc, ZEMDC_INT32, 0, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_FIELD));
  EXPECT_STREQ(rc.getMsg(), "Invalid list item.");
  EXPECT_FALSE(item->hasActualValue());
  EXPECT_FALSE(item->clone(VobFastHeapRef(), 0));
}

TEST_F(ListTest, ResetReadsTheTextAgain) {
  field = TextField(u"1 2");
  ZemDcRef<ZemDcArray> list = arrayOf(u"ints");
  EXPECT_EQ(list->getLen(), 2u);
  VobRc rc;
  // The text is changed without the handler's knowledge, so the array keeps its two items until
  // reset makes it read the text again.
  field.setFieldText(rc, VobUniString(u"1 2 3"));
  EXPECT_EQ(list->getLen(), 2u);
  handler->reset();
  EXPECT_EQ(list->getLen(), 3u);
}

TEST_F(ListTest, ListTypeInformation) {
  auto& ints = dynamic_cast<ZemDcXmlListTypeInfo&>(types.info(u"ints"));
  EXPECT_EQ(&ints.getItemTypeInfo(), &types.info(u"int"));
  const ZemDcComplexType& value = ints.getValueComplexType();
  EXPECT_EQ(value.getType(), ZEMDC_ARRAY);
  EXPECT_EQ(value.getValueType(), ZEMDC_ARRAY);
  // Type objects are compared by address: the list must refer to the item type's own object, not
  // an equal copy.
  EXPECT_EQ(value.getArrayElementType(), &types.info(u"int").getValueComplexType());
  EXPECT_EQ(idsOf(value.getSupportedTypes()), (std::vector<int>{ZEMDC_ARRAY}));
  EXPECT_EQ(idsOf(value.getConvertToTypes()), (std::vector<int>{ZEMDC_STRING}));
  EXPECT_EQ(idsOf(value.getCanSetTypes()), (std::vector<int>{ZEMDC_ARRAY, ZEMDC_STRING}));
  EXPECT_EQ(idsOf(ints.getComplexType(FT::FT_SINGLE_ELEM).getCanSetTypes()),
            (std::vector<int>{ZEMDC_XMLELEM, ZEMDC_ARRAY, ZEMDC_STRING}));
  EXPECT_FALSE(ints.isVariableType());
  EXPECT_EQ(types.info(u"pair").getArrayLenRange(), ZemUtRange(2, 2));

  VobRc rc;
  ZemDcObjectRef parsed = ints.parseValue(rc, VobUniString(u"3 4"), 0);
  ASSERT_TRUE(parsed) << rc.getMsg();
  EXPECT_EQ(static_cast<ZemDcArray*>(parsed->cast(ZEMDC_ARRAY))->getLen(), 2u);
  // Parsing gives no partial result: one bad token makes the whole value null, unlike setting a
  // text into a field.
  EXPECT_FALSE(ints.parseValue(rc, VobUniString(u"3 four"), 0));
  EXPECT_NE(rc.getRc(), 0);
}

// Three items is the default, cut to two by the fixed length of "pair". For "many", 1024 one-digit
// items and 1023 blanks give 2047 characters.
TEST_F(ListTest, SamplesHoldThreeItemsWithinTheLengthFacets) {
  int32_t counter = 0;
  EXPECT_EQ(types.info(u"ints").getSampleValue(VobUniString(u"n"), counter),
            VobUniString(u"1 1 1"));
  EXPECT_EQ(types.info(u"pair").getSampleValue(VobUniString(u"n"), counter), VobUniString(u"1 1"));
  EXPECT_EQ(types.info(u"words").getSampleValue(VobUniString(u"w"), counter),
            VobUniString(u"__w__ __w__ __w__"));
  // A huge minimum stops at the sample limit of 1024 items.
  EXPECT_EQ(types.info(u"many").getSampleValue(VobUniString(u"n"), counter).length(), 2047u);
}

}  // namespace
