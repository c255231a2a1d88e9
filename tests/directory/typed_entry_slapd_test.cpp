// Every entry type written to and read back from a real slapd that runs
// the project's schema: the fixture entries and entries filled by setters.
#include <ldap.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ldif_fixture.h"
#include "pair_converter.h"
#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/entry_model/pyl_entry_converter.h"
#include "pylldci/entry_model/pyl_ldap_names.h"
#include "slapd_test/slapd_server.h"
#include "typed_entry_cases.h"

namespace {

using directory_test::normalised;
using directory_test::PairConverter;
using directory_test::Pairs;
using pylldci_test::TypedEntryCase;

struct LdapDeleter {
  void operator()(LDAP* ld) const { ldap_unbind_ext_s(ld, nullptr, nullptr); }
};
struct MessageDeleter {
  void operator()(LDAPMessage* m) const { ldap_msgfree(m); }
};

// A root DN bound as the server's administrator, with a subtree of its own.
class Directory {
 public:
  Directory() {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    LDAP* ld = nullptr;
    if (ldap_initialize(&ld, server.url.c_str()) != LDAP_SUCCESS)
      throw std::runtime_error("ldap_initialize");
    ld_.reset(ld);
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    berval password{server.rootPassword.size(), const_cast<char*>(server.rootPassword.data())};
    if (ldap_sasl_bind_s(ld, server.rootDn.c_str(), LDAP_SASL_SIMPLE, &password, nullptr, nullptr,
                         nullptr) != LDAP_SUCCESS)
      throw std::runtime_error("bind");
    root_ = "dc=entries" + std::to_string(getpid()) + "," + server.baseDn;
    addDomain(root_);
  }

  // Adds dc=<container> below the root once, and returns its DN.
  std::string container(const std::string& name) {
    std::string dn = "dc=" + name + "," + root_;
    if (made_.insert(dn).second) addDomain(dn);
    return dn;
  }

  int add(const std::string& dn, const std::string& objectClass, const Pairs& attributes) {
    std::map<std::string, std::vector<std::string>> byName;
    std::vector<std::string> order;
    for (const auto& [name, value] : attributes) {
      std::string ldapName = pylLdapAttributeName(name.c_str());
      if (!byName.count(ldapName)) order.push_back(ldapName);
      byName[ldapName].push_back(value);
    }
    byName["objectClass"] = {objectClass};
    order.push_back("objectClass");
    std::vector<std::vector<char*>> values;
    std::vector<LDAPMod> mods(order.size());
    std::vector<LDAPMod*> modPointers;
    for (size_t i = 0; i < order.size(); ++i) {
      values.emplace_back();
      for (std::string& v : byName[order[i]]) values.back().push_back(v.data());
      values.back().push_back(nullptr);
      mods[i].mod_op = LDAP_MOD_ADD;
      mods[i].mod_type = order[i].data();
      mods[i].mod_vals.modv_strvals = values.back().data();
      modPointers.push_back(&mods[i]);
    }
    modPointers.push_back(nullptr);
    return ldap_add_ext_s(ld_.get(), dn.c_str(), modPointers.data(), nullptr, nullptr);
  }

  // The attributes of the entry at dn, objectClass left out, with the
  // model's names.
  Pairs read(const std::string& dn) {
    LDAPMessage* result = nullptr;
    int rc = ldap_search_ext_s(ld_.get(), dn.c_str(), LDAP_SCOPE_BASE, "(objectClass=*)", nullptr,
                               0, nullptr, nullptr, nullptr, 0, &result);
    std::unique_ptr<LDAPMessage, MessageDeleter> owned(result);
    Pairs pairs;
    if (rc != LDAP_SUCCESS) return pairs;
    LDAPMessage* entry = ldap_first_entry(ld_.get(), result);
    BerElement* position = nullptr;
    for (char* name = entry ? ldap_first_attribute(ld_.get(), entry, &position) : nullptr; name;
         name = ldap_next_attribute(ld_.get(), entry, position)) {
      if (strcasecmp(name, "objectClass") != 0) {
        berval** values = ldap_get_values_len(ld_.get(), entry, name);
        for (berval** v = values; v && *v; ++v)
          pairs.emplace_back(pylModelAttributeName(name), std::string((*v)->bv_val, (*v)->bv_len));
        ldap_value_free_len(values);
      }
      ldap_memfree(name);
    }
    if (position) ber_free(position, 0);
    return pairs;
  }

