#include <gtest/gtest.h>

#include <string>

#include "conv_fixture.h"
#include "vobutil/error.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {

class Convert : public testing::Test {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }

  // Converts the text through the map; the output, or the error's code and
  // message.
  std::string convert(const char16_t* map, std::string text, bool check = false,
                      const char* format = nullptr) {
    ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
    ZemDataBuffer output;
    try {
      target = zemConvert(zemGetMapCache(), conv_test::mapId(map), input, output, check, format);
      return std::string(output.getBuffer(), output.getDataLen());
    } catch (const VobError& error) {
      return "error " + std::to_string(error.getReturnCode()) + ": " + conv_test::messageOf(error);
    }
  }

  VobId target;
};

TEST_F(Convert, RecordToRecordThroughAStoredMap) {
  EXPECT_EQ(convert(u"suffix", "AB7D"), "AB7D-ok!");
  EXPECT_EQ(target.print(), ":conv:TXT8");
  EXPECT_EQ(convert(u"copy", "WXYZ"), "WXYZ");
  EXPECT_EQ(convert(u"callsCopy", "QRST"), "QRST-cp!");
  // A map stored before 3.2.0 runs in compatibility mode.
  EXPECT_EQ(convert(u"old", "OLD1"), "OLD1-old");
}

TEST_F(Convert, InputFormatCheck) {
  EXPECT_EQ(convert(u"suffix", "AB7D", true, "id4"), "AB7D-ok!");
  EXPECT_EQ(convert(u"suffix", "AB7D", true, ":CONV:Id4"), "AB7D-ok!");
  EXPECT_EQ(convert(u"suffix", "AB7D", false, "OTHER"), "AB7D-ok!");
  EXPECT_EQ(convert(u"suffix", "AB7D", true, "OTHER"),
            "error 20015: Input message format ':conv:OTHER' does not match the source map "
            "format ':conv:ID4'.");
}

TEST_F(Convert, FailuresKeepTheOutputUntouched) {
  char data[] = "AB";
  ZemDataBuffer input(data, 2);
  ZemDataBuffer output;
  EXPECT_THROW(zemConvert(zemGetMapCache(), conv_test::mapId(u"suffix"), input, output, false,
                          nullptr),
               VobError);
  EXPECT_EQ(output.getDataLen(), 0u);
  const std::string failed = convert(u"failing", "AB7D");
  EXPECT_EQ(failed.rfind("error 20002: Map evaluation failed. Map ':conv:failing' action 2", 0), 0u)
      << failed;
  EXPECT_NE(failed.find("Divide by 0."), std::string::npos) << failed;
}

TEST_F(Convert, CompileErrorsNameMapActionAndSpan) {
  EXPECT_EQ(convert(u"badIf", "AB7D"),
            "error 20001: Map validation failed. Map ':conv:badIf' action 2 L:1 C:11 - L:1 C:27.\n"
            "Wrong number of parameters.\n#target =  ->>> if(true, 1, 2, 3) <<<- ");
}

}  // namespace
