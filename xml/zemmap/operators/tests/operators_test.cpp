#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/registration.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "operators/operators.h"
#include "vobutil/rc.h"
#include "zemdata/array.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/date_time.h"
#include "zemdata/definition.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"

namespace {

ZemDcObjectRef text(const char16_t* value) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value));
}
ZemDcObjectRef integer(int32_t value) { return zemDcCreate<ZemDcInt32>(VobFastHeapRef(), value); }
ZemDcObjectRef binary(const char16_t* hex) {
  VobRc rc;
  return ZemDcBinary::fromString(rc, VobFastHeapRef(), VobUniString(hex), 0);
}
ZemDcObjectRef date(const char16_t* value) {
  VobRc rc;
  return ZemDcValue::fromString(rc, VobFastHeapRef(), ZEMDC_DATE, VobUniString(value), 0);
}
const ZemDcObjectRef kNothing;

// The print form of a result: its text, or "NOTHING".
std::string shown(const ZemDcObjectRef& value) {
  if (!value) return "NOTHING";
  VobRc rc;
  ZemDcRef<ZemDcString> textForm(rc, value);
  return textForm ? textForm->getString().toString() : "?";
}

class Operators : public testing::Test {
 protected:
  // Binds at run time and calls, as a call operation does.
  ZemDcObjectRef run(ZemMpFunction* op, std::vector<ZemDcObjectRef> values) {
    EXPECT_NE(op, nullptr);
    ZemMpCallInfo info;
    info.count = static_cast<int32_t>(values.size());
    info.values = values.data();
    info.vm = &vm;
    ZemMpCallableRef callable = op->bind(rc, info);
    if (!callable) return ZemDcObjectRef();
    return callable->call(rc, *op, vm, info.count, values.data(), true);
  }
  ZemDcObjectRef binaryOp(int code, ZemDcObjectRef left, ZemDcObjectRef right) {
    return run(registry.getBinaryOperator(code), {left, right});
  }

  const ZemMpFuncRegistry& registry = zemMpGetFuncRegistry();
  VobRc rc;
  ZemMpVm vm{VobFastHeapRef(), rc};
};

TEST_F(Operators, PlusPicksTheMemberOfTheOperandTypes) {
  EXPECT_EQ(shown(binaryOp(3, text(u"ab"), text(u"cd"))), "abcd");
  // Arithmetic is computed in double.
  EXPECT_EQ(shown(binaryOp(3, integer(2), integer(40))), "4.2E1");
  const ZemDcObjectRef bytes = binaryOp(3, binary(u"01AB"), binary(u"CD"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->getClassId(), ZEMDC_BINARY);
  EXPECT_EQ(ZemDcRef<ZemDcBinary>(bytes)->getDataLen(), 3u);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
}

TEST_F(Operators, ArithmeticBitsAndUnaries) {
  struct Case {
    int code;
    int32_t left, right;
    const char* expected;
  } const cases[] = {
      {0, 6, 7, "4.2E1"}, {1, 7, 2, "3.5E0"}, {2, 7, 4, "3.0E0"}, {4, 2, 5, "-3.0E0"},
      {11, 12, 10, "8"},  {12, 12, 10, "6"},  {13, 12, 10, "14"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(binaryOp(c.code, integer(c.left), integer(c.right))), c.expected)
        << "code " << c.code;
  }
  EXPECT_EQ(shown(run(registry.getUnaryOperator(2), {integer(5)})), "-5");
  EXPECT_EQ(shown(run(registry.getUnaryOperator(3), {integer(5)})), "5");
  EXPECT_EQ(shown(run(registry.getUnaryOperator(1), {integer(0)})), "-1");
  EXPECT_EQ(shown(run(registry.getUnaryOperator(0), {ZemDcBool::get(true)})), "false");
  // An unsigned value has no negation of its own type.
  EXPECT_EQ(
      shown(run(registry.getUnaryOperator(2), {zemDcCreate<ZemDcUInt32>(VobFastHeapRef(), 7u)})),
      "-7.0E0");
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(shown(binaryOp(1, integer(1), integer(0))), "NOTHING");
  EXPECT_STREQ(rc.getMsg(), "Divide by 0.");
}

TEST_F(Operators, NothingOperandsSkipTheOperatorButReachComparisons) {
  EXPECT_EQ(shown(binaryOp(4, integer(5), kNothing)), "NOTHING");
  EXPECT_EQ(shown(run(registry.getUnaryOperator(0), {kNothing})), "NOTHING");
  struct Case {
    int code;
    ZemDcObjectRef left, right;
    const char* expected;
  } const cases[] = {
      {9, kNothing, kNothing, "true"},      {10, kNothing, integer(1), "true"},
      {5, kNothing, integer(1), "true"},    {7, integer(1), kNothing, "true"},
      {9, integer(3), integer(3), "true"},  {6, integer(3), integer(3), "true"},
      {8, integer(2), integer(3), "false"}, {10, text(u"a"), text(u"a"), "false"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(binaryOp(c.code, c.left, c.right)), c.expected) << "code " << c.code;
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
}

TEST_F(Operators, ComparabilityWhileBindingAndEvaluating) {
  auto* eq = static_cast<ZemMpCmpOp*>(registry.getBinaryOperator(9));
  const auto def = [](ZemDcTypeId id) { return ZemDcDefinition::get(id); };
  EXPECT_FALSE(eq->areComparable(*def(ZEMDC_DATE), *def(ZEMDC_BINARY)));
  EXPECT_TRUE(eq->areComparable(*def(ZEMDC_INT32), *def(ZEMDC_DOUBLE)));
  EXPECT_TRUE(eq->areComparable(*def(ZEMDC_NOTHING), *def(ZEMDC_BINARY)));
  EXPECT_TRUE(eq->areComparable(*def(ZEMDC_ANY), *def(ZEMDC_DATE)));

  EXPECT_EQ(shown(binaryOp(9, date(u"2004-10-07"), binary(u"01"))), "NOTHING");
  EXPECT_EQ(rc.getRc(), 20001);
  EXPECT_EQ(std::string(rc.getMsg()).find("Objects "), 0u) << rc.getMsg();
  EXPECT_NE(std::string(rc.getMsg()).find(" are not comparable."), std::string::npos);
}

TEST_F(Operators, IndexCountsFromZeroOutsideCompatibilityMode) {
  auto array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  array->setAt(rc, 0, text(u"first"), 0);
  array->setAt(rc, 1, text(u"second"), 0);
  EXPECT_EQ(shown(binaryOp(17, array, integer(0))), "first");
  EXPECT_EQ(shown(binaryOp(17, kNothing, integer(0))), "NOTHING");
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // "[*]" takes repeating XML elements only.
  EXPECT_EQ(shown(run(registry.getUnaryOperator(4), {ZemDcObjectRef(array)})), "NOTHING");
  EXPECT_EQ(rc.getRc(), 20002);
}

}  // namespace
