/*
 * Follows a request for another type through getObjectOfType: a cast is enough where the object
 * already is of that type, otherwise the text form, the supported value of a field or a conversion
 * is tried. Failures come back as a code and message on the return code with an empty handle, and
 * the tests pin which code wins when several attempts fail. The last test covers the opposite
 * direction, where zemThrowRc functions turn a return code back into a raised error.
 */
#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/conversion.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kUnsupported =
    "Requested type(s) is not supported by the object and conversion cannot be done.";

TEST(GetObjectOfType, CastGivesTheObjectItself) {
  ZemDcRef<ZemDcString> text = str("abc");
  for (ZemDcTypeId wanted : {ZEMDC_STRING, ZEMDC_COMPARABLE}) {
    // NO_TO_STRING does no harm here, since a cast needs no text form.
    VobRc rc;
    ZemDcObjectRef got =
        text->getObjectOfType(rc, wanted, ZemDcOptions::NO_TO_STRING, VobFastHeapRef());
    // Both sides are brought to the root class, because the address of a base part may differ from
    // that of the whole object.
    EXPECT_EQ(got.get(), static_cast<ZemDcObject*>(text.get()));
    EXPECT_EQ(rc.getRc(), 0);
  }
}

TEST(GetObjectOfType, TextFormUnlessDisabled) {
  ZemDcRef<FakeValue> number = fake(ZEMDC_INT32, "42");
  VobRc rc;
  EXPECT_FALSE(
      number->getObjectOfType(rc, ZEMDC_STRING, ZemDcOptions::NO_TO_STRING, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), 20019);
  EXPECT_STREQ(rc.getMsg(), "Conversion to string is disabled.");
  // The same object without the option gives its text, so the option alone caused the refusal.
  EXPECT_EQ(textOf(number), "42");
}

TEST(GetObjectOfType, NoConvertRefusesConversion) {
  ZemDcRef<FakeValue> number = fake(ZEMDC_INT32, "42");
  VobRc rc;
  EXPECT_FALSE(
      number->getObjectOfType(rc, ZEMDC_DOUBLE, ZemDcOptions::NO_CONVERT, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), 20019);
  EXPECT_STREQ(rc.getMsg(), kUnsupported);
  // The refusal comes before convert is called, so the script has recorded nothing.
  EXPECT_TRUE(number->converted.empty());
}

TEST(GetObjectOfType, HelperApiRulesNarrowConversions) {
  ZemDcRef<FakeValue> dbl = fake(ZEMDC_DOUBLE, "1.5");
  ZemDcRef<FakeValue> result = fake(ZEMDC_INT32, "1");
  // The script returns the same object for any requested type; the test only looks at whether the
  // rules let the request through.
  dbl->converter = [&](VobRc&, ZemDcTypeId) { return ZemDcObjectRef(result); };
  VobRc rc;
  EXPECT_TRUE(dbl->getObjectOfType(rc, ZEMDC_INT32, 0, VobFastHeapRef()));
  // Double to Int32 is allowed in general but not under MH_API, while Double to Decimal remains
  // allowed under both.
  EXPECT_FALSE(dbl->getObjectOfType(rc, ZEMDC_INT32, ZemDcOptions::MH_API, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), 20019);
  rc.setOk();
  EXPECT_TRUE(dbl->getObjectOfType(rc, ZEMDC_DECIMAL, ZemDcOptions::MH_API, VobFastHeapRef()));
}

TEST(GetObjectOfType, SupportedValueOfAField) {
  ZemDcRef<FakeField> f = field({14});
  VobRc rc;
  // Int32 is a Number, so the supported type 14 can serve the request. The field is asked for the
  // wanted id, ZEMDC_NUMBER, and not for 14; an empty answer becomes 20204.
  EXPECT_FALSE(f->getObjectOfType(rc, ZEMDC_NUMBER, 0, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), 20204);
  EXPECT_STREQ(rc.getMsg(), "Field is empty.");
  ASSERT_EQ(f->asked.size(), 1u);
  EXPECT_EQ(f->asked[0], ZEMDC_NUMBER);
  f->value = fake(ZEMDC_INT32, "7");
  rc.setOk();
  EXPECT_EQ(textOf(f), "7");  // the text form of its first supported type
}

