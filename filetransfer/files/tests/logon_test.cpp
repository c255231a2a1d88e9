// Logon through a real PAM stack (pam_wrapper with its pam_matrix user
// file) and a test user known to nss_wrapper; the test's environment names
// both (see CMakeLists.txt).
#include "wub_logon.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "wub_file.h"
#include "wub_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr char kUser[] = "wubtest";
constexpr char kPassword[] = "s3cret-Pass";
// This has to be the uid that the wrapped user database gives kUser, because the ownership test
// compares it with st_uid of a file the account created.
constexpr uid_t kUid = 4321;

using WubLogonTest = wub_test::TracedTest;

// An empty and a null name give the same status. The trace shows how far the logon went: no "pam"
// in it means the refusal came before the PAM stack was entered.
TEST_F(WubLogonTest, EmptyUserNeverReachesPam) {
  WUB_Logon logon;
  EXPECT_EQ(logon.setUserID("", kPassword), WUB_UserIDMissing);
  EXPECT_EQ(logon.setUserID(nullptr, kPassword), WUB_UserIDMissing);
  EXPECT_FALSE(traced("pam"));
  EXPECT_FALSE(logon.impersonating());
}

// The two failures stay distinguishable: a known user with a bad password gives
// WUB_InvalidPassword, an unknown one WUB_InvalidUserID. The error value carries the user name,
// while the password may appear neither in the trace nor in the error texts.
TEST_F(WubLogonTest, WrongPasswordAndUnknownUser) {
  WUB_Logon logon;
  EXPECT_EQ(logon.setUserID(kUser, "wrong-Secret9"), WUB_InvalidPassword);
  EXPECT_STREQ(logon.getLastErrorValue(), kUser);
  EXPECT_FALSE(traced("wrong-Secret9"));
  EXPECT_EQ(logon.setUserID("nosuchuser", kPassword), WUB_InvalidUserID);
  EXPECT_FALSE(traced(kPassword));
  // Either text may be null, and strstr must not be given a null pointer.
  for (const char* text : {logon.getLastErrorValue(), logon.getLastErrorInfo()}) {
    if (text != nullptr) {
      EXPECT_EQ(std::strstr(text, kPassword), nullptr);
    }
  }
}

