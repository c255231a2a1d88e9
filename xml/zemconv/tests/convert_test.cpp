/*
 * Runs stored maps through the process's map cache and compares the output, or the error, as text.
 * Most tests use the fixture's convert, which hands a failure back as a string with its code and
 * message, so both outcomes are checked the same way. Two tests call zemConvert directly: one has
 * to see the output buffer after a throw, the other runs in threads. The directory must be in
 * place before the first id or cache is asked for, which the suite's setup sees to.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

  std::string convert(const char16_t* map, std::string text, bool check = false,
                      const char* format = nullptr) {
    // The target is written only when the conversion succeeds. After an error it still holds the
    // id of an earlier one.
    return conv_test::convertText(map, std::move(text), check, format, &target);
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

TEST_F(Convert, CompatibilityModeAndVariablesAcrossActions) {
  // Below 3.2.0: names in any case, and "=" skips NOTHING as "?=" does.
  EXPECT_EQ(convert(u"oldCase", "OLD1"), "OLD1-old");
  // Columns count from 1 and the end is included: the call starts after the 10 characters of
  // "#target = " and is 20 long, so it spans 11 to 30.
  EXPECT_EQ(
      convert(u"newCase", "NEW1"),
      "error 20001: Map validation failed. Map ':conv:newCase' action 1 L:1 C:11 - L:1 C:30.\n"
      "Unknown function 'MAP'.\n#target =  ->>> MAP(\"copy\", #source) <<<- ");
  // A local of the first action is read in the second.
  EXPECT_EQ(convert(u"vars", "AB7D"), "AB7D-v!!");
}

TEST_F(Convert, InputFormatCheck) {
  EXPECT_EQ(convert(u"suffix", "AB7D", true, "id4"), "AB7D-ok!");
  EXPECT_EQ(convert(u"suffix", "AB7D", true, ":CONV:Id4"), "AB7D-ok!");
  EXPECT_EQ(convert(u"suffix", "AB7D", false, "OTHER"), "AB7D-ok!");
  // OTHER has the same definition text as ID4, so the refusal rests on the format's identity and
  // not on its layout. The line above shows that the name is ignored when no check is asked for.
  EXPECT_EQ(convert(u"suffix", "AB7D", true, "OTHER"),
            "error 20015: Input message format ':conv:OTHER' does not match the source map "
            "format ':conv:ID4'.");
}

TEST_F(Convert, FailuresKeepTheOutputUntouched) {
  // Two bytes can't fill the 4 characters of ID4, so the conversion throws.
  char data[] = "AB";
  ZemDataBuffer input(data, 2);
  ZemDataBuffer output;
  EXPECT_THROW(
      zemConvert(zemGetMapCache(), conv_test::mapId(u"suffix"), input, output, false, nullptr),
      VobError);
  EXPECT_EQ(output.getDataLen(), 0u);
  // The first action succeeds and the second divides by zero, so the message must say action 2. An
  // rfind from position 0 that gives 0 means "starts with".
  const std::string failed = convert(u"failing", "AB7D");
  EXPECT_EQ(failed.rfind("error 20002: Map evaluation failed. Map ':conv:failing' action 2", 0), 0u)
      << failed;
  EXPECT_NE(failed.find("Divide by 0."), std::string::npos) << failed;
}

// "convert" sets a number or a boolean into a text record in the text form
// a plain assignment gives it.
TEST_F(Convert, ConvertIntoATextRecordGivesTheAssignmentsText) {
  const struct {
    const char16_t* converting;
    const char16_t* assigning;
    const char* expected;
  } cases[] = {
      {u"convertNumber", u"assignNumber", "1234"},
      {u"convertBoolean", u"assignBoolean", "true"},
  };
  // None of these actions reads #source, so the input only has to be a valid ID4. Both results,
  // "1234" and "true", fill the target's width of 4 exactly.
  for (const auto& c : cases) {
    EXPECT_EQ(convert(c.assigning, "AB7D"), c.expected);
    EXPECT_EQ(convert(c.converting, "AB7D"), c.expected);
  }
}

// An error a built-in throws rather than returns still names the map, the
// action and the place.
TEST_F(Convert, ABuiltInsThrownErrorNamesTheMapsPlace) {
  // The name stands in a local, so the failure comes at evaluation, code 20002, and not at
  // validation, 20001. The column is left out of the comparison.
  const std::string failed = convert(u"callsMissing", "AB7D");
  EXPECT_EQ(
      failed.rfind("error 20002: Map evaluation failed. Map ':conv:callsMissing' action 2 L:1 "
                   "C:",
                   0),
      0u)
      << failed;
}

TEST_F(Convert, AStoredActionTooDeepIsRefusedWhenItCompiles) {
  // The valid first action makes the number 2 meaningful. Prints are cut to 200 characters because
  // the action alone has 48,011.
  const std::string refused = convert(u"longChain", "AB7D");
  EXPECT_EQ(
      refused.rfind("error 20001: Map validation failed. Map ':conv:longChain' action 2 L:1 C:", 0),
      0u)
      << refused.substr(0, 200);
  EXPECT_NE(refused.find("Parser stack overflow"), std::string::npos) << refused.substr(0, 200);
}

TEST_F(Convert, CompileErrorsNameMapActionAndSpan) {
  EXPECT_EQ(convert(u"badIf", "AB7D"),
            "error 20001: Map validation failed. Map ':conv:badIf' action 2 L:1 C:11 - L:1 C:27.\n"
            "Wrong number of parameters.\n#target =  ->>> if(true, 1, 2, 3) <<<- ");
}

// Neighbouring threads take different maps at the same step, so both maps and the called "copy"
// are asked for at once.
TEST_F(Convert, ThreadsShareTheCacheAndTheCompiledMaps) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < 40; ++i) {
        const bool calls = (i + t) % 2 == 0;
        // With t below 4 and one digit from i % 10, the text is 4 characters long, such as "T2N7",
        // as ID4 needs.
        std::string text = "T" + std::to_string(t) + "N" + std::to_string(i % 10);
        ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
        ZemDataBuffer output;
        // An exception that leaves a thread's function ends the whole program, so a failed
        // conversion is counted instead.
        try {
          zemConvert(zemGetMapCache(), conv_test::mapId(calls ? u"callsCopy" : u"suffix"), input,
                     output, false, nullptr);
          const std::string expected = text + (calls ? "-cp!" : "-ok!");
          if (std::string(output.getBuffer(), output.getDataLen()) != expected) ++wrong;
        } catch (const VobError&) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
