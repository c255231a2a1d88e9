// Documents a tool stores or copies out never read a file or URL their
// entities name: an export file given to vobimp, and a document rewritten
// by zemtest -ex, each with a system entity by absolute path, by a path
// that leaves the document's folder, and by URL.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_repository.h"

namespace {

using ztest::Outcome;

constexpr const char* kSecret = "NOT-FOR-THE-REPOSITORY-4711";

class ExternalEntityTest : public ztest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    std::filesystem::create_directories(path("secret"));
    std::filesystem::create_directories(path("doc"));
    write("secret/secret.txt", kSecret);
  }

  // The system identifiers that reach the secret from doc/.
  std::vector<std::string> systemIds() const {
    return {path("secret/secret.txt"), "../secret/secret.txt",
            "file://" + path("secret/secret.txt"), "http://127.0.0.1:1/secret.txt"};
  }

  static std::string declaring(const std::string& root, const std::string& systemId) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [<!ENTITY x SYSTEM \"" + systemId +
           "\">]>\n";
  }
};

TEST_F(ExternalEntityTest, TheImportToolStoresNoEntityItReadsFromOutside) {
  write("store.ldif", ztest::kStore);
  for (const std::string& systemId : systemIds()) {
    SCOPED_TRACE(systemId);
    write("doc/x.xml", declaring("VelaDirectory", systemId) +
                           "<VelaDirectory><Namespace name=\"ent\"><description>[&x;]"
                           "</description></Namespace></VelaDirectory>");
    const Outcome imported = ztest::run(
        ztest::tool("vobimp"),
        {"-q", "-ldif", path("store.ldif"), "-ctx", ztest::kContext, "-f", path("doc/x.xml")},
        {"PYLNODENAME=none"}, path("vobimp" + std::to_string(++step)));
    ASSERT_EQ(imported.code, 0) << imported.out << imported.err;
    const std::string store = ztest::fileText(path("store.ldif"));
    EXPECT_NE(store.find("ent"), std::string::npos) << "the namespace was stored";
    EXPECT_EQ(store.find(kSecret), std::string::npos) << store;
  }
}

TEST_F(ExternalEntityTest, ZemtestCopiesNoEntityItReadsFromOutside) {
  for (const std::string& systemId : systemIds()) {
    SCOPED_TRACE(systemId);
    write("doc/x.xml", declaring("a", systemId) + "<a><b>[&x;]</b></a>");
    const Outcome shown = ztest::run(ztest::tool("zemtest"), {"-ex", "-i", path("doc/x.xml"), "-o"},
                                     {"PYLNODENAME=none"}, path("run" + std::to_string(++step)));
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("<b>[]</b>"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find(kSecret), std::string::npos) << shown.out;
  }
}

}  // namespace
