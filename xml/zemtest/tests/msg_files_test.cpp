// Message files: list entries in document order with inline or file data,
// format names, data files of a written list, data sinks, and the bounds
// of what a list may hold.
#include "msg_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "msg_record.h"
#include "test_error.h"
#include "tool_process.h"

namespace {

std::string dataOf(const PYLMSG_3& message) {
  return std::string(static_cast<const char*>(message.MsgBuffer.pBuffer), message.MsgLen);
}

class MsgFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() /
              ("zemtest-files-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(MsgFilesTest, ListEntriesAreReadInDocumentOrderWithInlineOrFileData) {
  std::ofstream(folder + "/d.dat", std::ios::binary) << std::string("x\0y", 3);
  const std::string list =
      "<any><Message formatName=\"F\">abc<Message formatName=\"G\" fileName=\"" + folder +
      "/d.dat\"/></Message><Message/></any>";
  ZemMsgListSource source(false, "list.xml", list);
  PYLMSG_3 message;
  zemTestInitMsg(message);
  ASSERT_TRUE(source.read(message));
  EXPECT_EQ(dataOf(message), "abc");
  EXPECT_EQ(zemTestFormatName(message), "F");
  ASSERT_TRUE(source.read(message));
  EXPECT_EQ(dataOf(message), std::string("x\0y", 3));
  EXPECT_EQ(zemTestFormatName(message), "G");
  ASSERT_TRUE(source.read(message));
  EXPECT_EQ(message.MsgLen, 0);
  EXPECT_EQ(zemTestFormatName(message), "");
  EXPECT_FALSE(source.read(message));

  ZemMsgListSource empty(false, "empty.xml", "<zemtest/>");
  EXPECT_FALSE(empty.read(message));
}

TEST_F(MsgFilesTest, FormatNamesAreCutToTheFieldAndNumberedFormatsNamed) {
  PYLMSG_3 message;
  zemTestInitMsg(message);
  zemTestSetFormatName(message, std::string(140, 'n'));
  EXPECT_EQ(zemTestFormatName(message), std::string(132, 'n'));
  message.Format = 7;
  EXPECT_EQ(zemTestFormatName(message), "pylMsg00000007");
}

TEST_F(MsgFilesTest, ListsAndDataOutOfBoundsAreRefusedNamingTheFile) {
  std::string deep;
  for (uint32_t i = 0; i <= kZemTestMaxListDepth; ++i) deep += "<a>";
  deep += "<Message>x</Message>";
  for (uint32_t i = 0; i <= kZemTestMaxListDepth; ++i) deep += "</a>";
  try {
    ZemMsgListSource source(false, "deep.xml", deep);
    FAIL() << "a list nested this deep was read";
  } catch (const ZemTestError& error) {
    EXPECT_EQ(error.message(), "Read error\nFile: deep.xml\nElements nested deeper than 256");
  }
  // Only regular files are read: a folder is not.
  try {
    zemTestReadAll(folder);
    FAIL() << "a folder was read";
  } catch (const ZemTestError& error) {
    EXPECT_EQ(error.message(), "Error in opening input file\nFile: " + folder);
  }
  const std::string big = folder + "/big.dat";
  std::ofstream(big).close();
  std::filesystem::resize_file(big, kZemTestMaxFileBytes + 1);
  try {
    zemTestReadAll(big);
    FAIL() << "a file past the bound was read";
  } catch (const ZemTestError& error) {
    EXPECT_EQ(error.message().rfind("Read error\nFile: " + big + "\nMore than ", 0), 0u);
  }
}

TEST_F(MsgFilesTest, AWrittenListNamesItsDataFiles) {
  EXPECT_EQ(ZemMsgListSink::dataFileName("out.xml", 0), "out_0.dat");
  EXPECT_EQ(ZemMsgListSink::dataFileName("dir.x/out", 2), "dir.x/out_2.dat");
  const std::string list = folder + "/a.xml";
  {
    ZemMsgListSink sink(false, list);
    for (const char* text : {"one", "", "three"}) {
      PYLMSG_3 message;
      zemTestInitMsg(message);
      zemTestSetFormatName(message, "F");
      zemTestSetData(message, text, std::strlen(text));
      sink.write(message);
    }
    // Nothing is on the disk before the run has succeeded.
    EXPECT_FALSE(std::filesystem::exists(list));
    EXPECT_FALSE(std::filesystem::exists(folder + "/a_0.dat"));
    sink.finish();
  }
  EXPECT_EQ(ztest::fileText(folder + "/a_0.dat"), "one");
  EXPECT_TRUE(std::filesystem::exists(folder + "/a_1.dat"));
  EXPECT_EQ(ztest::fileText(folder + "/a_1.dat"), "");
  EXPECT_EQ(ztest::fileText(folder + "/a_2.dat"), "three");
  const std::string text = ztest::fileText(list);
  EXPECT_EQ(
      text.rfind("<zemtest>\n<Message fileName=\"" + folder + "/a_0.dat\" formatName=\"F\"/>", 0),
      0u)
      << text;
  EXPECT_TRUE(text.ends_with("</zemtest>\n")) << text;

  // What was written reads back.
  ZemMsgListSource source(false, list);
  PYLMSG_3 message;
  zemTestInitMsg(message);
  ASSERT_TRUE(source.read(message));
  EXPECT_EQ(dataOf(message), "one");
}

TEST_F(MsgFilesTest, ADataSinkSeparatesMessagesByLineEnds) {
  const std::string file = folder + "/d.out";
  {
    ZemMsgDataSink sink(false, file);
    for (const char* text : {"ab", "cd"}) {
      PYLMSG_3 message;
      zemTestInitMsg(message);
      zemTestSetData(message, text, 2);
      sink.write(message);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    sink.finish();
  }
  EXPECT_EQ(ztest::fileText(file), "ab\ncd");
  ZemMsgDataSource source(false, "F", file);
  PYLMSG_3 message;
  zemTestInitMsg(message);
  std::string key = "x";
  ASSERT_TRUE(source.readEx(message, key, "inputFormatName", false));
  EXPECT_EQ(key, "");
  EXPECT_EQ(dataOf(message), "ab\ncd");
  EXPECT_FALSE(source.read(message));
  ZemMsgDataSink unwritable(false, folder + "/no/such/folder");
  unwritable.write(message);
  EXPECT_THROW(unwritable.finish(), ZemTestError);
}

}  // namespace