TEST(GetObjectOfType, ListTriesEachConversionThenSummarises) {
  ZemDcRef<FakeValue> number = fake(ZEMDC_INT32, "1");
  number->converter = [](VobRc& rc, ZemDcTypeId) {
    rc.setRc(20202, VobStaticString{"inner"});
    return ZemDcObjectRef();
  };
  VobRc rc;
  EXPECT_FALSE(number->getObjectOfType(rc, idList({12, 22}), 0, VobFastHeapRef()));
  // Both 12 and 22 are tried. With more than one failed attempt the script's "inner" gives way to
  // the general message.
  EXPECT_EQ(number->converted.size(), 2u);
  EXPECT_EQ(rc.getRc(), 20202);
  EXPECT_STREQ(rc.getMsg(), "Conversion failed.");

  ZemDcRef<FakeValue> once = fake(ZEMDC_INT32, "1");
  once->converter = [](VobRc& rc, ZemDcTypeId) {
    rc.setRc(20201, VobStaticString{"own failure"});
    return ZemDcObjectRef();
  };
  VobRc single;
  // With only one conversion to try in the list, its own code and message are kept, as they say
  // more than a summary would.
  EXPECT_FALSE(once->getObjectOfType(single, idList({12, 8}), 0, VobFastHeapRef()));
  EXPECT_EQ(single.getRc(), 20201);
  EXPECT_STREQ(single.getMsg(), "own failure");

  ZemDcRef<FakeValue> second = fake(ZEMDC_INT32, "1");
  ZemDcRef<FakeValue> made = fake(ZEMDC_DOUBLE, "1.0");
  second->converter = [&](VobRc& rc, ZemDcTypeId type) {
    if (type == ZEMDC_INT64) {
      rc.setRc(20202, VobStaticString{"no"});
      return ZemDcObjectRef();
    }
    // The failure of the Int64 attempt must not leak into the next one, or a successful result
    // would come with an error code.
    EXPECT_EQ(rc.getRc(), 0);  // cleared before the second attempt
    return ZemDcObjectRef(made);
  };
  VobRc ok;
  EXPECT_EQ(second->getObjectOfType(ok, idList({12, 22}), 0, VobFastHeapRef()).get(),
            static_cast<ZemDcObject*>(made.get()));
  EXPECT_EQ(ok.getRc(), 0);
}

TEST(GetObjectOfType, ConvertsThroughTheSupportedValue) {
  ZemDcRef<FakeField> f = field({14});
  ZemDcRef<FakeValue> held = fake(ZEMDC_INT32, "3");
  ZemDcRef<FakeValue> made = fake(ZEMDC_DOUBLE, "3.0");
  // The field has no conversion of its own: the held Int32 is fetched first and its converter
  // makes the Double.
  held->converter = [&](VobRc&, ZemDcTypeId type) {
    return type == ZEMDC_DOUBLE ? ZemDcObjectRef(made) : ZemDcObjectRef();
  };
  f->value = held;
  VobRc rc;
  EXPECT_EQ(f->getObjectOfType(rc, ZEMDC_DOUBLE, 0, VobFastHeapRef()).get(),
            static_cast<ZemDcObject*>(made.get()));
  // The list form skips 8, which Int32 cannot become, and succeeds with 22.
  EXPECT_EQ(f->getObjectOfType(rc, idList({8, 22}), 0, VobFastHeapRef()).get(),
            static_cast<ZemDcObject*>(made.get()));
  EXPECT_EQ(rc.getRc(), 0);
  VobRc refused;
  // Neither 8 nor 9 is a possible target, so nothing is attempted and the code is 20019.
  EXPECT_FALSE(f->getObjectOfType(refused, idList({8, 9}), 0, VobFastHeapRef()));
  EXPECT_EQ(refused.getRc(), 20019);
  VobRc failing;
  // Here 12 and 13 are possible targets, but the script returns an empty handle without setting a
  // code, and the caller still has to see a failure: 20202.
  EXPECT_FALSE(f->getObjectOfType(failing, idList({12, 13}), 0, VobFastHeapRef()));
  EXPECT_EQ(failing.getRc(), 20202);
  EXPECT_STREQ(failing.getMsg(), "Conversion failed.");
}

