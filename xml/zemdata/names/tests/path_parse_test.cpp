/*
 * Runs path texts through ZemDcPath::parse() and checks the resulting steps, or the code and exact
 * message on failure. Accepted paths are flattened by steps() into one line so that a table can
 * hold the expected result. Some are also written back with ZemDcPath::toString() to show that
 * text survives the round trip. Separate cases cover a return code that drops composed messages
 * and text with an embedded NUL.
 */
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "zemdata/field_path.h"

namespace {

// The steps of a parsed path as "name[index]{filter=value}" joined by "|",
// "*" for wildcards and "doc" for document steps.
std::string steps(const ZemDcPath& path) {
  std::string out;
  for (const ZemDcPathItem* s = path.begin(); s != path.end(); ++s) {
    if (!out.empty()) out += "|";
    // Wildcard and document steps are handled first and skip the rest, so only field steps get
    // their name, index and filter printed.
    if (s->getType() == ZemDcPathItem::TYPE_WILDCARD) {
      out += "*";
      continue;
    }
    if (s->getType() == ZemDcPathItem::TYPE_DOC) {
      out += "doc";
      continue;
    }
    out += s->getField().toString();
    if (s->hasIndex()) out += "[" + std::to_string(s->getIndex()) + "]";
    if (s->hasFilter()) {
      out += "{" + s->getFilterName().toString() + "=";
      // A filter may have a name but no value, as "a[@k=]" gives; printing "null" keeps it apart
      // from a step with no filter.
      out += s->getFilterValue() ? textOf(ZemDcObjectRef(s->getFilterValue())) : "null";
      out += "}";
    }
  }
  return out;
}

TEST(ZemDcPathParse, ValidPaths) {
  // Blanks around names and indexes are dropped, but inside a filter they belong to the name and
  // value. In a filter "\]" becomes a plain "]", while in a quoted name the backslash before the
  // quote stays. A filter may be followed by an index, not the other way round. The quoted '*' is
  // accepted at the end of a path, where a bare wildcard is refused, so it is a field name, though
  // steps() prints both alike.
  const struct {
    const char* text;
    const char* steps;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"*.a", "*|a"},
      {"a.*.*.b", "a|*|b"},
      {"'a.b'.c", "a.b|c"},
      {"'it\\'s'", "it\\'s"},
      {"a[ 5 ]", "a[5]"},
      {" a . b ", "a|b"},
      {"a[@k=x\\]y]", "a{@k=x]y}"},
      {"a[@k=]", "a{@k=null}"},
      {"a[@k=x][2]", "a[2]{@k=x}"},
      {"a[@k=x\\]y][2]", "a[2]{@k=x]y}"},
      {"a[2147483647]", "a[2147483647]"},
      {"a[@k = a b]", "a{@k = a b}"},  // name "@k ", value " a b"
      {"doc().a", "doc|a"},
      {"'*'", "*"},
      {"order.item[2].'price.net'", "order|item[2]|price.net"},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcPath path;
    path.parse(rc, VobUniString(c.text));
    EXPECT_EQ(rc.getRc(), 0) << c.text << ": " << rc.getMsg();
    EXPECT_EQ(steps(path), c.steps) << c.text;
  }
  ZemDcPath wild;
  VobRc rc;
  wild.parse(rc, VobUniString("a.*.b"));
  EXPECT_TRUE(wild.hasWildcard());
  ZemDcPath quoted;
  quoted.parse(rc, VobUniString("'a.b'.c"));
  // The parsed name a.b carries no quotes; writing puts them back, otherwise the text would parse
  // as three steps instead of two.
  EXPECT_EQ(ZemDcPath::toString(quoted.begin(), quoted.end()).toString(), "'a.b'.c");
  ZemDcPath plain;
  plain.parse(rc, VobUniString("a.b[3].*.c"));
  EXPECT_EQ(ZemDcPath::toString(plain.begin(), plain.end()).toString(), "a.b[3].*.c");
}

