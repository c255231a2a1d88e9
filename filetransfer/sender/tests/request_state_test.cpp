// The stored request state block: its fixed layout, the round trip, the
// passwords at rest, and records that do not hold together.
#include "wub_request_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>

namespace {

// Sets (or, for null, clears) the password key for one test and gives the
// process its own setting back.
class KeySetting {
 public:
  // Copies the old value into before_ ahead of set(), since setenv or unsetenv may invalidate the
  // pointer that getenv returned. had_ keeps an unset variable apart from one set to an empty
  // string, so the destructor restores either as it was.
  explicit KeySetting(const char* key) {
    const char* before = getenv("WUB_PASSWORDKEY");
    if (before != nullptr) before_ = before;
    had_ = before != nullptr;
    set(key);
  }
  ~KeySetting() { set(had_ ? before_.c_str() : nullptr); }
  static void set(const char* key) {
    if (key != nullptr) {
      setenv("WUB_PASSWORDKEY", key, 1);
    } else {
      unsetenv("WUB_PASSWORDKEY");
    }
  }

 private:
  std::string before_;
  bool had_ = false;
};

uint32_t word(const std::vector<uint8_t>& r, size_t at) {
  // Reads four bytes, lowest first: 55 44 33 22 gives 0x22334455. The top byte is cast before its
  // shift because a uint8_t promotes to int, where a value of 0x80 or more shifted by 24 would not
  // fit.
  return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | static_cast<uint32_t>(r[at + 3]) << 24;
}

// Compares raw bytes, so the zero bytes that pad the fields do not end the search as they would
// with a C string function.
bool contains(const std::vector<uint8_t>& record, const std::string& text) {
  return std::search(record.begin(), record.end(), text.begin(), text.end()) != record.end();
}

WUB_RequestState sample() {
  WUB_RequestState s;
  // Wider than 32 bits on purpose: the layout test finds the low half, 0x22334455, at offset 12
  // and the high half, 0x11, at 16.
  s.requestTimestamp = 0x1122334455ull;
  s.requestFlags = 0x02001000;
  s.flags2 = 0x80000000;
  s.expiryTime = 1800000000;
  s.recordsProcessed = 7;
  std::memcpy(s.requestTID, "TID-000000000000000000001", 24);
  std::memcpy(s.requestorTID, "TID-000000000000000000001", 24);
  WUB_CopyField(s.businessService, sizeof s.businessService, "WUBSOWN");
  WUB_CopyField(s.sourceFilename, sizeof s.sourceFilename, "a.bin");
  WUB_CopyField(s.sourcePassword, sizeof s.sourcePassword, "SrcPw-4711");
  WUB_CopyField(s.destinationBE, sizeof s.destinationBE, "PEER");
  WUB_CopyField(s.destinationPassword, sizeof s.destinationPassword, "DstPw-0815");
  WUB_CopyField(s.messageID, sizeof s.messageID, "job-1");
  return s;
}

const std::string kText =
    "<VelaFileTransfer><Source><Password>SrcPw-4711</Password></Source></VelaFileTransfer>";

TEST(WubRequestState, FieldsSitAtTheirOffsetsAndTheTextFollowsTheBlock) {
  KeySetting key("state-key");
  std::vector<uint8_t> r = WUB_StoreRequestState(sample(), kText);
  // Ends the test here if the record is too short, since the checks below index straight into it.
  // The size is strictly greater because kText is not empty.
  ASSERT_GT(r.size(), WUB_REQUEST_BLOCK_SIZE);
  EXPECT_EQ(word(r, 4), 1u);
  EXPECT_EQ(word(r, 8), r.size());
  EXPECT_EQ(word(r, 12), 0x22334455u);
  EXPECT_EQ(word(r, 16), 0x11u);
  EXPECT_EQ(word(r, 20), WUB_REQUEST_BLOCK_SIZE);
  // Offset (at 20) and length (at 24) together reach the record's end, so nothing follows the
  // text.
  EXPECT_EQ(word(r, 24), r.size() - WUB_REQUEST_BLOCK_SIZE);
  EXPECT_EQ(word(r, 28), 0x02001000u);
  EXPECT_EQ(word(r, 32), 0x80000000u);
  EXPECT_EQ(word(r, 36), 1800000000u);
  EXPECT_EQ(word(r, 48), 7u);
  // Transaction ids fill all 24 bytes without a terminator, hence memcmp: this one starts at 52
  // and the next field at 52 + 24 = 76.
  EXPECT_EQ(std::memcmp(&r[52], "TID-000000000000000000001", 24), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&r[76]), "WUBSOWN");
  EXPECT_EQ(std::memcmp(&r[205], "TID-000000000000000000001", 24), 0);
  // The second id ends at 205 + 24 = 229; the three bytes up to the file name at 232 are padding
  // and must be zero.
  EXPECT_EQ(r[229] | r[230] | r[231], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&r[232]), "a.bin");
  EXPECT_STREQ(reinterpret_cast<const char*>(&r[1642]), "PEER");
  EXPECT_STREQ(reinterpret_cast<const char*>(&r[2028]), "job-1");
}

