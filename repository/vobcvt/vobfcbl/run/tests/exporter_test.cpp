/*
 * Checks the exporter by what it leaves behind: the file's text, the messages on standard error
 * and the exception raised. Definitions are made from a bare picture, given a name and added, and
 * write() then runs against a fresh temporary directory. Failure cases also check that an old file
 * survives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "items/definition_maker.h"
#include "pictures/tests/number_fixture.h"
#include "run/definition_file.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"

namespace {

using ::testing::HasSubstr;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class ExporterTest : public ConvertTest {
 protected:
  // Runs once before the first test, as the tests create message format definitions.
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }
  void SetUp() override {
    ConvertTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/vobfcbl_exporter_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the file goes first. In tests that wrote none, the
    // failing remove is ignored.
    std::remove((m_dir + "/out.mdr").c_str());
    rmdir(m_dir.c_str());
    ConvertTest::TearDown();
  }
  std::string m_dir;
};

// Names the definition in place and hands the same reference back, so calls can be nested. Without
// a description, none is set.
VobCblDefRef named(VobCblDefRef def, const char16_t* name, const char16_t* description = nullptr) {
  def->setId(VobDataDefDomain::getInstance().parseId(name));
  if (description) def->setDescription(VobTypeHolder<std::u16string>(description));
  return def;
}

// The item has nothing but a picture, and the group is empty, so the definition depends on the
// picture alone. Numeric pictures such as 9(4) work as well.
VobCblDefRef stringOf(const char* picture) {
  VobCblGrpCtx group;
  VobCblObjCtx item;
  item.setPicture(new VobCblPicture(picture));
  return vobCblCreateDef(group, item);
}

// A file that cannot be opened reads as empty text, so callers compare with content they expect.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ExporterTest, NestedNamespacesAndDefinitionsInOrder) {
  const std::string path = m_dir + "/out.mdr";
  VobCvtExporter exporter(path, "A.B");
  EXPECT_EQ(VobCvtExporter::current(), &exporter);
  // The temporary reference dies at the end of this statement; from then on the exporter's own
  // reference keeps the definition alive until write().
  exporter.add(named(stringOf("X(4)"), u"R_A", u"05 A PICTURE IS X(4)").get());
  exporter.add(named(stringOf("9(4)"), u"R").get());
  CaptureStderr();
  exporter.write();
  EXPECT_EQ(GetCapturedStderr(),
            "Info: Namespace exported 'A'.\nInfo: Namespace exported 'B'.\n"
            "Info: Definition exported 'R_A'.\nInfo: Definition exported 'R'.\n");
  const std::string text = readFile(path);
  EXPECT_THAT(text, HasSubstr("<?xml version=\"1.0\""));
  EXPECT_THAT(
      text, HasSubstr("<VelaDirectory xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"));
  const size_t a = text.find("<Namespace name=\"A\">");
  const size_t b = text.find("<Namespace name=\"B\">");
  const size_t formats = text.find("<MessageFormats>");
  const size_t first = text.find("name=\"R_A\"");
  // The closing quote matters: name="R" does not match inside name="R_A", which comes earlier.
  const size_t second = text.find("name=\"R\"");
  ASSERT_NE(a, std::string::npos) << text;
  // npos is the largest size_t, so a missing inner namespace or formats element fails the
  // comparison in which it stands on the left.
  EXPECT_LT(a, b);
  EXPECT_LT(b, formats);
  EXPECT_LT(formats, first);
  EXPECT_LT(first, second);
  EXPECT_THAT(text, HasSubstr("<description>05 A PICTURE IS X(4)</description>"));
}

TEST_F(ExporterTest, NothingToExportWritesNoFile) {
  const std::string path = m_dir + "/out.mdr";
  VobCvtExporter exporter(path, "");
  CaptureStderr();
  exporter.write();
  EXPECT_EQ(GetCapturedStderr(), "Warning: Nothing to export. No converted definitions exist.\n");
  // access gives 0 only for an existing file.
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(ExporterTest, UnwritableFileIsAnError) {
  // The parent directory does not exist, so the file cannot be created.
  VobCvtExporter exporter(m_dir + "/missing/out.mdr", "");
  // Without a definition, write() would return with its warning and never reach the file.
  exporter.add(named(stringOf("X"), u"R").get());
  CaptureStderr();
  EXPECT_THROW(exporter.write(), VobCvtError);
  EXPECT_THAT(GetCapturedStderr(), HasSubstr("Error: Cannot write the output file"));
}

TEST_F(ExporterTest, InvalidNamespaceLeavesTheOldFile) {
  const std::string path = m_dir + "/out.mdr";
  // The temporary stream closes at the end of the statement, so "old" is on disk before the
  // exporter runs.
  std::ofstream(path) << "old";
  // The blank makes the second part an invalid name. The error arises while the document is built,
  // which is before the file is replaced.
  VobCvtExporter exporter(path, "A.B C");
  exporter.add(named(stringOf("X"), u"R").get());
  CaptureStderr();
  EXPECT_THROW(exporter.write(), VobError);
  // Ends the capture; the text itself is of no interest here.
  GetCapturedStderr();
  EXPECT_EQ(readFile(path), "old");
}

TEST_F(ExporterTest, ExporterIsCurrentWhileItLives) {
  {
    VobCvtExporter exporter("", "");
    EXPECT_EQ(VobCvtExporter::current(), &exporter);
  }
  EXPECT_EQ(VobCvtExporter::current(), nullptr);
}

}  // namespace