TEST(ZemDcPathParse, Failures) {
  // Positions count from 0: in "a..b" the second dot is at 2, and in "a[5 x]" the blank after the
  // number is at 3. A backslash ending the text is reported one past it, at 7 for seven
  // characters. The path is echoed with " ." behind it, so "a." shows up as "a. .". The largest
  // index is 2147483647; 4294967295 must be refused too, since as a signed 32-bit number it would
  // be -1, the value for no index.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"a..b", "Field name is empty. Pos: 2. Path: a..b ."},
      {"[1]", "Field name is empty. Pos: 0. Path: [1] ."},
      {"''", "Field name is empty. Pos: 1. Path: '' ."},
      {"a.", "Trailing '.'. Path: a. ."},
      {"a . ", "Trailing '.'. Path: a .  ."},
      {"*", "Trailing wildcard. Path: * ."},
      {"a.*", "Trailing wildcard. Path: a.* ."},
      {"a.*.", "Trailing wildcard. Path: a.*. ."},
      {"*[1]", "Wildcard cannot have index. Pos: 1. Path: *[1] ."},
      {"'abc", "Field name has unclosed quotes. Pos: 1. Path: 'abc ."},
      {"a[5", "Index is not closed. ']' is expected. Pos: 2. Path: a[5 ."},
      {"a[5 x]", "Index is not closed. ']' is expected. Pos: 3. Path: a[5 x] ."},
      {"a[5x]", "Index is not a valid number. Pos: 2. Path: a[5x] ."},
      {"a[99999999999]", "Index is not a valid number. Pos: 2. Path: a[99999999999] ."},
      {"a[4294967295]", "Index is not a valid number. Pos: 2. Path: a[4294967295] ."},
      {"a[2147483648]", "Index is not a valid number. Pos: 2. Path: a[2147483648] ."},
      {"a[x]", "Field name filter should be an attribute. '@' is expected. Pos: 2. Path: a[x] ."},
      {"a[@k]", "Missing '=' in filter. Pos: 2. Path: a[@k] ."},
      {"a[@=x]", "Empty filter attribute name."},
      {"a[@k=x", "Filter is unclosed. ']' is expected. Pos: 5. Path: a[@k=x ."},
      {"a[@k=x\\y", "Filter is unclosed. ']' is expected. Pos: 7. Path: a[@k=x\\y ."},
      {"a[@k=x\\", "Backslash at the end of path not allowed. Pos: 7. Path: a[@k=x\\ ."},
      {"a[2][@k=x]", "'.' is expected. Pos: 4. Path: a[2][@k=x] ."},
      {"doc()[1]", "doc() can't be followed by []."},
      {"a b", "'.' is expected. Pos: 2. Path: a b ."},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcPath path;
    path.parse(rc, VobUniString(c.text));
    EXPECT_EQ(rc.getRc(), 20303) << c.text;
    EXPECT_STREQ(rc.getMsg(), c.message) << c.text;
  }
  // This kind of return code keeps the number but not the message built from position and path.
  // The fixed doc() message still comes through, as the last check shows.
  VobNullRc null;
  ZemDcPath path;
  path.parse(null, VobUniString("a..b"));
  EXPECT_EQ(null.getRc(), 20303);
  EXPECT_STREQ(null.getMsg(), "");
  EXPECT_EQ(path.size(), 1);  // the steps before the failure stay
  VobNullRc doc;
  path.parse(doc, VobUniString("doc()[1]"));
  EXPECT_STREQ(doc.getMsg(), "doc() can't be followed by [].");
}

// Counted text may hold a NUL (a BSTR, a Java string): refused wherever it
// stands, since the name lookups would stop at it and find another field.
TEST(ZemDcPathParse, NulCharacterIsRefused) {
  // The lengths are given explicitly, because a string built from the literal alone would end at
  // its first NUL and the case would test nothing.
  const struct {
    std::u16string text;
    uint32_t position;
  } cases[] = {
      {std::u16string(u"c\0junk", 6), 1},     {std::u16string(u"\0", 1), 0},
      {std::u16string(u"a.b\0", 4), 3},       {std::u16string(u"'c\0d'", 5), 2},
      {std::u16string(u"a[@k=x\0y]", 10), 6},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcPath path;
    path.parse(rc, VobUniString(c.text));
    EXPECT_EQ(rc.getRc(), 20303) << c.position;
    const std::string message = rc.getMsg();
    // rfind() with start 0 can match only at the beginning, so this is a starts-with test; the
    // echoed path after it is left unchecked because it contains the NUL.
    EXPECT_EQ(
        message.rfind(
            "Field name holds a NUL character. Pos: " + std::to_string(c.position) + ". Path: ", 0),
        0u)
        << message;
    // No step is kept, not even "a" from the text whose NUL is at 3. This differs from the syntax
    // failures above, which leave the steps already read.
    EXPECT_EQ(path.size(), 0);
  }
}

}  // namespace
