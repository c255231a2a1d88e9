// The console client's request: the document its options make, a prebuilt
// file sent as it is, the limits of the request buffer, the shown and the
// saved copies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver_run.h"
#include "wub_file_transfer_driver.h"
#include "wub_test_support.h"
#include "wub_xml.h"

namespace {

using wub_cli_test::Arguments;
using wub_cli_test::Console;

WUB_Status prepare(WUB_FileTransferDriver& driver, const std::vector<std::string>& values) {
  Arguments args(values);
  WUB_Status status = driver.parseCommandLineParms(args.argc(), args.argv());
  if (status == WUB_Success) status = driver.validateParms();
  if (status == WUB_Success) status = driver.constructMessage();
  return status;
}

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ClientRequest : public ::testing::Test {
 protected:
  wub_test::TempDir dir_{"wub_cli"};
  Console console_;
};

TEST_F(ClientRequest, DocumentCarriesTheGivenValuesOnly) {
  WUB_FileTransferDriver driver(console_.out(), console_.in());
  ASSERT_EQ(
      prepare(driver, {"-f",     "a.txt", "-p",   "/out",  "-s",  "Sender", "-r",    "Receiver",
                       "-n",     "b.txt", "-o",   "in",    "-t",  "-z",     "-kYes", "-e",
                       "Notify", "-xv",   "VOL1", "-xrFB", "-xa", "TRK"}),
      WUB_Success);
  WUB_XML xml;
  const std::string text = driver.message();
  ASSERT_EQ(xml.parseMessage(text.data(), static_cast<uint32_t>(text.size())), WUB_Success);
  const struct {
    const char* path;
    const char* value;
  } expected[] = {
      {"Source.BusinessService", "Sender"},
      {"Source.Filename", "a.txt"},
      {"Source.Path", "/out"},
      {"Destination.BusinessService", "Receiver"},
      {"Destination.Filename", "b.txt"},
      {"Destination.Path", "in"},
      {"Options.Mode", "Text"},
      {"Options.Compress", "No"},
      {"Options.PersistMessages", "Yes"},
      {"Options.SenderNotifyResults", "Notify"},
      {"Destination.DatasetAllocation.RECFM", "FB"},
      // -xv and -xa under the names the sender reads them by.
      {"Destination.DatasetAllocation.VOLSER", "VOL1"},
      {"Destination.DatasetAllocation.ALLOCUNIT", "TRK"},
  };
  for (const auto& e : expected) {
    const char* value = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(xml.getStringValue(e.path, &value, &length), WUB_Success) << e.path;
    EXPECT_EQ(std::string(value, length), e.value) << e.path;
  }
  const char* value = nullptr;
  uint32_t length = 0;
  for (const char* absent : {"Options.Append", "Source.Userid", "Options.Delimiter"})
    EXPECT_EQ(xml.getStringValue(absent, &value, &length), WUB_XMLStringNotFound) << absent;
}

TEST_F(ClientRequest, PrebuiltFileIsSentUnchangedAndOtherOptionsIgnored) {
  const std::string prebuilt = "<VelaFileTransfer>\r\n  <Odd  spacing='1'/>\n</VelaFileTransfer>";
  writeAll(dir_.path() / "request.xml", prebuilt);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"@" + (dir_.path() / "request.xml").string(), "-s", "S"},
        std::vector<std::string>{"-s", "S", "-t", "@", (dir_.path() / "request.xml").string()}}) {
    WUB_FileTransferDriver driver(console_.out(), console_.in());
    ASSERT_EQ(prepare(driver, args), WUB_Success);
    EXPECT_EQ(driver.message(), prebuilt);
    EXPECT_TRUE(driver.driverFlags() & WUB_DRIVER_PREBUILT_XML);
  }
}

