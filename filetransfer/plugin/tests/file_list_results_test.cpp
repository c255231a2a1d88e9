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
  ASSERT_EQ(xml.insertFileTransferFileListResults(&list, WUB_Success, nullptr, false),
            WUB_NoHandle);
  ASSERT_EQ(xml.createFileTransferMessage(true), WUB_Success);
  ASSERT_EQ(xml.insertFileTransferFileListResults(&list, WUB_OutputFileExists, "one failed", false),
            WUB_Success);
  const char* data = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(xml.getFileTransferMessage(&data, &length, false), WUB_Success);
  const std::string text(data, length);
  // Their own text released, the written message stays as it was, and it
  // is not written out again without them.
  xml.releaseFileResults();
  EXPECT_EQ(std::string(data, length), text);
  const char* again = nullptr;
  uint32_t againLength = 0;
  EXPECT_EQ(xml.getFileTransferMessage(&again, &againLength, false), WUB_XMLExtractMsgError);
  EXPECT_EQ(again, nullptr);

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

// Files whose names and texts the message must escape or convert, some
// failed with texts of their own.
struct OddFile {
  const char* name;
  WUB_Status status;
  const char* errorValue;
  const char* errorInfo;
};
constexpr OddFile kOddFiles[] = {
    {"plain.txt", WUB_Success, nullptr, nullptr},
    {"a&b<c>d.txt", WUB_Success, nullptr, nullptr},
    {"quote\"and'apostrophe.txt", WUB_OutputFileExists, "quote\"and'apostrophe.txt",
     "kept <as> it & was"},
    {"  spaced  name  .txt", WUB_FileNotFound, nullptr, "no such file"},
    {"caf\xc3\xa9 \xc3\xbc.txt", WUB_Success, nullptr, nullptr},
    {"]]>end.txt", WUB_FileIOError, "]]>", "write failed: 28"},
    {"tab\tand\nnewline.txt", WUB_OutputFileDeleted, "", ""},
};

void addOddFiles(WUB_FileList& list, int copies) {
  for (int copy = 0; copy < copies; ++copy)
    for (const OddFile& file : kOddFiles) {
      const std::string name = copies == 1 ? file.name : std::to_string(copy) + file.name;
      WUB_FileListElement* added = nullptr;
      ASSERT_EQ(list.addSendFile(name.c_str(), "/tmp/odd", nullptr, nullptr, nullptr, 0, nullptr, 0,
                                 0, 0, WUB_InitTransfer, false, 0, false, &added),
                WUB_Success);
      added->setDatagramCount(3);
      list.postTransferStatus(added, file.status, file.errorValue, file.errorInfo);
    }
}

// The same head for both ways of writing the results.
void startMessage(WUB_XML& xml) {
  EXPECT_EQ(xml.createFileTransferMessage(true), WUB_Success);
  EXPECT_EQ(xml.setMessageString("MessageID", "ID&1"), WUB_Success);
  EXPECT_EQ(
      xml.insertFileTransferFileParms("Source", "SENDER", "*.txt", "/tmp/odd", nullptr, nullptr),
      WUB_Success);
}

std::string written(WUB_XML& xml, bool native) {
  const char* data = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(xml.getFileTransferMessage(&data, &length, native), WUB_Success);
  return data != nullptr ? std::string(data, length) : std::string();
}

// The message as it is written with every file's result in its fields.
std::string writtenInFields(const WUB_FileList& list, bool native) {
  WUB_XML xml;
  startMessage(xml);
  EXPECT_EQ(xml.insertFileTransferOverallResults(WUB_OutputFileExists, "a <b>"), WUB_Success);
  uint32_t index = 0;
  for (const auto& element : list.elements()) {
    const WUB_Status file = element->transferStatus();
    EXPECT_EQ(xml.insertFileTransferFileResults(element->sourceFilename(), xml.getStatusText(file),
                                                xml.getStatusMessage(file), element->errorValue(),
                                                element->errorInfo(), element->fileStats().filesize,
                                                element->datagramCount(), index++),
              WUB_Success);
  }
  return written(xml, native);
}

std::string writtenFromList(const WUB_FileList& list, bool native) {
  WUB_XML xml;
  startMessage(xml);
  EXPECT_EQ(xml.insertFileTransferFileListResults(&list, WUB_OutputFileExists, "a <b>", native),
            WUB_Success);
  return written(xml, native);
}

