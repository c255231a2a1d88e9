/*
 * Pins the numbers, names and explanations of the status codes, so that a shifted or missing table
 * entry is noticed. Names are looked up in both directions, and each code below WUB_StatusMax must
 * have an explanation.
 */
#include "wub_status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WubStatus, NamesByCode) {
  struct Case {
    int32_t code;
    const char* name;
  } cases[] = {{0, "WUB_Success"},
               {24, "WUB_CompressionError"},
               {82, "WUB_NoPrivilege"},
               {151, "WUB_LDAPParameterLengthError"},
               {187, "WUB_ConnDescNotFound"},
               {188, "??"},
               {500, "??"},
               {-1, "??"}};
  for (const Case& c : cases) EXPECT_STREQ(WUB_GetStatusText(c.code), c.name) << c.code;
}

TEST(WubStatus, CodesByName) {
  // The end marker has a code by name although 188 has no name by code. 189 stands for not found,
  // which includes null and a name in the wrong case.
  EXPECT_EQ(WUB_GetStatusCodeFromText("WUB_StatusMax"), 188);
  EXPECT_EQ(WUB_GetStatusCodeFromText("wub_success"), 189);
  EXPECT_EQ(WUB_GetStatusCodeFromText("WUB_InvalidPassword"), 74);
  EXPECT_EQ(WUB_GetStatusCodeFromText(nullptr), 189);
  // Every name leads back to its own code.
  for (int32_t code = 0; code < WUB_StatusMax; ++code) {
    // Two codes sharing one name would fail here.
    EXPECT_EQ(WUB_GetStatusCodeFromText(WUB_GetStatusText(code)), code);
  }
}

TEST(WubStatus, ExplanationsKeepTheirWording) {
  EXPECT_STREQ(WUB_GetStatusMessage(0), "File Transfer Operation Was Successful.");
  EXPECT_STREQ(WUB_GetStatusMessage(33),
               "The file transfer did not completed before the expiry interval was exceeded.");
  // The text is compared exactly, with its two blanks before "resend".
  EXPECT_STREQ(WUB_GetStatusMessage(121),
               "The receiving connector encountered a condition requiring a full transfer  "
               "resend.");
  EXPECT_STREQ(WUB_GetStatusMessage(93), "The LDAP Plugin \"Mode\" parameter value is invalid.");
  EXPECT_STREQ(WUB_GetStatusMessage(188), "");
  for (int32_t code = 0; code < WUB_StatusMax; ++code) {
    EXPECT_FALSE(std::string(WUB_GetStatusMessage(code)).empty()) << code;
  }
}

}  // namespace
