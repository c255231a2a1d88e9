/*
 * Tests reading a value from text when the type is chosen at run time by its id. It checks that
 * each id tried reaches a fitting reader, that types with no text form are refused, and that a
 * reader's own error message survives.
 */
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "zemdata/bool_value.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {

ZemDcRef<ZemDcValue> read(VobRc& rc, ZemDcTypeId type, const char* text) {
  return ZemDcValue::fromString(rc, VobFastHeapRef(), type, VobUniString(text), 0);
}

TEST(ZemDcValue, FromStringByTypeId) {
  VobRc rc;
  ZemDcRef<ZemDcValue> yes = read(rc, ZEMDC_BOOLEAN, "1");
  // Both sides become object references first, so that pointers of the same type are compared.
  EXPECT_EQ(ZemDcObjectRef(yes).get(), ZemDcObjectRef(ZemDcBool::get(true)).get());
  EXPECT_EQ(textOf(read(rc, ZEMDC_STRING, " as is ")), " as is ");
  EXPECT_EQ(ZemDcObjectRef(read(rc, ZEMDC_INT8, "127"))->getClassId(), ZEMDC_INT8);
  // Binary text is trimmed and printed in upper case, while the string above keeps its blanks.
  EXPECT_EQ(textOf(read(rc, ZEMDC_BINARY, " 0aFF ")), "0AFF");
  // The base id leaves the choice to the text: a year and month give the year-month type.
  EXPECT_EQ(ZemDcObjectRef(read(rc, ZEMDC_GBASE, "2004-05"))->getClassId(), ZEMDC_GYEARMONTH);
  EXPECT_FALSE(rc.isError());
}

TEST(ZemDcValue, TypesWithoutTextForm) {
  const struct {
    ZemDcTypeId type;
    const char* message;
  } cases[] = {{ZEMDC_ARRAY, "Can not create Array from a string."},
               {ZEMDC_NONE, "Can not create NONE from a string."}};
  for (const auto& c : cases) {
    VobRc rc;
    EXPECT_FALSE(read(rc, c.type, "x"));
    EXPECT_EQ(rc.getRc(), ZEMRC_CONVERSION_FAILED);
    EXPECT_STREQ(rc.getMsg(), c.message);
    // The refusal code must come back even when the return code stores no message.
    VobNullRc codeOnly;
    EXPECT_FALSE(read(codeOnly, c.type, "x"));
    EXPECT_EQ(codeOnly.getRc(), ZEMRC_CONVERSION_FAILED);
  }
  // Through a string's conversion only the refusal code comes back.
  VobNullRc rc;
  EXPECT_FALSE(str("x")->getObjectOfType(rc, ZEMDC_OBJECTARRAY, 0, VobFastHeapRef()));
}

TEST(ZemDcValue, ParserFailureKeepsItsOwnMessage) {
  VobRc rc;
  EXPECT_FALSE(read(rc, ZEMDC_INT8, "abc"));
  EXPECT_STREQ(rc.getMsg(), "String contains an invalid number: abc.");
}

}  // namespace
