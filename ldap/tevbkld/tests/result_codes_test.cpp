/*
 * Checks how result codes are translated and judged. `classicCode` maps the client library's own
 * codes to their classic values, `clientCode` maps them back, and `isLostServer` tells which codes
 * count as a lost server under each of its two sets.
 */
#include <gtest/gtest.h>

#include "client.h"
#include "result_codes.h"

namespace tevbkld {
namespace {

TEST(ResultCodes, ClientCodesBecomeClassicAndBack) {
  struct Case {
    int client;
    int classic;
  } cases[] = {{LDAP_SERVER_DOWN, 0x51},
               {LDAP_LOCAL_ERROR, 0x52},
               {LDAP_ENCODING_ERROR, 0x53},
               {LDAP_DECODING_ERROR, 0x54},
               {LDAP_TIMEOUT, 0x55},
               {LDAP_PARAM_ERROR, 0x59},
               {LDAP_NO_MEMORY, 0x5a},
               {LDAP_CONNECT_ERROR, 0x5b},
               {LDAP_REFERRAL_LIMIT_EXCEEDED, 0x61}};
  for (const auto& c : cases) {
    // OpenLDAP defines LDAP_SERVER_DOWN as -1, so the first row checks -1 to 0x51 here and 0x51
    // back to -1 below.
    EXPECT_EQ(classicCode(c.client), c.classic) << c.client;
    EXPECT_EQ(clientCode(c.classic), c.client) << c.classic;
  }
}

TEST(ResultCodes, ServerCodesStay) {
  // LDAP_X_CONNECTING is a client code without a classic value, so it passes through like a
  // server's code.
  for (int code : {0, 3, 5, 6, 32, 49, 51, 52, 54, 80, LDAP_X_CONNECTING}) {
    EXPECT_EQ(classicCode(code), code);
    EXPECT_EQ(clientCode(code), code);
  }
}

TEST(ResultCodes, LostServerCodes) {
  for (int code : {3, 51, 52, 54, 0x51, 0x53, 0x54, 0x55, 0x5a})
    EXPECT_TRUE(isLostServer(code, LostServerSet::kWithTimeLimit)) << code;
  for (int code : {0, 5, 6, 32, 49, 0x52, 0x5b})
    EXPECT_FALSE(isLostServer(code, LostServerSet::kWithTimeLimit)) << code;
  // A search's own time-out is its caller's answer.
  EXPECT_FALSE(isLostServer(3, LostServerSet::kWithoutTimeLimit));
  EXPECT_FALSE(isLostServer(0x55, LostServerSet::kWithoutTimeLimit));
  EXPECT_TRUE(isLostServer(0x51, LostServerSet::kWithoutTimeLimit));
}

}  // namespace
}  // namespace tevbkld