TEST_F(WubLogonTest, FilesWrittenUnderTheUserBelongToIt) {
  if (geteuid() != 0) GTEST_SKIP() << "taking another identity needs root, as in CI";
  wub_test::TempDir temp("wub_logon");
  const fs::path& dir = temp.path();
  ASSERT_FALSE(dir.empty());
  // Root made the folder, so the account can create mine.txt in it only once others may write
  // there.
  fs::permissions(dir, fs::perms::all);
  {
    WUB_File file;
    ASSERT_EQ(file.openFile("mine.txt", dir.c_str(), WUB_OPEN_WRITE_STREAM, WUB_DATA_BINARY, 0,
                            nullptr, 0, kUser, kPassword),
              WUB_Success);
    EXPECT_FALSE(file.impersonating());  // given back right after the open
    uint32_t written, position;
    // The thread is root again here. Access was decided when the file was opened, so writing needs
    // no second logon.
    ASSERT_EQ(file.writeFile(reinterpret_cast<const uint8_t*>("data"), 4, &written, &position),
              WUB_Success);
    file.closeFile();
    struct stat st {};
    ASSERT_EQ(stat((dir / "mine.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUid);
    // The thread's own identity is back: this file belongs to root.
    ASSERT_EQ(file.openFile("root.txt", dir.c_str(), WUB_OPEN_WRITE_STREAM, WUB_DATA_BINARY),
              WUB_Success);
    file.closeFile();
    ASSERT_EQ(stat((dir / "root.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    // The user cannot remove root's file in a sticky folder, but its own.
    fs::permissions(dir, fs::perms::sticky_bit, fs::perm_options::add);
    // Adding the sticky bit leaves the write permission for all in place, so the refusal comes
    // from ownership: in such a folder an unprivileged user may remove only entries of its own, or
    // any if it owns the folder. Both belong to root here.
    EXPECT_EQ(file.removeFile((dir / "root.txt").c_str(), kUser, kPassword), WUB_FileDeleteError);
    EXPECT_EQ(file.removeFile((dir / "mine.txt").c_str(), kUser, kPassword), WUB_Success);
  }
  EXPECT_FALSE(traced(kPassword));
}

// The connector's thread holds a group the account has not (wubsecret);
// the account has one the connector has not (wubshare). A file opened for
// the account is opened with the account's groups only, and the thread
// has its own back afterwards.
TEST_F(WubLogonTest, AFileOpenedForTheAccountSeesTheAccountsGroupsNotTheConnectors) {
  if (geteuid() != 0) GTEST_SKIP() << "taking another identity needs root, as in CI";
  constexpr gid_t kSecret = 4400, kShared = 4500;
  wub_test::TempDir temp("wub_groups");
  const fs::path& dir = temp.path();
  ASSERT_FALSE(dir.empty());
  fs::permissions(dir, fs::perms::all);
  // Both files belong to root with mode 0640, so the account gets in only through the file's
  // group: 4400 must shut it out and 4500 must let it in.
  for (const auto& [name, group] : {std::pair{"secret.txt", kSecret}, {"shared.txt", kShared}}) {
    const fs::path file = dir / name;
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("payroll", out);
    std::fclose(out);
    ASSERT_EQ(chown(file.c_str(), 0, group), 0);
    // An explicit chmod is needed because the mode fopen gives depends on the umask.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  }
  // On a thread of its own: the system call sets the groups of one thread.
  struct Outcome {
    // The thread only records its results, and the checks follow the join: a failing ASSERT inside
    // the lambda would leave just the lambda, not the test.
    bool heldSecret = false;
    WUB_Status secret = WUB_Incomplete, shared = WUB_Incomplete;
    std::vector<gid_t> after;
  } outcome;
  std::thread connector([&] {
    const gid_t held[] = {kSecret};
    // The C library's setgroups would change every thread of the process, so the kernel is called
    // directly.
    outcome.heldSecret = syscall(SYS_setgroups, 1, held) == 0;
    WUB_File file;
    outcome.secret = file.openFile("secret.txt", dir.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY,
                                   0, nullptr, 0, kUser, kPassword);
    file.closeFile();
    outcome.shared = file.openFile("shared.txt", dir.c_str(), WUB_OPEN_READ_STREAM, WUB_DATA_BINARY,
                                   0, nullptr, 0, kUser, kPassword);
    file.closeFile();
    outcome.after.resize(8);
    const int count = getgroups(static_cast<int>(outcome.after.size()), outcome.after.data());
    // getgroups gives -1 on failure, for instance with more than 8 groups. The list then becomes
    // empty and the final comparison fails instead of reading leftover zeros.
    outcome.after.resize(count < 0 ? 0 : static_cast<size_t>(count));
  });
  connector.join();
  ASSERT_TRUE(outcome.heldSecret);
  // Success would mean the file was opened with the connector's group or with root's rights.
  EXPECT_NE(outcome.secret, WUB_Success);
  EXPECT_EQ(outcome.shared, WUB_Success);
  // Exactly the one group set before: a 4500 left behind fails as much as a lost 4400.
  EXPECT_EQ(outcome.after, std::vector<gid_t>{kSecret});
}

TEST_F(WubLogonTest, WithoutThePrivilegeTheLogonGives82) {
  if (geteuid() != 0) {
    WUB_Logon logon;
    EXPECT_EQ(logon.setUserID(kUser, kPassword), WUB_NoPrivilege);
    return;
  }
  // Root gives up its identity in a child, since all three uids are replaced and the test process
  // could not get root back for the tests after it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after the uid change the process may no longer change its
    // gids. Exit code 100 keeps a failed drop apart from the logon's own status.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(100);
    WUB_Logon logon;
    // An exit status carries only 8 bits, which is enough for the 82 expected here. _exit also
    // keeps the child from running the test program's exit handlers.
    _exit(logon.setUserID(kUser, kPassword));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), WUB_NoPrivilege);
}

TEST(WubPasswordScramble, RoundTripNeverZeroAndKeyed) {
  std::string text;
  // Gives 63 characters, 3, 7, 11 up to 251: none is zero, and they reach into both halves of the
  // byte range. 63 is also the longest text accepted, as the 64 characters further down are
  // refused.
  for (int c = 1; c < 64; ++c) text.push_back(static_cast<char>(c * 4 - 1));
  uint8_t field[WUB_PASSWORD_FIELD] = {};
  size_t count = 0;
  ASSERT_EQ(WUB_ScramblePassword(text.data(), text.size(), "k3y", field, &count), WUB_Success);
  // The field is one byte longer than the text, here 64 for 63.
  ASSERT_EQ(count, text.size() + 1);
  for (size_t i = 0; i < count; ++i) EXPECT_NE(field[i], 0) << i;
  EXPECT_EQ(memmem(field, count, text.data(), 4), nullptr);
  char back[WUB_PASSWORD_FIELD] = {};
  size_t backCount = 0;
  ASSERT_EQ(WUB_UnscramblePassword(field, count, "k3y", 0, back, &backCount), WUB_Success);
  EXPECT_EQ(std::string(back, backCount), text);
  // Another key is not reported as an error: the status is still WUB_Success and only the text
  // differs, so a caller cannot tell a wrong key from the status.
  ASSERT_EQ(WUB_UnscramblePassword(field, count, "other", 0, back, &backCount), WUB_Success);
  EXPECT_NE(std::string(back, backCount), text);

  // The key is looked up again on each call, so the change of the environment shows at once. An
  // unset variable gives null, and a null key is refused just like an empty one.
  unsetenv("WUB_PASSWORDKEY");
  EXPECT_EQ(WUB_PasswordKey(), nullptr);
  EXPECT_EQ(WUB_ScramblePassword("pw", 2, WUB_PasswordKey(), field, &count), WUB_InvalidPassword);
  setenv("WUB_PASSWORDKEY", "from-setting", 1);
  EXPECT_EQ(WUB_ScramblePassword("pw", 2, WUB_PasswordKey(), field, &count), WUB_Success);
  unsetenv("WUB_PASSWORDKEY");
  EXPECT_EQ(WUB_ScramblePassword("pw", 2, "", field, &count), WUB_InvalidPassword);
  std::string tooLong(64, 'p');
  EXPECT_EQ(WUB_ScramblePassword(tooLong.data(), tooLong.size(), "k", field, &count),
            WUB_InvalidPassword);
  // Bytes that do not unscramble to a marked field are no error either: the status is WUB_Success
  // and the count is 0.
  const uint8_t noMarker[] = {0x41, 0x42};
  EXPECT_EQ(WUB_UnscramblePassword(noMarker, 2, "k", 0, back, &backCount), WUB_Success);
  EXPECT_EQ(backCount, 0u);
}

TEST(WubPasswordScramble, EbcdicSenderTextComesBackInAscii) {
  const char ebcdic[] = {static_cast<char>(0xC1), static_cast<char>(0xF1)};  // "A1"
  uint8_t field[WUB_PASSWORD_FIELD];
  size_t count = 0;
  ASSERT_EQ(WUB_ScramblePassword(ebcdic, 2, "key", field, &count), WUB_Success);
  char back[8] = {};
  size_t backCount = 0;
  // The 1 asks for conversion to ASCII; the round trip above passes 0 and gets its bytes back
  // unchanged. The text is built from the count, not from a terminator.
  ASSERT_EQ(WUB_UnscramblePassword(field, count, "key", 1, back, &backCount), WUB_Success);
  EXPECT_EQ(std::string(back, backCount), "A1");
}

}  // namespace
