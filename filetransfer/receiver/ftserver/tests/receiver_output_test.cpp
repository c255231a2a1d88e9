// Where a file goes and what may be replaced: existing targets, overwrite,
// delete requests, paths out of the receiving folder, joined paths, probes,
// the permission bits a new file gets.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "receiver_flow.h"

namespace wub_test {
namespace {

// Without OverwriteFiles an existing target is never replaced; the peer's
// append writes behind what it holds.
TEST_F(ReceiverFlow, AnExistingTargetWithoutOverwriteGives103UnlessThePeerAppends) {
  startDispatcher();
  struct Case {
    const char* tid;
    uint32_t flags;
    int32_t status;
    bool appended;
  };
  // The status alone would not show that the target was left alone, so each case also says whether
  // the datagram's records must follow the old text.
  const Case cases[] = {
      {"T-EXISTS", 0, WUB_OutputFileExists, false},
      {"T-EXISTS-APPEND", WUB_FD_APPEND, WUB_Success, true},
      {"T-EXISTS-APPEND-TEXT", WUB_FD_APPEND | WUB_FD_TEXT_MODE, WUB_Success, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    // Written anew for each case: an append leaves its records in the file, and the next case must
    // again start from the bare text.
    write(path("exists.dat"), "kept as it was");
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor("exists.dat", "", c.flags);
    sendRequest(t.request(0, fd));
    // Datagram 1 of 1 completes the count, so a single completion answers each case, refused or
    // appended.
    sendDatagram(t.datagram(0, fd, 1, 1, records(1, 2)));
    expectCompletion(c.status);
    EXPECT_EQ(contents(path("exists.dat")),
              std::string("kept as it was") + (c.appended ? joined(records(1, 2)) : ""));
    // The listing also shows that no temporary is left beside the target.
    EXPECT_EQ(names(), std::vector<std::string>{"exists.dat"});
  }
}

TEST_F(ReceiverFlow, OverwriteReplacesTheTargetOnlyWhenTheNewFileIsWhole) {
  startDispatcher({{"OverwriteFiles", "Y"}});
  write(path("replace.dat"), "old contents");
  TransferMessages t("T-OVERWRITE", 1);
  const WUB_FileDescriptor fd = t.descriptor("replace.dat");
  const File f = file(2, 2);
  sendRequest(t.request(0, fd));
  // Only datagram 1 of 2 goes out, and the wait below makes sure it was counted; the old contents
  // are then read while the transfer is half done.
  sendDatagrams(t, fd, f, {1});
  ASSERT_TRUE(received(t, 1));
  EXPECT_EQ(contents(path("replace.dat")), "old contents");
  finish(t, fd, f, {2}, "replace.dat");
  EXPECT_EQ(names(), std::vector<std::string>{"replace.dat"});
}

TEST_F(ReceiverFlow, ADeleteRequestRemovesTheTargetAndAnswersType2With95) {
  startDispatcher();
  write(path("gone.dat"), "to be deleted");
  TransferMessages t("T-DELETE", 1);
  sendRequest(t.request(0, t.descriptor("gone.dat", "", WUB_FD_DELETE)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.status, WUB_OutputFileDeleted);
  EXPECT_FALSE(std::filesystem::exists(path("gone.dat")));
  // finalStatus is dereferenced next, so the wait has to succeed first. The two sides see
  // different ends: the peer is told the file was deleted, the plug-in records a completed
  // transfer.
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_FileTransferComplete);
  // A missing target is answered with the error of its query.
  TransferMessages again("T-DELETE-AGAIN", 1);
  sendRequest(again.request(0, again.descriptor("gone.dat", "", WUB_FD_DELETE)));
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.status, WUB_FileNotFound);
}

TEST_F(ReceiverFlow, PathsOutOfTheReceivingFolderAreRefused) {
  // mkdtemp writes the folder's real name over the X's, so the pattern must be a modifiable
  // string.
  std::string pattern = "/tmp/wubrcv-outside-XXXXXX";
  const std::string outside = mkdtemp(pattern.data());
  startDispatcher({{"RelativePaths", "Y"}});
  // The link lies in the receiving folder itself; one case names it as the target's folder,
  // another as the target file.
  ASSERT_EQ(0, symlink(outside.c_str(), path("link").c_str()));
  struct Case {
    const char* tid;
    std::string filename;
    std::string targetPath;
    WUB_Status status;
  };
  // The expected status depends on what is wrong: a qualified or parent path is an invalid
  // relative path, a link gives no access, and a path inside the file name is a path
  // specification.
  const Case cases[] = {
      {"T-PATH-QUALIFIED", "a.dat", outPath_ + "/sub", WUB_InvalidRelativeReceivePath},
      {"T-PATH-PARENT", "b.dat", "../" + std::filesystem::path(outside).filename().string(),
       WUB_InvalidRelativeReceivePath},
      {"T-PATH-LINK", "c.dat", "link", WUB_NoAccess},
      {"T-PATH-LINK-FILE", "link", "", WUB_NoAccess},
      {"T-PATH-NAME", "../d.dat", "", WUB_PathSpecNotAccepted},
  };
  for (const Case& c : cases) {
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor(c.filename.c_str(), c.targetPath.c_str());
    sendRequest(t.request(0, fd));
    // Sent although the request is to be refused: if the path were followed, there would be bytes
    // to land outside and the checks after the loop would see them.
    sendDatagram(t.datagram(0, fd, 1, 1, records(1, 1)));
    expectCompletion(c.status);
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  // The link itself must survive as well, neither replaced by a file nor joined by a temporary.
  EXPECT_EQ(names(), std::vector<std::string>{"link"});
  std::filesystem::remove_all(outside);
}

// Another process swaps the target's folder for a link to a folder outside
// and back while files arrive: whatever the timing, nothing lands outside.
TEST_F(ReceiverFlow, AFolderSwappedForALinkAfterTheCheckLeadsNowhere) {
  std::string pattern = "/tmp/wubrcv-outside-XXXXXX";
  const std::string outside = mkdtemp(pattern.data());
  startDispatcher({{"RelativePaths", "Y"}});
  const std::string folder = path("sub");
  const std::string aside = path("sub.real");
  std::filesystem::create_directory(folder);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop.load()) {
      // While the folder's name cannot be moved there is nothing to swap; the loop tries again and
      // looks at stop each time.
      if (::rename(folder.c_str(), aside.c_str()) != 0) continue;
      // The link must go before the real folder is renamed back, since a directory cannot be
      // renamed over a link.
      if (symlink(outside.c_str(), folder.c_str()) == 0) unlink(folder.c_str());
      ::rename(aside.c_str(), folder.c_str());
    }
  });
  for (int i = 0; i < 200 && !HasFailure(); ++i) {
    // Each round has its own TID and file name, so no round meets the target an earlier one
    // placed.
    const std::string tid = "T-SWAP-" + std::to_string(i);
    TransferMessages t(tid.c_str(), 1);
    const WUB_FileDescriptor fd = t.descriptor(("f" + std::to_string(i) + ".dat").c_str(), "sub");
    sendRequest(t.request(0, fd));
    sendDatagram(t.datagram(0, fd, 1, 1, records(1, 1)));
    WUB_ReceiveResponse r{};
    ASSERT_TRUE(response(&r)) << tid;
    // The status is left open: depending on the moment of the swap, the file may be placed or
    // refused. Only the kind of answer is fixed.
    EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE) << tid;
  }
  stop = true;
  // Joined before the folder is examined and removed, as the thread still links to it until its
  // last round ends.
  swapper.join();
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  std::filesystem::remove_all(outside);
}

