/*
 * Checks the code-page table through the public C interface: names to ids and back, a usable
 * locale for each listed id, and the numeric and text items. The process locale is shared state
 * that outlives each test, so its error is read right after the call that sets it.
 */
#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

#include "cwo/nls1.h"

namespace {

TEST(CodepageCatalog, NamesAndIdsMapBothWays) {
  struct Case {
    const char* name;
    int32_t id;
  };
  // The names mix canonical forms and aliases in either case: "ISO8859-1" is the canonical name of
  // 819 and "iso-8859-1" reaches it through an alias.
  for (const Case& c :
       {Case{"utf-8", 57352}, Case{"IBM-037", 37}, Case{"ibm037", 37}, Case{"IBM-500", 500},
        Case{"IBM-1047", 1047}, Case{"IBM-850", 850}, Case{"windows-1252", 1252},
        Case{"ISO8859-1", 819}, Case{"iso-8859-1", 819}}) {
    NLS1_CodepageInfo info{};
    EXPECT_EQ(NLS1_GetCodepageId(c.name, &info), c.id) << c.name;
    EXPECT_EQ(info.id, c.id);
  }
  EXPECT_EQ(NLS1_GetCodepageId("no-such-page", nullptr), 0);
  EXPECT_EQ(NLS1_GetCodepageId(nullptr, nullptr), 0);
  EXPECT_EQ(NLS1_GetCodepageId("", nullptr), 0);

  char name[32];
  // The length leaves out the terminator: "IBM-037" has 7 characters and needs 8 bytes.
  EXPECT_EQ(NLS1_GetCodepageName(37, name, sizeof name), 7);
  EXPECT_STREQ(name, "IBM-037");
  EXPECT_EQ(NLS1_GetCodepageName(57352, name, 3), -1) << "too small a buffer";
  EXPECT_EQ(NLS1_GetCodepageName(4711, name, sizeof name), -1);
}

TEST(CodepageCatalog, EveryCodepageHasAWorkingLocale) {
  // This list is kept by hand, so a row added to the catalog is covered only once its id is added
  // here.
  for (int32_t id : {57352, 1200, 367,  819,  912,  915,  813, 916, 920, 923,  437, 850, 852,
                     866,   1250, 1251, 1252, 1253, 1254, 37,  273, 277, 278,  280, 284, 285,
                     297,   500,  1047, 1140, 1141, 1148, 943, 954, 970, 1386, 950}) {
    int32_t error = -1;
    NLS1_Locale* locale = NLS1_GetLocale(nullptr, id, 0, &error);
    // Must stop the test: with a null locale the later calls would quietly use the process locale.
    ASSERT_NE(locale, nullptr) << id;
    EXPECT_EQ(error, NLS1_NO_ERROR);
    EXPECT_EQ(NLS1_GetLocaleNumInfo(locale, NLS1_ITEM_CODEPAGE_ID), id);
    const char16_t a = u'A';
    char out[8];
    // NLS1_GetLocale opens no converter. This first conversion shows that the C library knows the
    // row's iconv name, as an unknown one gives -1.
    EXPECT_GT(GCUnicodeToString(locale, out, sizeof out, &a, 1, 0), 0) << id;
    EXPECT_EQ(GCReleaseLocale(locale, 0), 0);
  }
  int32_t error = 0;
  EXPECT_EQ(NLS1_GetLocale(nullptr, 4711, 0, &error), nullptr);
  EXPECT_EQ(error, NLS1_INVALID_CODEPAGE);
}

TEST(CodepageCatalog, LocaleItems) {
  NLS1_Locale* process = NLS1_PrivateFunction_GetProcessLocale();
  EXPECT_EQ(NLS1_GetLocaleNumInfo(process, NLS1_ITEM_CODEPAGE_ID), 57352);
  EXPECT_EQ(NLS1_GetLocaleNumInfo(process, NLS1_ITEM_ASCII_BASED), 1);
  char16_t name[33];
  EXPECT_EQ(NLS1_GetLocaleTextInfoU(process, NLS1_ITEM_CODEPAGE_NAME, name, 33, 0), 5);
  EXPECT_EQ(std::u16string(name), u"UTF-8");
  EXPECT_EQ(NLS1_GetLocaleNumInfo(process, 4711), -1);
  EXPECT_EQ(GCGetError(process), NLS1_INVALID_TYPE);
  NLS1_Locale* ebcdic = NLS1_GetLocale(nullptr, 1047, 0, nullptr);
  EXPECT_EQ(NLS1_GetLocaleNumInfo(ebcdic, NLS1_ITEM_ASCII_BASED), 0);
  GCReleaseLocale(ebcdic, 0);
  EXPECT_EQ(GCReleaseLocale(process, 0), 0) << "the process locale stays";
  // Reading an item after the release shows that the process locale was not deleted.
  EXPECT_EQ(NLS1_GetLocaleNumInfo(process, NLS1_ITEM_CODEPAGE_ID), 57352);
}

}  // namespace
