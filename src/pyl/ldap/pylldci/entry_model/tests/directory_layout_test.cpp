/*
 * Checks how a directory entry's DN and object class follow from its type, name and domain.
 * basesUnder() derives the product and gateway bases from one root, and the tests pass them to
 * pylComposeEntryDn() or query the class lookups directly. An empty DN stands for an entry that
 * cannot be placed.
 */
#include "pylldci/entry_model/pyl_directory_layout.h"

#include <gtest/gtest.h>

namespace {

pylDirectoryBases basesUnder(const std::string& root) {
  return {pylProductBase(root), pylGatewayBase(root), {}};
}

TEST(DirectoryLayout, DnForms) {
  pylDirectoryBases bases = basesUnder("o=x");
  struct Case {
    pylEntryType type;
    const char* name;
    const char* domain;
    const char* dn;
  };
  // A null name gives the DN of the container, while the server entry hangs under no base at all.
  // Commas and equals signs in a name come out escaped, and a type without a layout, such as 21,
  // gives an empty DN.
  const Case cases[] = {
      {pylETNode, "N", nullptr, "cn=N,dc=Node,dc=Vela,o=x"},
      {pylETNode, nullptr, nullptr, "dc=Node,dc=Vela,o=x"},
      {pylETGatewayConfiguration, "G", "D", "cn=G,dc=GatewayConfiguration,dc=D,dc=qor,o=x"},
      {pylETToMessagePartner, "T", nullptr, "cn=T,dc=ToMessagePartner,dc=qor,o=x"},
      {pylETLdapServer, "S", nullptr, "cn=S"},
      {pylETLdapServer, nullptr, nullptr, ""},
      {pylETGatewayDomain, "D", nullptr, "dc=D,dc=qor,o=x"},
      {pylETGatewayDomain, nullptr, nullptr, "dc=qor,o=x"},
      {pylETClient, "a,b=c", nullptr, "cn=a\\,b\\=c,dc=Client,dc=Vela,o=x"},
      {static_cast<pylEntryType>(21), "x", nullptr, ""},
      {pylETBase, "x", nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pylComposeEntryDn(c.type, c.name, c.domain, bases), c.dn) << c.type;
}

TEST(DirectoryLayout, MissingBasesGiveEmptyDn) {
  pylDirectoryBases bases = basesUnder("o=x");
  bases.productBase.clear();
  EXPECT_EQ(pylComposeEntryDn(pylETNode, "N", nullptr, bases), "");
  EXPECT_EQ(pylComposeEntryDn(pylETLdapServer, "S", nullptr, bases), "cn=S");
  // DnForms gets this same gateway DN with no callback set, so an unset exists does not count as a
  // missing base.
  bases.exists = [](const std::string&) { return false; };
  EXPECT_EQ(pylComposeEntryDn(pylETGatewayConfiguration, "G", "D", bases), "");
}

TEST(DirectoryLayout, ObjectClasses) {
  EXPECT_STREQ(pylEntryObjectClass(pylETBusinessService, true), "BusinessService");
  EXPECT_STREQ(pylEntryObjectClass(pylETLdapServer, true), "tevLdapServer");
  EXPECT_STREQ(pylEntryObjectClass(pylETGatewayDomain, true), "domain");
  EXPECT_STREQ(pylEntryObjectClass(pylETFromMessagePartner, false), "domain");
  EXPECT_STREQ(pylEntryObjectClass(pylETFromMessagePartner, true), "FromMessagePartner");
  // An unknown type has a null object class, but its class name is still printable text.
  EXPECT_EQ(pylEntryObjectClass(static_cast<pylEntryType>(0), true), nullptr);
  EXPECT_STREQ(pylEntryClassName(static_cast<pylEntryType>(33)), "Unknown");
}

}  // namespace
