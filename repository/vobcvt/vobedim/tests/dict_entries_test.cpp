// The dictionary entries' text form: read, written back, ordered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dict_entries.h"
#include "qel_name.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"

namespace {

enum class Kind { Variant, Row, Column };

// An empty entry of the wanted type, to be filled by fromText().
std::unique_ptr<VobQelDictEntry> make(Kind kind) {
  switch (kind) {
    case Kind::Variant:
      return std::make_unique<VobQelVariantEntry>();
    case Kind::Row:
      return std::make_unique<VobQelRowFilterEntry>();
    default:
      return std::make_unique<VobQelColumnFilterEntry>();
  }
}

struct TextCase {
  Kind kind;
  const char* text;
  const char* written;  // null: the text does not read
};

// Each text is read into an entry of its kind and written back, which shows both what is accepted
// and how it is normalised.
TEST(DictEntriesTest, TextFormReadAndWritten) {
  // The flag and the two keywords come back in lower case, and a flag that is neither y nor n
  // ("x") is written as n. With n the rest is kept as plain text. A row drops what follows its
  // seventh part, a column writes an empty list after the last semicolon when it has none, and the
  // spaces around its paths go. A missing "=", a missing part or the other filter's keyword makes
  // the text unreadable.
  const std::vector<TextCase> cases = {
      {Kind::Row, "K=200;y;u;row;data;F;C", "K=200;y;u;row;data;F;C"},
      {Kind::Row, "K=200;Y;u;ROW;Data;F;C", "K=200;y;u;row;data;F;C"},
      {Kind::Row, "K=200;n;abc;def", "K=200;n;abc;def"},
      {Kind::Variant, "K=200;n;abc;def", "K=200;n;abc;def"},
      {Kind::Column, "K=200;x;abc", "K=200;n;abc"},
      {Kind::Row, "K", nullptr},
      {Kind::Row, "K=200;y;u;column;data;F", nullptr},
      {Kind::Column, "K=200;y;u;column;data;F", "K=200;y;u;column;data;F;"},
      {Kind::Column, "K=200;y;u;column;data;F; a.b, c.d", "K=200;y;u;column;data;F;a.b,c.d"},
      {Kind::Row, "K=200;y;u;row;data;F;a;b", "K=200;y;u;row;data;F;a"},
      {Kind::Variant, "V=200;y;u;:n:B;V_row;:n:V", "V=200;y;u;:n:B;V_row;:n:V"},
      {Kind::Variant, "V=200;y;u;:n:B", nullptr},
  };
  for (const TextCase& test : cases) {
    std::unique_ptr<VobQelDictEntry> entry = make(test.kind);
    try {
      entry->fromText(test.text);
      // Reached only when fromText() did not throw, so a case with a null expectation fails here
      // before the null is compared.
      ASSERT_NE(test.written, nullptr) << test.text << " was read";
      EXPECT_EQ(entry->toText(), test.written);
    } catch (const VobStringTokenizer::TokenError&) {
      EXPECT_EQ(test.written, nullptr) << test.text;
    }
  }
}

TEST(DictEntriesTest, BuiltFromDefinitionsAndOrderedInSets) {
  vobInitMsgFormatApi();
  const VobId ns = VobNamespaceDomain::getInstance().parseId(u":S");
  // Message V.1 based on format N: the entry name keeps the dot, while the reference to the stored
  // definition is escaped to V$dt$1.
  const VobQelVariantEntry variant(VobQelName("N", "V.1"), "me", ns);
  EXPECT_EQ(variant.toText(), "V.1=200;y;me;:S:N;V.1_row;:S:V$dt$1");
  // The row filter takes its name from the variant's filter name and refers to the base format N,
  // not to the variant.
  EXPECT_EQ(VobQelRowFilterEntry(variant, "Kind==\"X\"").toText(),
            "V.1_row=200;y;me;row;data;:S:N;Kind==\"X\"");
  // A column filter refers to the definition's own stored name: N when it is plain, the message
  // name V when it is message-based.
  EXPECT_EQ(VobQelColumnFilterEntry(VobQelName("N"), {"a", "b.c"}, "me", ns).toText(),
            "N_column=200;y;me;column;data;:S:N;a,b.c");
  EXPECT_EQ(VobQelColumnFilterEntry(VobQelName("N", "V"), {}, "me", ns).toText(),
            "V_column=200;y;me;column;data;:S:V;");

  // Variants equal by their identifiers, ignoring case; the later wins.
  VobQelEntrySet<VobQelVariantEntry> variants;
  auto first = std::make_unique<VobQelVariantEntry>();
  first->fromText("one=200;y;a;:S:N;r;:S:V");
  auto second = std::make_unique<VobQelVariantEntry>();
  second->fromText("two=200;y;b;:s:n;r2;:S:v");
  variants.put(std::move(first));
  variants.put(std::move(second));
  // The entry names differ, yet one entry is left, because ":S:N" and ":s:n" count as the same
  // identifier.
  ASSERT_EQ(variants.entries().size(), 1u);
  EXPECT_EQ((*variants.entries().begin())->entryName, "two");

  // Filters by entry name, bytewise.
  VobQelEntrySet<VobQelRowFilterEntry> rows;
  // The second "b" replaces the first, and "a" sorts before it although it was put later.
  for (const char* text : {"b=200;n;x", "a=200;n;y", "b=200;n;z"}) {
    auto row = std::make_unique<VobQelRowFilterEntry>();
    row->fromText(text);
    rows.put(std::move(row));
  }
  std::vector<std::string> texts;
  for (const auto& row : rows.entries()) texts.push_back(row->toText());
  EXPECT_EQ(texts, (std::vector<std::string>{"a=200;n;y", "b=200;n;z"}));

  // A plain record has no message name, so asking for one raises the error.
  EXPECT_THROW(VobQelName("N").messageName(), VobError);
}

}  // namespace
