// Parsing search filters of the flat-file store and evaluating them.
#include <gtest/gtest.h>

#include <memory>

#include "pylldci/flat_file/ff_filter.h"
#include "pylldci/flat_file/ff_object.h"

namespace {

// Valid means that the parser answers a filter and not null.
struct SyntaxCase {
  const char* filter;
  bool valid;
};

// Parentheses around one item may be left out and blanks around a filter are accepted, but a stray
// closing one or a second filter behind the first is refused. An empty text is valid although a
// null one is not. Valid does not mean that a filter can match: "(cn~=abc)" and "(=abc)" parse,
// yet evaluate to false.
const SyntaxCase kSyntax[] = {
    {"cn=abc", true},    {"cn=abc)", false},        {"(cn=abc)  ", true},
    {"(cn=abc", false},  {"((cn=abc))", true},      {"(&)", false},
    {"(!cn=a)", false},  {"(&(cn=a)(sn=b))", true}, {"(|(cn=a)(cn=b))", true},
    {"(!(cn=a))", true}, {"(=abc)", true},          {"(objectclass-x=1)", true},
    {"(cn~=abc)", true}, {"  (cn=a)", true},        {"(cn=a)(cn=b)", false},
    {"", true},          {"(&(cn=a)", false},       {"(cn=a\\)b)", true},
};

TEST(FileFilterSyntax, ValidAndInvalidTexts) {
  for (const SyntaxCase& c : kSyntax)
    EXPECT_EQ(FFFilterParser::makeFilter(c.filter) != nullptr, c.valid) << c.filter;
  EXPECT_EQ(FFFilterParser::makeFilter(nullptr), nullptr);
}

// A thousand nested negations are refused though the text is balanced; two are fine. The long text
// exceeds kMaxLength by five characters, the "(cn=" and the closing parenthesis around the value.
TEST(FileFilterSyntax, NestingAndLengthAreBounded) {
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "(!";
  deep += "(cn=a)";
  for (int i = 0; i < 1000; ++i) deep += ")";
  EXPECT_EQ(FFFilterParser::makeFilter(deep.c_str()), nullptr);
  std::string shallow = "(!(!(cn=a)))";
  EXPECT_NE(FFFilterParser::makeFilter(shallow.c_str()), nullptr);
  std::string huge = "(cn=" + std::string(FFFilterParser::kMaxLength, 'a') + ")";
  EXPECT_EQ(FFFilterParser::makeFilter(huge.c_str()), nullptr);
}

// The name ends at the dash, which goes to the value. An escaped parenthesis does not end the
// value: of "cn=a\)b)" seven characters are used and the closing one is left for the caller. The
// value keeps its backslash at this stage.
TEST(FileFilterItem, NamesOperatorsAndValues) {
  FFFilterItem dashed("objectclass-x=1");
  EXPECT_EQ(dashed.name(), "objectclass");
  EXPECT_EQ(dashed.value(), "-x=1");
  FFFilterItem escaped("cn=a\\)b)");
  EXPECT_EQ(escaped.value(), "a\\)b");
  EXPECT_EQ(escaped.used(), 7u);
  FFFilterItem approximate("cn~=abc");
  // The operator is recognised, but the item is not valid for matching.
  EXPECT_EQ(approximate.op(), FFFilterItem::kApproximate);
  EXPECT_FALSE(approximate.valid());
}

// A name may be given more than once, since each pair becomes an attribute of its own.
std::unique_ptr<FFObject> objectWith(
    std::initializer_list<std::pair<const char*, const char*>> attributes) {
  auto object = std::make_unique<FFObject>();
  for (const auto& [name, value] : attributes)
    object->AddAttribute(nullptr, new FFAttribute(name, value));
  return object;
}

struct EvalCase {
  const char* filter;
  const char* cn;  // null: the object has no cn
  bool matches;
};

// The objects also have a dn, an objectclass and sn "b", which is what the sn rows match. An
// approximate item is false and its negation true, with or without a cn. Ordering ignores case, so
// "M" satisfies both >=m and <=m. The escape is undone for matching: "a\)b" finds the value "a)b",
// not one with a backslash in it. In the dn row the name ends at the first equals sign.
const EvalCase kEval[] = {
    {"(cn=*)", "anything", true},    {"(cn=*)", nullptr, false},
    {"(cn=ab*)", "abc", true},       {"(cn=ab*)", "xab", false},
    {"(cn~=abc)", "abc", false},     {"(!(cn~=abc))", "abc", true},
    {"(!(cn~=abc))", nullptr, true}, {"(cn>=m)", "M", true},
    {"(cn>=m)", "z", true},          {"(cn>=m)", "a", false},
    {"(cn<=m)", "a", true},          {"(cn<=m)", "M", true},
    {"(cn=a\\)b)", "a)b", true},     {"(cn=a\\)b)", "a\\)b", false},
    {"(!(cn=a))", "a", false},       {"(!(cn=a))", "b", true},
    {"(=abc)", "abc", false},        {"(&(cn=a)(sn=b))", "a", true},
    {"(&(cn=a)(sn=c))", "a", false}, {"(|(cn=x)(sn=b))", "a", true},
    {"(|(cn=x)(sn=c))", "a", false}, {"(dn=cn=x,dc=y)", "a", true},
    {"(CN=A)", "a", true},
};

TEST(FileFilterEval, CasesOnOneObject) {
  for (const EvalCase& c : kEval) {
    // A null cn builds an object without that attribute, which differs from one with an empty
    // value.
    auto object =
        c.cn ? objectWith({{"dn", "cn=x,dc=y"}, {"objectclass", "top"}, {"sn", "b"}, {"cn", c.cn}})
             : objectWith({{"dn", "cn=x,dc=y"}, {"objectclass", "top"}, {"sn", "b"}});
    auto filter = FFFilterParser::makeFilter(c.filter);
    // Stops the test here, so that evalEntry is not given a null filter.
    ASSERT_NE(filter, nullptr) << c.filter;
    EXPECT_EQ(FFFilter::evalEntry(filter.get(), object.get()), c.matches)
        << c.filter << " on " << (c.cn ? c.cn : "-");
  }
}

}  // namespace
