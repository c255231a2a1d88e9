// The type library generator refuses a bad data file with the line at
// fault, and the store is found by its setting.
#include <gtest/gtest.h>

#include "com_test_env.h"

namespace comtest {
namespace {

// Each case goes through the built tool as a child process, which must exit with 1 and write the
// expected words to stderr. A fault with no useful message fails the test just as an accepted file
// does.
TEST(ComGenerator, BadDataFilesAreRefusedWithTheirLine) {
  StoreFolder folder;
  const std::string tool = std::string(VELA_BINARY_DIR) + "/tools/com_typelib_gen";
  const std::string head = "library L {6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6C70} version 1.0\n";
  const std::string iface = "interface I {6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6C71} dual\n";
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"unknown type", head + iface + "  1 method M([in] widget W)\nend\n",
       "line 3: unknown type widget"},
      {"get without retval", head + iface + "  1 get P([in] long X)\nend\n",
       "line 3: a get returns"},
      {"optional long without default", head + iface + "  1 method M([in, optional] long X)\nend\n",
       "line 3: an optional parameter"},
      {"out without a pointer", head + iface + "  1 method M([out] long X)\nend\n",
       "line 3: wrong pointer level"},
      {"unknown kind", head + iface + "  1 call M()\nend\n", "line 3: member kind"},
      {"unterminated text", head + "enum E help \"open\nend\n", "line 2: unterminated text"},
      {"unknown base", head + "interface J {6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6C72} base K\nend\n",
       "unknown base K"},
      {"ProgID the store cannot hold",
       head + iface + "end\ncoclass C {6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6C73} creatable progid \"" +
           std::string(37, 'P') + "\" version 10\n  default I\nend\n",
       "ProgID " + std::string(37, 'P') + ".10 is longer than 39 bytes"},
  };
  for (const auto& c : cases) {
    const std::string data = folder.folder() + "/bad.typelib";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool opens it.
    std::ofstream(data) << c.text;
    const std::string out = folder.folder() + "/out.txt";
    EXPECT_EQ(run(tool + " " + data + " " + folder.folder() + "/bad.h " + folder.folder() +
                  "/bad.cpp 2>" + out),
              1)
        << c.what;
    std::ifstream in(out);
    std::stringstream message;
    message << in.rdbuf();
    EXPECT_NE(message.str().find(c.message), std::string::npos) << c.what << ": " << message.str();
  }
}

// Each step removes the setting that won before, so the next source in rank must answer.
TEST(ComStorePath, SettingThenSettingsFileThenSuiteHome) {
  StoreFolder folder;
  EXPECT_EQ(com::store::storePath(), folder.store());
  ::unsetenv("ORVANE_QUVO_COM_REGISTRY");
  const std::string settings = folder.folder() + "/quvo.conf";
  std::ofstream(settings) << "# settings\nORVANE_QUVO_COM_REGISTRY=" << folder.folder()
                          << "/from-settings\n";
  ::setenv("ORVANE_QUVO_SETTINGS", settings.c_str(), 1);
  EXPECT_EQ(com::store::storePath(), folder.folder() + "/from-settings");
  ::unsetenv("ORVANE_QUVO_SETTINGS");
  ::setenv("ORVANE_QUVO_HOME", folder.folder().c_str(), 1);
  // The suite home gets "/etc/com-registry" appended, while a path from the settings file is used
  // as it stands.
  EXPECT_EQ(com::store::storePath(), folder.folder() + "/etc/com-registry");
}

}  // namespace
}  // namespace comtest
