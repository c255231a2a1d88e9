// Conditions and expressions compiled over the stored record format
// ":conv:ID4" (one text field of 4 characters) of the conversion tests'
// LDIF directory, and the stored form of one value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "conv_fixture.h"
#include "expressions/expr_impl.h"
#include "vobutil/error.h"
#include "zemconv/bool_expr.h"
#include "zemconv/spi_expr.h"
#include "zemdata/bool_value.h"
#include "zemdata/string_value.h"
#include "zemphf/zem_access.h"
#include "zemphf/zem_message.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

const ZemStr kFormat(":conv:ID4", ZemStr::NATIVE);

ZemStr text(const char* value) { return ZemStr(value, ZemStr::NATIVE); }

// The code and the message (without its header line) of what the call raised.
template <typename Call>
std::pair<uint32_t, std::string> failure(Call call) {
  try {
    call();
  } catch (const VobError& error) {
    return {error.getReturnCode(), conv_test::messageOf(error)};
  }
  return {0, ""};
}

std::vector<unsigned char> stored(const ZemField& field) {
  ZemDataBuffer buffer;
  ZemSpiExpr::writeField(field, buffer);
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.getBuffer());
  return std::vector<unsigned char>(bytes, bytes + buffer.getDataLen());
}

ZemField value(const ZemDcObjectRef& object) { return ZemMessageAccess::fromObject(object); }

class Expressions : public testing::Test {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }
};

TEST_F(Expressions, ConditionsCompileOnlyWhenTheyCanBeBoolean) {
  struct Case {
    const char* condition;
    uint32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"", 20009, "Syntax error: Expression is empty."},
      {"local x = 1;", 20009, "Syntax error: Last statement should be expression."},
      {"\"abc\"", 20008, "Expression type is not boolean."},
      {"1 + 2", 20008, "Expression type is not boolean."},
      {"#source == ", 20009, "Invalid expression"},
      {"#source == \"AB7D\"", 0, ""},
      {"#source", 20008, "Expression type is not boolean."},  // the record's text field
      {"local v = #source; v;", 0, ""},  // a variable's type is known only when it runs
  };
  for (const Case& test : cases) {
    const auto [code, message] =
        failure([&] { ZemBoolExpr condition(kFormat, text(test.condition)); });
    EXPECT_EQ(code, test.code) << test.condition << ": " << message;
    EXPECT_NE(message.find(test.message), std::string::npos) << test.condition << ": " << message;
  }
}

TEST_F(Expressions, AConditionEvaluatesOverRawData) {
  const ZemBoolExpr condition(kFormat, text("#source == \"AB7D\" and #source != \"\""));
  EXPECT_TRUE(condition.evaluate("AB7D", 4));
  EXPECT_FALSE(condition.evaluate("AB7E", 4));
  EXPECT_TRUE(ZemBoolExpr::evaluate(kFormat, text("#source == \"AB7D\""), "AB7D", 4));
  EXPECT_FALSE(ZemBoolExpr::evaluate(kFormat, text("#source == \"AB7D\""), "XXXX", 4));

  const ZemExBoolExprImpl impl(VobUniString(u":conv:ID4"), VobUniString(u"#source == \"AB7D\""),
                               nullptr, nullptr);
  EXPECT_EQ(ZemBoolExpr(kFormat, text("#source == \"AB7D\"")).getRoughSize(),
            52 + 64 * impl.getProgram().size());
  EXPECT_GT(impl.getProgram().size(), 0u);
}

