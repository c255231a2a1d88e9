// Loading the record-format library for the schema model: one try per
// process, so each situation runs in its own test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "fake_doc_def.h"
#include "oslayer/testing_hooks.h"
#include "vobdom/xml_schema.h"
#include "vobutil/error.h"

namespace {

// Only the folders of ORVANE_QUVO_LIBPATH are searched, never build/lib.
class SchemaLoader : public testing::Test {
 protected:
  void SetUp() override {
    osl::searchProjectLibraryFolderForTesting(false);
    unsetenv("ORVANE_QUVO_HOME");
  }
  void TearDown() override { osl::searchProjectLibraryFolderForTesting(true); }
};

#ifdef VOBDOM_FAKE_ZEMMDR
TEST_F(SchemaLoader, FactoryOfThePlugInFolderMakesDistinctModels) {
  ASSERT_STREQ(std::getenv("ORVANE_QUVO_LIBPATH"), VELA_PLUGIN_DIR);
  VobXmlDocDef def;
  std::unique_ptr<VobXmlSchema> first(VobXmlSchema::getXmlSchema(def));
  std::unique_ptr<VobXmlSchema> second(VobXmlSchema::getXmlSchema(def));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->getSchemaType(), VobXmlSchema::NO_SCHEMA);
  def.id = 0;  // the factory's allocation failure
  EXPECT_EQ(VobXmlSchema::getXmlSchema(def), nullptr);
}
#else
uint32_t schemaError(const VobXmlDocDef& def, std::string* text = nullptr) {
  try {
    std::unique_ptr<VobXmlSchema>(VobXmlSchema::getXmlSchema(def));
  } catch (const VobErrorFull& e) {
    if (text) *text = e.what();
    return e.getReturnCode();
  }
  return 0;
}

TEST_F(SchemaLoader, MissingLibraryFailsOnceForTheProcess) {
  unsetenv("ORVANE_QUVO_LIBPATH");
  VobXmlDocDef def;
  std::string text;
  EXPECT_EQ(schemaError(def, &text), VOBRC_SHLIB_ERROR);
  EXPECT_NE(text.find("Can't load the dynamic library \""), std::string::npos) << text;
  // Even with the library now reachable, the load is not tried again.
  setenv("ORVANE_QUVO_LIBPATH", VELA_PLUGIN_DIR, 1);
  EXPECT_EQ(schemaError(def), VOBRC_SHLIB_ERROR);
}
#endif

}  // namespace
