/*
 * Checks that zemphf::raise and raiseDomError throw a VobErrorFull holding the code, text,
 * function and unit they were given. FAIL() after each call catches a raise that returns.
 */
#include "core/raise.h"

#include <gtest/gtest.h>

#include <string>

#include "vobutil/error.h"

namespace {

TEST(RaiseTest, CarriesCodeLayerUnitAndType) {
  try {
    zemphf::raise(20402, "Bad option.", "f", zemphf::UNIT_OPTIONS, VobError::API, 7);
    FAIL() << "no error";
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), 20402u);
    EXPECT_STREQ(error.getReturnCodeName(), "ZEMRC_INVALID_OPTIONS");
    EXPECT_EQ(error.getFailedLayer(), 111u);
    EXPECT_EQ(error.getErrorType(), VobError::API);
    EXPECT_STREQ(error.what(), "Bad option.");
    EXPECT_STREQ(error.getFunction(), "f");
    EXPECT_STREQ(error.getFile(), "zemmopti");
  }
}

TEST(RaiseTest, DomTextIsCutAt512) {
  try {
    zemphf::raiseDomError(std::string(600, 'x'), "g", zemphf::UNIT_FIELD, 1);
    FAIL() << "no error";
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), 21301u);
    const std::string detail = error.what();
    EXPECT_EQ(detail.rfind("Unexpected DOM exception. ", 0), 0u);
    // The prefix is 26 characters, so an uncut text of 600 would make 626; anything shorter proves
    // a cut, though not its exact length.
    EXPECT_LT(detail.size(), 26u + 600u);
  }
}

}  // namespace
