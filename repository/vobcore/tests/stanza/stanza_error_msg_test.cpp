/*
 * Pins down the exact wording of the stanza error texts, which callers pass on as error details.
 * Some texts are fixed, some take an argument as it is, and two are formatted into fields of a
 * minimum width and bounded in total length.
 */
#include <gtest/gtest.h>

#include "vobcore/stanza/stanza_error_msg.h"

namespace {

TEST(StanzaErrorMsg, FixedTexts) {
  EXPECT_EQ(VobStanzaErrorMsg::notSupported(), "Not supported for V1.0");
  EXPECT_EQ(VobStanzaErrorMsg::baseDnNotFound(), "The base dn was not found");
  EXPECT_EQ(VobStanzaErrorMsg::pyldirNotSet(), "PYLDIR environment variable is not set");
  EXPECT_EQ(VobStanzaErrorMsg::monitorNotFound(), "The cn=monitor entry was not found");
  EXPECT_EQ(VobStanzaErrorMsg::modsCompletedNotFound(),
            "The cn=monitor entry does not have a [modsCompleted] attribute");
  EXPECT_EQ(VobStanzaErrorMsg::baseVelaDnNotFound(), "The base Vela dn was not found");
}

TEST(StanzaErrorMsg, TextsWithArguments) {
  EXPECT_EQ(VobStanzaErrorMsg::invalidLdap("ldap://h:1"), "Invalid LDAP URL: 'ldap://h:1'");
  EXPECT_EQ(VobStanzaErrorMsg::invalidPort("99999"), "Invalid Port number: 99999");
  EXPECT_EQ(VobStanzaErrorMsg::entryExists("cn=a,dc=Vela"),
            "Entry (cn=a,dc=Vela) is already in LDAP");
  // Namespace and root DN are passed as UTF-16 and come out as narrow text, here with a letter
  // outside ASCII.
  EXPECT_EQ(VobStanzaErrorMsg::invalidNamespace(u":ns\u00e9"), "Invalid namespace: ':ns\u00e9'");
  EXPECT_EQ(VobStanzaErrorMsg::contextNotFound("cn=c,dc=Context"),
            "Context record not found: 'cn=c,dc=Context'");
  EXPECT_EQ(VobStanzaErrorMsg::rootDnNotFound(u"dc=Vela"), "Root DN not found: 'dc=Vela'");
}

// Arguments are right-aligned: PYLCTIME gets 24 spaces to fill 32 places, abc gets 253 to fill
// 256. With the fixed parts of 9, 22 and 1 characters that makes 320.
TEST(StanzaErrorMsg, InvalidEnvPadsToMinimumWidths) {
  const std::string text = VobStanzaErrorMsg::invalidEnv("PYLCTIME", "abc");
  ASSERT_EQ(text.size(), 9u + 32 + 22 + 256 + 1);
  EXPECT_EQ(text, "Invalid '" + std::string(24, ' ') + "PYLCTIME' environment value: '" +
                      std::string(253, ' ') + "abc'");
}

// The node name fills 64 places (59 + 5), the attribute 32 (27 + 5) and the value 256 (255 + 1).
TEST(StanzaErrorMsg, InvalidNodeAttrPadsToMinimumWidths) {
  const std::string text = VobStanzaErrorMsg::invalidNodeAttr("node1", "ctime", "x");
  EXPECT_EQ(text, "Invalid 'cn=" + std::string(59, ' ') + "node1' node '" + std::string(27, ' ') +
                      "ctime' attribute value: '" + std::string(255, ' ') + "x'");
}

// The width is a minimum, so 600 characters are not cut by their field but by the limit of 511 on
// the whole text. The first 63 are the fixed start and the padded name; 448 of the value remain,
// and the closing quote is lost.
TEST(StanzaErrorMsg, OverlongFormattedTextsAreCut) {
  const std::string text = VobStanzaErrorMsg::invalidEnv("PYLCTIME", std::string(600, 'v'));
  EXPECT_EQ(text.size(), 511u);
  EXPECT_EQ(text.substr(0, 63),
            "Invalid '" + std::string(24, ' ') + "PYLCTIME' environment value: '");
}

}  // namespace
