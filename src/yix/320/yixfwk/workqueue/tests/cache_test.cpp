/*
 * Drives yixCache directly, with no queue or connection, and checks what it keeps, the order it
 * hands records out in and how it counts bytes. Tests write records of known size and fill, then
 * match them with a probe of length 0 that carries the ids and receives the record found. A scan's
 * position is a cursor, an id and a sequence number, which the test holds and passes from
 * peek_first on to peek_next. Peeks leave an item in place; read, read_peeked and remove take it
 * out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "yixfw320/yix_cache.h"

namespace {

// A record whose encoded bytes are given directly.
class Bytes : public yixStorable {
 public:
  Bytes() = default;
  // A tid shorter than kYixIdLength is padded with zero bytes and a longer one is cut. The body
  // goes in as the encoded message itself, so encode and decode have nothing to do.
  Bytes(const std::string& tid, uint32_t kind, size_t length, uint8_t fill = 'x') {
    uint8_t mid[kYixIdLength] = {};
    std::memcpy(mid, tid.data(), std::min(tid.size(), kYixIdLength));
    setMID(mid);
    setCID(kind);
    std::vector<uint8_t> body(length, fill);
    setMsg(body.data(), body.size());
  }
  int decode() override { return 0; }
  int encode() override { return 0; }
};

std::string tidOf(const yixStorable& r) {
  return std::string(reinterpret_cast<const char*>(r.mid()), 24);
}

const std::string kTidA = "200407011200050000000001";
const std::string kTidB = "200407011200050000000002";

TEST(CacheTest, EvictsLeastRecentlyUsedDownToTwoThirds) {
  yixCache cache(1000);
  uint32_t seq[4];
  Bytes r1(kTidA, 1, 400), r2(kTidB, 1, 400), r3(kTidA, 2, 400), r4(kTidB, 2, 400);
  cache.write(r1, &seq[0]);
  cache.write(r2, &seq[1]);
  EXPECT_EQ(800u, cache.byteTotal());
  // A write trims before it adds: 800 is still under 1000, so nothing goes and the total passes
  // the limit to 1200.
  cache.write(r3, &seq[2]);
  EXPECT_EQ(1200u, cache.byteTotal());
  // A peek refreshes the first item, so the second and third are the oldest.
  Bytes probe(kTidA, 1, 0);
  uint8_t cursor[24];
  uint32_t cursorSeq;
  ASSERT_EQ(yixCache::kFound,
            cache.peek_first(probe, yixCache::kMatchTid | yixCache::kMatchCid, cursor, &cursorSeq));
  EXPECT_EQ(seq[0], cursorSeq);
  // Now 1200 is over the limit, so the oldest items go until at most two thirds of 1000 are left:
  // 1200, 800, 400. The new record makes it 800 again, in two items, the first and the fourth.
  cache.write(r4, &seq[3]);
  EXPECT_EQ(800u, cache.byteTotal());
  EXPECT_EQ(2u, cache.itemCount());
  EXPECT_EQ(-1, cache.remove(r2.mid(), seq[1]));
  EXPECT_EQ(-1, cache.remove(r3.mid(), seq[2]));
  EXPECT_EQ(0, cache.remove(r1.mid(), seq[0]));
  EXPECT_EQ(400u, cache.byteTotal());
}

std::string tidNumbered(int n) {
  // Fourteen fixed digits and a number padded to ten make 24 characters; n must not be negative.
  std::string number = std::to_string(n);
  return "20040701120005" + std::string(10 - number.size(), '0') + number;
}

TEST(CacheTest, WideningKeepsASetsRecordsUntilNarrowedAgain) {
  // Ten records of 100 bytes in a cache of 300: without room for the set
  // only the last few stay; with it every one does, until the set ends.
  for (const bool widened : {false, true}) {
    SCOPED_TRACE(widened ? "widened" : "configured size");
    yixCache cache(300);
    if (widened) cache.widen(1000);
    EXPECT_EQ(widened ? 1300u : 300u, cache.limit());
    uint32_t sequence = 0;
    for (int i = 0; i < 10; ++i) {
      Bytes record(tidNumbered(i), 1, 100);
      cache.write(record, &sequence);
    }
    Bytes first(tidNumbered(0), 1, 0);
    uint8_t cursor[24];
    uint32_t cursorSequence = 0;
    const int found =
        cache.peek_first(first, yixCache::kMatchTid | yixCache::kMatchCid, cursor, &cursorSequence);
    EXPECT_EQ(widened ? yixCache::kFound : yixCache::kNothing, found);
    EXPECT_EQ(widened ? 10u : 3u, cache.itemCount());
    EXPECT_EQ(100u, cache.meanItemBytes());
    if (!widened) continue;
    // The end of the set gives the room back: the next write trims to two
    // thirds of the configured size.
    cache.narrow(1000);
    EXPECT_EQ(300u, cache.limit());
    Bytes last(tidNumbered(10), 1, 100);
    cache.write(last, &sequence);
    // The write finds 1000 bytes, drops eight records to reach 200 and adds its own 100, hence
    // three items.
    EXPECT_EQ(3u, cache.itemCount());
    EXPECT_LE(cache.byteTotal(), 300u);
  }
}

TEST(CacheTest, WideningIsBoundedAndLeavesACacheWithoutALimitUnlimited) {
  yixCache limited(1000);
  limited.widen(yixCache::kMostWidened);
  limited.widen(yixCache::kMostWidened);
  EXPECT_EQ(1000u + yixCache::kMostWidened, limited.limit());
  // Narrowing gives back only what was added, never below the capacity.
  limited.narrow(yixCache::kMostWidened);
  // The cache remembers both requests, though its limit counts only kMostWidened of them. Giving
  // one back leaves one full request, so the limit stands. Giving back more than is left takes the
  // extra to zero, not below.
  EXPECT_EQ(1000u + yixCache::kMostWidened, limited.limit());
  limited.narrow(3 * yixCache::kMostWidened);
  EXPECT_EQ(1000u, limited.limit());
  yixCache unlimited(0);
  unlimited.widen(4096);
  EXPECT_EQ(0u, unlimited.limit());
  EXPECT_EQ(0u, unlimited.capacity());
}

TEST(CacheTest, CapacityZeroNeverEvictsAndReadCopiesTheRecord) {
  yixCache cache(0);
  uint32_t seq;
  for (int i = 0; i < 50; ++i) {
    Bytes r(kTidA, 1, 1000, static_cast<uint8_t>(i));
    cache.write(r, &seq);
  }
  // Without a limit these totals are not kept: both stay 0 though 50 records are held.
  EXPECT_EQ(0u, cache.byteTotal());
  EXPECT_EQ(0u, cache.itemCount());
  Bytes query(kTidA, 1, 0);
  std::unique_ptr<yixCacheItem> item;
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(yixCache::kFound, cache.read(query, yixCache::kMatchTid | yixCache::kMatchCid, item));
    ASSERT_TRUE(item);
    // Equal ids do not replace one another: all 50 records come out, oldest first, with sequences
    // 1 to 50. Each read takes one out, so the read after the loop finds nothing and clears item.
    EXPECT_EQ(static_cast<uint32_t>(i + 1), item->sequence());
    ASSERT_EQ(1000u, query.msg().size());
    EXPECT_EQ(static_cast<uint8_t>(i), query.msg()[0]);
  }
  EXPECT_EQ(yixCache::kNothing, cache.read(query, yixCache::kMatchCid, item));
  EXPECT_FALSE(item);
}

TEST(CacheTest, PeeksOfOneTidComeInWriteOrderAndRestartWhenTheCursorItemIsGone) {
  yixCache cache(100000);
  uint32_t s1, s2, s3;
  Bytes a1(kTidA, 1, 10, '1'), b(kTidB, 1, 10, 'b'), a2(kTidA, 1, 10, '2');
  cache.write(a1, &s1);
  cache.write(b, &s2);
  cache.write(a2, &s3);
  const int flags = yixCache::kMatchTid | yixCache::kMatchCid;
  Bytes probe(kTidA, 1, 0);
  uint8_t cursor[24];
  uint32_t cursorSeq;
  ASSERT_EQ(yixCache::kFound, cache.peek_first(probe, flags, cursor, &cursorSeq));
  EXPECT_EQ('1', probe.msg()[0]);
  ASSERT_EQ(yixCache::kFound, cache.peek_next(probe, flags, cursor, &cursorSeq));
  EXPECT_EQ('2', probe.msg()[0]);
  EXPECT_EQ(s3, cursorSeq);
  EXPECT_EQ(yixCache::kNothing, cache.peek_next(probe, flags, cursor, &cursorSeq));
  EXPECT_EQ(0u, cursorSeq);
  EXPECT_EQ(std::string(24, '\0'), std::string(reinterpret_cast<char*>(cursor), 24));
  // After a miss, and after the cursor item was read elsewhere, the scan
  // starts again from the first match.
  ASSERT_EQ(yixCache::kFound, cache.peek_next(probe, flags, cursor, &cursorSeq));
  EXPECT_EQ(s1, cursorSeq);
  std::unique_ptr<yixCacheItem> taken;
  Bytes other;
  // The cursor alone picks the item, since other carries no ids. The item leaves the cache and
  // taken owns it.
  ASSERT_EQ(yixCache::kFound, cache.read_peeked(other, cursor, cursorSeq, taken));
  EXPECT_EQ(30u - 10u, cache.byteTotal());
  ASSERT_EQ(yixCache::kFound, cache.peek_next(probe, flags, cursor, &cursorSeq));
  EXPECT_EQ(s3, cursorSeq);
  // Put back, the item keeps its sequence number and goes behind the rest.
  cache.add(std::move(taken));
  EXPECT_EQ(30u, cache.byteTotal());
  ASSERT_EQ(yixCache::kFound, cache.peek_next(probe, flags, cursor, &cursorSeq));
  EXPECT_EQ(s1, cursorSeq);
  EXPECT_EQ(kTidA, tidOf(probe));
}

TEST(CacheTest, KindScanCrossesBucketsAndEmptyRestartsSequences) {
  yixCache cache(0);
  uint32_t seq;
  std::vector<std::string> tids;
  for (int i = 0; i < 20; ++i) {
    std::string tid = "20040701120005" + std::string(9, '0') + std::to_string(i % 10);
    // Position 13 takes the tens digit, so the 20 TIDs differ: i = 13 gives
    // 200407011200010000000003. Odd i get kind 3, ten in all.
    tid[13] = static_cast<char>('0' + i / 10);
    Bytes r(tid, i % 2 ? 3 : 4, 5);
    cache.write(r, &seq);
  }
  Bytes probe(kTidA, 3, 0);
  uint8_t cursor[24];
  uint32_t cursorSeq;
  int found = 0;
  // The loop must stop at the first miss, as one more peek_next would start the scan over. The
  // probe's TID is not part of this match.
  for (int rc = cache.peek_first(probe, yixCache::kMatchCid, cursor, &cursorSeq);
       rc == yixCache::kFound; rc = cache.peek_next(probe, yixCache::kMatchCid, cursor, &cursorSeq))
    ++found;
  EXPECT_EQ(10, found);
  cache.empty();
  Bytes r(kTidA, 1, 5);
  cache.write(r, &seq);
  EXPECT_EQ(1u, seq);
}

TEST(CacheTest, TidHashAddsTheWordsModulo1013) {
  EXPECT_EQ(0u, yix_tid_hash(nullptr));
  uint8_t tid[24] = {};
  tid[0] = 0xF9;  // 0x3F9 = 1013 + 4
  tid[1] = 0x03;
  tid[4] = 7;
  // Four bytes make a little-endian word: 1017 + 7 = 1024, and 1024 - 1013 = 11.
  EXPECT_EQ(11u, yix_tid_hash(tid));
}

TEST(CacheTest, ConcurrentWritersAndReadersKeepTheTotals) {
  yixCache cache(4000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&cache, t] {
      for (int i = 0; i < 500; ++i) {
        Bytes r("TID" + std::to_string(t) + "_" + std::to_string(i % 7), 1, 100);
        uint32_t seq;
        cache.write(r, &seq);
        std::unique_ptr<yixCacheItem> item;
        if (i % 3 == 0 && cache.read(r, yixCache::kMatchTid, item) == yixCache::kFound)
          cache.add(std::move(item));
      }
    });
  for (auto& th : threads) th.join();
  // Every record has 100 bytes, so this holds only if count and bytes change together. The bound
  // below leaves room for one record above 4000, as a write trims before it adds.
  EXPECT_EQ(cache.itemCount() * 100, cache.byteTotal());
  EXPECT_LE(cache.byteTotal(), 4100u);
}

}  // namespace
