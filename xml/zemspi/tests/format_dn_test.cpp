// Directory names of format entries read back into identifiers by RFC 4514.
#include "format_dn.h"

#include <gtest/gtest.h>

#include <string>

#include "vobutil/error.h"
#include "vobutil/uni_string.h"

namespace {

constexpr const char* kRoot = "cn=ctx,dc=Context,dc=Vela,dc=test";

struct Read {
  std::string text;
  uint32_t code = 0;
};

Read read(const std::string& dn, const char* root = kRoot) {
  try {
    return {VobUniString(zemspi::formatIdFromDn(dn, root).toString()).toString()};
  } catch (const VobError& error) {
    return {error.getErrorMessage(), error.getReturnCode()};
  }
}

TEST(FormatDn, DnsOfFormatEntriesGiveTheirIdentifiers) {
  struct Case {
    std::string dn;
    const char* id;
  } cases[] = {
      {"cn=ORDER,dc=MessageFormat,dc=Metadata,cn=spi,dc=Namespace,cn=ctx,dc=Context,dc=Vela,dc=test",
       ":spi:ORDER"},
      {"cn=X,dc=MessageFormat,dc=Metadata,cn=ctx,dc=Context,dc=Vela,dc=test", ":X"},
      {"cn=X,dc=MessageFormat,dc=Metadata,cn=c,cn=b,cn=a,dc=Namespace,cn=ctx,dc=Context,dc=Vela,"
       "dc=test",
       ":a.b.c:X"},
      // Blanks around separators and values, case of types and fixed values.
      {"CN = ORDER , DC=messageformat,dc=METADATA, cn=spi ,dc=NAMESPACE, cn=ctx,dc=context,"
       "dc=vela,dc=TEST",
       ":spi:ORDER"},
      // Escapes are resolved: hex pairs of UTF-8 and escaped specials.
      {"cn=\\c3\\a9t\\c3\\a9,dc=MessageFormat,dc=Metadata,cn=spi,dc=Namespace," + std::string(kRoot),
       ":spi:\xc3\xa9t\xc3\xa9"},
      {"cn=\"ORD\",dc=MessageFormat,dc=Metadata," + std::string(kRoot), ":ORD"},
  };
  for (const Case& c : cases) {
    const Read result = read(c.dn);
    EXPECT_EQ(result.code, 0u) << c.dn << ": " << result.text;
    EXPECT_EQ(result.text, c.id) << c.dn;
  }
}

TEST(FormatDn, EntriesOfAnotherShapeAreRefused) {
  const std::string root = kRoot;
  const char* shapes[] = {
      "cn=X,dc=MessageFormat,dc=Metadata,cn=ctx,dc=Context,dc=Vela,dc=other",
      "cn=X,dc=MessageMap,dc=Metadata,cn=ctx,dc=Context,dc=Vela,dc=test",
      "cn=X,dc=MessageFormat,dc=Metadata,cn=spi,cn=ctx,dc=Context,dc=Vela,dc=test",
      "cn=X,dc=MessageFormat,dc=Metadata,dc=Namespace,cn=ctx,dc=Context,dc=Vela,dc=test",
      "cn=X,dc=MessageFormat,dc=Metadata,ou=spi,dc=Namespace,cn=ctx,dc=Context,dc=Vela,dc=test",
      "ou=X,dc=MessageFormat,dc=Metadata,cn=ctx,dc=Context,dc=Vela,dc=test",
      "dc=Metadata,cn=ctx,dc=Context,dc=Vela,dc=test",
      "cn=ctx,dc=Context,dc=Vela,dc=test",
      "cn=X,dc=MessageFormat,dc=Metadata,noequals,cn=ctx,dc=Context,dc=Vela,dc=test",
  };
  for (const char* dn : shapes) {
    const Read result = read(dn);
    EXPECT_EQ(result.code, 21020u) << dn << ": " << result.text;
    EXPECT_NE(result.text.find(dn), std::string::npos) << result.text;
  }
}

TEST(FormatDn, NamesNoIdentifierCanHoldAreRefusedNotAltered) {
  // A blank inside a value is kept, so the name is refused rather than
  // listed as another format's name.
  const Read blank =
      read("cn=MY FMT,dc=MessageFormat,dc=Metadata,cn=spi,dc=Namespace," + std::string(kRoot));
  EXPECT_EQ(blank.code, 21014u) << blank.text;
  const Read colon = read("cn=a\\3ab,dc=MessageFormat,dc=Metadata," + std::string(kRoot));
  EXPECT_EQ(colon.code, 21014u) << colon.text;
}

TEST(FormatDn, DnsWithTooManyRdnsAreRefused) {
  std::string dn = "cn=X,dc=MessageFormat,dc=Metadata,";
  for (int i = 0; i < 300; ++i) dn += "cn=n,";
  dn += "dc=Namespace," + std::string(kRoot);
  EXPECT_EQ(read(dn).code, 21020u);
}

}  // namespace
