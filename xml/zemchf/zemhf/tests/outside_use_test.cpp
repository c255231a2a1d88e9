// The handle API used from outside as a C program may use it: bytes of
// every value written out and parsed back, a buffer handed back twice, a
// message copied and its source closed, handles and buffers used after the
// thread's terminate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/hf_test.h"

namespace {

using namespace zemhf_test;

std::string everyByteValue() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string binaryOf(ZEMHANDLE h, const char* name, const ZEMFLDOPT& opt) {
  const void* bytes = nullptr;
  uint32_t length = 0;
  if (!zemGetBinary(h, name, &bytes, &length, &opt, nullptr)) return "#failed " + lastDetail();
  return std::string(static_cast<const char*>(bytes), length);
}

const ZEMEXTOPT kIntoLibraryStorage{ZEMEXTOPT_SIGNATURE, 1, ZEMEXTOPT_AUTO_ALLOC, {}, {}};

// The message written out into library storage and parsed back.
ZEMHANDLE writtenAndParsed(ZEMHANDLE h) {
  ZEMBUFFER out = buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
  if (!zemExtractMessageData(h, &kIntoLibraryStorage, &out, nullptr)) return nullptr;
  ZEMMSGOPT opt = msgOpt(1, ZEMMSGOPT_STANDALONE);
  ZEMHANDLE back = nullptr;
  zemParseMessage(nullptr, out.Buffer, static_cast<int32_t>(out.DataLength), &opt, nullptr, &back);
  EXPECT_EQ(zemFreeBuffer(&out, nullptr, nullptr), 1) << lastDetail();
  return back;
}

TEST(CProgramUse, EveryByteValueComesBackThroughAWriteAndAParse) {
  for (uint32_t format : {uint32_t{ZEMFLDOPT_FORMAT_HEX}, uint32_t{ZEMFLDOPT_FORMAT_BASE64}}) {
    SCOPED_TRACE(format);
    const ZEMFLDOPT opt = fieldOpt(2, 0, format);
    const Closer message(parseXml("<m><b/></m>"));
    const std::string bytes = everyByteValue();
    ASSERT_EQ(zemSetBinary(message.get(), "b", bytes.data(), static_cast<uint32_t>(bytes.size()),
                           &opt, nullptr),
              1)
        << lastDetail();
    const Closer back(writtenAndParsed(message.get()));
    ASSERT_NE(back.get(), nullptr) << lastDetail();
    EXPECT_EQ(binaryOf(back.get(), "b", opt), bytes);
  }
}

TEST(CProgramUse, ABufferHandedBackTwiceIsRefusedTheSecondTime) {
  const Closer message(parseXml("<m><v>text</v></m>"));
  ZEMBUFFER out = buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
  ASSERT_EQ(zemExtractMessageData(message.get(), &kIntoLibraryStorage, &out, nullptr), 1)
      << lastDetail();
  ZEMBUFFER copy = out;
  ASSERT_EQ(zemFreeBuffer(&out, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(zemFreeBuffer(&copy, nullptr, nullptr), 0);
  EXPECT_NE(lastCode(), 0u);
}

TEST(CProgramUse, ACopyOutlivesItsSourceAndFieldsOfTheSourceGoWithIt) {
  ZEMHANDLE source = parseXml("<m><v>kept</v></m>");
  ASSERT_NE(source, nullptr);
  ZEMHANDLE copy = nullptr, field = nullptr;
  ASSERT_EQ(zemCopyMessage(source, &copy), 1) << lastDetail();
  ASSERT_EQ(zemGetField(source, "v", -1, nullptr, nullptr, &field), 1) << lastDetail();
  ASSERT_EQ(zemCloseHandle(&source, nullptr, nullptr), 1) << lastDetail();
  const Closer kept(copy);
  EXPECT_EQ(getString(copy, "v"), "kept");
  EXPECT_EQ(getString(field, nullptr), "#failed") << "the field went with its message";
  EXPECT_EQ(zemSetString(field, nullptr, "x", 1, nullptr, nullptr), 0);
}

TEST(CProgramUse, HandlesMadeBeforeATerminateStayUsable) {
  ASSERT_EQ(zemInitialize(nullptr, nullptr), 1) << lastDetail();
  const Closer message(parseXml("<m><v>before</v></m>"));
  ASSERT_NE(message.get(), nullptr);
  ASSERT_EQ(zemTerminate(nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "v"), "before");
  ASSERT_EQ(zemSetString(message.get(), "v", "after", 5, nullptr, nullptr), 1) << lastDetail();
  const Closer back(writtenAndParsed(message.get()));
  ASSERT_NE(back.get(), nullptr) << lastDetail();
  EXPECT_EQ(getString(back.get(), "v"), "after");
}

}  // namespace
