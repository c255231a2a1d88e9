/*
 * Checks how text from the environment turns into agent settings, and how file names, stored
 * passwords and the master's TLS choice are handled. Tests that need variables set them in the
 * process, call the reader and unset them again, since later tests share that environment. Table
 * rows build a fresh settings object each, so no value carries over. Error reporting is judged by
 * the recorded log, which is cleared before the call it measures.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "hozbase/hoz_error.h"
#include "settings/global_info.h"
#include "settings/install_dir.h"
#include "settings/master_tls.h"
#include "settings/password_cipher.h"
#include "settings/ranged_setting.h"

namespace {

// Matches the message in full and skips lines whose choice is 0, so rewording that message makes
// the error counts expected below fail.
int configLines() {
  int n = 0;
  for (const hoz::LoggedLine& line : hoz::RecordedLog())
    if (line.choice != 0 && line.message == "Reason(0) RetCode(10079) Detail(HOZRC_FAILED_CONFIG)")
      ++n;
  return n;
}

// The member pointer lets one loop check a different field for each row; errors is the exact
// number of configuration lines expected.
struct SettingCase {
  const char* variable;
  const char* value;  // null: unset
  int32_t juq::GlobalInfo::*field;
  int32_t want;
  int errors;
};

TEST(Settings, EnvironmentTable) {
  // HOZAPDQS is scaled by 1024: 5 gives 5120, -1 selects the maximum, 100 * 1024 = 102400, and the
  // refused 101 falls back to 20 * 1024 = 20480 with one error. Text without digits counts as 0,
  // which HOZAPSUB takes quietly and HOZAPMAX refuses. Unset and empty both give the default
  // without an error.
  const SettingCase cases[] = {
      {"HOZAPDQS", "101", &juq::GlobalInfo::dq_size, 20480, 1},
      {"HOZAPDQS", "-1", &juq::GlobalInfo::dq_size, 102400, 0},
      {"HOZAPDQS", "5", &juq::GlobalInfo::dq_size, 5120, 0},
      {"HOZAPMW", "14", &juq::GlobalInfo::max_wait, 120, 1},
      {"HOZAPMW", "-1", &juq::GlobalInfo::max_wait, 2147483647, 0},
      {"HOZAPMAX", "abc", &juq::GlobalInfo::max, 10, 1},
      {"HOZAPMAX", "99999999999", &juq::GlobalInfo::max, 10, 1},
      {"HOZAPSUB", "abc", &juq::GlobalInfo::apsub, 0, 0},
      {"HOZAPACT", "59", &juq::GlobalInfo::checkTime, 300, 1},
      {"HOZAPACT", "3601", &juq::GlobalInfo::checkTime, 300, 1},
      {"HOZAPACT", "3600", &juq::GlobalInfo::checkTime, 3600, 0},
      {"PYLCSIZE", nullptr, &juq::GlobalInfo::csize, 65535, 0},
      {"PYLCSIZE", "", &juq::GlobalInfo::csize, 65535, 0},
      {"HOZLUMT_COMPLETE", "700", &juq::GlobalInfo::LumetraComplete, 60, 1},
  };
  for (const SettingCase& c : cases) {
    if (c.value)
      ::setenv(c.variable, c.value, 1);
    else
      ::unsetenv(c.variable);
    hoz::ClearRecordedLog();
    juq::GlobalInfo info;
    info.setGlobalVariables();
    EXPECT_EQ(info.*c.field, c.want) << c.variable << "=" << (c.value ? c.value : "(unset)");
    EXPECT_EQ(configLines(), c.errors) << c.variable;
    ::unsetenv(c.variable);
  }
}

TEST(Settings, FlagsAndSelector) {
  // YES switches the flag on while a lone y leaves it 0, unlike HOZLDAPTLS further down, where y
  // switches TLS on.
  struct FlagCase {
    const char* variable;
    const char* value;
    int persist;
  } cases[] = {{"PYLPERSIST", "YES", 1}, {"PYLPERSIST", "y", 0}, {"PYLPERSIST", "no", 0}};
  for (const FlagCase& c : cases) {
    ::setenv(c.variable, c.value, 1);
    juq::GlobalInfo info;
    info.setGlobalVariables();
    EXPECT_EQ(info.persist, c.persist) << c.value;
  }
  ::unsetenv("PYLPERSIST");
  ::setenv("HOZAPUT", "LUMETRA NO", 1);
  juq::GlobalInfo info;
  info.setGlobalVariables();
  // The variable was set in capitals and is asked for in small letters, so the comparison must
  // ignore case.
  EXPECT_TRUE(juq::UnitTestIs(info, "lumetra no"));
  ::unsetenv("HOZAPUT");
}

TEST(Settings, CheckedConversion) {
  // Conversion stops at the first character that is not a digit, and finding none is still a
  // success with 0. It fails only when the number does not fit 32 bits, so 2147483647 passes and
  // 2147483648 does not.
  struct Case {
    const char* text;
    bool fits;
    int32_t value;
  } cases[] = {{"  42x", true, 42},
               {"-1", true, -1},
               {"x", true, 0},
               {"+7", true, 7},
               {"2147483647", true, 2147483647},
               {"2147483648", false, 0},
               {"-2147483648", true, INT32_MIN},
               {"123456789012345678901", false, 0}};
  for (const Case& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(juq::CheckedAtoi(c.text, &value), c.fits) << c.text;
    // After a failed conversion the output is not checked, so callers should not rely on what it
    // holds.
    if (c.fits) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(Settings, InstallFolder) {
  ::unsetenv("ORVANE_HOME");
  ::unsetenv("ORVANE_QUVO_HOME");
  std::string name;
  // With neither variable set there is no base folder, and the build reports failure.
  EXPECT_FALSE(juq::BuildInstallDir(&name, "HOZARGS", juq::kForwardNameBytes));
  ::setenv("ORVANE_QUVO_HOME", "/suite", 1);
  ASSERT_TRUE(juq::BuildInstallDir(&name, "HOZARGS", juq::kForwardNameBytes));
  EXPECT_EQ(name, "/suite/AGX/HOZARGS");
  ::setenv("ORVANE_HOME", "/home", 1);
  // ORVANE_QUVO_HOME is still set here, which shows that ORVANE_HOME wins when both exist.
  ASSERT_TRUE(juq::BuildInstallDir(&name, "HOZRST", juq::kInstallNameBytes));
  EXPECT_EQ(name, "/home/AGX/HOZRST");
  ::setenv("ORVANE_HOME", std::string(300, 'h').c_str(), 1);
  // A folder of 300 characters exceeds the size passed in, and the build fails rather than cutting
  // the name short.
  EXPECT_FALSE(juq::BuildInstallDir(&name, "HOZRST", juq::kInstallNameBytes));
  ::unsetenv("ORVANE_HOME");
  ::unsetenv("ORVANE_QUVO_HOME");
}

TEST(Settings, FolderOfAFileName) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {{"/home/AGX/HOZARGS", "/home/AGX"},
               {"AGX/HOZARGS", "AGX"},
               {"HOZARGS", "."},
               {"/HOZARGS", "/"}};
  for (const auto& c : cases) EXPECT_EQ(juq::FolderOf(c.path), c.folder) << c.path;
}

TEST(Settings, PasswordCipherRoundTripAndRefusals) {
  const std::optional<std::string> stored = juq::hozScramble("s3cret", "operator key");
  ASSERT_TRUE(stored);
  // The stored form must not contain the password as readable text; a wrong key and text that was
  // never scrambled must both yield no value instead of garbage.
  EXPECT_EQ(stored->find("s3cret"), std::string::npos);
  EXPECT_EQ(juq::hozUnscramble(*stored, "operator key"), "s3cret");
  EXPECT_FALSE(juq::hozUnscramble(*stored, "another key"));
  EXPECT_FALSE(juq::hozUnscramble("plain", "operator key"));
  ::unsetenv("HOZKEYFILE");
  std::string why;
  EXPECT_FALSE(juq::ReadKeyFile(&why));
  EXPECT_EQ(why, "HOZKEYFILE is not set");
}

TEST(Settings, MasterTlsNeverFallsBackToPlainOnAnOddValue) {
  struct Case {
    const char* value;  // null: unset
    bool startTls;
    size_t logLines;
  } cases[] = {{nullptr, false, 0}, {"", false, 0}, {"No", false, 0},  {"yes", true, 0},
               {"YES", true, 0},    {"y", true, 1}, {"true", true, 1}, {"nope", true, 1}};
  ::setenv("HOZLDAPCA", "/etc/ca.pem", 1);
  // Any value outside the known yes and no spellings, even nope, turns TLS on and logs one line.
  // The CA file is set for every row but is expected back only when TLS is on.
  for (const Case& c : cases) {
    if (c.value)
      ::setenv("HOZLDAPTLS", c.value, 1);
    else
      ::unsetenv("HOZLDAPTLS");
    hoz::ClearRecordedLog();
    const juq::MasterTls tls = juq::ReadMasterTls();
    const char* shown = c.value ? c.value : "(unset)";
    EXPECT_EQ(tls.startTls, c.startTls) << shown;
    EXPECT_EQ(tls.caFile, c.startTls ? "/etc/ca.pem" : "") << shown;
    EXPECT_EQ(hoz::RecordedLog().size(), c.logLines) << shown;
  }
  ::unsetenv("HOZLDAPTLS");
  ::unsetenv("HOZLDAPCA");
}

}  // namespace
