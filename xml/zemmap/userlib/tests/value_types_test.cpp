// Value-type sets of user function declarations and what they accept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "userlib/value_types.h"
#include "zemconv/user_func_lib.h"
#include "zemconv/zemfunlib.h"

namespace {

// The checks return null for an accepted set; mapping it to an empty text allows a plain string
// comparison.
std::string problem(const char* text) { return text != nullptr ? text : ""; }

TEST(UserValueTypes, DeclarationsAreCheckedByTheInterfaceVersion) {
  // The same set is checked once as a result and once as an argument, because the two differ for
  // ZEMVALTYPE_NONE.
  struct Case {
    uint32_t set;
    uint32_t api;
    const char* asResult;
    const char* asArgument;
  };
  const std::string unknown = "Unknown constants.";
  const std::string mixed = "Unsupported combination of constants.";
  const std::string none = "User-defined function parameter type cannot be ZEMVALTYPE_NONE.";
  // An empty key means accepted. The value 0x0000000A joins string (0x2) and Int64 (0x8), which
  // may not be combined, while 0x00004000 is accepted under interface version 2 and unknown under
  // version 1.
  const Case cases[] = {
      {0x00002002, 1, "", ""},            // element or string
      {0x0000000A, 1, "mixed", "mixed"},  // string and Int64
      {0x00000108, 2, "mixed", "mixed"},  // Int64 and Date
      {0x00000300, 1, "", ""},            // Date and Time
      {0x000000F8, 1, "", ""},            // every number
      {0x00004000, 2, "", ""},
      {0x00004000, 1, "unknown", "unknown"},
      {0x00008000, 1, "unknown", "unknown"},
      {0x00008000, 2, "unknown", "unknown"},
      {0x02000000, 2, "unknown", "unknown"},
      {ZEMVALTYPE_ANY, 1, "", ""},
      {ZEMVALTYPE_ANY, 2, "", ""},
      {ZEMVALTYPE_NONE, 1, "", "none"},
      {ZEMVALTYPE_NOTHING | ZEMVALTYPE_ARRAY | ZEMVALTYPE_STRING | ZEMVALTYPE_GROUP, 1, "", ""},
      {ZEMVALTYPE_BOOLEAN | ZEMVALTYPE_BINARY, 1, "mixed", "mixed"},
      {ZEMVALTYPE_QNAME | ZEMVALTYPE_DURATION, 2, "mixed", "mixed"},
  };
  // Translates the short keys of the table into the full messages, so each wording is written
  // once.
  auto expected = [&](const char* key) {
    const std::string k = key;
    return k == "mixed" ? mixed : k == "unknown" ? unknown : k == "none" ? none : std::string();
  };
  for (const Case& test : cases) {
    EXPECT_EQ(problem(zemUfCheckResultType(test.set, test.api)), expected(test.asResult))
        << std::hex << test.set << " v" << test.api;
    EXPECT_EQ(problem(zemUfCheckArgType(test.set, test.api)), expected(test.asArgument))
        << std::hex << test.set << " v" << test.api;
  }
}

// Copies the types out through the indexed access, which allows comparing contents and order in
// one step.
std::vector<ZemDcTypeId> typesOf(const ZemUfParam& param) {
  std::vector<ZemDcTypeId> types;
  for (uint32_t i = 0; i < param.types.size(); ++i) types.push_back(param.types.at(i));
  return types;
}

TEST(UserValueTypes, ASetListsItsTypesInTheFixedOrder) {
  const ZemUfParam mixed(ZEMVALTYPE_STRING | ZEMVALTYPE_XMLELEM | ZEMVALTYPE_GROUP, "a");
  EXPECT_EQ(mixed.mode, ZemUfParam::SINGLE);
  // The flags were given as string, element, group, yet the list comes out as element, group,
  // string: the order is set by the type list and not by the caller.
  EXPECT_EQ(typesOf(mixed), (std::vector<ZemDcTypeId>{ZEMDC_XMLELEM, ZEMDC_GROUP, ZEMDC_STRING}));
  // With several possible types no single one can be promised at compile time, so the static type
  // is ANY.
  EXPECT_EQ(mixed.staticResultType(), ZEMDC_ANY);

  const ZemUfParam numbers(ZEMVALTYPE_DOUBLE | ZEMVALTYPE_INT64, "");
  EXPECT_EQ(typesOf(numbers), (std::vector<ZemDcTypeId>{ZEMDC_INT64, ZEMDC_DOUBLE}));
  // A parameter without a name still needs something to show in error messages.
  EXPECT_STREQ(numbers.shownName(), "UNNAMED");

  EXPECT_EQ(ZemUfParam(ZEMVALTYPE_NONE, "").mode, ZemUfParam::NOTHING_ONLY);
  EXPECT_EQ(ZemUfParam(ZEMVALTYPE_NOTHING, "").staticResultType(), ZEMDC_NOTHING);
  EXPECT_EQ(ZemUfParam(ZEMVALTYPE_ANY, "").mode, ZemUfParam::ANY);
  EXPECT_EQ(ZemUfParam(ZEMVALTYPE_DATE, "").staticResultType(), ZEMDC_DATE);
  // An element result stays ANY even when it is the sole type in the set, unlike the date above.
  EXPECT_EQ(ZemUfParam(ZEMVALTYPE_XMLELEM, "").staticResultType(), ZEMDC_ANY);

  const ZemUfParam anyArray(ZEMVALTYPE_ARRAY, "");
  EXPECT_EQ(anyArray.mode, ZemUfParam::ARRAY);
  // ARRAY with no element type named stands for arrays of any kind, so the list is filled
  // completely.
  EXPECT_EQ(anyArray.types.size(), 24u);  // every kind
  EXPECT_EQ(anyArray.staticResultType(), ZEMDC_ANY);
  const ZemUfParam both(ZEMVALTYPE_ARRAY | ZEMVALTYPE_SINGLE | ZEMVALTYPE_STRING, "");
  // ARRAY alone excludes single values; adding SINGLE brings them back.
  EXPECT_EQ(both.mode, ZemUfParam::SINGLE_OR_ARRAY);
  EXPECT_TRUE(both.takesSingle() && both.takesArray());
}

TEST(UserValueTypes, NamesAreXmlNames) {
  // A valid name returns the marker 0x7FFFFFFF; otherwise the result is the position of the first
  // character that does not fit. "ab c" gives 2 for the blank and "1abc" gives 0 for the digit.
  EXPECT_EQ(ZemUserFuncLib::validateName("_a.b-1"), 0x7FFFFFFFu);
  EXPECT_EQ(ZemUserFuncLib::validateName("1abc"), 0u);
  EXPECT_EQ(ZemUserFuncLib::validateName("ab c"), 2u);
  // An empty name also gives 0, so this result does not imply that there is a first character to
  // show.
  EXPECT_EQ(ZemUserFuncLib::validateName(""), 0u);
  EXPECT_EQ(ZemUserFuncLib::validateName(u"\u00e9t\u00e9:x"), 0x7FFFFFFFu);
}

}  // namespace
