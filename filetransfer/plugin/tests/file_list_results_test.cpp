// The results message lists each file of a file list once, in list order,
// with its own status.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "wub_file_list.h"
#include "wub_test_support.h"
#include "wub_xml.h"

namespace wub_test {
namespace {

TEST(FileListResults, EachFileOnceInListOrderWithItsStatus) {
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  TempDir dir("wub_results");
  std::ofstream(dir.path() / "a.txt") << "aaaa";
  std::ofstream(dir.path() / "b.txt") << "bb";
  WUB_FileList list(nullptr);
  ASSERT_EQ(list.addDirectory("*", dir.path().c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0, 0,
                              false),
            WUB_Success);
  ASSERT_EQ(list.addSendFile("c.txt", dir.path().c_str(), nullptr, nullptr, nullptr, 0, nullptr, 0,
                             0, 0, WUB_InitTransfer, false, 0, false),
            WUB_Success);
  auto first = list.elements().begin();
  list.postTransferStatus(first->get(), WUB_Success, nullptr, nullptr);
  (*first)->setDatagramCount(2);
  list.postTransferStatus(std::next(first)->get(), WUB_OutputFileExists, "b.txt", "kept");

  WUB_XML xml;
  ASSERT_EQ(xml.insertFileTransferFileListResults(&list, WUB_Success, nullptr), WUB_NoHandle);
  ASSERT_EQ(xml.createFileTransferMessage(true), WUB_Success);
  ASSERT_EQ(xml.insertFileTransferFileListResults(&list, WUB_OutputFileExists, "one failed"),
            WUB_Success);
  const char* data = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(xml.getFileTransferMessage(&data, &length, false), WUB_Success);
  const std::string text(data, length);

  WUB_XML reader;
  ASSERT_EQ(reader.parseMessage(text.data(), text.size()), WUB_Success);
  const char* value = nullptr;
  ASSERT_EQ(reader.getStringValue("Results.Status", &value, &length), WUB_Success);
  EXPECT_STREQ(value, "Failed");
  ASSERT_EQ(reader.getStringValue("Results.RelatedInfo", &value, &length), WUB_Success);
  EXPECT_STREQ(value, "one failed");
  ASSERT_EQ(reader.getArrayLength("Results.Filelist.File"), 3u) << text;
  struct Expected {
    const char* name;
    const char* size;
    const char* datagrams;
    const char* code;
  } files[] = {{"a.txt", "4", "2", "WUB_Success"},
               {"b.txt", "2", "0", "WUB_OutputFileExists"},
               {"c.txt", "0", "0", "WUB_FileNotFound"}};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(reader.getArrayPosition("Results.Filelist.File", i), WUB_Success);
    const auto child = [&](const char* name) {
      return reader.getArrayElementValue(name, &value, &length) == WUB_Success ? std::string(value)
                                                                               : std::string();
    };
    EXPECT_EQ(child("Filename"), files[i].name);
    EXPECT_EQ(child("Filesize"), files[i].size);
    EXPECT_EQ(child("Datagrams"), files[i].datagrams);
    EXPECT_EQ(child("ReturnCode"), files[i].code);
  }
  ASSERT_EQ(reader.getArrayPosition("Results.Filelist.File", 1), WUB_Success);
  ASSERT_EQ(reader.getArrayElementValue("ErrorInfo", &value, &length), WUB_Success);
  EXPECT_STREQ(value, "kept");
  xml.destroyFileTransferMessage();
}

}  // namespace
}  // namespace wub_test
