// The export/import round trip: a selection exported from one slapd,
// imported into an empty slapd and into an empty LDIF store, and exported
// again gives the same file byte for byte. Also the importer's rules for
// entries that exist already, and the selections the filters make.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "harness/repository_base.h"
#include "slapd/definition_fixtures.h"
#include "slapd_test/slapd_server.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobdom/xml_parser.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/dtd_generator.h"
#include "vobtool/export_file.h"
#include "vobtool/result_list.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"

namespace {

constexpr const char* kPassword = "roundtrip-secret-7";

struct ReleaseDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

// The repository's URL on a server or LDIF store.
std::string at(const std::string& url) { return url + "/" + harness::kContext; }

std::unique_ptr<VobStanzaDir> connect(const std::string& url) {
  std::unique_ptr<VobStanzaDir> dir(VobStanzaDir::makeInterface(nullptr, "", url));
  dir->setUtilMode(true);
  return dir;
}

// Every kind of every namespace below "fixtures", as the tools' filter
// switches make it.
VobFilterList fixturesFilter() {
  VobFilterList filters{VobFilter("fixtures")};
  for (VobDomainType kind :
       {VOB_DOMAIN_MESSAGE_FORMAT, VOB_DOMAIN_MESSAGE_MAP, VOB_DOMAIN_XML_ENTITY,
        VOB_DOMAIN_XML_SCHEMA, VOB_DOMAIN_FUNCTION_LIBRARY})
    filters.back().dataFilter.add(kind, "*");
  return filters;
}

std::string exportFrom(VobStanzaDir& dir, int32_t* errors = nullptr) {
  const VobFilterList filters = fixturesFilter();
  VobResultBuilder builder(&dir, filters);
  builder.build();
  VobExportWriter writer(dir, true);
  const std::string text = writer.write(*builder.getResult().getRoot());
  if (errors) *errors = writer.errorCount();
  return text;
}

void importInto(VobImportFile& importer, const std::string& text) {
  const std::unique_ptr<xercesc::DOMDocument, ReleaseDoc> doc(
      vobParseDoc(text.data(), static_cast<uint32_t>(text.size()),
                  VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY, nullptr));
  importer.read(*doc, "memory");
  importer.store();
}

void storeSource(VobStanzaDir& dir) {
  fixtures::store(dir);
  const VobId sub = VobNamespaceDomain::getInstance().parseId(u":fixtures.sub");
  std::unique_ptr<VobStanza> nsStanza = sub.domain().createStanza(sub, "320");
  nsStanza->setDescription(u"inner namespace");
  dir.add(*nsStanza);
  const auto add = [&](const char16_t* name, const char16_t* text, const char16_t* compat) {
    const VobId id =
        VobDataDefDomain::getInstance().parseId(std::u16string(u":fixtures.sub:") + name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    // The directory keeps no empty value: an empty text is no attribute.
    if (*text) static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
    if (compat) stanza->setCompatVersion(compat);
    stanza->setDescription(u"about \u00e4");
    dir.add(*stanza);
  };
  add(u"old", u"<String format=\"text\"/>", u"310");
  add(u"broken", u"<Group type=\"implied\"--", nullptr);
  add(u"empty", u"", nullptr);
}

class ExportImportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vobInitMsgFormatApi();
    source = new slapd_test::SlapdServer(kPassword);
    target = new slapd_test::SlapdServer(kPassword);
    ASSERT_EQ(slapd_test::ldapModify(source->settings(), harness::kBase, true), 0);
    ASSERT_EQ(slapd_test::ldapModify(target->settings(), harness::kBase, true), 0);
    setenv("PYLNODENAME", "none", 1);
    setenv("PYLAUTH", ("\"" + source->settings().rootDn + ":" + kPassword + "\"").c_str(), 1);
    try {
      storeSource(*connect(at(source->url())));
    } catch (const VobError& error) {
      FAIL() << error.getErrorMessage();
    }
  }
  static void TearDownTestSuite() {
    delete source;
    delete target;
  }
  void SetUp() override {
    setenv("PYLNODENAME", "none", 1);
    setenv("PYLAUTH", ("\"" + source->settings().rootDn + ":" + kPassword + "\"").c_str(), 1);
  }

  static slapd_test::SlapdServer* source;
  static slapd_test::SlapdServer* target;
};
slapd_test::SlapdServer* ExportImportTest::source = nullptr;
slapd_test::SlapdServer* ExportImportTest::target = nullptr;