TEST_F(Expressions, BooleanResultsAreCheckedWhenTheyRun) {
  // A variable's type is unknown when compiled; its value is a text.
  const ZemBoolExpr field(kFormat, text("local v = #source; v;"));
  EXPECT_EQ(failure([&] { field.evaluate("true", 4); }),
            std::make_pair(20008u, std::string("Expression type is not boolean.")));
  const ZemBoolExpr nothing(kFormat, text("if(#source == \"XXXX\", true)"));
  EXPECT_EQ(failure([&] { nothing.evaluate("AB7D", 4); }),
            std::make_pair(20010u, std::string("Expression result is NOTHING.")));
  const ZemBoolExpr failing(kFormat, text("1 / 0 == 1"));
  EXPECT_EQ(failure([&] { failing.evaluate("AB7D", 4); }).first, 20011u);
  // The expression API converts what the type table converts.
  const ZemSpiExpr spi(kFormat, text("#source"));
  EXPECT_TRUE(spi.evalBool("true", 4));
  EXPECT_FALSE(spi.evalBool("0   ", 4));
  EXPECT_EQ(failure([&] { spi.evalBool("AB7D", 4); }).first, 20008u);
  EXPECT_EQ(failure([&] { ZemSpiExpr(kFormat, text("\"a\"")).checkBoolResult(); }).first, 20008u);
  ZemSpiExpr(kFormat, text("local v = #source; v;")).checkBoolResult();
  EXPECT_EQ(failure([&] { ZemSpiExpr(kFormat, text("#source")).checkBoolResult(); }).first, 20008u);
  EXPECT_EQ(failure([&] {
              ZemSpiExpr(kFormat, text("if(#source == \"XXXX\", true)")).evalBool("AB7D", 4);
            }).first,
            20010u);
}

TEST_F(Expressions, AnUnknownFormatRaisesTheRepositoryError) {
  const auto [code, message] = failure([] { ZemBoolExpr(text(":conv:NOPE"), text("true")); });
  EXPECT_NE(code, 0u);
  EXPECT_NE(code, 20009u) << message;
}

TEST_F(Expressions, ExpressionsBindToTheMessagesDefinition) {
  const ZemSpiExpr byName(kFormat, text("#source + \"!\""));
  const ZemMessage record("AB7D", 4, kFormat, ZemMessage::MDR, ZemEncoding());
  EXPECT_TRUE(byName.hasSameDef(record));
  ZemStr result;
  byName.eval(record).get(result);
  EXPECT_EQ(std::string(result.getNative(), result.getNativeLen()), "AB7D!");

  const ZemSpiExpr byMessage(record, text("#source == \"AB7D\""));
  EXPECT_TRUE(byMessage.evalBool(record));
  const ZemMessage other("AB7D", 4, text(":conv:OTHER"), ZemMessage::MDR, ZemEncoding());
  EXPECT_FALSE(byMessage.hasSameDef(other));
  EXPECT_TRUE(byMessage.evalBool(other));  // compiled anew for that definition

  const ZemMessage standalone =
      ZemMessageAccess::fromObject(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"x")));
  const std::pair<uint32_t, std::string> refused{
      20315u, "The ZemMessage object should be created based on the MDR definition."};
  EXPECT_EQ(failure([&] { ZemSpiExpr(standalone, text("true")); }), refused);
  EXPECT_EQ(failure([&] { byName.hasSameDef(standalone); }), refused);
  EXPECT_EQ(failure([&] { byName.eval(standalone); }), refused);
  EXPECT_EQ(failure([&] { byName.evalBool(standalone); }), refused);
}

TEST_F(Expressions, ComparabilityOfTwoResults) {
  ZemStr reason = text("kept");
  EXPECT_TRUE(
      ZemSpiExpr(kFormat, text("NOTHING")).isComparable(ZemSpiExpr(kFormat, text("1")), reason));
  EXPECT_TRUE(
      ZemSpiExpr(kFormat, text("1")).isComparable(ZemSpiExpr(kFormat, text("2.5")), reason));
  EXPECT_TRUE(ZemSpiExpr(kFormat, text("local v = #source; v;"))
                  .isComparable(ZemSpiExpr(kFormat, text("1")), reason));
  EXPECT_TRUE(ZemSpiExpr(kFormat, text("#source"))
                  .isComparable(ZemSpiExpr(kFormat, text("\"x\"")), reason));
  EXPECT_EQ(std::string(reason.getNative()), "kept");
  EXPECT_FALSE(
      ZemSpiExpr(kFormat, text("1")).isComparable(ZemSpiExpr(kFormat, text("true")), reason));
  const std::string why(reason.getNative(), reason.getNativeLen());
  EXPECT_EQ(why.rfind("Objects ", 0), 0u) << why;
  EXPECT_NE(why.find(" are not comparable."), std::string::npos) << why;
  EXPECT_LT(why.find("nteger"), why.find("oolean")) << why;
}

