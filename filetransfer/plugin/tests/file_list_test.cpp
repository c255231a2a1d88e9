// The file list over real folders: directory scans with and without
// recursion, posting and resetting statuses, what is outstanding, and the
// restart check by modification time.
#include "wub_file_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wub_test_support.h"

namespace wub_test {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class FileListTest : public TracedTest {
 protected:
  void SetUp() override {
    TracedTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    for (const char* name : {"a.txt", "b.txt", "c.dat"}) write(dir_.path() / name, name);
    write(dir_.path() / "sub" / "d.txt", "d");
    write(dir_.path() / "sub" / "deeper" / "e.txt", "e");
    write(dir_.path() / ".hidden" / "f.txt", "f");
    fs::create_directory_symlink("/etc", dir_.path() / "outside");
  }
  std::string root() const { return dir_.path().string(); }
  std::vector<std::string> names(WUB_FileList& list) {
    std::vector<std::string> found;
    WUB_FileListElement* element = nullptr;
    while (list.nextFile(element, &element) == WUB_Success) {
      EXPECT_EQ(element->fileNumber(), found.size());
      found.push_back(std::string(element->targetPath() ? element->targetPath() : "") + "|" +
                      element->sourceFilename());
    }
    return found;
  }
  TempDir dir_{"wub_filelist"};
  WUB_FileList list_{nullptr};
};

TEST_F(FileListTest, AScanWithoutRecursionTakesTheFolderItselfInOrder) {
  ASSERT_EQ(
      list_.addDirectory("*", root().c_str(), 0, nullptr, nullptr, nullptr, "to", 0, 0, false),
      WUB_Success);
  EXPECT_EQ(names(list_), (std::vector<std::string>{"to|a.txt", "to|b.txt", "to|c.dat"}));
  EXPECT_EQ(list_.fileCount(), 3u);
  WUB_FileListElement* first = nullptr;
  ASSERT_EQ(list_.nextFile(nullptr, &first), WUB_Success);
  EXPECT_EQ(first->qualifiedSourceName(), root() + "/a.txt");
  EXPECT_TRUE(first->flags() & WUB_FE_FILE_FOUND);
  EXPECT_EQ(first->fileStats().filesize, 5u);
}

TEST_F(FileListTest, ARecursiveScanRebuildsTheTreeBelowTheTargetPath) {
  ASSERT_EQ(
      list_.addDirectory("*.txt", root().c_str(), 0, nullptr, nullptr, nullptr, "to", 0, 0, true),
      WUB_Success);
  // Dot folders and links are never scanned.
  EXPECT_EQ(names(list_), (std::vector<std::string>{"to|a.txt", "to|b.txt", "to/sub|d.txt",
                                                    "to/sub/deeper|e.txt"}));
  EXPECT_TRUE(list_.listFlags() & WUB_FL_RECURSIVE);
}

TEST_F(FileListTest, APatternThatMatchesNothingAddsNothing) {
  EXPECT_EQ(list_.addDirectory("*.none", root().c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0,
                               0, false),
            WUB_Success);
  EXPECT_EQ(list_.fileCount(), 0u);
  WUB_FileListElement* none = nullptr;
  EXPECT_EQ(list_.nextFile(nullptr, &none), WUB_EndOfFiles);
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(list_.addDirectory("*", (root() + "/missing").c_str(), 0, nullptr, nullptr, nullptr,
                               nullptr, 0, 0, false),
            WUB_Success);
}

TEST_F(FileListTest, StatusesArePostedOnceAndAFileIsResetOnce) {
  ASSERT_EQ(
      list_.addDirectory("*", root().c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0, 0, false),
      WUB_Success);
  std::vector<uint32_t> handles;
  for (const auto& element : list_.elements()) handles.push_back(element->handle());
  ASSERT_EQ(handles.size(), 3u);
  WUB_Status first = WUB_InternalError;
  EXPECT_EQ(list_.queryStatus(&first), WUB_Incomplete);
  EXPECT_EQ(first, WUB_Success);

  WUB_FileListElement* element = nullptr;
  EXPECT_EQ(
      list_.postTransferStatus(handles[0], WUB_FileTransferComplete, nullptr, nullptr, &element),
      WUB_Success);
  EXPECT_EQ(list_.postTransferStatus(handles[1], WUB_OutputFileExists, "x", "info", &element),
            WUB_Success);
  EXPECT_STREQ(element->errorValue(), "x");
  // A second post changes nothing.
  EXPECT_EQ(list_.postTransferStatus(handles[1], WUB_Success, nullptr, nullptr, nullptr),
            WUB_Reposted);
  EXPECT_EQ(list_.postedCount(), 2u);
  EXPECT_EQ(list_.queryStatus(&first), WUB_Incomplete);
  EXPECT_EQ(list_.postTransferStatus(handles[2], WUB_NoAccess, nullptr, nullptr, nullptr),
            WUB_Success);
  EXPECT_EQ(list_.queryStatus(&first), WUB_Success);
  // The first error skips success and completion.
  EXPECT_EQ(first, WUB_OutputFileExists);

  // A resend: one reset, the file outstanding again, no second reset.
  EXPECT_EQ(list_.resetTransferStatus(handles[1], &element), WUB_Success);
  EXPECT_EQ(element->transferStatus(), WUB_InitTransfer);
  EXPECT_FALSE(element->flags() & WUB_FE_STATUS_POSTED);
  EXPECT_EQ(element->errorValue(), nullptr);
  EXPECT_TRUE(traced("transfer reset - 0x"));
  EXPECT_EQ(list_.postedCount(), 2u);
  EXPECT_EQ(list_.queryStatus(nullptr), WUB_Incomplete);
  EXPECT_EQ(list_.resetTransferStatus(handles[1], nullptr), WUB_Reposted);
  EXPECT_EQ(list_.postTransferStatus(handles[1], WUB_Success, nullptr, nullptr, &element),
            WUB_Success);
  EXPECT_TRUE(element->flags() & WUB_FE_SUCCEEDED);
  EXPECT_EQ(list_.queryStatus(nullptr), WUB_Success);

  EXPECT_EQ(list_.postTransferStatus(999999, WUB_Success, nullptr, nullptr, nullptr),
            WUB_FileElementNotFound);
  EXPECT_TRUE(traced("Unable to resolve File Spec Handle 999999"));
}

TEST_F(FileListTest, WithDeletesPendingTheListWaitsForTheirStatuses) {
  ASSERT_EQ(
      list_.addDirectory("*", root().c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0, 0, false),
      WUB_Success);
  std::vector<uint32_t> handles;
  for (const auto& element : list_.elements()) handles.push_back(element->handle());
  for (uint32_t handle : handles)
    list_.postTransferStatus(handle, WUB_Success, nullptr, nullptr, nullptr);
  ASSERT_EQ(list_.setupFileDeletes(2), WUB_Success);
  EXPECT_EQ(list_.elements().front()->deleteStatus(), WUB_FileDeletePending);
  EXPECT_EQ(list_.elements().back()->deleteStatus(), WUB_InitDelete);
  EXPECT_EQ(list_.queryStatus(nullptr), WUB_Incomplete);
  EXPECT_EQ(list_.postDeleteStatus(handles[0], WUB_FileDeleteSuccessful, nullptr, nullptr, nullptr),
            WUB_Success);
  EXPECT_EQ(list_.postDeleteStatus(handles[0], WUB_FileDeleteFailed, nullptr, nullptr, nullptr),
            WUB_Reposted);
  EXPECT_EQ(list_.queryStatus(nullptr), WUB_Incomplete);
  EXPECT_EQ(list_.postDeleteStatus(handles[1], WUB_FileDeleteSuccessful, nullptr, nullptr, nullptr),
            WUB_Success);
  EXPECT_EQ(list_.queryStatus(nullptr), WUB_Success);
}

TEST_F(FileListTest, AChangedModificationTimeBypassesTheRestart) {
  const std::string file = root() + "/a.txt";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  const WUBFILESTATS same{static_cast<uint32_t>(info.st_size),
                          static_cast<uint32_t>(info.st_mtime)};
  const WUBFILESTATS older{same.filesize, same.timestamp - 60};
  WUB_FileListElement* kept = nullptr;
  WUB_FileListElement* changed = nullptr;
  ASSERT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, nullptr, nullptr, 0, &same, 0, 0, 0,
                              WUB_InitTransfer, false, 0, true, &kept),
            WUB_Success);
  EXPECT_TRUE(kept->flags() & WUB_FE_RESTARTABLE);
  EXPECT_FALSE(traced("Input file changed - recovery bypassed"));
  // As recovery lists it again: with the flags stored when it was restartable.
  ASSERT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, nullptr, nullptr, 0, &older, 0,
                              WUB_FE_RESTARTABLE, 0, WUB_InitTransfer, false, 0, true, &changed),
            WUB_Success);
  EXPECT_FALSE(changed->flags() & WUB_FE_RESTARTABLE);
  EXPECT_TRUE(traced("Input file changed - recovery bypassed"));
  // The target name defaults to the source name.
  EXPECT_STREQ(changed->targetFilename(), "a.txt");
  EXPECT_NE(kept->handle(), changed->handle());
}

