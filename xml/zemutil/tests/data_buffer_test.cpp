/*
 * Pins down the buffer's storage rules: who owns the memory, when growth moves the data, which
 * return code a refusal carries, and what a copy keeps. Refusals run through raisedCode, which
 * turns a raised error into a number to compare. The last test covers the encoding type that a
 * buffer carries along.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "vela_test/self_assign.h"
#include "vobutil/error.h"
#include "zemutil/data_buffer.h"

namespace {

// Returns 0 when nothing is raised, so a missing refusal shows up as a wrong code. The plain
// function pointer accepts captureless lambdas, which is why the cases build their buffers inside.
uint32_t raisedCode(void (*operation)()) {
  try {
    operation();
  } catch (const VobErrorFull& error) {
    return error.getReturnCode();
  }
  return 0;
}

TEST(ZemDataBuffer, GrowsCallerStorageIntoItsOwn) {
  char caller[8] = {'a', 'b', 'c', 'd', 'e', 'x', 'y', 'z'};
  const std::string before(caller, 8);
  {
    ZemDataBuffer buffer(caller, 5, 8);
    // Capacity is already 8, so the caller's array stays in use; 20 then forces a move to storage
    // the buffer owns.
    buffer.extendBuffer(8);
    EXPECT_EQ(buffer.getBuffer(), caller);
    buffer.extendBuffer(20);
    EXPECT_FALSE(buffer.isOwnedByUser());
    EXPECT_EQ(buffer.getBufferLen(), 20u);
    EXPECT_NE(buffer.getBuffer(), caller);
    EXPECT_EQ(std::string(buffer.getBuffer(), 5), "abcde");
    // Fills the new storage so that a buffer still tied to the caller's array would change it; the
    // comparison after the scope also covers the destructor.
    std::memset(buffer.getBuffer(), '#', 20);
  }
  EXPECT_EQ(std::string(caller, 8), before);
}

TEST(ZemDataBuffer, RefusesWhatDoesNotFit) {
  EXPECT_EQ(raisedCode([] {
              char caller[8] = {};
              ZemDataBuffer buffer(caller, 5, 8);
              buffer.setAutoAlloc(false);
              try {
                buffer.extendBuffer(20);
              } catch (const VobErrorFull& error) {
                EXPECT_EQ(buffer.getBufferLen(), 8u);
                EXPECT_EQ(error.getErrorType(), VobError::TRANSIENT);
                EXPECT_EQ(error.getErrString(),
                          "The user buffer is too small to fit the data and auto-allocation is "
                          "not allowed.");
                // Rethrown so that raisedCode sees the code after the state checks.
                throw;
              }
            }),
            20000u);
  EXPECT_EQ(raisedCode([] {
              char caller[4] = {};
              ZemDataBuffer buffer(caller, 5, 4);
            }),
            20404u);
  EXPECT_EQ(raisedCode([] {
              char caller[4] = {};
              ZemDataBuffer buffer;
              buffer.set(caller, 5, 4);
            }),
            20404u);
  EXPECT_EQ(raisedCode([] {
              char caller[4] = {};
              ZemDataBuffer buffer(caller, 2, 4);
              // A length equal to the capacity is accepted; 5 in 4 bytes is not.
              buffer.setDataLen(4);
              buffer.setDataLen(5);
            }),
            20309u);
  EXPECT_EQ(raisedCode([] { ZemDataBuffer buffer(nullptr, 0, 4); }), 20404u);
}

TEST(ZemDataBuffer, CopiesAndAssignments) {
  ZemDataBuffer empty;
  ZemDataBuffer emptyCopy(empty);
  EXPECT_EQ(emptyCopy.getBuffer(), nullptr);
  char caller[100] = {'x', 'y', 'z'};
  ZemDataBuffer source(caller, 3, 100);
  source.setEncoding(ZemEncoding("UTF-16", ZemEncoding::BYTEORDER_BE));
  ZemDataBuffer copy(source);
  // The copy is sized by the 3 data bytes, not by the source's 100 of capacity.
  EXPECT_EQ(copy.getBufferLen(), 3u);
  EXPECT_FALSE(copy.isOwnedByUser());
  EXPECT_STREQ(copy.getEncoding().getCodePage(), "UTF-16");
  ZemDataBuffer target;
  target = source;
  vela_test::assignToItself(target);
  EXPECT_EQ(std::string(target.getBuffer(), target.getDataLen()), "xyz");
  ZemDataBuffer four(caller, 4);
  EXPECT_EQ(four.getBufferLen(), 4u);
  four.reset();
  EXPECT_EQ(four.getBuffer(), nullptr);
  EXPECT_FALSE(four.isOwnedByUser());
}

TEST(ZemDataBuffer, TraceLine) {
  ZemDataBuffer buffer;
  buffer.extendBuffer(2);
  std::ostringstream os;
  buffer.trace(os);
  EXPECT_NE(os.str().find("dataLen(0),bufferLen(2),isOwnedByUser(0),autoAlloc(1)"),
            std::string::npos);
}

TEST(ZemEncoding, NamesAndByteOrders) {
  ZemEncoding encoding;
  EXPECT_TRUE(encoding.isDefaultCodePage());
  encoding.setCodePage(std::string(70, 'c').c_str());
  EXPECT_EQ(std::string(encoding.getCodePage()), std::string(64, 'c'));
  encoding.setCodePage(nullptr);
  EXPECT_TRUE(encoding.isDefaultCodePage());
  EXPECT_TRUE(ZemEncoding("NATIVE").isNativeCodePage());
  EXPECT_TRUE(ZemEncoding("Native").isNativeCodePage());
  // The name is matched without regard to case but as a whole, so a longer word does not count.
  EXPECT_FALSE(ZemEncoding("natives").isNativeCodePage());
  EXPECT_EQ(ZemEncoding("x").getByteOrder(), ZemEncoding::BYTEORDER_DEFAULT);
}

}  // namespace
