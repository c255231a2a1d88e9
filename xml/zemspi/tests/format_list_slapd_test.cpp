// The format list against a real slapd: the DNs the server returns read
// back into identifiers that name their formats again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slapd_test/slapd_server.h"
#include "spi_fixture.h"
#include "vela_test/ldif_directory.h"
#include "vobutil/error.h"
#include "zemspi/zemspi.h"

namespace {

TEST(FormatListSlapd, ListedNamesResolveAgainOverLdap) {
  slapd_test::SlapdServer server;
  ASSERT_EQ(slapd_test::ldapModify(server.settings(), vela_test::contextEntries("spi"), true), 0);
  const std::string url = server.url() + "/" + vela_test::kContextDn;
  const std::string auth =
      "\"" + server.settings().rootDn + ":" + server.settings().rootPassword + "\"";
  vela_test::useDirectory(url, auth.c_str());
  try {
    spi_test::storeDefinitions(url);
  } catch (const VobError& error) {
    FAIL() << error.getErrorMessage();
  }

  char* errmsg = nullptr;
  char** formats = zemSPIGetMsgFmts(&errmsg);
  ASSERT_NE(formats, nullptr) << spi_test::takeError(errmsg);
  std::vector<std::string> names;
  for (char** name = formats; *name; ++name) names.emplace_back(*name);
  zemSPIFreeFmtArray(formats);
  EXPECT_EQ(names.size(), 10u);
  for (const char* expected :
       {":ROOTFMT", ":spi.inner:INNER", ":spi:orderxml", ":spi:\xc3\xa9t\xc3\xa9"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  for (const std::string& name : names) {
    char* message = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(zemSPIGenerateMessage(name.c_str(), &message, &size, &errmsg), 1)
        << name << ": " << spi_test::takeError(errmsg);
    zemSPIFree(message);
  }
}

}  // namespace
