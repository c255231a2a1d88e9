// A request that names an account for its target: the folders made for its
// relative path and the file itself belong to the account (the test user
// of the logon tests' PAM and NSS wrappers).
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "receiver_flow.h"
#include "wub_logon.h"

namespace wub_test {
namespace {

constexpr char kUser[] = "wubtest";
constexpr char kPassword[] = "s3cret-Pass";
constexpr uid_t kUid = 4321;

// The descriptor names the account, its password in the wire's form.
void nameAccount(WUB_FileDescriptor* fd) {
  std::snprintf(fd->targetUserid, sizeof fd->targetUserid, "%s", kUser);
  size_t count = 0;
  ASSERT_EQ(WUB_ScramblePassword(kPassword, std::strlen(kPassword), WUB_PasswordKey(),
                                 reinterpret_cast<uint8_t*>(fd->targetPassword), &count),
            WUB_Success);
}

uid_t ownerOf(const std::string& name) {
  struct stat st {};
  return lstat(name.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

TEST_F(ReceiverFlow, TheFoldersOfARelativePathAreMadeAsTheRequestsAccount) {
  if (geteuid() != 0) GTEST_SKIP() << "taking another identity needs root, as in CI";
  startDispatcher({{"RelativePaths", "Y"}, {"CreateRelativePaths", "Y"}});
  // The account may make folders in the receiving folder, which is root's.
  std::filesystem::permissions(path(""), std::filesystem::perms::all);
  TransferMessages t("T-ACCOUNT", 1);
  WUB_FileDescriptor fd = t.descriptor("mine.dat", "made\\deeper");
  nameAccount(&fd);
  const File f = file(2, 2);
  sendRequest(t.request(0, fd));
  finish(t, fd, f, {1, 2}, "made/deeper/mine.dat");
  EXPECT_EQ(ownerOf(path("made")), kUid);
  EXPECT_EQ(ownerOf(path("made/deeper")), kUid);
  EXPECT_EQ(ownerOf(path("made/deeper/mine.dat")), kUid);
}

// The account may not write into root's receiving folder: the refusal names
// the target, never the hidden name the file would have been written under.
TEST_F(ReceiverFlow, AFolderTheAccountMayNotWriteIsRefusedNamingTheTarget) {
  if (geteuid() != 0) GTEST_SKIP() << "taking another identity needs root, as in CI";
  startDispatcher();
  std::filesystem::permissions(
      path(""), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
  TransferMessages t("T-ACCOUNT-DENIED", 1);
  WUB_FileDescriptor fd = t.descriptor("denied.dat");
  nameAccount(&fd);
  sendRequest(t.request(0, fd));
  sendDatagram(t.datagram(0, fd, 1, 1, records(1, 1)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE);
  EXPECT_NE(r.status, WUB_Success);
  EXPECT_EQ(std::string(r.errorValue), path("denied.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(path("")));
}

}  // namespace
}  // namespace wub_test
