// The directory time-out setting's text: whole seconds in range, else the
// default.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "directory_timeout.h"

namespace {

// An empty optional marks a refused text. The accepted range runs from 1 to 86400, and blanks or a
// carriage return around the number do no harm, while letters after it do.
TEST(DirectoryTimeout, SettingTextsAndWhatTheyGive) {
  const struct {
    const char* text;
    std::optional<int> seconds;
  } cases[] = {
      {"5", 5},      {" 12 ", 12}, {"1", 1},    {"86400", 86400}, {"0", {}},           {"-3", {}},
      {"86401", {}}, {"", {}},     {"10s", {}}, {"abc", {}},      {"99999999999", {}}, {"7\r", 7}};
  for (const auto& c : cases)
    EXPECT_EQ(tevbkld::parseTimeoutSeconds(c.text), c.seconds) << '"' << c.text << '"';
}

// Covers a missing file, a valid value and an unusable one in turn. Each write replaces the file
// and closes it at the end of its statement, so the next call must read the new text and not a
// remembered value.
TEST(DirectoryTimeout, ReadFromTheSettingsFileElseThirtySeconds) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tevbkld-timeout-" + std::to_string(getpid()) + ".conf"))
                               .string();
  setenv("ORVANE_QUVO_SETTINGS", path.c_str(), 1);
  std::filesystem::remove(path);
  EXPECT_EQ(tevbkld::directoryTimeoutSeconds(), 30);
  std::ofstream(path) << "PYLDIRTIMEOUT=4\n";
  EXPECT_EQ(tevbkld::directoryTimeoutSeconds(), 4);
  std::ofstream(path) << "PYLDIRTIMEOUT=never\n";
  EXPECT_EQ(tevbkld::directoryTimeoutSeconds(), 30);
  unsetenv("ORVANE_QUVO_SETTINGS");
  std::filesystem::remove(path);
}

}  // namespace