TEST_F(ClientRequest, PrebuiltFileMustFitTheRequestBuffer) {
  const std::filesystem::path fits = dir_.path() / "fits.xml";
  const std::filesystem::path over = dir_.path() / "over.xml";
  writeAll(fits, std::string(WUB_MESSAGE_BUFFER_SIZE - 1, 'x'));
  writeAll(over, std::string(WUB_MESSAGE_BUFFER_SIZE, 'x'));
  WUB_FileTransferDriver fitting(console_.out(), console_.in());
  ASSERT_EQ(prepare(fitting, {"@" + fits.string()}), WUB_Success);
  EXPECT_EQ(fitting.message().size(), WUB_MESSAGE_BUFFER_SIZE - 1);
  WUB_FileTransferDriver overflowing(console_.out(), console_.in());
  EXPECT_EQ(prepare(overflowing, {"@" + over.string()}), WUB_InsufficientBufferSize);
  EXPECT_EQ(console_.text(),
            "XML File \"" + over.string() + "\" does not fit the 32767-byte request buffer\n");
  EXPECT_EQ(overflowing.message(), "");
}

TEST_F(ClientRequest, DocumentBeyondTheRequestBufferIsRefused) {
  WUB_FileTransferDriver driver(console_.out(), console_.in());
  const std::string name(WUB_MESSAGE_BUFFER_SIZE, 'n');
  EXPECT_EQ(prepare(driver, {"-f", name, "-s", "S", "-r", "R"}), WUB_InsufficientBufferSize);
  EXPECT_NE(console_.text().find("bytes does not fit the 32767-byte request buffer\n"),
            std::string::npos);
  EXPECT_EQ(driver.message(), "");
}

TEST_F(ClientRequest, VerboseShowsAndSaveWritesTheDocument) {
  const std::filesystem::path saved = dir_.path() / "saved.xml";
  writeAll(saved, "old contents");
  WUB_FileTransferDriver driver(console_.out(), console_.in());
  ASSERT_EQ(prepare(driver, {"-f", "a.txt", "-s", "S", "-r", "R", "-v", "-a", saved.string()}),
            WUB_Success);
  const std::string document = readAll(saved);
  EXPECT_NE(document.find("<Filename>a.txt</Filename>"), std::string::npos) << document;
  EXPECT_EQ(console_.text(), "XML:\n" + document);
  std::error_code ignored;
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

// A save file named as long as the folder allows is written, and what
// another user may leave at a name beside it (a link at the name a
// temporary file of this process could have) is not written through.
TEST_F(ClientRequest, ASaveFileNearTheLongestNameIsWrittenAndNothingBesideItFollowed) {
  const long longest = pathconf(dir_.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 0);
  const std::filesystem::path outside = dir_.path() / "outside";
  writeAll(outside, "kept");
  for (const std::string& file :
       {std::string("saved.xml"), std::string(static_cast<size_t>(longest), 's')}) {
    const std::filesystem::path saved = dir_.path() / file;
    const std::string beside = file + ".tmp" + std::to_string(getpid());
    if (beside.size() <= static_cast<size_t>(longest))
      std::filesystem::create_symlink(outside, dir_.path() / beside);
    WUB_FileTransferDriver driver(console_.out(), console_.in());
    ASSERT_EQ(prepare(driver, {"-f", "a.txt", "-s", "S", "-r", "R", "-a", saved.string()}),
              WUB_Success);
    EXPECT_EQ(console_.text().find("Error"), std::string::npos) << console_.text();
    EXPECT_NE(readAll(saved).find("<Filename>a.txt</Filename>"), std::string::npos) << file;
    EXPECT_EQ(readAll(outside), "kept") << file;
  }
}

TEST_F(ClientRequest, UnwritableSaveFileIsReportedAndTheRunGoesOn) {
  const std::string saved = (dir_.path() / "missing" / "saved.xml").string();
  WUB_FileTransferDriver driver(console_.out(), console_.in());
  ASSERT_EQ(prepare(driver, {"-f", "a.txt", "-s", "S", "-r", "R", "-a", saved}), WUB_Success);
  EXPECT_NE(console_.text().find("Error writing XML File \"" + saved + "\"\n"), std::string::npos);
  EXPECT_FALSE(driver.message().empty());
}

}  // namespace
