// DTD models filled from definitions and DTD text, and merged.
#include <gtest/gtest.h>

#include <vector>

#include "dtd/tests/dtd_test_support.h"
#include "zemutil/return_codes.h"

namespace {

// Adds helpers to the shared fixture for comparing merged models as text and as id lists. The text
// goes through formatChecked, so a test using merged also proves that the merge result can be
// parsed again and written the same.
class DtdMergeTest : public zem_test::DtdModelTest {
 protected:
  // The text of the first model after the second was merged into it.
  static std::string merged(const std::string& first, const std::string& second) {
    // The first model is the one changed. The second lives only until the end of the merge
    // statement, so the text returned must not depend on it.
    const auto target = fromDtd(first);
    target->merge(*fromDtd(second));
    return formatChecked(*target);
  }
  // Ids come back in list order, so comparing with 1, 2, 3 checks both the numbering and that no
  // number is skipped or repeated.
  static std::vector<uint32_t> ids(const ZemDtdModel& model) {
    std::vector<uint32_t> out;
    for (const ZemElement& element : model.getElements()) out.push_back(element.id);
    return out;
  }
};

TEST_F(DtdMergeTest, ADefinitionsDtdFillsTheModel) {
  ZemDtdModel model;
  model.createFromXmlDoc(rep(), def(u"memo"));
  EXPECT_EQ(formatChecked(model, "memo"),
            "<!ELEMENT memo (to,body)>\n<!ATTLIST memo lang CDATA \"en\">\n"
            "<!ELEMENT to (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n");
  ZemDtdModel none;
  // The definition named here must leave the model with nothing to write.
  none.createFromXmlDoc(rep(), def(u"order"));
  EXPECT_EQ(none.format(), "");
}

TEST_F(DtdMergeTest, AnInvalidDtdRaisesTheParseError) {
  ZemDtdModel model;
  try {
    model.createFromDtd(rep(), "a", "<!ELEMENT a (b>");
    ADD_FAILURE();
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_PARSE_ERROR);
  }
  // A null root name or a null text must neither throw nor add elements. The same model is used
  // for all three calls, so the last check also shows that the failed parse left nothing behind.
  model.createFromDtd(rep(), nullptr, "<!ELEMENT a EMPTY>");
  model.createFromDtd(rep(), "a", nullptr);
  EXPECT_TRUE(model.getElements().empty());
}

