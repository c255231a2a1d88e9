/*
 * Builds errors with fixed field values and checks the texts derived from them, the widths their
 * fields are cut to, and what survives copying and throwing. VobErrorFull objects are also copied
 * into, or caught as, the base VobError, so the tests cover how the two classes work together.
 * Message and location are mostly compared literally, so a change in wording, spacing or field
 * order shows up here.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "vobutil/error.h"

namespace {

// The layer name is the one input that varies, because it decides how the message shows layer and
// reason. The other values are fixed so that whole texts can be compared.
VobErrorFull wcharError(const char* layerName) {
  return VobErrorFull(VOB_RC(VOBRC_INVALID_WCHAR), VOBOP_REPOSITORY, layerName, 0, "", 1,
                      VobError::ERROR, 77, "vobToMbcs", "$Revision: 1.2 $", "src/x/vobutmbc.cpp",
                      "Jan 01 2026", "Cannot convert with vobToMbcs()", nullptr);
}

TEST(VobErrorFull, MessageAndLocationTexts) {
  const VobErrorFull error = wcharError("VOBOP_REPOSITORY");
  // "VOBOP_REPOSITORY" went in as the layer name and "VOB" comes out. The message then leaves out
  // layer and reason, which is why two spaces stand before Pos(1).
  EXPECT_STREQ(error.getFailedLayerName(), "VOB");
  EXPECT_STREQ(error.getErrorMessage(),
               "VOBRC_INVALID_WCHAR  Pos(1) ErrorType(ERROR),\nCannot convert with vobToMbcs()");
  EXPECT_STREQ(error.getLocation(),
               "From (vobToMbcs), Line(77) in module (vobutmbc.cpp) Build(Jan 01 2026) "
               "Version($Revision: 1.2 $)");
  const VobErrorFull noLayer = wcharError("");
  // With an empty layer name the message falls back to the numbers of layer and reason.
  EXPECT_STREQ(noLayer.getErrorMessage(),
               "VOBRC_INVALID_WCHAR Layer(101) Reason(0) Pos(1) ErrorType(ERROR),\n"
               "Cannot convert with vobToMbcs()");
  VobErrorFull named = wcharError("VOB");
  named.setReason(5, "REASON_X");
  EXPECT_NE(std::string(named.getErrorMessage()).find("VOBRC_INVALID_WCHAR VOB(REASON_X) Pos(1)"),
            std::string::npos);
  named.setReturnCode(42, nullptr);
  // A null code name makes the message start with the number instead; rfind from position 0 is a
  // prefix test.
  EXPECT_EQ(std::string(named.getErrorMessage()).rfind("ReturnCode(42) ", 0), 0u);
}

TEST(VobErrorFull, FieldsAreCutToTheirWidths) {
  VobErrorFull error;
  error.setReturnCode(1, std::string(60, 'R').c_str());
  error.setFunction(std::string(200, 'f').c_str());
  EXPECT_EQ(std::string(error.getReturnCodeName()), std::string(47, 'R'));
  EXPECT_EQ(std::string(error.getFunction()), std::string(127, 'f'));
  // The folder part goes first, at either kind of slash, and the rest is then cut to 15
  // characters.
  error.setFile("a/b\\twentycharactersname.c");
  EXPECT_STREQ(error.getFile(), "twentycharacter");
  (void)error.getLocation();
  // The location was already built once just above, so this also checks that setFile makes a later
  // getLocation build it anew.
  error.setFile("");
  EXPECT_NE(std::string(error.getLocation()).find(") in module () Build("), std::string::npos);
}

TEST(VobErrorFull, ErrorTypeNamesAndEmptyErrors) {
  VobError plain;
  EXPECT_EQ(plain.getErrorType(), VobError::API);
  VobErrorFull full;
  EXPECT_STREQ(full.getErrorTypeName(), "API");
  full.setErrorType(static_cast<VobError::ErrorType>(3));
  EXPECT_STREQ(full.getErrorTypeName(), "Unknown");
  EXPECT_NE(std::string(full.getErrorMessage()).find("Layer(0) Reason(0)"), std::string::npos);
}

TEST(VobError, OutOfMemoryIsSharedAndNotAFullError) {
  // For this code the other arguments are dropped: position 9 reads back as 0, ERROR as CRITICAL,
  // and "loc" as an empty text.
  const VobError oom(VOBRC_OUT_OF_MEMORY, 9, 9, 9, VobError::ERROR, "loc", "msg", nullptr);
  EXPECT_STREQ(oom.getErrorMessage(), "Out of memory.");
  EXPECT_EQ(oom.getErrorType(), VobError::CRITICAL);
  EXPECT_EQ(oom.getPosition(), 0u);
  EXPECT_STREQ(oom.getLocation(), "");
  bool caughtAsFull = false, caughtAsError = false;
  try {
    try {
      VobErrorFull::throwBadAlloc();
    } catch (const VobErrorFull&) {
      caughtAsFull = true;
    }
  } catch (const VobError& error) {
    caughtAsError = true;
    EXPECT_EQ(error.getReturnCode(), VOBRC_OUT_OF_MEMORY);
  }
  EXPECT_FALSE(caughtAsFull);
  EXPECT_TRUE(caughtAsError);
}

TEST(VobError, CopiesKeepBuiltTextsAndOwnTheirSecondary) {
  auto cause = std::make_unique<VobErrorFull>(wcharError("VOB"));
  auto error = std::make_unique<VobErrorFull>(wcharError("VOB"));
  // The cause is destroyed right after this call, so the error must hold its own copy of it.
  error->setSecondary(cause.get());
  cause.reset();
  const VobError plain(*error);
  EXPECT_STREQ(plain.getErrorMessage(), error->getErrorMessage());
  ASSERT_NE(plain.getSecondary(), nullptr);
  EXPECT_NE(plain.getSecondary(), error->getSecondary());
  error.reset();
  EXPECT_EQ(plain.getSecondary()->getReturnCode(), VOBRC_INVALID_WCHAR);
}

TEST(VobError, RaiseThrowsTheOwnClassAndVobCheckRaisesInternalErrors) {
  try {
    wcharError("VOB").logRaise();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INVALID_WCHAR);
  }
  try {
    vobCheck("dir/unit.cpp", 12, "Internal error: x", VOB_RC(VOBRC_INTERNAL_ERROR));
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getPosition(), 1u);
    EXPECT_STREQ(error.getFailedLayerName(), "VOB");
    EXPECT_STREQ(error.what(), "Internal error: x");
    EXPECT_STREQ(error.getFile(), "unit.cpp");
    return;
  }
  FAIL() << "vobCheck returned";
}

}  // namespace
