/*
 * Checks how raw errors are put together, copied and thrown again. The caught helper runs a raise
 * and hands back the error, so the tests can look at its text, position and secondary error
 * afterwards. The secondary helper builds causes whose code and layer decide whether they are
 * folded into the text or attached.
 */
#include "zemfmt/raw_error.h"

#include <gtest/gtest.h>

#include <string>

#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

// The error a raise throws.
template <typename Raise>
ZemRawError caught(Raise raise) {
  try {
    raise();
  } catch (const ZemRawError& error) {
    // Returned as a copy, because the thrown object ends with its handler.
    return error;
  } catch (...) {
    ADD_FAILURE() << "not a ZemRawError";
  }
  // Also reached after an exception of another type, which then records two failures. The empty
  // error returned lets the test go on to its own checks.
  ADD_FAILURE() << "nothing raised";
  return ZemRawError(VobErrorFull(), "");
}

VobErrorFull secondary(uint32_t code, uint32_t layer, const char* detail) {
  return VobErrorFull(code, "CODE", layer, "LAYER", 0, nullptr, 0, VobError::ERROR, 1, "f", "r",
                      "file", "build", detail, nullptr);
}

bool endsWith(const std::string& text, const std::string& end) {
  // The length is compared first, as the subtraction would wrap around for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ZemRawError, MessageEndsWithTheDefinition) {
  ZemRawError error = caught([] {
    zemRaiseRawError(ZEMRC_PARSE_ERROR, "(20000+5)", 7, nullptr, "Value does not match.",
                     "Format: 'F'", "D");
  });
  EXPECT_EQ(error.getReturnCode(), ZEMRC_PARSE_ERROR);
  EXPECT_STREQ(error.getReturnCodeName(), "(20000+5)");
  EXPECT_EQ(error.getFailedLayer(), ZEMOP_CONVERSION);
  EXPECT_EQ(error.getPosition(), 7u);
  // The error is built with the file "zemfmt/zemrerr", and only the part after the slash is
  // reported.
  EXPECT_STREQ(error.getFile(), "zemrerr");
  EXPECT_EQ(error.getErrString(), "Value does not match.\nFormat: 'F'\nDefinition: 'D'");
  EXPECT_TRUE(endsWith(error.getErrorMessage(), "\nDefinition: 'D'")) << error.getErrorMessage();
  EXPECT_EQ(error.getSecondary(), nullptr);

  ZemRawError none = caught(
      [] { zemRaiseRawError(ZEMRC_FORMAT_ERROR, "(20000+6)", 0, nullptr, "m", "where", ""); });
  // An empty definition must leave out the whole line, not write an empty pair of quotes.
  EXPECT_EQ(none.getErrString(), "m\nwhere");
}

struct SecondaryCase {
  uint32_t code;
  uint32_t layer;
  const char* detail;
  bool folded;
};

TEST(ZemRawError, ConversionFailuresAreFoldedOthersAttached) {
  // The first two rows fold because of their code although the layer is another, the third because
  // of its layer although the code is another. The last matches neither, so it is attached.
  const SecondaryCase cases[] = {
      {ZEMRC_CONVERSION_FAILED, 1, "Number 300 does not fit UINT8.", true},
      {ZEMRC_INVALID_DATETIME, 1, "Bad date.", true},
      {1, ZEMOP_CONVERSION, "Layer says so.", true},
      {21002, 1, "Another failure.", false},
  };
  for (const SecondaryCase& c : cases) {
    const VobErrorFull cause = secondary(c.code, c.layer, c.detail);
    ZemRawError error = caught([&] {
      zemRaiseRawError(ZEMRC_PARSE_ERROR, "(20000+5)", 0, &cause, "Cannot parse.", "at 3", "D");
    });
    if (c.folded) {
      EXPECT_EQ(error.getErrString(),
                std::string("Cannot parse. ") + c.detail + "\nat 3\nDefinition: 'D'");
      EXPECT_EQ(error.getSecondary(), nullptr) << c.detail;
    } else {
      // The blank after the message stays although nothing is folded in.
      EXPECT_EQ(error.getErrString(), "Cannot parse. \nat 3\nDefinition: 'D'");
      ASSERT_NE(error.getSecondary(), nullptr);
      EXPECT_EQ(error.getSecondary()->getReturnCode(), c.code);
    }
  }
  EXPECT_EQ(zemRawSecondaryText(nullptr), "");
}

TEST(ZemRawError, CloneAndRaiseKeepTheDefinition) {
  const ZemRawError error(secondary(ZEMRC_PARSE_ERROR, ZEMOP_CONVERSION, "x"), "D");
  std::unique_ptr<VobError> copy(error.clone());
  auto* raw = dynamic_cast<ZemRawError*>(copy.get());
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->getDefinition(), "D");
  try {
    // Raised through a base pointer, the error must still be thrown with its definition; slicing
    // it to the base would lose the last line of the text.
    copy->raise();
  } catch (const VobErrorFull& thrown) {
    EXPECT_EQ(thrown.getErrString(), "x\nDefinition: 'D'");
  }
}

TEST(ZemRawLightError, IsThrownAndCaughtWithoutData) {
  bool caughtIt = false;
  try {
    throw ZemRawLightError();
  } catch (const ZemRawLightError&) {
    caughtIt = true;
  }
  EXPECT_TRUE(caughtIt);
}

}  // namespace
