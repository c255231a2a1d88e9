// Tag prefixes around a value, and the width every written value is held
// to. (Length prefixes, held in number fields: numbers/tests.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;

namespace {

// A null value marks a record that must fail; an empty error marks one that must parse.
struct Tagged {
  const char* record;
  const char16_t* value;
  const char* error;
};

TEST(Prefixes, TagPrefixIsWrittenBeforeAndReadBeforeTheValue) {
  Defs defs;
  auto& def = defs.string(VobRange(1, 8));
  def.setPrefixType(VobPrimitiveDefScope::TAG);
  def.setTag(VobSyntaxObject(VobSyntaxObjectImpl(u"AB")));
  def.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(u";")));
  const VobDataDef& handle = Defs::handle(def);
  EXPECT_EQ(format(treeWith(handle, u"HELLO")), "ABHELLO;");
  // In the last case the tag fits and the suffix follows at once, leaving a value of 0 characters
  // where the width asks for at least 1. The single A is shorter than the tag, so the message
  // shows nothing as read.
  const Tagged cases[] = {
      {"ABHELLO;", u"HELLO", ""},
      {"XXHELLO;", nullptr, "Parsed Tag 'XX' does not match required 'AB'."},
      {"A", nullptr, "Parsed Tag '' does not match required 'AB'."},
      {"AB;", nullptr, "Field width (0) is smaller than specified by the definition (1)."},
  };
  for (const Tagged& c : cases) {
    ZemDcRef<ZemDcRawField> tree;
    uint32_t code = 0;
    const std::string error = errorOf([&] { tree = parse(handle, c.record); }, &code);
    // Every text starts with an empty one, so for the good record this line proves nothing and the
    // value comparison below does the work.
    EXPECT_THAT(error, StartsWith(c.error)) << c.record;
    if (c.value)
      EXPECT_EQ(stringOf(tree), c.value) << c.record;
    else
      EXPECT_EQ(code, ZEMRC_PARSE_ERROR) << c.record;
  }
}

TEST(Prefixes, EveryWrittenValueIsHeldToTheWidth) {
  Defs defs;
  auto& def = defs.string(VobRange(2, 4));
  def.setPrefixType(VobPrimitiveDefScope::TAG);
  def.setTag(VobSyntaxObject(VobSyntaxObjectImpl(u"T")));
  uint32_t code = 0;
  // One value is below the width of 2 to 4 and one above it. The tag is not counted: with it, x
  // would reach 2 and pass.
  for (const char16_t* value : {u"x", u"toolong"}) {
    EXPECT_THAT(errorOf([&] { format(treeWith(Defs::handle(def), value)); }, &code),
                StartsWith("Value does not meet primitive width. Value width: '"));
    EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
  }
  EXPECT_EQ(format(treeWith(Defs::handle(def), u"ok")), "Tok");
}

}  // namespace
