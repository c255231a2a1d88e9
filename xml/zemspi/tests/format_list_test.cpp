// The format list over the LDIF directory: groups and XML documents of
// every namespace with their full identifiers, each of which resolves
// again in the other calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spi_fixture.h"
#include "zemspi/zemspi.h"

namespace {

std::vector<std::string> listed(char** array) {
  std::vector<std::string> names;
  for (char** name = array; *name; ++name) names.emplace_back(*name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FormatList, ListsGroupsAndXmlDocumentsOfEveryNamespaceByFullIdentifier) {
  spi_test::directory();
  char* errmsg = const_cast<char*>("left over");
  char** array = zemSPIGetMsgFmts(&errmsg);
  ASSERT_NE(array, nullptr) << spi_test::takeError(errmsg);
  EXPECT_EQ(errmsg, nullptr);
  const std::vector<std::string> names = listed(array);
  EXPECT_EQ(names, (std::vector<std::string>{":ROOTFMT", ":spi.inner:INNER", ":spi:BG",
                                             ":spi:CG", ":spi:LINE", ":spi:ORDER", ":spi:REC",
                                             ":spi:memoxml", ":spi:orderxml",
                                             ":spi:\xc3\xa9t\xc3\xa9"}));
  // Every listed name names its format again.
  for (const std::string& name : names) {
    char* error = nullptr;
    ZEMSPIFIELD** fields = zemSPIGetMsgFields(name.c_str(), &error);
    EXPECT_NE(fields, nullptr) << name << ": " << spi_test::takeError(error);
    zemSPIFreeFldArray(fields);
  }
  zemSPIFreeFmtArray(array);
}

TEST(FormatList, ANullErrorPointerStillGivesTheList) {
  spi_test::directory();
  char** array = zemSPIGetMsgFmts(nullptr);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(listed(array).size(), 10u);
  zemSPIFreeFmtArray(array);
}

}  // namespace
