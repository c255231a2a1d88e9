#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "buffers/buffer_checks.h"
#include "testing/hf_test.h"
#include "vobutil/error.h"
#include "zemhf/zem_hf_handles.h"

namespace {

struct BlockOutcome {
  uint32_t code = 0;
  std::string detail;
};

BlockOutcome runOnBlocks(const std::function<void()>& body) {
  try {
    body();
  } catch (const VobErrorFull& error) {
    return {error.getReturnCode(), error.what()};
  }
  return {};
}

TEST(DataBlocks, OwnStorageIsMadeOfRegisteredBlocks) {
  ZemCDataBuffer buffer;
  buffer.extendBuffer(10);
  char* storage = buffer.getBuffer();
  ASSERT_NE(storage, nullptr);
  EXPECT_TRUE(ZemCDataBuffer::isBlock(storage));
  uint32_t word = 0;
  std::memcpy(&word, storage - 4, 4);
  EXPECT_EQ(word, ZemCDataBuffer::BLOCK_SIGNATURE);
  std::memcpy(storage, "0123456789", 10);
  buffer.setDataLen(10);
  buffer.extendBuffer(100000);  // moves the block
  EXPECT_TRUE(ZemCDataBuffer::isBlock(buffer.getBuffer()));
  EXPECT_EQ(std::memcmp(buffer.getBuffer(), "0123456789", 10), 0);
  if (buffer.getBuffer() != storage) {
    EXPECT_FALSE(ZemCDataBuffer::isBlock(storage));
  }
}

TEST(DataBlocks, FreeingAcceptsOnlyBlocks) {
  EXPECT_EQ(runOnBlocks([] { zemFreeZemPointer(nullptr); }).code, 0u);
  void* caller = std::malloc(16);
  const BlockOutcome outcome = runOnBlocks([&] { zemFreeZemPointer(caller); });
  EXPECT_EQ(outcome.code, 20404u);
  EXPECT_EQ(outcome.detail, "Invalid pointer value.");
  std::free(caller);
}

TEST(DataBlocks, CaptureAndReleaseGiveTheSameStorageBack) {
  char storage[8] = "abc";
  ZEMBUFFER record = zemhf_test::buffer(storage, sizeof storage, ZEMBUFFER_OWNER_USER);
  record.DataLength = 3;
  ZemCDataBuffer buffer;
  const ZemCBuffIntegration integration;
  integration.capture(buffer, record);
  EXPECT_EQ(record.Buffer, nullptr);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_LIBRARY);
  EXPECT_EQ(buffer.getBuffer(), storage);
  integration.release(buffer, record);
  EXPECT_EQ(record.Buffer, storage);
  EXPECT_EQ(record.BufferLength, 8u);
  EXPECT_EQ(record.DataLength, 3u);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_USER);

  // Library storage comes back as library storage.
  ZemCDataBuffer own;
  own.extendBuffer(5);
  char* block = own.getBuffer();
  integration.release(own, record);
  EXPECT_EQ(record.Buffer, block);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_LIBRARY);
  integration.capture(own, record);
  integration.release(own, record);
  EXPECT_EQ(record.Buffer, block);
  EXPECT_EQ(record.Owner, ZEMBUFFER_OWNER_LIBRARY);

  // Releasing into a record that still holds library storage frees it.
  ZemCDataBuffer other;
  other.extendBuffer(3);
  integration.release(other, record);
  EXPECT_FALSE(ZemCDataBuffer::isBlock(block));
  EXPECT_TRUE(ZemCDataBuffer::isBlock(record.Buffer));
  EXPECT_EQ(zemFreeBuffer(&record, nullptr, nullptr), 1);
  EXPECT_EQ(record.Buffer, nullptr);
  EXPECT_EQ(zemFreeBuffer(&record, nullptr, nullptr), 1);
}

TEST(DataBlocks, BufferRecordChecks) {
  char storage[4];
  struct Case {
    const char* name;
    ZEMBUFFER record;
    const char* detail;
  };
  auto with = [&](std::function<void(ZEMBUFFER&)> change) {
    ZEMBUFFER record = zemhf_test::buffer(storage, sizeof storage, ZEMBUFFER_OWNER_USER);
    change(record);
    return record;
  };
  void* caller = std::malloc(4);
  const Case cases[] = {
      {"good", with([](ZEMBUFFER&) {}), ""},
      {"signature", with([](ZEMBUFFER& r) { r.Signature = 1; }),
       "The ZEMBUFFER structure has an invalid signature."},
      {"version", with([](ZEMBUFFER& r) { r.Version = 3; }),
       "The ZEMBUFFER structure has an invalid signature."},
      {"owner", with([](ZEMBUFFER& r) { r.Owner = 2; }),
       "The ZEMBUFFER structure has an invalid Owner value."},
      {"length without storage", with([](ZEMBUFFER& r) {
         r.Buffer = nullptr;
         r.BufferLength = 4;
       }),
       "The ZEMBUFFER structure has a BufferLength value without a Buffer."},
      {"data beyond storage", with([](ZEMBUFFER& r) { r.DataLength = 5; }),
       "The ZEMBUFFER structure has an invalid DataLength value."},
      {"caller storage claimed as the library's", with([&](ZEMBUFFER& r) {
         r.Buffer = static_cast<char*>(caller);
         r.Owner = ZEMBUFFER_OWNER_LIBRARY;
       }),
       "Invalid pointer value."},
  };
  for (const Case& c : cases) {
    const BlockOutcome outcome = runOnBlocks([&] { zemhf::chkBuffer(&c.record); });
    EXPECT_EQ(outcome.detail, c.detail) << c.name;
    EXPECT_EQ(outcome.code, *c.detail ? 20404u : 0u) << c.name;
  }
  EXPECT_EQ(runOnBlocks([] { zemhf::chkBuffer(nullptr); }).detail, "Pointer is NULL.");
  std::free(caller);
}

}  // namespace
