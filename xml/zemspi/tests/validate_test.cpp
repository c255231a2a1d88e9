// Conditions and expression lists compiled for stored formats, with the
// error texts handed out through the last parameter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spi_errors.h"
#include "spi_fixture.h"
#include "vobutil/error.h"
#include "zemspi/zemspi.h"

namespace {

using spi_test::Outcome;
using spi_test::takeError;

class Validate : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      spi_test::directory();
    } catch (const VobError& error) {
      FAIL() << error.getErrorMessage();
    }
  }

  static Outcome condition(const char* format, const char* text) {
    char* errmsg = nullptr;
    const int32_t result = zemSPIValidateCondition(format, text, &errmsg);
    return {result, takeError(errmsg)};
  }

  static Outcome exprs(const char* nameSpace, std::vector<ZEMSPIEXPR> entries,
                       uint32_t version = ZEMSPIEXPRLIST_VERSION_1) {
    const ZEMSPIEXPRLIST list{version, entries.data(), static_cast<uint32_t>(entries.size())};
    char* errmsg = const_cast<char*>("left over");
    const int32_t result = zemSPIValidateExpr(nameSpace, &list, &errmsg);
    return {result, takeError(errmsg)};
  }
};

TEST_F(Validate, ConditionsCompileForTheirFormatOrGiveTheCompilersError) {
  struct Case {
    const char* format;
    const char* condition;
    int32_t result;
    const char* error;  // a part of the text
  } cases[] = {
      {"F4", "#source == \"ABCD\"", 1, ""},
      {":spi:ORDER", "id == \"AB\" and qty[1] > 2", 1, ""},
      {"ORDER", "id == ", 0, "ZEMRC_INVALID_EXPR"},
      {"ORDER", "\"text\"", 0, "ZEMRC_EXPR_NOT_BOOLEAN"},
      {"ORDER", "1 + 2", 0, "ZEMRC_EXPR_NOT_BOOLEAN"},
      // Fields are the format's own: their types and names are known here.
      {"ORDER", "id", 0, "ZEMRC_EXPR_NOT_BOOLEAN"},
      {"ORDER", "qty[1]", 0, "ZEMRC_EXPR_NOT_BOOLEAN"},
      {"ORDER", "nope == 1", 0, "Group does not contain the specified item: 'nope'."},
      {"ORDER", "#source.A.nope == 1", 0, "#source.A. ->>> nope <<<-"},
      {"F4", "#source", 0, "ZEMRC_EXPR_NOT_BOOLEAN"},
      {"NOPE", "true", 0, "VOBRC_UNKNOWN_OBJECT"},
      {"ORDER", nullptr, 0, "No condition was given."},
      {nullptr, "true", 0, "No format name was given."},
  };
  for (const Case& c : cases) {
    const Outcome outcome = condition(c.format, c.condition);
    EXPECT_EQ(outcome.result, c.result) << c.condition << ": " << outcome.error;
    if (c.result == 1) {
      EXPECT_EQ(outcome.error, "") << "errmsg is left alone on success";
    } else {
      EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    }
  }
}

TEST_F(Validate, WithoutAnErrorPointerAFailureIsStillReported) {
  EXPECT_EQ(zemSPIValidateCondition("ORDER", "id ==", nullptr), 0);
  EXPECT_EQ(zemSPIValidateCondition("ORDER", "id == \"A\"", nullptr), 1);
}

TEST_F(Validate, AnEmptyListIsValidAndClearsTheErrorPointer) {
  const Outcome outcome = exprs("spi", {});
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.error, "");
}

TEST_F(Validate, AListOfAnotherVersionFailsEvenWithValidEntries) {
  const Outcome outcome = exprs("spi", {{"F4", "1"}}, 2);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.error, "Not suppported version for ZEMSPIEXPRLIST structure was specified.");
}

