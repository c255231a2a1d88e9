// Writing the flat-file store back to its file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "pylldci/flat_file/flat_file_db.h"
#include "pylxtra/pyl_error_codes.h"
#include "store_test_support.h"
#include "vela_test/small_disk.h"

namespace {

using namespace pylldci_test;

// The attributes are read as top, X, cn. The first objectclass is written right after the dn, and
// the others go in reverse order of reading, so cn comes before X.
TEST(FlatFileSave, WritesDnThenObjectClassThenTheRestNewestFirst) {
  TempFolder folder;
  auto store = loadStore(folder, "dn: cn=a,dc=x\nobjectclass: top\nobjectclass: X\ncn: a\n");
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->Save(true, nullptr));
  EXPECT_EQ(readFile(folder.path("dir.ldif")),
            "dn: cn=a,dc=x\nobjectclass: top\ncn: a\nobjectclass: X\n\n");
}

TEST(FlatFileSave, UnchangedStoreIsNotWritten) {
  TempFolder folder;
  // The text has no blank line at its end, while a save puts one after a record. Any rewrite would
  // therefore show in the comparison.
  const std::string text = "dn: cn=a\nobjectclass: top\n";
  auto store = loadStore(folder, text);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Save(false, nullptr));
  EXPECT_EQ(readFile(folder.path("dir.ldif")), text);
}

// Three values that a plain line would not carry as they are: a leading blank, which a load would
// take for the gap after the colon, a value too long for one line, and bytes outside ASCII.
TEST(FlatFileSave, ValuesThatNeedItRoundTripThroughBase64) {
  TempFolder folder;
  const std::string longValue(200, 'v');
  auto store = loadStore(folder, "dn: cn=a\nobjectclass: top\n");
  ASSERT_NE(store, nullptr);
  FFObject* a = store->FindObject("cn=a");
  a->AddAttribute(nullptr, new FFAttribute("description", " leading space"));
  a->AddAttribute(nullptr, new FFAttribute("info", longValue.c_str()));
  a->AddAttribute(nullptr, new FFAttribute("title", "caf\xc3\xa9"));
  ASSERT_TRUE(store->Save(true, nullptr));
  std::string written = readFile(folder.path("dir.ldif"));
  // The double colon marks a base64 value, which tells the next load to decode it.
  EXPECT_NE(written.find("description:: IGxlYWRpbmcgc3BhY2U=\n"), std::string::npos);
  // Measures each line without its line end. The 200-character value has to be folded to stay
  // within 77.
  for (size_t start = 0, end; (end = written.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LE(end - start, 77u);
  store.reset();
  // A new store, so the values checked below come from the file.
  FlatFileDB again;
  ASSERT_TRUE(again.Load(nullptr, folder.path("dir.ldif").c_str(), nullptr));
  FFObject* b = again.FindObject("cn=a");
  ASSERT_NE(b, nullptr);
  std::map<std::string, std::string> values;
  for (const auto& [name, value] : valuesOf(*b)) values[name] = value;
  EXPECT_EQ(values["description"], " leading space");
  EXPECT_EQ(values["info"], longValue);
  EXPECT_EQ(values["title"], "caf\xc3\xa9");
}

// The folder must hold nothing but the directory file once a save has succeeded.
TEST(FlatFileSave, NoTemporaryFileStaysBehind) {
  TempFolder folder;
  auto store = loadStore(folder, "dn: cn=a\nobjectclass: top\n");
  ASSERT_TRUE(store->Save(true, nullptr));
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"dir.ldif"}));
}

// The second save must not renew the backup: that would replace the original text with the result
// of the first save. It also writes the same bytes again, so saving does not alter the content by
// itself.
TEST(FlatFileSave, BackupIsKeptOnceBeforeTheFirstSave) {
  TempFolder folder;
  const std::string original = "dn: cn=a\nobjectclass: top\n";
  writeFile(folder.path("dir.ldif"), original);
  FlatFileDB store;
  // The third argument names the backup file. The other tests pass null and keep none.
  ASSERT_TRUE(store.Load(nullptr, folder.path("dir.ldif").c_str(), folder.path("dir.bak").c_str()));
  store.AddObject(nullptr, new FFObject);
  ASSERT_TRUE(store.Save(true, nullptr));
  EXPECT_EQ(readFile(folder.path("dir.bak")), original);
  std::string first = readFile(folder.path("dir.ldif"));
  ASSERT_TRUE(store.Save(true, nullptr));
  EXPECT_EQ(readFile(folder.path("dir.bak")), original);
  EXPECT_EQ(readFile(folder.path("dir.ldif")), first);
}

