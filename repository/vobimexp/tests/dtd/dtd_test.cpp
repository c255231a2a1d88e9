// DTD generation: occurrence marks, content models of one or several
// definitions under a name, banners and line wrapping.
#include <gtest/gtest.h>

#include <sstream>

#include "loaders/loader_test_support.h"
#include "vobcore/impl/object_impl.h"
#include "vobmf/data_def.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/dtd_generator.h"
#include "vobutil/output_stream.h"

namespace {

// Glues the pieces together without separators, since a content model's pieces already carry their
// own commas and bars.
std::string join(const std::vector<std::u16string>& pieces) {
  std::u16string all;
  for (const std::u16string& piece : pieces) all += piece;
  return vobToLdapString(all);
}

// Expands one child named a with the given bounds and puts commas between the pieces, so the
// number of pieces shows in the result.
std::string expand(int32_t limit, int32_t lb, int32_t ub) {
  std::vector<std::u16string> pieces;
  VobDtdOrderedFormatter(limit).expand(pieces, {u"a", VobRange(lb, ub)});
  std::string out;
  for (const std::u16string& piece : pieces)
    out += (out.empty() ? "" : ",") + vobToLdapString(piece);
  return out;
}

TEST(DtdFormatter, OrderedMarksWithAndWithoutLimit) {
  const int32_t kOpen = VobRange::kUnbounded;
  // The limit caps how many times the name is written, and the last piece takes up the rest: limit
  // 3 with 1..10 gives a,a?,a*, and with 5..10 gives a,a,a+. Limit 0 means no cap, so 2..3 is
  // written out as a,a,a?. A fixed count above the limit shrinks to one a+, as 5..5 does with
  // limit 3. The range 0..0 gives no piece at all.
  const std::tuple<int32_t, int32_t, int32_t, const char*> cases[] = {
      {3, 1, 10, "a,a?,a*"}, {3, 2, 10, "a,a,a*"}, {3, 5, 10, "a,a,a+"}, {3, 5, kOpen, "a,a,a+"},
      {3, 5, 5, "a+"},       {3, 0, 2, "a?,a?"},   {0, 2, 3, "a,a,a?"},  {0, 1, 1, "a"},
      {1, 1, 1, "a"},        {1, 0, 1, "a?"},      {1, 0, 5, "a*"},      {1, 0, kOpen, "a*"},
      {1, 2, 2, "a+"},       {1, 1, 5, "a+"},      {0, 0, 0, ""}};
  for (const auto& [limit, lb, ub, expected] : cases)
    EXPECT_EQ(expand(limit, lb, ub), expected) << limit << " " << lb << ".." << ub;
  std::vector<std::u16string> pieces;
  // The unordered form drops the bounds, because the surrounding (a|b|c)* already allows any
  // number in any order.
  VobDtdUnorderedFormatter().expand(pieces, {u"a", VobRange(2, 9)});
  EXPECT_EQ(join(pieces), "a");
}

// Builds a definition that has only child elements; an empty list stands for an element without
// content.
VobDtdElementDef group(std::vector<VobDtdChild> children) {
  return {VobId(), false, false, std::move(children)};
}
// Builds a definition that holds text and no children, which appears as #PCDATA.
VobDtdElementDef primitive() { return {VobId(), true, false, {}}; }
const VobRange kOnce(1, 1);

TEST(DtdContentModel, TheDocumentedDeclarations) {
  VobStdOutputStream sink(std::cout);
  // The first argument chooses between sequence and free choice; the second is the repeat limit,
  // where 0 lets 2..3 be written in full below.
  const VobDtdGenerator ordered(false, 0);
  const VobDtdGenerator unordered(true, 0);
  const VobDtdWriter sequence(ordered, sink);
  const VobDtdWriter choice(unordered, sink);
  const auto a = VobDtdChild{u"a", kOnce};
  const auto b = VobDtdChild{u"b", kOnce};
  const auto c = VobDtdChild{u"c", kOnce};
  // The expected texts end in ">" because the model also closes the declaration it belongs to.
  EXPECT_EQ(join(sequence.makeContentModel(
                {group({a, {u"b", VobRange(0, 1)}, {u"c", VobRange(0, VobRange::kUnbounded)}})})),
            "(a,b?,c*)>");
  EXPECT_EQ(join(sequence.makeContentModel({group({{u"a", VobRange(2, 3)}})})), "(a,a,a?)>");
  EXPECT_EQ(join(choice.makeContentModel({group({a, b, c})})), "(a|b|c)*>");
  // Several definitions under one name become alternatives, and a sequence among them needs its
  // own parentheses.
  EXPECT_EQ(join(sequence.makeContentModel({group({a, b}), group({c})})), "((a,b)|c)>");
  // XML allows text beside elements only as a starred choice that begins with #PCDATA, so one text
  // definition makes the order of a and b disappear.
  EXPECT_EQ(join(sequence.makeContentModel({primitive(), group({a, b})})), "(#PCDATA|a|b)*>");
  // An empty definition beside another one adds no alternative; it makes the whole model optional.
  EXPECT_EQ(join(sequence.makeContentModel({group({a, b}), group({})})), "(a,b)?>");
  // Equal models are written once. Repeating them as alternatives would make the content model
  // ambiguous, which XML does not allow.
  EXPECT_EQ(join(sequence.makeContentModel({group({a, b}), group({a, b})})), "(a,b)>");
  EXPECT_EQ(join(sequence.makeContentModel({primitive()})), "(#PCDATA)>");
  EXPECT_EQ(join(sequence.makeContentModel({group({})})), "EMPTY>");
}

class DtdWriterTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite loads a format.
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }

  // Loads a group from its XML text, names it ns1:fmt and returns the DTD written for it. On a
  // load failure it returns empty text, so the caller's comparison fails instead of a null object
  // being used.
  std::string write(const std::string& groupText, bool unordered = false) {
    const loader_test::Loaded loaded = loader_test::load(groupText);
    EXPECT_EQ(loaded.code, 0u) << loaded.text;
    if (!loaded.object) return {};
    // The id supplies both the name in the banner and, by its last part, the root element fmt.
    loaded.object->setId(VobDataDefDomain::getInstance().parseId(u"ns1:fmt"));
    std::ostringstream text;
    try {
      // With a repeat limit of 1 each child is written once with a mark, for example v*.
      VobDtdGenerator generator(unordered, 1);
      generator.addFormat(static_cast<const VobDataDef&>(*loaded.object->getPeer()));
      VobStdOutputStream out(text);
      VobDtdWriter(generator, out).write();
    } catch (const VobError& error) {
      // FAIL returns without a value and cannot be used in a function that returns a string; this
      // records the failure and goes on.
      ADD_FAILURE() << error.getErrorMessage();
    }
    return text.str();
  }
};