// A file put in place with the old one's time but of another size.
TEST_F(FileListTest, TheSameModificationTimeWithAnotherSizeBypassesTheRestart) {
  const std::string file = root() + "/a.txt";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  const WUBFILESTATS otherSize{static_cast<uint32_t>(info.st_size) + 4096,
                               static_cast<uint32_t>(info.st_mtime)};
  WUB_FileListElement* element = nullptr;
  ASSERT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, nullptr, nullptr, 0, &otherSize, 0,
                              WUB_FE_RESTARTABLE, 0, WUB_InitTransfer, false, 0, true, &element),
            WUB_Success);
  EXPECT_FALSE(element->flags() & WUB_FE_RESTARTABLE);
  EXPECT_TRUE(traced("Input file changed - recovery bypassed"));
}

// A file put in place with the old one's size and times to the
// nanosecond (a copy that keeps times) is told apart by the identity
// stored when its transfer began; a record that stored none resumes it.
TEST_F(FileListTest, AFileReplacedWithItsSizeAndTimesKeptBypassesTheRestart) {
  const std::string file = root() + "/a.txt";
  WUB_FileListElement* first = nullptr;
  ASSERT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, nullptr, nullptr, 0, nullptr, 0, 0,
                              0, WUB_InitTransfer, false, 0, true, &first),
            WUB_Success);
  const uint32_t listed = first->identity();
  ASSERT_NE(listed, 0u);
  struct stat old {};
  ASSERT_EQ(stat(file.c_str(), &old), 0);
  const WUBFILESTATS stored{static_cast<uint32_t>(old.st_size),
                            static_cast<uint32_t>(old.st_mtime)};
  const auto restored = [&](uint32_t identity) {
    WUB_FileListElement* element = nullptr;
    EXPECT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, nullptr, nullptr, 0, &stored, 0,
                                WUB_FE_RESTARTABLE, 0, WUB_InitTransfer, false, 0, true, &element),
              WUB_Success);
    element->checkRestartIdentity(identity);
    return (element->flags() & WUB_FE_RESTARTABLE) != 0;
  };
  EXPECT_TRUE(restored(listed));
  EXPECT_FALSE(traced("Input file changed - recovery bypassed"));

  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::reverse(bytes.begin(), bytes.end());
  std::ofstream(file + ".new", std::ios::binary) << bytes;
  const timespec times[2] = {old.st_atim, old.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, (file + ".new").c_str(), times, 0), 0);
  ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);

  EXPECT_TRUE(restored(0));
  EXPECT_FALSE(traced("Input file changed - recovery bypassed"));
  EXPECT_FALSE(restored(listed));
  EXPECT_TRUE(traced("Input file changed - recovery bypassed"));
}

