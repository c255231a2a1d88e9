// Built-ins, value types and members called from expression text: parsed,
// compiled (bound at compile time where the arguments allow) and run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "builtins/tests/builtin_test_support.h"
#include "zemconv/map_cache.h"

namespace {

// These expressions look nothing up in a cache.
class NoLookups : public ZemMapCacheIntf {
 public:
  // The lookups throw, so an expression that unexpectedly needs the cache cannot pass unnoticed.
  ZemCachedMapPtr getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) override {
    throw std::logic_error("map requested");
  }
  ZemCachedFmtPtr getFormat(const VobId&, const VobDataDef*) override {
    throw std::logic_error("format requested");
  }
  VobRepInterface& getRep() override { throw std::logic_error("repository requested"); }
  bool isRuntimeCache() override { return true; }
};

class CompiledCalls : public BuiltinCall {
 protected:
  std::string run(const char16_t* text) {
    // runText reads rc after compiling, so an error left by the previous expression would be taken
    // for a compile failure of this one.
    rc.setOk();
    return runText(cache, text);
  }
  static bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
  }

  NoLookups cache;
};

// implicitDec(-0.5, 3) gives "500" without a sign, and explicitDec puts the point and the minus
// back. The scale error is looked for in two pieces: the outer message with the position in the
// text, and the function's own message on a line within it.
TEST_F(CompiledCalls, BuiltinFunctions) {
  EXPECT_EQ(run(u"explicitDec(\" 12345 \", 2, \"-\")"), "-123.45");
  EXPECT_EQ(run(u"implicitDec(123.45, 2)"), "12345");
  EXPECT_EQ(run(u"explicitDec(implicitDec(-0.5, 3), 3, \"-\")"), "-0.5");
  const std::string scale = run(u"explicitDec(\"12345\", 6, \"+\")");
  EXPECT_TRUE(contains(scale, "run: Expression evaluation failed L:1 C:1") &&
              contains(scale, "\nScale is invalid: 6 .\n"))
      << scale;
  EXPECT_EQ(run(u"string(binary(\"01ab\", \"HEX\"), \"SPACED_NUMBERS\")"), "0x01 0xab");
  EXPECT_EQ(run(u"string(datetime(2004, 10, 7, 3))"), "2004-10-07T03:00:00.000");
  EXPECT_EQ(run(u"mseconds(time(1, 2, 3, 250))"), "250");
  // 1000 milliseconds are counted as 1000000000 nanoseconds, which is why the message speaks of
  // nanoseconds.
  EXPECT_TRUE(contains(run(u"time(1, 2, 3, 1000)"), "Invalid nanoseconds: 1000000000."));
  EXPECT_TRUE(contains(run(u"datetime(2004, 10, 7)"),
                       "No overloaded functions match the passed parameters."));
  EXPECT_EQ(run(u"year(NOTHING)"), "NOTHING");
}

// A unary minus takes the whole product after it, as a binary minus
// would: 8 / -2 * 2 is 8 / -(2 * 2).
TEST_F(CompiledCalls, UnaryMinusBindsLikeBinaryMinus) {
  EXPECT_EQ(run(u"8 / -2 * 2"), "-2.0E0");
  // The parentheses end the reach of the minus, so the operators go left to right: 8 / -2 is -4,
  // times 2 is -8.
  EXPECT_EQ(run(u"8 / (-2) * 2"), "-8.0E0");
}

TEST_F(CompiledCalls, ValueTypesAndMembers) {
  const std::string leap = run(u"Time(23, 59, 60.0)");
  EXPECT_TRUE(contains(leap, "Second is greater than 60: 60.")) << leap;
  // Index 3 equals the length of "abc" and is already out of bounds.
  const std::string substr = run(u"\"abc\".substr(3)");
  EXPECT_TRUE(contains(substr, "Index in string is out of bounds: ")) << substr;
  // A negative end counts from the back, so -1 leaves off the last character.
  EXPECT_EQ(run(u"\"abcdef\".slice(1, -1)"), "bcde");
  EXPECT_EQ(run(u"String(TimeZone(\"-\", 5, 30).hours())"), "5");
  EXPECT_EQ(run(u"QName(\"x:item\", \"urn:x\").localPart()"), "item");
  // string exists as a function but not as a member, and the two kinds of name are looked up
  // separately.
  EXPECT_TRUE(contains(run(u"\"abc\".string()"), "Unknown method 'string.'"));
}

TEST_F(CompiledCalls, ZonedAndPackedBindWhenCompiled) {
  EXPECT_EQ(
      run(u"packedToNumber(numberToPacked(Decimal(\"-123.45\"), \"S9(3)V99\"), \"S9(3)V99\")"),
      "-123.45");
  const std::string sign = run(u"numberToZoned(Decimal(\"1\"), \"S9\", \"sign_none\")");
  // The prefix shows that the literal sign position is rejected while compiling, before anything
  // runs.
  EXPECT_EQ(sign.rfind("compile: ", 0), 0u) << sign;
  EXPECT_TRUE(contains(sign, "Invalid signPosition constant: 'sign_none'.")) << sign;
}

}  // namespace