TEST(FileListResults, TheListsResultsAreTheMessageItsFieldsMakeByteForByte) {
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  for (const bool native : {false, true}) {
    SCOPED_TRACE(native ? "native" : "UTF-8");
    for (const int copies : {0, 1, 3}) {
      SCOPED_TRACE(copies);
      WUB_FileList list(nullptr);
      addOddFiles(list, copies);
      const std::string expected = writtenInFields(list, native);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(writtenFromList(list, native), expected);
    }
  }
}

// Results appended one by one, some files without the texts the one
// before them had, read back as each file's own: nothing of an earlier
// file shows in a later one's element, across more files than one written
// message serves.
TEST(FileListResults, AppendedResultsCarryNothingOfTheFileBefore) {
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  struct Row {
    const char* explanation;
    const char* errorValue;
    const char* errorInfo;
  };
  constexpr Row kRows[] = {{"why", "value", "info"},
                           {nullptr, nullptr, nullptr},
                           {"why", nullptr, "info"},
                           {"why", "value", nullptr}};
  constexpr int kFiles = 80;
  WUB_XML xml;
  ASSERT_EQ(xml.createFileTransferMessage(true), WUB_Success);
  for (int i = 0; i < kFiles; ++i) {
    const Row& row = kRows[i % 4];
    const std::string name = "f" + std::to_string(i);
    ASSERT_EQ(xml.appendFileTransferFileResults(name.c_str(), "WUB_Success", row.explanation,
                                                row.errorValue, row.errorInfo,
                                                static_cast<uint32_t>(i), 1, false),
              WUB_Success);
  }
  WUB_XML reader;
  const std::string text = written(xml, false);
  ASSERT_EQ(reader.parseMessage(text.data(), text.size()), WUB_Success);
  ASSERT_EQ(reader.getArrayLength("Results.Filelist.File"), static_cast<uint32_t>(kFiles));
  for (int i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(i);
    const Row& row = kRows[i % 4];
    ASSERT_EQ(reader.getArrayPosition("Results.Filelist.File", static_cast<uint32_t>(i)),
              WUB_Success);
    const auto child = [&](const char* name) -> std::string {
      const char* value = nullptr;
      uint32_t length = 0;
      return reader.getArrayElementValue(name, &value, &length) == WUB_Success && value != nullptr
                 ? std::string(value)
                 : std::string("(none)");
    };
    EXPECT_EQ(child("Filename"), "f" + std::to_string(i));
    EXPECT_EQ(child("Filesize"), std::to_string(i));
    EXPECT_EQ(child("Explanation"), row.explanation ? row.explanation : "(none)");
    EXPECT_EQ(child("ErrorValue"), row.errorValue ? row.errorValue : "(none)");
    EXPECT_EQ(child("ErrorInfo"), row.errorInfo ? row.errorInfo : "(none)");
  }
  xml.destroyFileTransferMessage();
}

// The message's fields never hold the results of the whole list: each
// file's result is kept as its text, a few hundred bytes, where the fields
// of one file's result take several kilobytes.
TEST(FileListResults, AListsResultsTakeLittleMoreThanTheirText) {
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  constexpr int kCopies = 300;
  WUB_FileList list(nullptr);
  addOddFiles(list, kCopies);
  const size_t files = list.elements().size();
  WUB_XML xml;
  ASSERT_EQ(xml.createFileTransferMessage(true), WUB_Success);
  const size_t before = heapInUse();
  ASSERT_EQ(xml.insertFileTransferFileListResults(&list, WUB_Success, nullptr, true), WUB_Success);
  const size_t grown = heapInUse() - before;
  EXPECT_LT(grown / files, 1024u) << grown << " bytes for " << files << " files";
  EXPECT_NE(written(xml, true).find("<Filename>299plain.txt</Filename>"), std::string::npos);
  xml.destroyFileTransferMessage();
  // Closing the message also gives back what it held before the list.
  const size_t after = heapInUse();
  const size_t left = after > before ? after - before : 0;
  EXPECT_LT(left, 64u * 1024) << left << " bytes left behind by " << files << " files";
}

}  // namespace
}  // namespace wub_test
