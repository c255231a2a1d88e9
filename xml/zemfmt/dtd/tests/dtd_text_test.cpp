// DTD text written from models: content models with their groups, mixed
// content, attribute lists, default values that read back as themselves.
#include <gtest/gtest.h>

#include "dtd/dtd_model_impl.h"
#include "dtd/tests/dtd_test_support.h"
#include "zemutil/return_codes.h"

namespace {

class DtdTextTest : public zem_test::DtdModelTest {};

TEST_F(DtdTextTest, AnEmptyModelWritesNothing) { EXPECT_EQ(ZemDtdModel().format(), ""); }

TEST_F(DtdTextTest, ContentModelsAreWrittenWithTheGroupsTheyNeed) {
  // An occurrence mark on a lone name moves outside the group, so (b?) is written (b)?. Within a
  // sequence a marked name gets its own group, as in ((b)*,c), but within a choice it does not. A
  // choice of three nests to the right as (b|(c|d)), while a nested sequence is flattened, so
  // (b,(c,d)) becomes (b,c,d).
  struct Case {
    const char* content;
    const char* written;
  };
  const Case cases[] = {
      {"(b)", "(b)"},
      {"(b)?", "(b)?"},
      {"(b?)", "(b)?"},
      {"(b,c,d)", "(b,c,d)"},
      {"(b*,c)", "((b)*,c)"},
      {"(b*|c)", "(b*|c)"},
      {"(b|c|d)", "(b|(c|d))"},
      {"(b)+", "(b)+"},
      {"(b,(c|d)*,e?)", "(b,(c|d)*,(e)?)"},
      {"((b,c)|d)+", "((b,c)|d)+"},
      {"((b)*)+", "(b*)+"},
      {"(b,(c,d))", "(b,c,d)"},
  };
  const std::string others =
      "<!ELEMENT b EMPTY><!ELEMENT c EMPTY><!ELEMENT d EMPTY>"
      "<!ELEMENT e EMPTY>";
  for (const Case& c : cases) {
    const auto model = fromDtd(std::string("<!ELEMENT a ") + c.content + ">" + others);
    const std::string text = formatChecked(*model);
    EXPECT_EQ(firstLine(text), std::string("<!ELEMENT a ") + c.written + ">") << c.content;
  }
}

TEST_F(DtdTextTest, ModelTypesAndMixedContent) {
  // Elements are written in the order of first mention: the content of a names c before b, so c
  // comes first although b is declared earlier. The element e is known only from its attribute
  // list and is therefore written as ANY.
  const auto model = fromDtd(
      "<!ELEMENT a (#PCDATA|c|b)*><!ELEMENT b (#PCDATA)><!ELEMENT c ANY><!ELEMENT d EMPTY>"
      "<!ATTLIST e x CDATA #IMPLIED>");
  EXPECT_EQ(formatChecked(*model),
            "<!ELEMENT a (#PCDATA|c|b)*>\n"
            "<!ELEMENT c ANY>\n"
            "<!ELEMENT b (#PCDATA)>\n"
            "<!ELEMENT d EMPTY>\n"
            "<!ELEMENT e ANY>\n"
            "<!ATTLIST e x CDATA #IMPLIED>\n");
}

TEST_F(DtdTextTest, AttributeLists) {
  // IDREF, IDREFS and NMTOKENS are written as CDATA, while ID, NMTOKEN and value lists keep their
  // type. Double quotes surround a value unless it holds a double quote and no single one; a value
  // holding both stays in double quotes with the inner one written as &quot;.
  struct Case {
    const char* declared;
    const char* written;
  };
  const Case cases[] = {
      {"x CDATA #IMPLIED", "<!ATTLIST a x CDATA #IMPLIED>\n"},
      {"x CDATA #REQUIRED y ID #IMPLIED", "<!ATTLIST a\n  x CDATA #REQUIRED\n  y ID #IMPLIED\n>\n"},
      {"x IDREF #IMPLIED", "<!ATTLIST a x CDATA #IMPLIED>\n"},
      {"x IDREFS #IMPLIED", "<!ATTLIST a x CDATA #IMPLIED>\n"},
      {"x NMTOKEN 'n1'", "<!ATTLIST a x NMTOKEN \"n1\">\n"},
      {"x NMTOKENS #IMPLIED", "<!ATTLIST a x CDATA #IMPLIED>\n"},
      {"x (p|q) 'q'", "<!ATTLIST a x (p|q) \"q\">\n"},
      {"x CDATA #FIXED 'v'", "<!ATTLIST a x CDATA #FIXED \"v\">\n"},
      // Empty defaults and values holding quotes stay valid DTD text.
      {"x CDATA ''", "<!ATTLIST a x CDATA \"\">\n"},
      {"x CDATA #FIXED ''", "<!ATTLIST a x CDATA #FIXED \"\">\n"},
      {"x CDATA '\"q\"'", "<!ATTLIST a x CDATA '\"q\"'>\n"},
      {"x CDATA \"it's &quot;\"", "<!ATTLIST a x CDATA \"it's &quot;\">\n"},
      {"x CDATA 'a&amp;b&lt;c'", "<!ATTLIST a x CDATA \"a&amp;b&lt;c\">\n"},
  };
  for (const Case& c : cases) {
    const auto model = fromDtd(std::string("<!ELEMENT a EMPTY><!ATTLIST a ") + c.declared + ">");
    EXPECT_EQ(formatChecked(*model), std::string("<!ELEMENT a EMPTY>\n") + c.written) << c.declared;
  }
}

TEST_F(DtdTextTest, NamesAndValuesAreWrittenInUtf8) {
  // A hex escape in a C++ literal takes in every hex digit that follows, so each sequence here
  // must end before a blank, a quote or another escape. The root name is passed along because the
  // helpers default to "a".
  const auto model =
      fromDtd("<!ELEMENT \xC3\xA4 EMPTY><!ATTLIST \xC3\xA4 x CDATA '\xE2\x82\xAC'>", "\xC3\xA4");
  EXPECT_EQ(formatChecked(*model, "\xC3\xA4"),
            "<!ELEMENT \xC3\xA4 EMPTY>\n<!ATTLIST \xC3\xA4 x CDATA \"\xE2\x82\xAC\">\n");
}

TEST_F(DtdTextTest, ADefaultKindNoDtdDeclaresFailsTheInternalCheck) {
  const auto model = fromDtd("<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED>");
  // The reference stays usable through the loop, since writing the model does not change it and
  // each round only overwrites the same field.
  auto& attr = const_cast<ZemElementAttr&>(model->getElements().front().attributes.front());
  for (int32_t kind : {3, 5}) {
    attr.defaultType = kind;
    try {
      model->format();
      ADD_FAILURE() << kind;
    } catch (const VobError& error) {
      EXPECT_EQ(error.getReturnCode(), ZEMRC_INTERNAL_ERROR);
      // The unit name ties the failure to the writer, not to the merge, whose check names
      // zemdom/zemdtdat.
      EXPECT_NE(std::string(error.getErrorMessage()).find("zemdom/zemdtdfm"), std::string::npos);
    }
  }
}

}  // namespace
