// Reading the export file: what each element becomes, and the malformed
// files that stop the import before anything is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vobcore/stanza/stanza.h"
#include "vobdom/xml_parser.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/export_file.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// A Xerces document is given back through release() rather than delete, so the smart pointer needs
// its own deleter.
struct ReleaseDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

// Reads the text with a reader that has no directory; the error code
// raised, or 0.
uint32_t readText(VobImportFile& reader, const std::string& text) {
  try {
    // The document is freed when this block is left, also when the reader throws. Tests look at
    // the reader's entries afterwards, so those must not point into the document.
    const std::unique_ptr<xercesc::DOMDocument, ReleaseDoc> doc(
        vobParseDoc(text.data(), static_cast<uint32_t>(text.size()),
                    VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY, nullptr));
    reader.read(*doc, "test");
  } catch (const VobError& error) {
    // Errors of the parser arrive here as well as those of the reader, so the code alone does not
    // tell which of them refused the text.
    return error.getReturnCode();
  }
  return 0;
}

// Puts the body inside the root element the reader expects, so a case needs to spell out only the
// part it is about.
std::string file(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<VelaDirectory xmlns:rdf=\"urn:rdf\">" + body +
         "</VelaDirectory>";
}

class ImportFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }
};

TEST_F(ImportFileTest, MalformedFilesStopTheImport) {
  // The cases group by code: 23202 for a foreign root element, 23203 for an element or text out of
  // place or repeated, 23204 for an unknown attribute, and 23205 for a missing name. 23209 is
  // raised when a description is given both as an attribute and as an element.
  const std::pair<std::string, uint32_t> cases[] = {
      {"<?xml version=\"1.0\"?><Other/>", 23202},
      {file("<description>x</description>"), 23203},
      {file("<Namespace name=\"a\" description=\"d\"><description>x</description></Namespace>"),
       23209},
      {file("<Namespace name=\"a\" other=\"x\"/>"), 23204},
      {file("<Namespace/>"), 23205},
      {file("<MessageFormats x=\"1\"/>"), 23204},
      {file("<ObjectInterfaces/>"), 23203},
      {file("<Namespace name=\"a\"><description>x</description><description>y</description>"
            "</Namespace>"),
       23203},
      {file("<Namespace name=\"a\"><description z=\"1\">x</description></Namespace>"), 23204},
      {file("<MessageFormats><Group/></MessageFormats>"), 23205},
      {file("stray text"), 23203},
      {file(std::string(300, '<').replace(0, 300, "") +
            [] {
              // Three hundred nested namespaces, each well formed and named, so it is the depth
              // alone that is refused.
              std::string deep;
              for (int i = 0; i < 300; ++i) deep += "<Namespace name=\"n\">";
              for (int i = 0; i < 300; ++i) deep += "</Namespace>";
              return deep;
            }()),
       23203}};
  for (const auto& [text, code] : cases) {
    // A new reader for each case keeps entries of a refused file from reaching the next one.
    VobImportFile reader(nullptr);
    EXPECT_EQ(readText(reader, text), code) << text.substr(0, 200);
  }
}

TEST_F(ImportFileTest, EntriesVersionsAndDescriptors) {
  VobImportFile reader(nullptr);
  ASSERT_EQ(
      readText(reader, file("<!-- c --><Namespace name=\"a\" version=\"320\">"
                            "<description>  kept  </description>"
                            "<MessageFormats><Group name=\"g\" version=\"310\" type=\"implied\">"
                            "<description>grp</description></Group>"
                            "<String name=\"s\" version=\"330\"/></MessageFormats>"
                            "<Namespace name=\"b\"><MessageFormats><Group name=\"g\" "
                            "type=\"implied\"/></MessageFormats></Namespace>"
                            "<MessageMaps><Map name=\"m\" source=\"a b\" target=\":a:g\" "
                            "type=\"user\"/></MessageMaps></Namespace>")),
      0u);
  const auto& entries = reader.prepared();
  // Two namespaces, two groups, one string and one map: nested objects become entries of their own
  // in one flat list.
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0]->id().print(), ":a");
  // Blanks around the text are dropped.
  EXPECT_EQ(entries[0]->description(), u"kept");
  EXPECT_EQ(entries[1]->compatVersion(), u"310");
  EXPECT_EQ(entries[1]->getAttrValue("mdrtype", false), u"Group");
  EXPECT_EQ(entries[1]->description(), u"grp");
  // The name, version and description are held apart from the definition, so the stored XML keeps
  // only the type attribute and closes as an empty element.
  EXPECT_EQ(entries[1]->getAttrValue("definition", false), u"<Group type=\"implied\"/>");
  EXPECT_EQ(entries[2]->compatVersion(), u"");
  // The attribute type="user" on the map turns into this separate flag.
  EXPECT_EQ(entries[5]->getAttrValue("usermap", false), u"yes");
  // Two full descriptors and one short one for the two groups named g.
  ASSERT_EQ(reader.descriptors().size(), 3u);
  EXPECT_EQ(reader.descriptors()[0].print(), ":a:g");
  EXPECT_EQ(reader.descriptors()[1].print(), "g");
  EXPECT_EQ(reader.descriptors()[2].print(), ":a.b:g");
}

// An empty or blank description element is an empty description.
TEST_F(ImportFileTest, EmptyAndBlankDescriptionsReadAsEmpty) {
  // The same element is placed under both the namespace and the string, so each spelling is tried
  // on two kinds of entry.
  for (const char* description :
       {"<description/>", "<description></description>", "<description>  \n\t </description>"}) {
    VobImportFile reader(nullptr);
    ASSERT_EQ(readText(reader, file(std::string("<Namespace name=\"a\">") + description +
                                    "<MessageFormats><String name=\"s\">" + description +
                                    "</String></MessageFormats></Namespace>")),
              0u)
        << description;
    // Checked before the loop, which would pass without testing anything if the list were empty.
    ASSERT_EQ(reader.prepared().size(), 2u);
    for (const auto& entry : reader.prepared()) EXPECT_EQ(entry->description(), u"") << description;
  }
}

TEST_F(ImportFileTest, ForcedVersionAndCharacterReferences) {
  VobImportFile reader(nullptr);
  // Has to be set before reading. It then replaces the version in the file, so 320 is stored as
  // 300.
  reader.forceVersion(VobVersion(300));
  // The two bytes C3 A4 are the UTF-8 form of U+00E4. The stored definition writes that character
  // as the reference &#xE4;, which keeps the text within ASCII.
  ASSERT_EQ(readText(reader, file("<MessageFormats><String name=\"s\" version=\"320\" "
                                  "defaultValue=\"\xC3\xA4\"/></MessageFormats>")),
            0u);
  ASSERT_EQ(reader.prepared().size(), 1u);
  EXPECT_EQ(reader.prepared()[0]->compatVersion(), u"300");
  EXPECT_EQ(reader.prepared()[0]->getAttrValue("definition", false),
            u"<String defaultValue=\"&#xE4;\"/>");
}

}  // namespace