TEST_F(FileListTest, AMissingFileIsPostedAndRefusedOnlyWhenItMustExist) {
  WUB_FileListElement* element = nullptr;
  EXPECT_EQ(list_.addSendFile("gone.txt", root().c_str(), nullptr, nullptr, nullptr, 0, nullptr, 0,
                              0, 0, WUB_InitTransfer, false, 0, false, &element),
            WUB_Success);
  EXPECT_EQ(element->transferStatus(), WUB_FileNotFound);
  EXPECT_EQ(list_.addSendFile("gone.txt", root().c_str(), nullptr, nullptr, nullptr, 0, nullptr, 0,
                              0, 0, WUB_InitTransfer, false, 0, true, &element),
            WUB_FileNotFound);
  EXPECT_EQ(list_.addSendFile("gone.txt", (root() + "/nowhere").c_str(), nullptr, nullptr, nullptr,
                              0, nullptr, 0, 0, 0, WUB_InitTransfer, false, 0, false, &element),
            WUB_Success);
  EXPECT_EQ(element->transferStatus(), WUB_InvalidPath);
  // Each failure counts as posted, the first as the list's first error.
  WUB_Status first = WUB_Success;
  EXPECT_EQ(list_.queryStatus(&first), WUB_Success);
  EXPECT_EQ(first, WUB_FileNotFound);
  EXPECT_EQ(list_.fileCount(), 3u);
  EXPECT_EQ(list_.postedCount(), 3u);
}

