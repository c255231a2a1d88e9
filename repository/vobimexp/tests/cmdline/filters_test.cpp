// Masks, namespace texts and the filter list the switches build.
#include <gtest/gtest.h>

#include "harness/run_harness.h"
#include "vobtool/filters.h"
#include "vobutil/text_conversion.h"

namespace {

TEST(Mask, Matching) {
  // Everything after the first star is ignored, so "ab*cd" accepts "abz" and "*cd" accepts "x".
  // Without a star the whole name must be equal. Case counts, and a question mark is an ordinary
  // character.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"", "*", true},        {"ab", "ab*", true}, {"abc", "ab*", true}, {"a", "ab*", false},
      {"abz", "ab*cd", true}, {"x", "*cd", true},  {"ab", "ab", true},   {"abc", "ab", false},
      {"ab", "AB*", false},   {"a?", "a?", true},  {"ab", "a?", false}};
  for (const auto& [name, mask, expected] : cases) {
    EXPECT_EQ(VobMask::match(std::string(name), std::string(mask)), expected)
        << name << " " << mask;
    // The same table runs over UTF-16 text, so both string kinds must agree.
    EXPECT_EQ(VobMask::match(vobFromLdapString(name), vobFromLdapString(mask)), expected);
  }
}

TEST(Mask, ListAndMatchAll) {
  VobMask mask;
  // A mask with no entries matches nothing; it does not stand for "no restriction".
  EXPECT_FALSE(mask.test("A"));
  mask.addMask("A");
  mask.addMask("B");
  EXPECT_TRUE(mask.test("A"));
  EXPECT_TRUE(mask.test("B"));
  EXPECT_FALSE(mask.test("C"));
  VobMask all("*");
  // Once the list holds "*", a further mask adds nothing and is not kept.
  all.addMask("B");
  EXPECT_TRUE(all.doesMatchAll());
  EXPECT_EQ(all.masks(), std::vector<std::string>{"*"});
}

// Puts each path component in brackets so that empty ones stay visible: "a..b" gives [a][][b].
std::string path(const VobNamespaceFilter& filter) {
  std::string out;
  for (const std::u16string& rdn : filter.getNamespaceRdns())
    out += "[" + vobToLdapString(rdn) + "]";
  return out;
}

TEST(NamespaceFilter, Texts) {
  struct Row {
    const char* text;
    const char* path;
    bool hasMask;
    const char* mask;  // null: getMask gives null
  };
  // A star counts as a mask only in the last component: "a.b*" is path [a] with mask b*, while
  // "a*.b" keeps a* as a plain name. One leading colon is dropped, so "::a" gives [:a]. A final
  // dot adds no component, yet ":" alone gives one empty component.
  const Row rows[] = {{"a.b.c", "[a][b][c]", false, nullptr},
                      {":a.b", "[a][b]", false, nullptr},
                      {"a.b*", "[a]", true, "b*"},
                      {"a.*", "[a]", true, nullptr},
                      {"*", "", true, nullptr},
                      {"a*.b", "[a*][b]", false, nullptr},
                      {"a..b", "[a][][b]", false, nullptr},
                      {"a.", "[a]", false, nullptr},
                      {":", "[]", false, nullptr},
                      {"::a", "[:a]", false, nullptr},
                      {"", "", false, nullptr},
                      {"X.P*", "[X]", true, "P*"}};
  for (const Row& row : rows) {
    const VobNamespaceFilter filter(row.text);
    EXPECT_EQ(path(filter), row.path) << row.text;
    EXPECT_EQ(filter.hasMask(), row.hasMask) << row.text;
    // For "a.*" and "*" hasMask is true but the pointer is null, because the mask would accept
    // every name. Callers have to ask both.
    const VobMask* mask = filter.getMask();
    EXPECT_EQ(mask != nullptr, row.mask != nullptr) << row.text;
    // A wrong null is already reported above; this keeps it from being dereferenced.
    if (mask && row.mask) {
      EXPECT_TRUE(mask->test(row.mask)) << row.text;
    }
  }
}

