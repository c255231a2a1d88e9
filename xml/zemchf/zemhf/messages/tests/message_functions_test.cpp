#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "frame/lifecycle.h"
#include "testing/hf_test.h"
#include "zemhf/zem_hf_handles.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::getString;
using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::msgOpt;
using zemhf_test::parseXml;

constexpr const char* kStandaloneRefusal =
    "Format name is unacceptable because the library was initialized with the standalone "
    "option.";

// Writes the message out with AUTO_ALLOC and NO_MARGINS; the text written.
std::string extract(ZEMHANDLE message) {
  ZEMBUFFER out = zemhf_test::buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
  const ZEMEXTOPT opt{ZEMEXTOPT_SIGNATURE, 1, ZEMEXTOPT_AUTO_ALLOC | ZEMEXTOPT_NO_MARGINS, {}, {}};
  if (!zemExtractMessageData(message, &opt, &out, nullptr)) return "#failed";
  std::string text(out.Buffer, out.DataLength);
  EXPECT_EQ(zemFreeBuffer(&out, nullptr, nullptr), 1);
  return text;
}

template <typename Body>
void onNewThread(Body body) {
  std::thread(body).join();
}

TEST(CreateMessage, StandaloneThreadAndNamespace) {
  onNewThread([] {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    ASSERT_EQ(zemInitialize(&init, nullptr), 1);
    ZEMHANDLE message = nullptr;
    ASSERT_EQ(zemCreateMessage("Memo", nullptr, nullptr, &message), 1) << lastDetail();
    const Closer closer(message);
    EXPECT_EQ(zemSetString(message, "to", "you", -1, nullptr, nullptr), 1) << lastDetail();
    EXPECT_NE(extract(message).find("<Memo><to>you</to></Memo>"), std::string::npos);

    ZEMMSGOPT opt = msgOpt(3, ZEMMSGOPT_STANDALONE);
    opt.NsUri = "urn:memo";
    opt.NsUriLen = -1;
    ZEMHANDLE named = nullptr;
    ASSERT_EQ(zemCreateMessage("Memo", &opt, nullptr, &named), 1) << lastDetail();
    const Closer namedCloser(named);
    EXPECT_NE(extract(named).find("urn:memo"), std::string::npos) << extract(named);
  });
}

