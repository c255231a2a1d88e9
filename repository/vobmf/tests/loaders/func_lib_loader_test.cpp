// Loading function libraries: functions, arguments and value types.
#include <gtest/gtest.h>

#include "loader_test_support.h"
#include "vobmf/func_lib_def.h"

namespace {

using loader_test::loadIn;

loader_test::Loaded loadLibrary(const std::string& xml, const char* version = "320") {
  return loadIn(VobFuncLibDefDomain::getInstance(), xml, version);
}

constexpr const char* kLibrary =
    "<FunctionLibrary><function name=\"concat\" resultType=\"string\" argCount=\"2\">"
    "<description>joins</description>"
    "<arg name=\"a\"><type>string</type><type>int</type></arg>"
    "<arg name=\"b\" type=\"any\"/></function>"
    "<function name=\"now\"/></FunctionLibrary>";

TEST(FuncLibLoaderTest, FunctionsAndArguments) {
  const auto loaded = loadLibrary(kLibrary);
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& library = static_cast<const VobFuncLibDefImpl&>(*loaded.object);
  EXPECT_EQ(&library.domain(), &VobFuncLibDefDomain::getInstance());
  ASSERT_EQ(library.funcList().size(), 2u);
  const VobFunctionDefImpl& concat = library.funcList()[0];
  EXPECT_EQ(concat.name(), u"concat");
  EXPECT_EQ(concat.resultType().value(), 0x2);
  EXPECT_EQ(concat.numArgs().value(), VobRange(2));
  EXPECT_EQ(concat.description().value(), u"joins");
  ASSERT_EQ(concat.argList().size(), 2u);
  EXPECT_EQ(concat.argList()[0].valueType().value(), 0xA);
  EXPECT_EQ(static_cast<uint32_t>(concat.argList()[1].valueType().value()), 0xFFFFFFFFu);
  const VobFunctionDefImpl& now = library.funcList()[1];
  EXPECT_TRUE(now.numArgs().hasDefault());
  EXPECT_EQ(now.numArgs().value(), VobRange(0, VobRange::kUnbounded));
  EXPECT_FALSE(now.resultType().hasValue());

  // A clone shares no function with its original.
  VobCountRef<VobObjectImpl> copy = loaded.object->clone();
  static_cast<VobFuncLibDefImpl&>(*copy).funcList()[0].argList()[0].name() = u"changed";
  EXPECT_EQ(concat.argList()[0].name(), u"a");
}

TEST(FuncLibLoaderTest, UnknownValueTypeStopsTheList) {
  const auto loaded = loadLibrary(
      "<FunctionLibrary><function name=\"f\"><arg name=\"x\"><type>string</type>"
      "<type>text</type><type>int</type></arg></function></FunctionLibrary>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_NE(loaded.text.find("unknown property 'type' syntax: 'text'"), std::string::npos)
      << loaded.text;
  EXPECT_NE(loaded.text.find("unexpected property 'type'"), std::string::npos) << loaded.text;
}

TEST(FuncLibLoaderTest, OlderLibrariesHaveNoFunctions) {
  const auto loaded = loadLibrary(kLibrary, "310");
  // The stored functions are left unread and so reported as unexpected.
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_NE(loaded.text.find("unexpected property 'function'"), std::string::npos) << loaded.text;
  ASSERT_NE(loaded.object.get(), nullptr);
  EXPECT_TRUE(static_cast<const VobFuncLibDefImpl&>(*loaded.object).funcList().empty());
}

TEST(FuncLibLoaderTest, OtherResourceTypesAreRefused) {
  const auto loaded = loadLibrary("<Map/>");
  EXPECT_EQ(loaded.code, 21024u);
  EXPECT_EQ(loaded.text, "Unknown function library type: Map");
}

}  // namespace