TEST_F(DtdMergeTest, RecordsAreNumberedInListOrder) {
  // An element enters the list where it is first mentioned. The attribute list names c before any
  // element is declared, so c gets id 1, a gets 2 and b gets 3.
  const auto model = fromDtd("<!ATTLIST c x CDATA #IMPLIED><!ELEMENT a (b,c)><!ELEMENT b EMPTY>");
  EXPECT_EQ(ids(*model), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(model->getElements().front().name, u"c");
}

TEST_F(DtdMergeTest, MergingItselfOrAnEmptyModelChangesNothing) {
  const std::string dtd = "<!ELEMENT a (b)><!ELEMENT b EMPTY>";
  const auto model = fromDtd(dtd);
  const std::string before = model->format();
  // Source and target are the same object here, so a merge must not append to the list it is
  // reading, nor widen (b) with itself to a choice.
  model->merge(*model);
  model->merge(ZemDtdModel());
  EXPECT_EQ(model->format(), before);
  ZemDtdModel empty;
  // An empty target takes over the source's order: a, then c and b as the content of a names them.
  // The name c has no declaration, so it is written as ANY.
  empty.merge(*fromDtd("<!ELEMENT a (c,b)><!ELEMENT b EMPTY>"));
  EXPECT_EQ(ids(empty), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(formatChecked(empty), "<!ELEMENT a (c,b)>\n<!ELEMENT c ANY>\n<!ELEMENT b EMPTY>\n");
}

TEST_F(DtdMergeTest, ContentModelsWiden) {
  // The written model must accept whatever either input accepted. EMPTY with (b)+ gives (b)*,
  // since no b at all is now valid too, while (#PCDATA|b)* with EMPTY stays as it is because mixed
  // content may already be empty. ANY absorbs the rest.
  struct Case {
    const char* first;
    const char* second;
    const char* written;
  };
  const Case cases[] = {
      {"EMPTY", "(b)", "(b)?"},
      {"EMPTY", "(b)+", "(b)*"},
      {"EMPTY", "(b)*", "(b)*"},
      {"EMPTY", "EMPTY", "EMPTY"},
      {"EMPTY", "ANY", "ANY"},
      {"(b)", "(c)", "(b|c)"},
      {"(b,c)", "EMPTY", "(b,c)?"},
      {"(b)+", "EMPTY", "(b)*"},
      {"(b)", "ANY", "ANY"},
      {"ANY", "(b)", "ANY"},
      {"(#PCDATA|b)*", "(c)", "(#PCDATA|b|c)*"},
      {"(#PCDATA|b)*", "ANY", "ANY"},
      {"(#PCDATA|b)*", "EMPTY", "(#PCDATA|b)*"},
      {"(b)", "(#PCDATA|c)*", "(#PCDATA|b|c)*"},
      {"EMPTY", "(#PCDATA)", "(#PCDATA)"},
  };
  // Declaring b and c in both models keeps them from being names that are only used. They follow a
  // in the list, so the first line of the text is the declaration under test.
  const std::string others = "<!ELEMENT b EMPTY><!ELEMENT c EMPTY>";
  for (const Case& c : cases) {
    const std::string text = merged(std::string("<!ELEMENT a ") + c.first + ">" + others,
                                    std::string("<!ELEMENT a ") + c.second + ">" + others);
    EXPECT_EQ(firstLine(text), std::string("<!ELEMENT a ") + c.written + ">")
        << c.first << " + " << c.second;
  }
}

TEST_F(DtdMergeTest, ANameOnlyUsedTakesTheDeclaredContent) {
  // In the first model b appears only inside the content of a. It must take (c) as declared; were
  // it treated as a declared ANY, the merge would give ANY, as the row of ANY with (b) shows
  // above.
  EXPECT_EQ(merged("<!ELEMENT a (b)>", "<!ELEMENT b (c)><!ELEMENT a (b)><!ELEMENT c EMPTY>"),
            "<!ELEMENT a (b)>\n<!ELEMENT b (c)>\n<!ELEMENT c EMPTY>\n");
  // The other way round the declaration stays.
  EXPECT_EQ(merged("<!ELEMENT a (b)><!ELEMENT b (#PCDATA)>", "<!ELEMENT a (b)>"),
            "<!ELEMENT a (b)>\n<!ELEMENT b (#PCDATA)>\n");
}

TEST_F(DtdMergeTest, NewElementsAreAppendedAndRenumbered) {
  const auto target = fromDtd("<!ELEMENT a (b)><!ELEMENT b EMPTY>");
  // The elements c and d are new, so they go behind a and b as 3 and 4. The choice from the second
  // model is joined as a whole group, which is why b appears twice in (b|(c|b)).
  target->merge(*fromDtd("<!ELEMENT a (c|b)><!ELEMENT c (d)><!ELEMENT d EMPTY>"));
  EXPECT_EQ(ids(*target), (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(formatChecked(*target),
            "<!ELEMENT a (b|(c|b))>\n<!ELEMENT b EMPTY>\n<!ELEMENT c (d)>\n<!ELEMENT d EMPTY>\n");
  // A later merge builds on the new numbers.
  target->merge(*fromDtd("<!ELEMENT d (e)><!ELEMENT e EMPTY>"));
  EXPECT_EQ(ids(*target), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  // EMPTY for d widens with (e) to (e)?, and e follows as number 5.
  EXPECT_NE(target->format().find("<!ELEMENT d (e)?>\n<!ELEMENT e EMPTY>\n"), std::string::npos);
}

TEST_F(DtdMergeTest, AttributeDeclarationsWiden) {
  // Types and defaults widen separately. The lists (p|q) and (q|r) join to (p|q|r), but the
  // defaults p and q differ, so none is kept. An element may have only one ID attribute, so y
  // falls back to CDATA beside x. IDREF with CDATA keeps the shared default p, while NMTOKEN with
  // a value list loses it.
  struct Case {
    const char* first;
    const char* second;
    const char* written;
  };
  const Case cases[] = {
      {"x (p|q) 'p'", "x (q|r) 'q'", "x (p|q|r) #IMPLIED"},
      {"x ID #IMPLIED", "y ID #IMPLIED", "\n  x ID #IMPLIED\n  y CDATA #IMPLIED\n"},
      {"x ID #IMPLIED", "x ID #REQUIRED", "x ID #IMPLIED"},
      {"x ID #REQUIRED", "x NMTOKEN #REQUIRED", "x CDATA #REQUIRED"},
      {"x CDATA #FIXED 'v'", "x CDATA 'v'", "x CDATA #IMPLIED"},
      {"x CDATA #FIXED 'v'", "x CDATA #FIXED 'v'", "x CDATA #FIXED \"v\""},
      {"x CDATA #FIXED 'v'", "x CDATA #FIXED 'w'", "x CDATA #REQUIRED"},
      {"x CDATA #FIXED 'v'", "x CDATA #IMPLIED", "x CDATA #IMPLIED"},
      {"x CDATA #FIXED 'v'", "x CDATA #REQUIRED", "x CDATA #REQUIRED"},
      {"x CDATA #REQUIRED", "x CDATA 'v'", "x CDATA #IMPLIED"},
      {"x CDATA #REQUIRED", "x CDATA #FIXED 'v'", "x CDATA #REQUIRED"},
      {"x CDATA #IMPLIED", "x CDATA #FIXED 'v'", "x CDATA #IMPLIED"},
      {"x CDATA 'v'", "x CDATA 'v'", "x CDATA \"v\""},
      {"x CDATA 'v'", "x CDATA 'w'", "x CDATA #IMPLIED"},
      {"x CDATA 'v'", "x CDATA #REQUIRED", "x CDATA #IMPLIED"},
      {"x (p|q) 'p'", "x (p|q) #IMPLIED", "x (p|q) \"p\""},
      {"x CDATA 'v'", "x CDATA #IMPLIED", "x CDATA #IMPLIED"},
      {"x (p|q) 'p'", "x NMTOKEN 'p'", "x CDATA #IMPLIED"},
      {"x NMTOKEN 'p'", "x (p|q) 'p'", "x CDATA #IMPLIED"},
      {"x NMTOKEN 'p'", "x NMTOKEN 'p'", "x NMTOKEN \"p\""},
      {"x (p|q) 'p'", "x CDATA 'p'", "x CDATA \"p\""},
      {"x IDREF #IMPLIED", "x NMTOKEN #IMPLIED", "x CDATA #IMPLIED"},
      {"x IDREF 'p'", "x CDATA 'p'", "x CDATA \"p\""},
  };
  for (const Case& c : cases) {
    const std::string text = merged(std::string("<!ELEMENT a EMPTY><!ATTLIST a ") + c.first + ">",
                                    std::string("<!ELEMENT a EMPTY><!ATTLIST a ") + c.second + ">");
    // An expected text that starts with a line break stands for a list of several attributes,
    // where no blank follows the element name. A single attribute stays on the line of its
    // element.
    const std::string expected = c.written[0] == '\n'
                                     ? std::string("<!ATTLIST a") + c.written + ">\n"
                                     : std::string("<!ATTLIST a ") + c.written + ">\n";
    EXPECT_EQ(text, "<!ELEMENT a EMPTY>\n" + expected) << c.first << " + " << c.second;
  }
}

TEST_F(DtdMergeTest, ARequiredAndFixedSourceDefaultFailsTheInternalCheck) {
  const auto target = fromDtd("<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED>");
  const auto source = fromDtd("<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED>");
  // The parsed default is overwritten in place. The cast is needed because the model hands out its
  // elements as const.
  const_cast<ZemElementAttr&>(source->getElements().front().attributes.front()).defaultType = 3;
  try {
    target->merge(*source);
    ADD_FAILURE();
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_INTERNAL_ERROR);
    // The unit name in the message shows that the merge itself raised the error; the writer's
    // checks name zemdom/zemdtdfm instead.
    EXPECT_NE(std::string(error.getErrorMessage()).find("zemdom/zemdtdat"), std::string::npos);
  }
}

}  // namespace

namespace {

TEST_F(DtdMergeTest, AContentNameTheGrammarCannotResolveAllowsAnyContent) {
  // One unresolved name widens the whole content to ANY, although c beside it is declared.
  const auto model = fromDtd("<!ELEMENT a (:b|c)*><!ELEMENT c EMPTY>");
  const std::string text = formatChecked(*model);
  EXPECT_EQ(firstLine(text), "<!ELEMENT a ANY>") << text;
}

// ":" names no element: it leaves no declaration with an empty name, and
// the text written reads back.
TEST_F(DtdMergeTest, ANameOfOnlyAColonIsLeftOut) {
  // Mixed content can drop the name and keep the rest, so (#PCDATA|:|c)* becomes (#PCDATA|c)*.
  // Element content cannot, and (c|:)+ becomes ANY.
  const struct {
    const char* dtd;
    const char* text;
  } cases[] = {
      {"<!ELEMENT a (#PCDATA|:|c)*><!ELEMENT c EMPTY>",
       "<!ELEMENT a (#PCDATA|c)*>\n<!ELEMENT c EMPTY>\n"},
      {"<!ELEMENT a (c|:)+><!ELEMENT c EMPTY>", "<!ELEMENT a ANY>\n<!ELEMENT c EMPTY>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatChecked(*fromDtd(c.dtd)), c.text) << c.dtd;
}

}  // namespace