TEST(CreateMessage, ChecksComeInOrder) {
  onNewThread([] {
    int reserved = 0;
    ZEMHANDLE message = reinterpret_cast<ZEMHANDLE>(&reserved);
    ZEMMSGOPT badReserved = msgOpt(2, ZEMMSGOPT_STANDALONE);
    badReserved.Reserved[0] = 1;
    EXPECT_EQ(zemCreateMessage("M", &badReserved, nullptr, &message), 0);
    EXPECT_EQ(lastCode(), 20219u);
    // The variable is untouched by a failure before the pointer check.
    EXPECT_EQ(message, reinterpret_cast<ZEMHANDLE>(&reserved));
    EXPECT_EQ(zemCreateMessage("M", nullptr, &reserved, &message), 0);
    EXPECT_EQ(lastCode(), 20312u);
    EXPECT_EQ(zemCreateMessage("M", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(lastCode(), 20301u);
    EXPECT_EQ(zemCreateMessage(nullptr, nullptr, nullptr, &message), 0);
    EXPECT_EQ(lastCode(), 20306u);
    EXPECT_EQ(lastDetail(), "Pointer is NULL.");
    EXPECT_EQ(message, nullptr);
    // The fresh thread was initialised on the way, not standalone.
    ASSERT_NE(zemhf::getResources(), nullptr);
    EXPECT_FALSE(zemhf::getResources()->standalone);
    const ZEMMSGOPT preserve = msgOpt(1, ZEMMSGOPT_STANDALONE | ZEMMSGOPT_PRESERVE_XML_SPACES);
    EXPECT_EQ(zemCreateMessage("M", &preserve, nullptr, &message), 0);
    EXPECT_EQ(lastCode(), 20402u);
  });
}

TEST(ParseMessage, LengthsAndNullData) {
  ZEMHANDLE message = nullptr;
  const ZEMMSGOPT opt = msgOpt(1, ZEMMSGOPT_STANDALONE);
  const char* xml = "<a>abc</a>";
  ASSERT_EQ(zemParseMessage(nullptr, xml, -1, &opt, nullptr, &message), 1) << lastDetail();
  EXPECT_EQ(getString(message, nullptr), "abc");
  EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
  // Only the length given is read: the rest of the text would not parse.
  const char* longer = "<a>ab</a><b/>";
  ASSERT_EQ(zemParseMessage(nullptr, longer, 9, &opt, nullptr, &message), 1) << lastDetail();
  EXPECT_EQ(getString(message, nullptr), "ab");
  EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);

  EXPECT_EQ(zemParseMessage(nullptr, nullptr, 3, &opt, nullptr, &message), 0);
  EXPECT_EQ(lastCode(), 20403u);
  EXPECT_EQ(lastDetail(), "Pointer is NULL. (data==NULL)");
  EXPECT_EQ(zemParseMessage(nullptr, xml, -2, &opt, nullptr, &message), 0);
  EXPECT_EQ(lastCode(), 20312u);
  // Null data with length 0 parses empty data (no XML in it).
  EXPECT_EQ(zemParseMessage(nullptr, nullptr, 0, &opt, nullptr, &message), 0);
  EXPECT_NE(lastCode(), 20403u);
  EXPECT_EQ(message, nullptr);
}

TEST(ParseMessage, StandaloneRefusesAFormatName) {
  onNewThread([] {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    ASSERT_EQ(zemInitialize(&init, nullptr), 1);
    ZEMHANDLE message = nullptr;
    EXPECT_EQ(zemParseMessage("ID", "<a/>", 4, nullptr, nullptr, &message), 0);
    EXPECT_EQ(lastCode(), 20306u);
    EXPECT_EQ(lastDetail(), kStandaloneRefusal);
    const ZEMMSGOPT standalone = msgOpt(1, ZEMMSGOPT_STANDALONE);
    EXPECT_EQ(zemParseMessage("ID", "<a/>", 4, &standalone, nullptr, &message), 0);
    EXPECT_EQ(lastDetail(), kStandaloneRefusal);
    const ZEMMSGOPT byName = msgOpt(1, ZEMMSGOPT_FORMAT_NAME);
    EXPECT_EQ(zemParseMessage(nullptr, "<a/>", 4, &byName, nullptr, &message), 0);
    EXPECT_EQ(lastCode(), 20306u);
    EXPECT_EQ(lastDetail(), "Pointer is NULL.");
    // Without a format name the thread's standalone default parses XML.
    ASSERT_EQ(zemParseMessage(nullptr, "<a/>", 4, nullptr, nullptr, &message), 1) << lastDetail();
    EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
  });
}

TEST(ExtractMessage, CallerStorageLibraryStorageAndFailures) {
  const Closer message(parseXml("<a>text</a>"));
  ASSERT_NE(message.get(), nullptr);
  char small[4];
  ZEMBUFFER record = zemhf_test::buffer(small, sizeof small, ZEMBUFFER_OWNER_USER);
  EXPECT_EQ(zemExtractMessageData(message.get(), nullptr, &record, nullptr), 0);
  EXPECT_EQ(lastCode(), 20000u);
  EXPECT_EQ(record.Buffer, small);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_USER);
  EXPECT_EQ(record.BufferLength, 4u);

  char large[200];
  record = zemhf_test::buffer(large, sizeof large, ZEMBUFFER_OWNER_USER);
  ASSERT_EQ(zemExtractMessageData(message.get(), nullptr, &record, nullptr), 1) << lastDetail();
  EXPECT_EQ(record.Buffer, large);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_USER);
  EXPECT_NE(std::string(large, record.DataLength).find("<a>text</a>"), std::string::npos);
  EXPECT_STRNE(record.Encoding.CodePage, "");
  EXPECT_EQ(zemFreeBuffer(&record, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Buffer is not allocated by the library.");
  EXPECT_EQ(record.Buffer, large);

  const ZEMEXTOPT autoAlloc{ZEMEXTOPT_SIGNATURE, 1, ZEMEXTOPT_AUTO_ALLOC, {}, {}};
  record = zemhf_test::buffer(small, sizeof small, ZEMBUFFER_OWNER_USER);
  ASSERT_EQ(zemExtractMessageData(message.get(), &autoAlloc, &record, nullptr), 1);
  EXPECT_NE(record.Buffer, small);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_LIBRARY);
  EXPECT_GE(record.BufferLength, record.DataLength);
  // A second write-out into the same record reuses or replaces the storage.
  ASSERT_EQ(zemExtractMessageData(message.get(), &autoAlloc, &record, nullptr), 1);
  EXPECT_EQ(zemFreeBuffer(&record, nullptr, nullptr), 1);
  EXPECT_EQ(record.Buffer, nullptr);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_LIBRARY);
  EXPECT_EQ(zemFreeBuffer(&record, nullptr, nullptr), 1);

  // Storage the caller allocated, claimed as the library's.
  record = zemhf_test::buffer(static_cast<char*>(std::malloc(8)), 8, ZEMBUFFER_OWNER_LIBRARY);
  EXPECT_EQ(zemFreeBuffer(&record, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid pointer value.");
  EXPECT_EQ(zemExtractMessageData(message.get(), &autoAlloc, &record, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid pointer value.");
  std::free(record.Buffer);
}

TEST(CloseHandle, SecondCloseAndNulls) {
  ZEMHANDLE message = parseXml("<a/>");
  ASSERT_NE(message, nullptr);
  const ZEMHANDLE copy = message;
  ASSERT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
  EXPECT_EQ(message, nullptr);
  EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20401u);
  EXPECT_EQ(lastDetail(), "Field handle is NULL.");
  ZEMHANDLE stale = copy;
  EXPECT_EQ(zemCloseHandle(&stale, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid field handle.");
  EXPECT_EQ(zemCloseHandle(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Pointer is NULL.");
}

TEST(IsEmpty, OwnFieldAndChildren) {
  const Closer message(parseXml("<a><c>x</c></a>"));
  int32_t empty = 7;
  ASSERT_EQ(zemIsEmpty(message.get(), "b", &empty, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(empty, 1);
  ASSERT_EQ(zemIsEmpty(message.get(), "c", &empty, nullptr, nullptr), 1);
  EXPECT_EQ(empty, 0);
  ASSERT_EQ(zemIsEmpty(message.get(), nullptr, &empty, nullptr, nullptr), 1);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(zemIsEmpty(message.get(), "c", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Parameter isEmpty is NULL.");
  const ZEMFLDOPT flagged = zemhf_test::fieldOpt(3, 0x10);
  EXPECT_EQ(zemIsEmpty(message.get(), "c", &empty, &flagged, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
}

}  // namespace
