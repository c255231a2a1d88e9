/*
 * Checks the conversions between numbers and zoned or packed bytes under a COBOL picture. The
 * fixture's convert binds with the picture as a literal, keeps the callable and then runs it on
 * the value, so a test can also look at the descriptor that binding produced. Failures at binding
 * are expected with code 20001 and failures on the data with 20002. Tests that go on after a
 * failure reset rc, which the calls share.
 */
#include <gtest/gtest.h>

#include "builtins/cobol_number_funcs.h"
#include "builtins/tests/builtin_test_support.h"

namespace {

class CobolNumbers : public BuiltinCall {
 protected:
  // Binds with literal pattern (and sign position) the way the compiler
  // does, then runs the bound call on the value.
  ZemDcObjectRef convert(const char* name, const ZemDcObjectRef& value,
                         std::vector<ZemDcObjectRef> literals) {
    std::vector<ZemDcTypeId> types{value->getClassId()};
    // The value's place is null while binding, which marks it as no literal; the real value is
    // filled in just before the call.
    std::vector<ZemDcObjectRef> args{ZemDcObjectRef()};
    for (const ZemDcObjectRef& literal : literals) {
      types.push_back(ZEMDC_STRING);
      args.push_back(literal);
    }
    ZemMpCallableRef callable = bindAtCompileTime(name, types, args);
    if (!callable) return ZemDcObjectRef();
    // Kept so that lastDescriptor can read the bound descriptor after convert returns.
    lastCall = callable;
    args[0] = value;
    ZemMpFunction* function = registry().findFunction(rc, VobUniString(name), false, false);
    return callable->call(rc, *function, vm, static_cast<int32_t>(args.size()), args.data(), false);
  }
  const ZemCblDecimal& lastDescriptor() const {
    // The cast is unchecked, so a convert of one of the number functions must have bound before
    // this is used.
    return static_cast<ZemMpCblNumCall*>(lastCall.get())->getDescriptor();
  }
  ZemMpCallableRef lastCall;
};

// S9(3)V99 has five digits and the point takes no space. The digits 12345 and the half-byte D for
// minus fill three bytes: 12 34 5D.
TEST_F(CobolNumbers, PackedThereAndBack) {
  const ZemDcObjectRef packed =
      convert("numberToPacked", zemTestDecimal(u"-123.45"), {zemTestString(u"S9(3)V99")});
  ASSERT_TRUE(packed) << failure();
  EXPECT_EQ(zemTestBytes(packed), (std::vector<uint8_t>{0x12, 0x34, 0x5d}));
  const ZemDcObjectRef number = convert("packedToNumber", packed, {zemTestString(u"S9(3)V99")});
  ASSERT_TRUE(number) << failure();
  EXPECT_EQ(zemTestText(number), "-123.45");
}

// By default the sign shares a byte with a digit, so S99 takes two bytes; a separate trailing sign
// adds a third. Reading back needs the same sign position as writing.
TEST_F(CobolNumbers, ZonedWithAndWithoutSignPosition) {
  const ZemDcObjectRef value = zemTestDecimal(u"-12");
  const ZemDcObjectRef trailing = convert("numberToZoned", value, {zemTestString(u"S99")});
  ASSERT_TRUE(trailing) << failure();
  EXPECT_EQ(zemTestBytes(trailing).size(), 2u);
  const ZemDcObjectRef separate = convert(
      "numberToZoned", value, {zemTestString(u"S99"), zemTestString(u"SIGN_TRAILING_SEPARATE")});
  ASSERT_TRUE(separate) << failure();
  EXPECT_EQ(lastDescriptor().getSign(), ZemCblDecimal::SIGN_TRAILING_SEPARATE);
  EXPECT_EQ(lastDescriptor().getType(), ZemCblDecimal::TYPE_ZONED);
  EXPECT_EQ(zemTestBytes(separate).size(), 3u);
  const ZemDcObjectRef back = convert(
      "zonedToNumber", separate, {zemTestString(u"S99"), zemTestString(u"SIGN_TRAILING_SEPARATE")});
  EXPECT_EQ(zemTestText(back), "-12");
}

TEST_F(CobolNumbers, BindFailures) {
  EXPECT_FALSE(convert("numberToZoned", zemTestDecimal(u"1"),
                       {zemTestString(u"S99"), zemTestString(u"sign_none")}));
  EXPECT_EQ(failure(), "20001 Invalid signPosition constant: 'sign_none'.");
  rc.setOk();
  EXPECT_FALSE(convert("numberToPacked", zemTestDecimal(u"1"), {zemTestString(u"9X9")}));
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Invalid pattern '9X9'. ", 0), 0u) << failure();
  // Some reason must follow the prefix, but its wording is left open.
  EXPECT_GT(std::string(rc.getMsg()).size(), std::string("Invalid pattern '9X9'. ").size());
  EXPECT_EQ(rc.getRc(), 20001);
}

// Both pictures are valid and bind; it is the data that fails. In the second case the five digits
// of 12345 do not fit the three of 9(3).
TEST_F(CobolNumbers, RunFailures) {
  EXPECT_FALSE(convert("zonedToNumber", zemTestBinary({0x41, 0x42}), {zemTestString(u"99")}));
  EXPECT_EQ(rc.getRc(), 20002) << failure();
  rc.setOk();
  EXPECT_FALSE(convert("numberToPacked", zemTestDecimal(u"12345"), {zemTestString(u"9(3)")}));
  EXPECT_EQ(rc.getRc(), 20002) << failure();
}

// The functions read and write packed fields as the records hold them: a
// B or D sign is a minus also in an unsigned field, an even count's first
// half-byte is not looked at, and an unsigned field takes no minus, not
// even of a value that rounds to zero.
TEST_F(CobolNumbers, PackedFieldsAsRecordsHoldThem) {
  // In 12 39 the last half-byte is 9, a digit where the sign belongs, so the field is refused.
  // S9(4) needs four digits and a sign, five half-bytes in three bytes, which leaves the first one
  // spare: 01 23 4C and 91 23 4C both read as 1234.
  const struct {
    ZemDcObjectRef bytes;
    const char16_t* picture;
    const char* number;  // null: refused
  } reads[] = {
      {zemTestBinary({0x12, 0x3F}), u"9(3)", "123"},
      {zemTestBinary({0x12, 0x3D}), u"9(3)", "-123"},
      {zemTestBinary({0x12, 0x39}), u"9(3)", nullptr},
      {zemTestBinary({0x01, 0x23, 0x4C}), u"S9(4)", "1234"},
      {zemTestBinary({0x91, 0x23, 0x4C}), u"S9(4)", "1234"},
  };
  for (const auto& c : reads) {
    rc.setOk();
    const ZemDcObjectRef number = convert("packedToNumber", c.bytes, {zemTestString(c.picture)});
    if (c.number) {
      ASSERT_TRUE(number) << failure();
      EXPECT_EQ(zemTestText(number), c.number);
    } else {
      EXPECT_FALSE(number);
      EXPECT_EQ(rc.getRc(), 20002) << failure();
    }
  }
  // At two decimals -0.001 becomes zero. The signed picture then writes 00 0C, three zero digits
  // with a plus sign, while the unsigned one refuses the value because it came in negative.
  const struct {
    const char16_t* number;
    const char16_t* picture;
    std::vector<uint8_t> bytes;  // empty: refused
  } writes[] = {
      {u"123", u"9(3)", {0x12, 0x3F}},
      {u"-123", u"9(3)", {}},
      {u"-0.001", u"9V99", {}},
      {u"-0.001", u"S9V99", {0x00, 0x0C}},
  };
  for (const auto& c : writes) {
    rc.setOk();
    const ZemDcObjectRef packed =
        convert("numberToPacked", zemTestDecimal(c.number), {zemTestString(c.picture)});
    if (!c.bytes.empty()) {
      ASSERT_TRUE(packed) << failure();
      EXPECT_EQ(zemTestBytes(packed), c.bytes);
    } else {
      EXPECT_FALSE(packed);
      EXPECT_EQ(rc.getRc(), 20002) << failure();
    }
  }
}

// With no literal pattern the compile-time bind gives no callable and no error, which leaves the
// binding to run time. Picture 9 packs into one byte with the digit in the upper half, hence the
// shift by four.
TEST_F(CobolNumbers, APatternHeldInAVariableBindsAtRunTime) {
  EXPECT_FALSE(bindAtCompileTime("numberToPacked", {ZEMDC_DECIMAL, ZEMDC_STRING}, {}));
  EXPECT_TRUE(rc.isOk()) << failure();
  const ZemDcObjectRef packed = call("numberToPacked", {zemTestDecimal(u"5"), zemTestString(u"9")});
  ASSERT_EQ(zemTestBytes(packed).size(), 1u) << failure();
  EXPECT_EQ(zemTestBytes(packed)[0] >> 4, 5);
  EXPECT_EQ(zemTestText(call("packedToNumber", {packed, zemTestString(u"9")})), "5");
}

}  // namespace
