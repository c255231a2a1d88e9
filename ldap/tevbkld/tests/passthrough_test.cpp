// The client calls offered through a handle.
#include <cstring>

#include "handle_fixture.h"

namespace tevbkld_test {
namespace {

TEST(CextStraightCalls, WorkWithoutAHandle) {
  EXPECT_STREQ(ldap_cext_err2string(0x51), "Can't contact LDAP server");
  EXPECT_STREQ(ldap_cext_err2string(32), "No such object");
  const char* a = "Value";
  const char* b = "vALUE";
  EXPECT_EQ(ldap_cext_sort_strcasecmp(&a, &b), 0);
  EXPECT_TRUE(ldap_cext_is_ldap_url("ldap://x"));
  EXPECT_FALSE(ldap_cext_is_ldap_url("junk"));
  EXPECT_FALSE(ldap_cext_is_ldap_url(nullptr));
  char** parts = ldap_cext_explode_dn("cn=a,dc=test", 1);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(ldap_cext_count_values(parts), 2);
  EXPECT_STREQ(parts[0], "a");
  ldap_cext_value_free(parts);
}

class CextLockedCalls : public testing::Test {
 protected:
  void SetUp() override {
    h_ = openBound(serverUrl(server_.settings()), server_.settings(), 0);
    ASSERT_TRUE(h_);
  }
  slapd_test::SlapdServer server_;
  Handle h_;
};

TEST_F(CextLockedCalls, AddModifyRenameDelete) {
  char* classes[] = {const_cast<char*>("quvoTestEntry"), nullptr};
  char* cn[] = {const_cast<char*>("p"), nullptr};
  LDAPMod oc{LDAP_MOD_ADD, const_cast<char*>("objectClass"), {classes}};
  LDAPMod name{LDAP_MOD_ADD, const_cast<char*>("cn"), {cn}};
  LDAPMod* add[] = {&oc, &name, nullptr};
  EXPECT_EQ(ldap_cext_add_s(h_.get(), "cn=p,dc=test", add), 0);
  EXPECT_EQ(ldap_cext_add_s(h_.get(), "cn=p,dc=test", add), 68);  // already exists

  char* value[] = {const_cast<char*>("hello"), nullptr};
  LDAPMod replace{LDAP_MOD_REPLACE, const_cast<char*>("quvoTestValue"), {value}};
  LDAPMod* modify[] = {&replace, nullptr};
  EXPECT_EQ(ldap_cext_modify_s(h_.get(), "cn=p,dc=test", modify), 0);

  LDAPMessage* res = nullptr;
  ASSERT_EQ(ldap_cext_url_search_s(h_.get(), "ldap:///cn=p,dc=test?quvoTestValue?base", 0, &res),
            0);
  LDAPMessage* entry = ldap_cext_first_entry(h_.get(), res);
  ASSERT_NE(entry, nullptr);
  char** values = ldap_cext_get_values(h_.get(), entry, "quvoTestValue");
  ASSERT_NE(values, nullptr);
  EXPECT_STREQ(values[0], "hello");
  ldap_cext_value_free(values);
  ldap_cext_msgfree(res);

  EXPECT_EQ(ldap_cext_modrdn2_s(h_.get(), "cn=p,dc=test", "cn=q", 1), 0);
  EXPECT_EQ(ldap_cext_delete_s(h_.get(), "cn=q,dc=test"), 0);
  EXPECT_EQ(ldap_cext_delete_s(h_.get(), "cn=q,dc=test"), 32);
}

TEST_F(CextLockedCalls, AsynchronousCallAndResult) {
  int id = ldap_cext_delete(h_.get(), "cn=absent,dc=test");
  ASSERT_GT(id, 0);
  LDAPMessage* res = nullptr;
  timeval wait{10, 0};
  EXPECT_EQ(ldap_cext_result(h_.get(), id, 1, &wait, &res), LDAP_RES_DELETE);
  EXPECT_EQ(ldap_cext_result2error(h_.get(), res, 1), 32);
  EXPECT_EQ(ldap_cext_url_search(h_.get(), "not a url", 0), -1);
  EXPECT_EQ(ldap_cext_url_search_s(h_.get(), "not a url", 0, &res), 89);
}

TEST_F(CextLockedCalls, CacheCallsLeaveSearchesCorrect) {
  EXPECT_EQ(ldap_cext_enable_cache(h_.get(), 60, 100000), 0);
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).dns.size(), 0u);
  ASSERT_EQ(slapd_test::ldapModify(server_.settings(), testEntry("cached"), true), 0);
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).dns.size(), 1u);
  ldap_cext_uncache_entry(h_.get(), "cn=cached,dc=test");
  ldap_cext_flush_cache(h_.get());
  ldap_cext_disable_cache(h_.get());
  ldap_cext_destroy_cache(h_.get());
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).dns.size(), 1u);
}

}  // namespace
}  // namespace tevbkld_test