const std::string kBanner =
    "<!-- ================================================ -->\n"
    "<!-- DTD for Raw Vela Message Format ns1:fmt -->\n"
    "<!-- ================================================ -->\n\n";

// Wraps a definition as one group item. The occurs text goes in as it is; when it is empty the
// item is required exactly once.
std::string item(const std::string& name, const std::string& occurs, const std::string& def) {
  return "<item name=\"" + name + "\">" + occurs + "<definition rdf:parseType=\"Inline\">" + def +
         "</definition></item>";
}

TEST_F(DtdWriterTest, FormatWithOneStringItem) {
  EXPECT_EQ(write("<Group type=\"implied\"><items>" + item("id", "", "<String format=\"text\"/>") +
                  "</items></Group>"),
            kBanner + "<!ELEMENT fmt (id)>\n\n<!ELEMENT id (#PCDATA)>\n\n");
}

TEST_F(DtdWriterTest, EmptyGroupAndPrimitivesUnderOneName) {
  EXPECT_EQ(
      write("<Group type=\"implied\"><items>" + item("e", "", "<Group type=\"implied\"/>") +
            item("v", "<occurs min=\"0\"/>", "<String format=\"text\"/>") + "</items></Group>"),
      kBanner + "<!ELEMENT fmt (e,v*)>\n\n<!ELEMENT e EMPTY>\n\n<!ELEMENT v (#PCDATA)>\n\n");
}

TEST_F(DtdWriterTest, LongDeclarationsWrapAtSeventyTwo) {
  std::string items;
  // Starting at 100 keeps the names equally long, field100 to field119, so the wrapping does not
  // depend on the digits.
  for (int i = 0; i < 20; ++i)
    items += item("field" + std::to_string(100 + i), "", "<String format=\"text\"/>");
  const std::string text = write("<Group type=\"implied\"><items>" + items + "</items></Group>");
  std::istringstream lines(text.substr(kBanner.size()));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("<!ELEMENT fmt (field100,", 0), 0u) << line;
  // The first line may be one character longer than the continuation lines, which stay within 72.
  EXPECT_LE(line.size(), 73u);
  int continued = 0;
  // The blank line after the declaration ends the loop, before the declarations of the fields
  // themselves.
  while (std::getline(lines, line) && !line.empty()) {
    // A break falls in front of a comma, so each continuation line is indented and then starts
    // with one.
    EXPECT_EQ(line.rfind("         ,field", 0), 0u) << line;
    EXPECT_LE(line.size(), 72u);
    ++continued;
  }
  // Twenty names of nine characters with their commas make about 180, which cannot fit on fewer
  // than three lines of this width.
  EXPECT_GE(continued, 2);
}

}  // namespace