TEST_F(Expressions, EqualsComparesFieldValues) {
  const ZemField none = value(ZemDcObjectRef());
  const ZemField a = value(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"a")));
  const ZemField a2 = value(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"a")));
  const ZemField yes = value(ZemDcBool::get(true));
  EXPECT_TRUE(ZemSpiExpr::equals(none, value(ZemDcObjectRef())));
  EXPECT_FALSE(ZemSpiExpr::equals(none, a));
  EXPECT_TRUE(ZemSpiExpr::equals(a, a2));
  EXPECT_EQ(failure([&] { ZemSpiExpr::equals(a, yes); }).first, 20012u);
}

TEST_F(Expressions, StoredValuesRoundTrip) {
  const std::vector<unsigned char> abc{0, 0, 0, 7, 0, 0, 0, 6, 'a', 0, 'b', 0, 'c', 0};
  const ZemField text_abc = value(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"abc")));
  EXPECT_EQ(stored(text_abc), abc);
  ZemStr back;
  ZemSpiExpr::readField(abc.data(), static_cast<uint32_t>(abc.size())).get(back);
  EXPECT_EQ(std::string(back.getNative(), back.getNativeLen()), "abc");

  const std::vector<unsigned char> nothing{0, 0, 0, 2, 0, 0, 0, 0};
  EXPECT_EQ(stored(value(ZemDcObjectRef())), nothing);
  EXPECT_TRUE(ZemFieldAccess::getObject(ZemSpiExpr::readField(nothing.data(), 8)).isNull());

  const std::vector<unsigned char> yes{0, 0, 0, 9, 0, 0, 0, 8, 't', 0, 'r', 0, 'u', 0, 'e', 0};
  EXPECT_EQ(stored(value(ZemDcBool::get(true))), yes);
  EXPECT_TRUE(ZemSpiExpr::readField(yes.data(), 16).getBool());

  // An odd length leaves the last byte out.
  const std::vector<unsigned char> odd{0, 0, 0, 7, 0, 0, 0, 3, 'x', 0, 'y'};
  ZemSpiExpr::readField(odd.data(), 11).get(back);
  EXPECT_EQ(std::string(back.getNative(), back.getNativeLen()), "x");
}

TEST_F(Expressions, CorruptedStoredValuesAreRefused) {
  const std::pair<uint32_t, std::string> size{20014u, "Wrong size for stored value."};
  const std::pair<uint32_t, std::string> type{20014u, "Stored value has wrong typename."};
  struct Case {
    std::vector<unsigned char> record;
    std::pair<uint32_t, std::string> expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 7, 0, 0, 0}, size},
      {{0, 0, 0, 64, 0, 0, 0, 0}, type},
      {{0, 0, 0, 1, 0, 0, 0, 0}, type},
      {{0, 0, 0, 37, 0, 0, 0, 0}, type},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, type},
      {{0, 0, 0, 7, 0, 0, 0, 4, 'a', 0}, size},
      {{0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, size},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(failure([&] {
                ZemSpiExpr::readField(test.record.data(),
                                      static_cast<uint32_t>(test.record.size()));
              }),
              test.expected);
  }
  const std::vector<unsigned char> notADate{0, 0, 0, 25, 0, 0, 0, 2, 'x', 0};
  EXPECT_NE(failure([&] { ZemSpiExpr::readField(notADate.data(), 10); }).first, 0u);
}

}  // namespace
