// Every result code of the LDAP object API against the repository error it
// becomes, and the detail text built from the API's error texts.
#include <gtest/gtest.h>

#include "ldap_adapter_test_support.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"

namespace {

using ldap_adapter_test::Raised;
using ldap_adapter_test::raisedBy;

// code counts only where raises is true; the 0 in the other rows is a filler and is not compared.
struct ErrorCase {
  int32_t resultCode;
  bool raises;
  uint32_t code;
};

// 609 without LDAP error 32 is a search error of the storage layer.
constexpr ErrorCase kCases[] = {
    {601, true, 90}, {602, true, 82}, {603, false, 0}, {604, true, 81},    {605, true, 89},
    {606, true, 92}, {607, true, 88}, {608, false, 0}, {609, true, 21111}, {610, true, 80},
    {611, false, 0}, {614, false, 0}, {615, false, 0}, {616, false, 0},
};

// The exception object comes from the factory and goes back to it, so checkLdapError must not free
// it. raisedBy catches the repository error, which lets deleteObject run in either case, and
// Raised holds its own copy of the text. The adapter needs no connection for this.
Raised translate(int32_t resultCode, const char* message, const char* secondary) {
  VobLDAPDirInterfaceAdapter adapter;
  DConnection factory;
  DException* ex = factory.newDException(message, resultCode, secondary);
  const Raised raised = raisedBy([&] { adapter.checkLdapError(ex); });
  factory.deleteObject(ex);
  return raised;
}

// Results that raise nothing leave Raised at its defaults, so code and layer are compared only for
// the others. The secondary text names no LDAP error 32, which puts 609 on its 21111 path.
TEST(LdapErrorTest, ResultCodesMapToRepositoryErrors) {
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.resultCode);
    const Raised raised = translate(c.resultCode, "ERROR: can not do it", "no entry");
    EXPECT_EQ(raised.raised, c.raises);
    if (!c.raises) continue;
    EXPECT_EQ(raised.code, c.code);
    EXPECT_EQ(raised.layer, 6u);
  }
}

// The secondary text is cut at its first line end, leaving "no entry", then joined to the message
// with a comma and a space once the "ERROR: " in front is gone.
TEST(LdapErrorTest, DetailKeepsTheFirstSecondaryLineWithoutErrorPrefixes) {
  const Raised raised = translate(601, "ERROR: can not add entry", "no entry\nmore text");
  ASSERT_TRUE(raised.raised);
  EXPECT_EQ(raised.detail, "can not add entry, no entry");
}

// The prefix is taken out of the secondary text too, not just off the front of the joined detail.
TEST(LdapErrorTest, EveryErrorPrefixIsRemoved) {
  const Raised raised = translate(607, "ERROR: can not modify", "ERROR: no open connection");
  EXPECT_EQ(raised.detail, "can not modify, no open connection");
}

// Here the detail is built differently from the other codes: the message is dropped and the
// secondary line is kept with its prefix.
TEST(LdapErrorTest, OtherSearchErrorsCarryTheSecondaryLine) {
  const Raised raised = translate(609, "ERROR: can not search", "ERROR: invalid filter");
  EXPECT_EQ(raised.code, 21111u);
  EXPECT_EQ(raised.detail, "ERROR: invalid filter");
}

TEST(LdapErrorTest, NullErrorRaisesNothing) {
  VobLDAPDirInterfaceAdapter adapter;
  EXPECT_FALSE(raisedBy([&] { adapter.checkLdapError(nullptr); }).raised);
}

// getHost raises an error before a connect instead of returning a null or empty host.
TEST(LdapErrorTest, UnconnectedAdapterHasNoHost) {
  VobLDAPDirInterfaceAdapter adapter;
  const Raised raised = raisedBy([&] { adapter.getHost(); });
  EXPECT_EQ(raised.code, 21102u);
  EXPECT_EQ(raised.detail, "Invalid LDAP URL: ''");
}

// checkConnect can only restore an earlier connection. With no host remembered it raises the
// internal error, whose text is the condition that failed.
TEST(LdapErrorTest, ReconnectWithoutHostIsAnInternalError) {
  VobLDAPDirInterfaceAdapter adapter;
  const Raised raised = raisedBy([&] { adapter.checkConnect(); });
  EXPECT_EQ(raised.code, 21020u);
  EXPECT_EQ(raised.detail, "Internal error: m_host.size()");
}

// The detail is the text of VobStanzaErrorMsg::notSupported().
TEST(LdapErrorTest, MovingIsNotSupported) {
  VobLDAPDirInterfaceAdapter adapter;
  VobFreeFormAdapter from;
  VobFreeFormAdapter to;
  const Raised raised = raisedBy([&] { adapter.move(from, to); });
  EXPECT_EQ(raised.code, 21101u);
  EXPECT_EQ(raised.layer, 6u);
  EXPECT_EQ(raised.detail, "Not supported for V1.0");
}

}  // namespace