TEST_F(FileListTest, TheElementImageCarriesFlagsHandleAndTarget) {
  WUB_FileListElement* element = nullptr;
  ASSERT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, "t.bin", "out/dir", 42, nullptr, 0,
                              0, 0, WUB_InitTransfer, false, 0, true, &element),
            WUB_Success);
  std::vector<uint8_t> image(1456, 0xEE);
  ASSERT_EQ(element->storeFileElement(image.data()), WUB_Success);
  char flags[11];
  std::snprintf(flags, sizeof flags, "%010u", element->flags());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data()), 30),
            std::string(flags) + "0000000000" + "0000000042");
  EXPECT_STREQ(reinterpret_cast<char*>(image.data() + 40), "t.bin");
  EXPECT_STREQ(reinterpret_cast<char*>(image.data() + 301), "out/dir");
  EXPECT_EQ(image[1455], 0);
}

// Every file of a set has an element until the set ends, on both sides:
// it keeps the file's names, statuses and counts, and nothing it does not
// use: no error object, and its texts in one block of their own length.
TEST(FileListFootprint, AnElementKeepsItsFileAndLittleElse) {
  EXPECT_LE(sizeof(WUB_FileListElement), 160u);
}

TEST_F(FileListTest, AnElementsTextsTakeTheirLengthAndNoMore) {
  WUB_FileListElement* named = nullptr;
  ASSERT_EQ(list_.addSendFile("a.txt", root().c_str(), nullptr, "t.bin", "out/dir", 42, nullptr, 0,
                              0, 0, WUB_InitTransfer, false, 0, true, &named),
            WUB_Success);
  const std::string qualified = named->qualifiedSourceName();
  // Source name, path and qualified name, target name and path; eight
  // terminators.
  const size_t texts = std::strlen("a.txt") + root().size() + qualified.size() +
                       std::strlen("t.bin") + std::strlen("out/dir") + 8;
  EXPECT_EQ(named->keptBytes(), sizeof(WUB_FileListElement) + texts);
  list_.postTransferStatus(named, WUB_FileNotFound, named->sourceFilename(), named->sourcePath());
  EXPECT_STREQ(named->errorValue(), "a.txt");
  EXPECT_EQ(named->errorInfo(), root());
  EXPECT_EQ(named->keptBytes(), sizeof(WUB_FileListElement) + texts + 5 + root().size());
  // A receiver's element names nothing and holds no texts at all.
  WUB_FileListElement* unnamed = nullptr;
  ASSERT_EQ(list_.addSendFile(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, 0,
                              WUB_InitTransfer, false, WUB_FS_HIERARCHICAL, false, &unnamed),
            WUB_Success);
  EXPECT_EQ(unnamed->keptBytes(), sizeof(WUB_FileListElement));
}

}  // namespace
}  // namespace wub_test