// The filter matches all only when each of the five kinds added here has "*"; four are not enough,
// and neither is an empty filter. A narrower mask for a further kind, such as X for object
// interfaces, takes the property away again.
TEST(DataFilter, MatchAllNeedsFiveKinds) {
  VobDataFilter data;
  EXPECT_TRUE(data.isEmpty());
  EXPECT_FALSE(data.doesMatchAll());
  for (VobDomainType kind : {VOB_DOMAIN_MESSAGE_FORMAT, VOB_DOMAIN_MESSAGE_MAP,
                             VOB_DOMAIN_XML_ENTITY, VOB_DOMAIN_XML_SCHEMA})
    data.add(kind, "*");
  EXPECT_FALSE(data.doesMatchAll());
  data.add(VOB_DOMAIN_FUNCTION_LIBRARY, "*");
  EXPECT_TRUE(data.doesMatchAll());
  data.add(VOB_TOOL_OBJECT_INTERFACE, "X");
  EXPECT_FALSE(data.doesMatchAll());
  // A kind that was never added has no mask object at all.
  EXPECT_EQ(data.getMask(VOB_TOOL_OBJECT_INSTANCE), nullptr);
}

// The connection line when no connection switch is given: host and port stay empty too, with no
// default filled in.
const std::string kConn = "host() port() userId() password() ldif() ctx()\n";

TEST(FilterSwitches, SelectionsFromTheCommandLine) {
  // Each -ns opens a new filter, and the switches after it belong to that one. In "-mf A* -ns X.Y
  // -mm M" the first mask goes to the filter with the empty path and the second to [X][Y]. In the
  // same way -s0 before -ns clears sub only for the first filter. When -ns comes first, no filter
  // with an empty path is made, and naming the same namespace twice gives two filters.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"select"}, kConn + "filter path= mask= all=1 sub=1\n"},
      {{"select", "-all", "*"}, kConn + "filter path= mask= all=1 sub=1\n"},
      {{"select", "-all", "*", "-oi", "X"}, kConn + "filter path= mask= all=0 sub=1\n"},
      {{"select", "-mf", "A*", "-ns", "X.Y", "-mm", "M"},
       kConn + "filter path= mask= all=0 sub=1\nfilter path=[X][Y] mask= all=0 sub=1\n"},
      {{"select", "-ns", "X.P*"}, kConn + "filter path=[X] mask=P* all=1 sub=1\n"},
      {{"select", "-s0", "-ns", "X"},
       kConn + "filter path= mask= all=1 sub=0\nfilter path=[X] mask= all=1 sub=1\n"},
      {{"select", "-ns", "X", "-ns", "X"},
       kConn + "filter path=[X] mask= all=1 sub=1\nfilter path=[X] mask= all=1 sub=1\n"}};
  for (const auto& [args, out] : cases) {
    const harness::Result result = harness::run(args);
    EXPECT_EQ(result.out, out) << args.back();
    EXPECT_EQ(result.code, 0);
  }
}

TEST(FilterSwitches, Errors) {
  const std::string usage = "usage: harness [-f file] [-n number] [-v] [-?]\n";
  // Unlike -ns, the switches -s0 and -h may appear only once. Either of -h and -p is enough to
  // clash with -ldif.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"select", "-mf"}, "ERROR: Missed argument for option 'mf' \n" + usage},
      {{"select", "-s0", "-s0"}, "ERROR: Option 's0' has been already defined\n" + usage},
      {{"select", "-ldif", "f", "-h", "x"}, "ERROR: Specify either -ldif or -h -p\n" + usage},
      {{"select", "-ldif", "f", "-p", "1"}, "ERROR: Specify either -ldif or -h -p\n" + usage},
      {{"select", "-p", "12x"}, "ERROR: Bad argument for option 'p'\n" + usage},
      {{"select", "-h", "a", "-h", "b"}, "ERROR: Option 'h' has been already defined\n" + usage}};
  for (const auto& [args, out] : cases) {
    const harness::Result result = harness::run(args);
    EXPECT_EQ(result.out, out) << args.back();
    EXPECT_EQ(result.code, 1);
  }
}

TEST(ConnectionSwitches, DefaultsAndMaskedPassword) {
  // Giving one of host and port fills in the other: -h alone brings port 389, -p alone brings
  // 127.0.0.1. The port is kept as typed, so "+389" passes as a number but prints with its plus.
  // -D and -w trigger neither default.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"select", "-h", "x", "-ns", "A"}, "host(x) port(389) userId() password() ldif() ctx()\n"},
      {{"select", "-p", "+389"}, "host(127.0.0.1) port(+389) userId() password() ldif() ctx()\n"},
      {{"select", "-D", "cn=u", "-w", "s3cret"},
       "host() port() userId(cn=u) password(********) ldif() ctx()\n"}};
  for (const auto& [args, out] : cases) {
    const harness::Result result = harness::run(args);
    // Only the connection line is compared. If the output had no newline, npos + 1 would wrap to 0
    // and the empty piece would fail the check.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), out);
    EXPECT_EQ(result.out.find("s3cret"), std::string::npos);
  }
}

}  // namespace
