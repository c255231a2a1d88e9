// The failure protocol: failure entries, light errors and full errors
// raised where a parser stands.
#include <gtest/gtest.h>

#include <sstream>

#include "zemfmt/parser.h"
#include "zemfmt/raw_error.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {

VobErrorFull failureSecondary(uint32_t code, uint32_t layer, const char* detail) {
  return VobErrorFull(code, "CODE", layer, "LAYER", 0, nullptr, 0, VobError::ERROR, 1, "f", "r",
                      "file", "build", detail, nullptr);
}

// Members are initialised in the order of declaration, so bytes must stand before input, which is
// built from it. Each test gets a new fixture and thus an empty log.
struct RawFailureTest : ::testing::Test {
  char bytes[6] = {'A', 'B', 'C', 'D', 'E', 'F'};
  ZemDataBuffer input{bytes, 6};
  std::ostringstream log;
};

TEST_F(RawFailureTest, ThrowNamesTheParserPositionAndTheDefinition) {
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  parser.setFormatName("F");
  // Two bytes are read, so the description names position 2. The position 3 passed below is kept
  // separately in the error and does not change that text.
  parser.getReader().readUInt16();
  try {
    zemThrowRawError(ZEMRC_PARSE_ERROR, "(20000+5)", 3, nullptr, "Bad.", parser, "D");
  } catch (const ZemRawError& error) {
    EXPECT_EQ(error.getErrString(),
              "Bad.\nFormat: 'F'\nAction Path: ''\nCurrent raw format position: '2'\n"
              "Definition: 'D'");
    EXPECT_EQ(error.getPosition(), 3u);
    return;
  }
  ADD_FAILURE() << "nothing raised";
}

TEST_F(RawFailureTest, FailureEntryWithAndWithoutSecondary) {
  ZemParser parser(input, &log, VobFastHeapRef(), VobFastHeapRef());
  // After four bytes, a length of 2 reaches back to position 4 - 2 = 2, so the marks stand under C
  // and D. The indent of 4 gives the four blanks before the word Failure.
  parser.getReader().readUInt32();
  parser.addLogIndent(4);
  zemLogRawFailure(parser, "Parsed value fails restriction values.", nullptr, 2);
  EXPECT_EQ(log.str(),
            "\n    Failure: Parsed value fails restriction values.\n"
            "             Action Path: ''\n"
            "             Position: 2 (0x2), length: 2, data: \"ABCDEF\"\n"
            "                                                    ~~");
  log.str("");
  // This cause is no conversion failure, so its text is left out and only the blank before it
  // remains. The 17 characters compared are the line break, four blanks, "Failure: ", M, that
  // blank and the next line break.
  const VobErrorFull other = failureSecondary(21002, 5, "hidden");
  zemLogRawFailure(parser, "M", &other, 0);
  EXPECT_EQ(log.str().substr(0, 17), "\n    Failure: M \n") << log.str();
}

TEST_F(RawFailureTest, MismatchFollowsTheProtocol) {
  // The rows cover all four combinations. Whether an entry is written depends on debug alone, and
  // which error is thrown depends on light alone.
  struct Case {
    bool debug;
    bool light;
    bool expectLight;
    bool expectEntry;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {false, false, false, false},
      {true, false, false, true},
  };
  for (const Case& c : cases) {
    log.str("");
    ZemParser parser(input, c.debug ? &log : nullptr, VobFastHeapRef(), VobFastHeapRef());
    parser.setLightErrorMode(c.light);
    bool light = false;
    bool full = false;
    try {
      zemRawMismatch(parser, ZEMRC_PARSE_ERROR, "(20000+5)", nullptr, "No match.", 0, "D");
    } catch (const ZemRawLightError&) {
      light = true;
    } catch (const ZemRawError& error) {
      full = error.getReturnCode() == ZEMRC_PARSE_ERROR;
    }
    // If nothing were thrown, both flags would stay false and one of these two checks would fail.
    // A full error with another code also leaves its flag false.
    EXPECT_EQ(light, c.expectLight);
    EXPECT_EQ(full, !c.expectLight);
    EXPECT_EQ(log.str().find("Failure: No match.") != std::string::npos, c.expectEntry);
  }
}

}  // namespace