// A file-size limit below what the save needs makes its writes fail part way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit fails with
    // an error that the save can handle.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Lowers the soft limit and leaves the hard one, so that the destructor may raise it again
    // without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first. Restoring the signal before it would leave a moment in which a
    // write could end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(FlatFileSave, InterruptedSaveKeepsTheOldFileByteForByte) {
  TempFolder folder;
  RecordingControlBlock ctl;
  const std::string original = "dn: cn=a\nobjectclass: top\ncn: a\n\n";
  auto store = loadStore(folder, original);
  ASSERT_NE(store, nullptr);
  auto* big = new FFObject;
  big->AddAttribute(nullptr, new FFAttribute("dn", "cn=big"));
  big->AddAttribute(nullptr, new FFAttribute("objectclass", "top"));
  // 100000 characters are far beyond the limit of 4096 bytes set below, so the save can't
  // complete.
  big->AddAttribute(nullptr, new FFAttribute("description", std::string(100000, 'd').c_str()));
  ASSERT_TRUE(store->AddObject(nullptr, big));
  {
    // Lives for this block alone, so the failing save runs under the limit and the later one does
    // not.
    FileSizeLimit limit(4096);
    EXPECT_FALSE(store->Save(true, ctl.get()));
  }
  EXPECT_EQ(readFile(folder.path("dir.ldif")), original);
  // The partly written output must be gone as well, not just the old file intact.
  EXPECT_EQ(folder.files(), (std::vector<std::string>{"dir.ldif"}));
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_WRITE_FAILURE);
  // Position 2 belongs to a write that fails part way. A file that can't be created is reported
  // with 1.
  EXPECT_EQ(ctl.errors[0].position, 2);
  // The store keeps the change; the next save that can write it does.
  ASSERT_TRUE(store->Save(true, nullptr));
  EXPECT_NE(readFile(folder.path("dir.ldif")).find("dn: cn=big"), std::string::npos);
}

// Like the interrupted save, but with real lack of space in place of a limit on the file size.
TEST(FlatFileSave, AFullDiskRefusesTheSaveAndKeepsTheFile) {
  vela_test::SmallDisk disk(256 * 1024);
  // The small disk may not be available where the tests run. The test is then skipped with the
  // reason and does not fail.
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  const std::string path = disk.path("dir.ldif");
  const std::string original = "dn: cn=a\nobjectclass: top\ncn: a\n\n";
  writeFile(path, original);
  FlatFileDB store;
  ASSERT_TRUE(store.Load(nullptr, path.c_str(), nullptr));
  auto* big = new FFObject;
  big->AddAttribute(nullptr, new FFAttribute("dn", "cn=big"));
  big->AddAttribute(nullptr, new FFAttribute("objectclass", "top"));
  big->AddAttribute(nullptr, new FFAttribute("description", std::string(100000, 'd').c_str()));
  ASSERT_TRUE(store.AddObject(nullptr, big));
  // Filled after the file is loaded and the object added, so the save is the step that runs out of
  // space.
  ASSERT_TRUE(disk.fill());
  RecordingControlBlock ctl;
  EXPECT_FALSE(store.Save(true, ctl.get()));
  ASSERT_FALSE(ctl.errors.empty());
  EXPECT_EQ(ctl.errors[0].returnCode, PYLRC_LDIF_WRITE_FAILURE);
  EXPECT_EQ(readFile(path), original);
  EXPECT_EQ(disk.names(), (std::vector<std::string>{"dir.ldif"}));
  // With space available again, the same store saves the pending object without a reload, so the
  // failed attempt did not lose the change.
  disk.free();
  ASSERT_TRUE(store.Save(true, nullptr));
  EXPECT_NE(readFile(path).find("dn: cn=big"), std::string::npos);
}

TEST(FlatFileSave, UnwritableFolderIsReported) {
  TempFolder folder;
  RecordingControlBlock ctl;
  auto store = loadStore(folder, "dn: cn=a\nobjectclass: top\n");
  ASSERT_NE(store, nullptr);
  FlatFileDB elsewhere;
  ASSERT_TRUE(elsewhere.Load(nullptr, folder.path("dir.ldif").c_str(), nullptr));
  std::string missing = folder.path("no-such-folder/dir.ldif");
  FlatFileDB broken;
  // The load fails, but the store keeps the path it was given, and the save below tries to write
  // there.
  EXPECT_FALSE(broken.Load(ctl.get(), missing.c_str(), nullptr));
  // Drops the report of the failed load, so that the count below covers the save alone.
  ctl.errors.clear();
  broken.AddObject(nullptr, new FFObject);
  EXPECT_FALSE(broken.Save(true, ctl.get()));
  ASSERT_EQ(ctl.errors.size(), 1u);
  EXPECT_EQ(ctl.errors[0].position, 1);
  // The report gives the path of the directory file itself, which tells the user which file could
  // not be written.
  EXPECT_EQ(ctl.errors[0].text, missing);
}

}  // namespace