 private:
  void addDomain(const std::string& dn) {
    std::string value = dn.substr(3, dn.find(',') - 3);
    char* classes[] = {const_cast<char*>("domain"), nullptr};
    char* dcs[] = {value.data(), nullptr};
    LDAPMod objectClass{LDAP_MOD_ADD, const_cast<char*>("objectClass"), {classes}};
    LDAPMod dc{LDAP_MOD_ADD, const_cast<char*>("dc"), {dcs}};
    LDAPMod* mods[] = {&objectClass, &dc, nullptr};
    int rc = ldap_add_ext_s(ld_.get(), dn.c_str(), mods, nullptr, nullptr);
    if (rc != LDAP_SUCCESS && rc != LDAP_ALREADY_EXISTS)
      throw std::runtime_error("add " + dn + ": " + ldap_err2string(rc));
  }

  std::unique_ptr<LDAP, LdapDeleter> ld_;
  std::string root_;
  std::set<std::string> made_;
};

Directory& directory() {
  static Directory instance;
  return instance;
}

// Writes the entry to the directory under its name, reads it back into a
// new entry of the same type and returns that.
std::unique_ptr<pylTypedEntryImpl> throughDirectory(pylTypedEntryImpl& entry,
                                                    const TypedEntryCase& c,
                                                    Pairs* exported = nullptr) {
  PairConverter out;
  entry.setConvert(nullptr, &out);
  EXPECT_TRUE(entry.attr_export(nullptr));
  std::string dn =
      std::string("cn=") + entry.getName() + "," + directory().container(c.objectClass);
  EXPECT_EQ(directory().add(dn, c.objectClass, out.written), LDAP_SUCCESS) << dn;
  auto copy = pylMakeTypedEntry(c.type);
  PairConverter in(directory().read(dn));
  copy->setConvert(nullptr, &in);
  EXPECT_TRUE(copy->attr_import(nullptr));
  EXPECT_TRUE(copy->isValid());
  if (exported) *exported = out.written;
  return copy;
}

class TypedEntryThroughSlapd : public testing::TestWithParam<TypedEntryCase> {};

TEST_P(TypedEntryThroughSlapd, SettersSurvive) {
  const TypedEntryCase& c = GetParam();
  auto entry = pylMakeTypedEntry(c.type);
  ASSERT_TRUE(entry->setName("set-by-setters"));
  c.fill(*entry);
  auto copy = throughDirectory(*entry, c);
  c.check(*copy);
}

TEST_P(TypedEntryThroughSlapd, FixtureEntrySurvives) {
  const TypedEntryCase& c = GetParam();
  auto fixture = pylldci_test::readLdifFixture(VELA_ENTRY_FIXTURE);
  auto found = std::find_if(fixture.begin(), fixture.end(),
                            [&c](const auto& e) { return e.objectClass == c.objectClass; });
  ASSERT_NE(found, fixture.end());
  auto entry = pylMakeTypedEntry(c.type);
  PairConverter in(found->attributes);
  entry->setConvert(nullptr, &in);
  ASSERT_TRUE(entry->attr_import(nullptr));
  Pairs first;
  auto copy = throughDirectory(*entry, c, &first);
  PairConverter again;
  copy->setConvert(nullptr, &again);
  ASSERT_TRUE(copy->attr_export(nullptr));
  EXPECT_EQ(normalised(again.written), normalised(first));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TypedEntryThroughSlapd,
                         testing::ValuesIn(pylldci_test::typedEntryCases()),
                         [](const testing::TestParamInfo<TypedEntryCase>& info) {
                           return info.param.objectClass;
                         });

}  // namespace