TEST(GetObjectOfType, ListOfOneIsTheSingleForm) {
  ZemDcRef<FakeValue> number = fake(ZEMDC_INT32, "1");
  VobRc a, b;
  number->getObjectOfType(a, ZEMDC_STRING, ZemDcOptions::NO_TO_STRING, VobFastHeapRef());
  // A list with one entry must be indistinguishable from the plain id, down to the message.
  number->getObjectOfType(b, idList({7}), ZemDcOptions::NO_TO_STRING, VobFastHeapRef());
  EXPECT_EQ(a.getRc(), b.getRc());
  EXPECT_STREQ(a.getMsg(), b.getMsg());
}

TEST(GetObjectOfType, NullReturnCodeGetsTheCodeAlone) {
  ZemDcRef<FakeValue> number = fake(ZEMDC_INT32, "1");
  VobNullRc rc;
  EXPECT_FALSE(number->getObjectOfType(rc, ZEMDC_BINARY, 0, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), 20019);
  // A return code of the null kind keeps no message, so only the number can be checked.
  EXPECT_STREQ(rc.getMsg(), "");
}

TEST(GetObjectOfType, RaisedErrorsBecomeResultsExceptChecks) {
  ZemDcRef<FakeValue> number = fake(ZEMDC_INT32, "1");
  // An error raised inside a conversion is caught and its code and detail go to the return code;
  // the error object itself is not attached.
  number->converter = [](VobRc&, ZemDcTypeId) { return raiseFull(20201, "cannot do it"); };
  VobRc rc;
  EXPECT_FALSE(number->getObjectOfType(rc, ZEMDC_DOUBLE, 0, VobFastHeapRef()));
  EXPECT_EQ(rc.getRc(), 20201);
  EXPECT_STREQ(rc.getMsg(), "cannot do it");
  EXPECT_EQ(rc.getErrorObj(), nullptr);

  // A failed internal check is no conversion result, so it passes through to the caller as a
  // raised error with code 21020.
  number->converter = [](VobRc&, ZemDcTypeId) -> ZemDcObjectRef { zemThrowCheck("x", 1, "here"); };
  VobRc check;
  EXPECT_EQ(raised([&] {
              number->getObjectOfType(check, ZEMDC_DOUBLE, 0, VobFastHeapRef());
            }).getReturnCode(),
            21020u);
}

TEST(ZemThrowRc, RaisesTheHeldErrorOrOneOfTheLayer) {
  VobRc plain;
  plain.setRc(20202, VobStaticString{"Conversion failed."});
  const struct {
    void (*raise)(const VobRc&);
    uint32_t layer;
  } cases[] = {{zemThrowRcCore, 112}, {zemThrowRcConv, 110}, {zemThrowRcHf, 111}};
  // With only a code and message held, a new error is raised, and its layer number is the one of
  // the function called.
  for (const auto& c : cases) {
    VobErrorFull error = raised([&] { c.raise(plain); });
    EXPECT_EQ(error.getReturnCode(), 20202u);
    EXPECT_EQ(error.getFailedLayer(), c.layer);
    EXPECT_EQ(error.getErrString(), "Conversion failed.");
  }
  VobRc held;
  VobErrorFull original(20210, "ZEMRC_INVALID_DATETIME", 112, "ZEMOP_CORE", 0, nullptr, 0,
                        VobError::ERROR, 7, "f", "", "x", "", "held", nullptr);
  held.setErrorObj(original);
  // An error object held by the return code is raised as it is: the layer stays 112 although
  // zemThrowRcConv would give 110 to a new error.
  VobErrorFull thrown = raised([&] { zemThrowRcConv(held); });
  EXPECT_EQ(thrown.getReturnCode(), 20210u);
  EXPECT_EQ(thrown.getFailedLayer(), 112u);
}

}  // namespace
