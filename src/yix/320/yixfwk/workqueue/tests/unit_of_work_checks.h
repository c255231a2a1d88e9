// The unit-of-work behaviour every work queue shows, whatever carries its
// connection: used by the in-memory tests over pylmqs5 and over the broker.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pyl/pyl.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"

namespace yix_test {

inline PYLSYNC unitOfWork() { return PYLSYNC{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL}; }

inline std::vector<uint8_t> tidBytes(const std::string& text) {
  std::vector<uint8_t> bytes(kYixIdLength, 0);
  std::memcpy(bytes.data(), text.data(), std::min<size_t>(text.size(), kYixIdLength));
  return bytes;
}

// A write under a unit of work, then rollback: nothing of the TID is left.
inline void expectRolledBackWriteLeavesNothing(yixStorage& storage, HPYL hpyl) {
  PYLSYNC sync = unitOfWork();
  yixPlugInData written(tidBytes("UOW-WRITE").data(), 30);
  written.setUserData(7, "payload");
  ASSERT_EQ(0, storage.write(hpyl, &written, &sync));
  yixPlugInData probe(tidBytes("UOW-WRITE").data(), 30);
  EXPECT_EQ(0, storage.peek_first(hpyl, &probe, kYixSelectTid));
  ASSERT_EQ(0, storage.rollback(hpyl, &sync)) << "rollback";
  EXPECT_EQ(257, storage.peek_first(hpyl, &probe, kYixSelectTid));
}

// A read under a unit of work, then rollback: the record is back; a read
// outside one is final.
inline void expectRolledBackReadPutsTheRecordBack(yixStorage& storage, HPYL hpyl) {
  yixPlugInData written(tidBytes("UOW-READ").data(), 31);
  written.setUserData(4, "kept");
  ASSERT_EQ(0, storage.write(hpyl, &written, nullptr));
  PYLSYNC sync = unitOfWork();
  yixPlugInData taken(tidBytes("UOW-READ").data(), 31);
  ASSERT_EQ(0, storage.read(false, hpyl, &taken, kYixSelectTid, &sync));
  ASSERT_EQ(4u, taken.getUserDataLength());
  EXPECT_EQ(0, std::memcmp("kept", taken.getUserData(), 4));
  yixPlugInData probe(tidBytes("UOW-READ").data(), 31);
  EXPECT_EQ(257, storage.peek_first(hpyl, &probe, kYixSelectTid));
  ASSERT_EQ(0, storage.rollback(hpyl, &sync));
  ASSERT_EQ(0, storage.peek_first(hpyl, &probe, kYixSelectTid));
  EXPECT_EQ(4u, probe.getUserDataLength());
  ASSERT_EQ(0, storage.read(false, hpyl, &taken, kYixSelectTid, nullptr));
  ASSERT_EQ(0, storage.rollback(hpyl, &sync));
  EXPECT_EQ(257, storage.peek_first(hpyl, &probe, kYixSelectTid));
}

}  // namespace yix_test
