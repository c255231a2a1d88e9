// Progress and error lines, namespace identifiers, file arguments and
// property literals of file elements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <xercesc/dom/DOM.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

#include "vobcore/impl/namespace_domain.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"

namespace {

TEST(UtilityHelper, EntryNamesAndProgressLines) {
  const VobId ns = VobNamespaceDomain::getInstance().parseId(u":a.b");
  std::u16string type;
  std::u16string name;
  VobUtilityHelper::makeEntryName(ns, type, name);
  EXPECT_EQ(type, u"namespace");
  EXPECT_EQ(name, u"a.b");
  EXPECT_EQ(VobUtilityHelper::trace("deleted", ns, false, 3),
            "namespace deleted        a.b ( 3 child entries were deleted )");
  EXPECT_EQ(VobUtilityHelper::trace("deleted", ns, false, 1),
            "namespace deleted        a.b ( 1 child entry was deleted )");
  EXPECT_EQ(VobUtilityHelper::trace("added", ns, false, 0), "namespace added          a.b");
  const VobId format = VobDataDefDomain::getInstance().parseId(u":a:f");
  EXPECT_EQ(VobUtilityHelper::trace("replaced and more text", format, false, -1),
            "message format replaced aa:f");
  EXPECT_EQ(VobUtilityHelper::makeEntryTypeName(VobMapDefDomain::getInstance()), u"message map");
}

TEST(UtilityHelper, ErrorLines) {
  const auto line = [](const char* message) {
    return VobUtilityHelper::makeErrorMsg(
        VobError(21020, 1, 101, 0, VobError::ERROR, "", message, nullptr));
  };
  EXPECT_EQ(line("ERROR: x"), "ERROR: x");
  EXPECT_EQ(line("WARNING: y"), "WARNING: y");
  EXPECT_EQ(line("Warning: z"), "ERROR: Warning: z");
  EXPECT_EQ(line("ERR"), "ERROR: ERR");
}

TEST(UtilityHelper, NamespaceIds) {
  EXPECT_TRUE(VobUtilityHelper::nsRdnsToId({}).isRoot());
  EXPECT_EQ(VobUtilityHelper::nsRdnsToId({u"a", u"b"}).print(), ":a.b");
  EXPECT_THROW(VobUtilityHelper::nsRdnsToId({u"a b"}), VobError);
}

TEST(UtilityHelper, GlobbedArguments) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vobtool-glob-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "one.xsd") << "x";
  std::ofstream(folder / "two.xsd") << "x";
  testing::internal::CaptureStdout();
  const std::vector<std::string> names =
      VobUtilityHelper::globArgs({(folder / "*.xsd").string(), (folder / "none*").string()});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(out, "WARNING: file name not matched: " + (folder / "none*").string() + "\n");
  std::filesystem::remove_all(folder);
}

struct ReleaseHelperDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

TEST(MdrUtil, AttributeFirstThenOneDescendant) {
  const std::string text =
      "<XmlSchema document=\"attr\"><a><document>deep</document></a><b><x>1</x><x>2</x></b>"
      "</XmlSchema>";
  const std::unique_ptr<xercesc::DOMDocument, ReleaseHelperDoc> doc(
      vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr));
  xercesc::DOMElement* root = doc->getDocumentElement();
  xercesc::XMLBuffer buffer;
  EXPECT_EQ(std::u16string(VobMdrUtil::getLiteral(root, u"document", buffer)), u"attr");
  root->removeAttribute(u"document");
  EXPECT_EQ(std::u16string(VobMdrUtil::getLiteral(root, "document", buffer)), u"deep");
  EXPECT_EQ(VobMdrUtil::getLiteral(root, u"none", buffer), nullptr);
  EXPECT_THROW(VobMdrUtil::getLiteral(root, u"x", buffer), VobError);
  EXPECT_THROW(VobMdrUtil::getLiteral(doc.get(), u"x", buffer), VobError);
}

}  // namespace