TEST(WubRequestState, ARecordReadsBackWithItsPasswordsAndText) {
  KeySetting key("state-key");
  std::vector<uint8_t> r = WUB_StoreRequestState(sample(), kText);
  WUB_RequestState back;
  std::string text;
  // Loading runs under the same key as storing, which the two passwords need to come back
  // readable.
  ASSERT_EQ(WUB_LoadRequestState(r.data(), r.size(), &back, &text), WUB_Success);
  EXPECT_EQ(text, kText);
  EXPECT_EQ(back.requestTimestamp, 0x1122334455ull);
  EXPECT_EQ(back.expiryTime, 1800000000);
  EXPECT_STREQ(back.sourcePassword, "SrcPw-4711");
  EXPECT_STREQ(back.destinationPassword, "DstPw-0815");
  EXPECT_STREQ(back.messageID, "job-1");
  EXPECT_EQ(std::memcmp(back.requestTID, "TID-000000000000000000001", 24), 0);
}

TEST(WubRequestState, NoPasswordIsStoredInTheClear) {
  // The cast gives both list elements one type; a bare nullptr beside a string literal would leave
  // the loop's list type undeducible.
  for (const char* key : {"state-key", static_cast<const char*>(nullptr)}) {
    KeySetting setting(key);
    std::vector<uint8_t> r = WUB_StoreRequestState(sample(), kText);
    // kText holds the source password as well, so this covers the request text behind the block
    // and not just the password field.
    EXPECT_FALSE(contains(r, "SrcPw-4711")) << (key ? key : "no key");
    EXPECT_FALSE(contains(r, "DstPw-0815")) << (key ? key : "no key");
    WUB_RequestState back;
    std::string text;
    ASSERT_EQ(WUB_LoadRequestState(r.data(), r.size(), &back, &text), WUB_Success);
    // With no key the record still loads, but the destination password comes back empty: it was
    // left out rather than stored readable.
    if (key == nullptr) {
      EXPECT_STREQ(back.destinationPassword, "");
    }
  }
}

TEST(WubRequestState, RecordsThatDoNotHoldTogetherAreRefused) {
  KeySetting key(nullptr);
  const std::vector<uint8_t> good = WUB_StoreRequestState(sample(), kText);
  // The inverse of word(): writes v at the given offset, lowest byte first.
  auto put = [](std::vector<uint8_t>& r, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // Each case spoils one thing in a good record. The wrapping offset is the subtle one: 0xFFFFFFF0
  // plus a text of 85 bytes is 69 in 32 bits, so a sum taken in that width would seem to lie
  // within the record. The two memset cases fill a whole field, leaving no zero byte to end its
  // string.
  struct Case {
    const char* what;
    // A std::function, because the changes that call put capture it and so cannot become plain
    // function pointers.
    std::function<void(std::vector<uint8_t>&)> change;
  } const cases[] = {
      {"short", [](std::vector<uint8_t>& r) { r.resize(WUB_REQUEST_BLOCK_SIZE - 1); }},
      {"length past the record", [&](std::vector<uint8_t>& r) { put(r, 8, r.size() + 1); }},
      {"text past the record", [&](std::vector<uint8_t>& r) { put(r, 24, r.size()); }},
      {"text inside the block", [&](std::vector<uint8_t>& r) { put(r, 20, 100); }},
      {"text offset wraps", [&](std::vector<uint8_t>& r) { put(r, 20, 0xFFFFFFF0u); }},
      {"name without its end", [](std::vector<uint8_t>& r) { std::memset(&r[232], 'a', 256); }},
      {"id without its end", [](std::vector<uint8_t>& r) { std::memset(&r[2028], 'b', 80); }},
  };
  for (const Case& k : cases) {
    // A fresh copy for every case, so that one change does not carry over into the next.
    std::vector<uint8_t> r = good;
    k.change(r);
    WUB_RequestState back;
    std::string text;
    EXPECT_EQ(WUB_LoadRequestState(r.data(), r.size(), &back, &text), WUB_InvalidMsgFormat)
        << k.what;
  }
}

}  // namespace