TEST_F(Validate, PairsAreComparedInOrderAndTheFirstBadPairIsNamed) {
  EXPECT_EQ(exprs("spi", {{"F4", "true"}}).result, 1) << "one entry is only compiled";
  EXPECT_EQ(exprs("spi", {{"F4", "1"}, {"ORDER", "qty[1]"}, {"N3", "2.5"}}).result, 1);
  const Outcome outcome = exprs("spi", {{"F4", "1"}, {"ORDER", "2.5"}, {"F4", "true"}});
  EXPECT_EQ(outcome.result, 0);
  const std::string head = "Expressions 2 and 0 are not comparable.\nObjects ";
  EXPECT_EQ(outcome.error.substr(0, head.size()), head) << outcome.error;
  EXPECT_NE(outcome.error.find(" are not comparable.", head.size()), std::string::npos);
}

TEST_F(Validate, FormatsAreFoundFromTheNamespaceOutwards) {
  struct Case {
    const char* nameSpace;
    const char* format;
    int32_t result;
  } cases[] = {
      {"spi.inner", "INNER", 1}, {":spi.inner", "F4", 1},   {"spi.inner", "ROOTFMT", 1},
      {"spi", "INNER", 0},       {"spi", "inner:INNER", 1}, {nullptr, "ROOTFMT", 1},
      {"", "spi:F4", 1},         {nullptr, "F4", 0},        {"spi", ":ROOTFMT", 1},
  };
  for (const Case& c : cases) {
    const Outcome outcome = exprs(c.nameSpace, {{c.format, "#source"}});
    EXPECT_EQ(outcome.result, c.result)
        << (c.nameSpace ? c.nameSpace : "(null)") << " " << c.format << ": " << outcome.error;
    if (c.result == 0) {
      EXPECT_NE(outcome.error.find("VOBRC_UNKNOWN_OBJECT"), std::string::npos) << outcome.error;
    }
  }
}

TEST_F(Validate, AnEntryThatIsNoFormatOrDoesNotCompileGivesItsError) {
  const Outcome bad = exprs("spi", {{"F4", "1"}, {"ORDER", "qty +"}});
  EXPECT_EQ(bad.result, 0);
  EXPECT_NE(bad.error.find("ZEMRC_INVALID_EXPR"), std::string::npos) << bad.error;
  const Outcome malformed = exprs("spi", {{"a b:", "1"}});
  EXPECT_EQ(malformed.result, 0);
  EXPECT_NE(malformed.error.find("VOBRC_INVALID_IDSTR"), std::string::npos) << malformed.error;
  const Outcome noText = exprs("spi", {{"F4", nullptr}});
  EXPECT_EQ(noText.result, 0);
  EXPECT_NE(noText.error.find("No expression was given."), std::string::npos);
}

TEST_F(Validate, OutsideTextIsBounded) {
  const std::string huge(ZEMSPI_MAX_TEXT + 1, '1');
  const Outcome outcome = condition("F4", huge.c_str());
  EXPECT_EQ(outcome.result, 0);
  EXPECT_NE(outcome.error.find("longer than 65536 bytes"), std::string::npos) << outcome.error;
  std::vector<ZEMSPIEXPR> many(ZEMSPI_MAX_EXPRS + 1, ZEMSPIEXPR{"F4", "1"});
  const Outcome tooMany = exprs("spi", many);
  EXPECT_EQ(tooMany.result, 0);
  EXPECT_NE(tooMany.error.find("more than 4096 expressions"), std::string::npos);
  char* errmsg = nullptr;
  EXPECT_EQ(zemSPIValidateExpr("spi", nullptr, &errmsg), 0);
  EXPECT_NE(takeError(errmsg).find("No ZEMSPIEXPRLIST structure"), std::string::npos);
}

TEST(SpiFree, NullAndTheStaticOutOfMemoryTextAreIgnored) {
  zemSPIFree(nullptr);
  zemSPIFreeError(nullptr);
  zemSPIFreeFmtArray(nullptr);
  zemSPIFreeFldArray(nullptr);
  // The static text the library stores when it cannot allocate a text.
  zemSPIFreeError(const_cast<char*>(zemspi::kOutOfMemory));
  zemSPIFree(const_cast<char*>(zemspi::kOutOfMemory));
  EXPECT_STREQ(zemspi::kOutOfMemory, "Out of memory.");
}

}  // namespace