TEST_F(ExportImportTest, RoundTripIsByteIdentical) try {
  std::unique_ptr<VobStanzaDir> from = connect(at(source->url()));
  int32_t errors = 0;
  const std::string exported = exportFrom(*from, &errors);
  EXPECT_EQ(errors, 1);
  EXPECT_NE(exported.find("<Namespace name=\"fixtures\""), std::string::npos) << exported;
  EXPECT_NE(exported.find("version=\"310\""), std::string::npos);
  EXPECT_NE(exported.find("<description>inner namespace</description>"), std::string::npos)
      << exported;

  // Into an empty slapd.
  std::unique_ptr<VobStanzaDir> to = connect(at(target->url()));
  VobImportFile slapdImport(to.get());
  slapdImport.setVerboseMode(false);
  importInto(slapdImport, exported);
  EXPECT_EQ(exportFrom(*to), exported);
  EXPECT_GT(slapdImport.addedCount(), 15);

  // Into an empty LDIF store.
  const std::string folder =
      std::filesystem::temp_directory_path() / ("vobtool-ldif-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  harness::writeEmptyStore(folder + "/store.ldif");
  {
    std::unique_ptr<VobStanzaDir> store = connect(at("file://" + folder + "/store.ldif"));
    VobImportFile ldifImport(store.get());
    ldifImport.setVerboseMode(false);
    importInto(ldifImport, exported);
    EXPECT_EQ(exportFrom(*store), exported);
  }
  std::filesystem::remove_all(folder);
} catch (const VobError& error) {
  FAIL() << error.getErrorMessage();
}

TEST_F(ExportImportTest, ExistingEntriesSkippedReplacedOrRefused) {
  std::unique_ptr<VobStanzaDir> dir = connect(at(target->url()));
  const std::string text =
      "<VelaDirectory><Namespace name=\"rules\"><MessageFormats><String name=\"s\" "
      "format=\"text\"/></MessageFormats></Namespace></VelaDirectory>";
  {
    VobImportFile first(dir.get());
    first.setVerboseMode(false);
    importInto(first, text);
    EXPECT_EQ(first.addedCount(), 2);
  }
  {
    VobImportFile again(dir.get());
    again.setVerboseMode(false);
    try {
      importInto(again, text);
      FAIL() << "an existing definition was not refused";
    } catch (const VobError& error) {
      EXPECT_EQ(error.getReturnCode(), VOBIMP_ERR_ALREADY_EXISTS);
    }
    EXPECT_EQ(again.skippedCount(), 1);
    std::ostringstream total;
    again.printTotal(total, true);
    EXPECT_EQ(total.str(),
              "\nImport has finished with error\n     1 entries skipped\n     0 entries added\n");
  }
  std::unique_ptr<VobStanzaDir> fresh = connect(at(target->url()));
  VobImportFile overwrite(fresh.get());
  overwrite.setVerboseMode(false);
  overwrite.setOvrMode(true);
  importInto(overwrite, text);
  EXPECT_EQ(overwrite.skippedCount(), 1);
  EXPECT_EQ(overwrite.replacedCount(), 1);
  EXPECT_EQ(overwrite.addedCount(), 0);
}

TEST_F(ExportImportTest, FiltersSelectByMask) {
  std::unique_ptr<VobStanzaDir> dir = connect(at(source->url()));
  const auto names = [&](const VobFilterList& filters) {
    VobResultBuilder builder(dir.get(), filters);
    builder.build();
    std::string out;
    std::function<void(const VobNode&, int)> walk = [&](const VobNode& node, int depth) {
      out += std::string(depth, ' ') + vobToLdapString(node.getName()) +
             (node.isActive() ? "*" : "") + "\n";
      for (const auto& child : node.getChildList()) walk(*child, depth + 1);
    };
    walk(*builder.getResult().getRoot(), 0);
    return out;
  };
  VobFilterList byMask{VobFilter("fixtures.s*")};
  byMask.back().dataFilter.add(VOB_DOMAIN_MESSAGE_FORMAT, "o*");
  EXPECT_EQ(names(byMask), "\n fixtures\n  sub*\n   MessageFormats\n    old\n");
  VobFilterList noSub{VobFilter("fixtures")};
  noSub.back().dataFilter.add(VOB_DOMAIN_FUNCTION_LIBRARY, "*");
  noSub.back().dataFilter.withSubNamespaces(false);
  EXPECT_EQ(names(noSub), "\n fixtures*\n  FunctionLibraries\n   funcs\n");
  EXPECT_EQ(names({}), "\n");
}

}  // namespace

namespace {

TEST_F(ExportImportTest, DtdOfStoredFormats) try {
  VobRepository repository(connect(at(source->url())));
  const std::vector<VobId> formats{fixtures::idOf(u"record")};
  std::ostringstream text;
  VobStdOutputStream stream(text);
  vobGenerateDTD(repository, formats, stream, false);
  EXPECT_EQ(text.str(),
            "<!-- ================================================ -->\n"
            "<!-- DTD for Raw Vela Message Format :fixtures:record -->\n"
            "<!-- ================================================ -->\n\n"
            "<!ELEMENT record (counter,name*,trailer)>\n\n"
            "<!ELEMENT counter (#PCDATA)>\n\n"
            "<!ELEMENT name (#PCDATA)>\n\n"
            "<!ELEMENT trailer (when)>\n\n"
            "<!ELEMENT when (#PCDATA)>\n\n");

  // One file per format in the current folder, each reported.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vobtool-dtd-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  testing::internal::CaptureStdout();
  vobGenerateDTDEx(repository, formats, nullptr, false, 1, false);
  const std::string out = testing::internal::GetCapturedStdout();
  std::filesystem::current_path(before);
  EXPECT_EQ(out, "Exported :fixtures:record\n");
  std::ifstream file(folder / "record.dtd");
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), text.str());
  std::filesystem::remove_all(folder);
} catch (const VobError& error) {
  FAIL() << error.getErrorMessage();
}

}  // namespace
