/*
 * Looks up settings through real files in a temporary folder whose name holds the process id. The
 * fixture points ORVANE_QUVO_HOME at that folder, and lookups then read etc/quvo.conf below it
 * unless ORVANE_QUVO_SETTINGS names another file. The variables belong to the whole process, so
 * each test starts from SetUp's values and changes them before it asks.
 */
#include "oslayer/setting_default.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

class SettingDefault : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("osl_settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "etc");
    // A value inherited from the caller would otherwise take the place of the home file.
    unsetenv("ORVANE_QUVO_SETTINGS");
    setenv("ORVANE_QUVO_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVANE_QUVO_HOME");
    unsetenv("ORVANE_QUVO_SETTINGS");
    std::filesystem::remove_all(dir_);
  }
  // Replaces the file's former text; the temporary stream closes at the end of the statement, so
  // the text is there for the next lookup.
  void write(const std::filesystem::path& file, const char* text) { std::ofstream(file) << text; }
  std::filesystem::path dir_;
};

TEST_F(SettingDefault, ReadsTheHomeSettingsFile) {
  // The PYLDIR line splits at its first '=': the name loses its blanks, the value keeps its own
  // and the later '=' but loses the carriage return. The second PYLDIR line does not count.
  write(dir_ / "etc/quvo.conf",
        "# comment\nnoequals\n  PYLDIR = ldap://h:389/o=a;b=c \r\nPYLDIR=second\nEMPTY=\n");
  EXPECT_EQ(osl::settingsFilePath(), (dir_ / "etc/quvo.conf").string());
  EXPECT_EQ(osl::settingDefault("PYLDIR"), " ldap://h:389/o=a;b=c ");
  EXPECT_EQ(osl::settingDefault("EMPTY"), "");
  EXPECT_EQ(osl::settingDefault("pyldir"), std::nullopt) << "names keep their case";
  EXPECT_EQ(osl::settingDefault("MISSING"), std::nullopt);
}

TEST_F(SettingDefault, SettingsVariableNamesAnotherFile) {
  write(dir_ / "etc/quvo.conf", "PYLDIR=home\n");
  write(dir_ / "other.conf", "PYLDIR=other\n");
  setenv("ORVANE_QUVO_SETTINGS", (dir_ / "other.conf").c_str(), 1);
  EXPECT_EQ(osl::settingDefault("PYLDIR"), "other");
  setenv("ORVANE_QUVO_SETTINGS", (dir_ / "missing.conf").c_str(), 1);
  // The home file still says "home", so a missing named file does not fall back to it.
  EXPECT_EQ(osl::settingDefault("PYLDIR"), std::nullopt);
}

TEST_F(SettingDefault, NothingWithoutAnyVariable) {
  unsetenv("ORVANE_QUVO_HOME");
  EXPECT_EQ(osl::settingsFilePath(), "");
  EXPECT_EQ(osl::settingDefault("PYLDIR"), std::nullopt);
}

// What every reader of the directory settings gets: the environment when
// it is set, empty or not, else the settings file.
TEST_F(SettingDefault, TheEnvironmentWhenSetElseTheSettingsFile) {
  struct Case {
    const char* environment;  // nullptr: unset
    const char* file;         // nullptr: no line for the name
    std::optional<std::string> read;
  } const cases[] = {
      {nullptr, nullptr, std::nullopt},
      {nullptr, "from-file", "from-file"},
      {nullptr, "", ""},
      {"", "from-file", ""},
      {"", nullptr, ""},
      {"from-env", "from-file", "from-env"},
      {"from-env", nullptr, "from-env"},
  };
  for (const Case& c : cases) {
    // A null file writes no line at all, while "" writes "OSL_PROBE=", which reads as an empty
    // value.
    write(dir_ / "etc/quvo.conf",
          c.file ? (std::string("OSL_PROBE=") + c.file + "\n").c_str() : "");
    if (c.environment)
      setenv("OSL_PROBE", c.environment, 1);
    else
      unsetenv("OSL_PROBE");
    EXPECT_EQ(osl::environmentOrSettingDefault("OSL_PROBE"), c.read)
        << (c.environment ? c.environment : "unset") << " / " << (c.file ? c.file : "none");
  }
  unsetenv("OSL_PROBE");
  EXPECT_EQ(osl::environmentOrSettingDefault(nullptr), std::nullopt);
}

}  // namespace
