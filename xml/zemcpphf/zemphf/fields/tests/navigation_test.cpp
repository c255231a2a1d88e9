/*
 * Walks small XML messages through the public handles: by name, dotted path, index and parent.
 * Most tests share the schemaless fixture message, while those that need declared names or types
 * build a typed one. Successful lookups are judged by the text or name they reach, failures by
 * code and often by message. Together they separate lookups that raise from those that answer with
 * an invalid field.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/typed_message.h"
#include "zemphf/zem_message.h"
#include "zemutil/encoding.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;

// Passes the length explicitly, so the parser is given the byte count of the string.
ZemMessage standalone(const std::string& xml) {
  return ZemMessage(xml.data(), static_cast<unsigned>(xml.size()), ZemStr(), ZemMessage::STANDALONE,
                    ZemEncoding("UTF-8"));
}

class NavigationTest : public ::testing::Test {
 protected:
  // The name n occurs under both p and q, which makes a bare search for it ambiguous, while p.n
  // and q.n are exact. Each test gets a fresh copy, so changes made in one do not reach another.
  ZemMessage msg = standalone("<a><p><n>1</n></p><q><n>2</n></q><c x='1'/></a>");
};

TEST_F(NavigationTest, UniqueRefusesAnAmbiguousName) {
  std::string detail;
  EXPECT_EQ(codeOf([&] { msg.getField(u8("n"), ZemField::UNIQUE); }, &detail), 20209u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
  // text, such as the field path, stays free to vary.
  EXPECT_EQ(detail.rfind("Specified path is ambiguous.", 0), 0u) << detail;
  EXPECT_NE(detail.find("\nField: "), std::string::npos) << detail;
}

TEST_F(NavigationTest, SearchFindsTheFirstAndAttributes) {
  ZemStr value;
  msg.getField(u8("n"), ZemField::SEARCH).get(value);
  // Both p.n and q.n match, and SEARCH settles for the first in document order, whose text is 1.
  // UNIQUE refuses the same name in the test above.
  EXPECT_EQ(text(value), "1");
  // Attributes are named with the at sign in the field layer's paths.
  const ZemField attribute = msg.getField(u8("@x"), ZemField::SEARCH);
  attribute.get(value);
  EXPECT_EQ(text(value), "1");
  EXPECT_NE(attribute.getFlags() & ZemField::FLAG_XMLATTR, 0u);
  msg.getField(u8("q.n")).get(value);
  EXPECT_EQ(text(value), "2");
}

TEST_F(NavigationTest, FindGivesAnInvalidFieldWhereGetRaises) {
  // Without a schema the field layer makes a missing element on request;
  // a schema that does not declare the name makes it unknown.
  EXPECT_FALSE(msg.findField(u8("zz")).isInvalid());
  const zemphf_test::Handle typed = zemphf_test::typedMessage();
  const ZemField missing = typed.findField(u8("zz"));
  EXPECT_TRUE(missing.isInvalid());
  EXPECT_EQ(text(missing.getName()), "#invalid");
  // Flags of an invalid field read as 0, whereas getType on the same handle raises.
  EXPECT_EQ(missing.getFlags(), 0u);
  EXPECT_EQ(codeOf([&] { typed.getField(u8("zz")); }), 20205u);
  EXPECT_TRUE(typed.findField(u8("zz"), ZemField::SEARCH).isInvalid());
  std::string detail;
  EXPECT_EQ(codeOf([&] { missing.getType(); }, &detail), 20300u);
  EXPECT_EQ(detail, "Field is invalid.");
}

TEST_F(NavigationTest, ArgumentChecksComeFirst) {
  const struct {
    const char* what;
    uint32_t code;
    const char* detail;
  } cases[] = {
      {"search 3", 20402, "ZemField search option is invalid: 3 ."},
      {"search -1", 20402, "ZemField search option is invalid: -1 ."},
      {"index", 20203, "Index is out of range: 2147483648"},
      {"feature", 20402, "Unknown option specified: 2."},
  };
  for (const auto& c : cases) {
    std::string detail;
    const uint32_t code = codeOf(
        [&] {
          const std::string what = c.what;
          // The casts build values outside the enumeration on purpose. The name n exists, so the
          // refusal is due to the option alone.
          if (what == "search 3") msg.getField(u8("n"), static_cast<ZemField::SearchOpt>(3));
          if (what == "search -1") msg.getField(u8("n"), static_cast<ZemField::SearchOpt>(-1));
          // 0x80000000 is 2147483648, which is refused as an index before the number of children
          // matters. A small index past the end, such as 7 in the next test, gives the same code.
          if (what == "index") msg.getField(0x80000000u);
          if (what == "feature") msg.getNumOfFields(2);
        },
        &detail);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(detail, c.detail) << c.what;
  }
}

TEST_F(NavigationTest, ChildrenParentsAndRoots) {
  // Counts p, q and c, the children of the root element; nested elements are not included.
  EXPECT_EQ(msg.getNumOfFields(), 3u);
  const ZemField p = msg.getField(0u);
  EXPECT_EQ(text(p.getName()), "p");
  // The root element of an XML message has the document as its parent.
  EXPECT_FALSE(msg.isRoot());
  EXPECT_FALSE(p.isRoot());
  EXPECT_EQ(text(p.getParent().getName()), "a");
  const ZemField document = msg.getParent();
  EXPECT_NE(document.getFlags() & ZemField::FLAG_XMLDOC, 0u);
  // Going up from the document yields an invalid field instead of an error, so a loop towards the
  // root can stop on isInvalid.
  EXPECT_TRUE(document.getParent().isInvalid());
  EXPECT_TRUE(document.isRoot());
  const ZemField leaf = msg.getField(u8("c.@x"));
  EXPECT_EQ(leaf.getNumOfFields(), 0u);
  // An attribute cannot have children at all, hence 20207. The message can, but has only three, so
  // index 7 is a range error with 20203.
  EXPECT_EQ(codeOf([&] { leaf.getField(0u); }), 20207u);
  EXPECT_EQ(codeOf([&] { msg.getField(7u); }), 20203u);
}

TEST_F(NavigationTest, ArraysOfOneWithScalarAsArray) {
  const zemphf_test::Handle plain = zemphf_test::typedMessage("<root><i32>4</i32></root>");
  // Without the creation option a single value is not an array, and even asking its length is
  // refused.
  EXPECT_EQ(codeOf([&] { plain.getField(u8("i32")).getArrayLen(); }), 20206u);
  EXPECT_EQ(codeOf([&] { plain.getField(u8("i32")).at(0); }), 20206u);
  const zemphf_test::Handle scalars =
      zemphf_test::typedMessage("<root><i32>4</i32></root>", ZemMsgCreateOptions::SCALAR_AS_ARRAY);
  // With the option the same element acts as an array whose length may be 0 or 1. Index 1 and
  // length 2 are refused with the not-an-array code 20206, not with the index code 20203.
  const ZemField c = scalars.getField(u8("i32"));
  EXPECT_EQ(c.getArrayLen(), 1u);
  c.setArrayLen(1);
  ZemStr value;
  c.at(0).get(value);
  EXPECT_EQ(text(value), "4");
  EXPECT_EQ(codeOf([&] { c.at(1); }), 20206u);
  EXPECT_EQ(codeOf([&] { c.setArrayLen(2); }), 20206u);
  // Length 0 empties the field, so this must follow the reads of its value.
  c.setArrayLen(0);
  EXPECT_TRUE(c.isEmpty());
  EXPECT_EQ(c.getArrayLen(), 0u);
}

TEST_F(NavigationTest, XmlNamesCharacterDataAndNil) {
  const ZemField p = msg.getField(u8("p"));
  EXPECT_EQ(text(p.getLocalPart()), "p");
  EXPECT_TRUE(p.getNsUri().isEmpty());
  // Character data belongs to elements; asking an attribute for it raises 20208.
  EXPECT_EQ(codeOf([&] { msg.getField(u8("c.@x")).getCharacterData(); }), 20208u);
  EXPECT_EQ(codeOf([&] { zemphf_test::typedMessage().getField(u8("i32")).getNsPrefix(); }), 0u);
  ZemField n = msg.getField(u8("p.n"));
  n.setCharacterData(u8("9"));
  EXPECT_EQ(text(n.getCharacterData()), "9");
}

}  // namespace