TEST_F(ReceiverFlow, ARelativeTargetPathIsJoinedToTheReceivePathAndCreated) {
  startDispatcher({{"RelativePaths", "Y"}, {"CreateRelativePaths", "Y"}});
  TransferMessages t("T-JOINED", 1);
  // The peer's path has a backslash as separator, a single one once the literal is read; the file
  // is expected under sub/dir.
  const WUB_FileDescriptor fd = t.descriptor("deep.dat", "sub\\dir");
  const File f = file(1, 2);
  sendRequest(t.request(0, fd));
  finish(t, fd, f, {1}, "sub/dir/deep.dat");
}

// A file arrives no more open than it was at its source (the umask may
// narrow it further: one anyone may write at its source is not so here
// under a usual umask); a peer that names no mode gets an owner-only file.
TEST_F(ReceiverFlow, AFileArrivesNoMoreOpenThanItsSource) {
  startDispatcher();
  // The umask can only be read by setting it, so it is put back at once, before a request makes
  // any file.
  const mode_t umaskNow = umask(0);
  umask(umaskNow);
  struct ModeCase {
    const char* name;
    std::optional<uint32_t> sourceMode;
    mode_t expected;
  };
  // The expected modes are those before the umask. Under 022, 0666 becomes 0644, while 0600, 0640
  // and 0755 stay as they are.
  const ModeCase cases[] = {{"private.key", 0600u, 0600},
                            {"group.dat", 0640u, 0640},
                            {"open.dat", 0755u, 0755},
                            {"anyone.dat", 0666u, 0666},
                            {"unsaid.dat", std::nullopt, 0600}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TransferMessages t((std::string("T-MODE-") + c.name).c_str(), 1);
    WUB_ExtendedParameters ep{};
    ep.checkpointInterval = 1;
    if (c.sourceMode) {
      // The flag tells a named mode from none at all; for unsaid.dat both fields stay zero and
      // 0600 is expected.
      ep.flags = WUB_EP_SOURCE_MODE;
      ep.sourceMode = *c.sourceMode;
    }
    t.extendedParameters = ep;
    const WUB_FileDescriptor fd = t.descriptor(c.name);
    sendRequest(t.request(0, fd));
    finish(t, fd, file(2, 2), {1, 2}, c.name);
    struct stat st {};
    ASSERT_EQ(stat(path(c.name).c_str(), &st), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, c.expected & ~umaskNow);
  }
}

TEST_F(ReceiverFlow, ALoadBalanceRequestIsAnsweredWithType5AndEndsTheFile) {
  startDispatcher();
  TransferMessages t("T-BALANCE", 1);
  sendRequest(t.request(0, t.descriptor("probe.dat", "", WUB_FD_LOAD_BALANCE)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_LOAD_BALANCE_RESPONSE);
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_FileTransferComplete);
  // The probe names a file but brings no data, and nothing may be created for it.
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace wub_test
