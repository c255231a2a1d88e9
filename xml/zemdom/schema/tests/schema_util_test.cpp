/*
 * Tests the schema helpers: range arithmetic, two kinds of mutex lock and the container that owns
 * user data. Ranges are checked from a table of operations, while the lock tests ask another
 * thread whether a mutex is held, both during the life of the lock object and after it.
 */
#include <gtest/gtest.h>

#include "lock_probe.h"

#include <future>

#include "zemdom/schema_util.h"

namespace {

constexpr uint32_t kU = ZemUtRange::kUnbounded;

enum class Op { Add, Multiply, Join };

struct RangeCase {
  ZemUtRange left;
  Op op;
  ZemUtRange right;
  ZemUtRange expected;
};

TEST(ZemUtRange, SaturatingArithmetic) {
  // Join takes the smaller minimum and the larger maximum. In a product zero beats unbounded.
  // 65536 * 65536 is 2^32, which does not fit in 32 bits and becomes unbounded. 4000000000 +
  // 294967295 reaches 4294967295, the top of uint32_t, and counts as unbounded, while one less
  // stays a finite 4294967294.
  const RangeCase cases[] = {
      {{5, 7}, Op::Join, {2, 4}, {2, 7}},
      {{1, kU}, Op::Join, {0, 3}, {0, kU}},
      {{1, 2}, Op::Multiply, {0, 3}, {0, 6}},
      {{2, kU}, Op::Multiply, {0, 0}, {0, 0}},
      {{kU, kU}, Op::Multiply, {1, 1}, {kU, kU}},
      {{65536, 1}, Op::Multiply, {65536, 1}, {kU, 1}},
      {{4000000000u, 1}, Op::Add, {294967295u, 1}, {kU, 2}},
      {{4000000000u, 1}, Op::Add, {294967294u, 1}, {4294967294u, 2}},
      {{0, kU}, Op::Add, {3, 0}, {3, kU}},
  };
  for (const RangeCase& c : cases) {
    ZemUtRange range;
    range.copy(c.left);
    if (c.op == Op::Add) range.add(c.right);
    if (c.op == Op::Multiply) range.multiply(c.right);
    if (c.op == Op::Join) range.join(c.right);
    EXPECT_EQ(range.getMin(), c.expected.getMin());
    EXPECT_EQ(range.getMax(), c.expected.getMax());
  }
}

TEST(ZemUtRange, DefaultIsEmptyNotFull) {
  EXPECT_EQ(ZemUtRange(), ZemUtRange(0, 0));
  EXPECT_FALSE(ZemUtRange().isUnbounded());
  EXPECT_FALSE(ZemUtRange().isFullRange());
  EXPECT_TRUE(ZemUtRange(0, kU).isUnbounded());
  EXPECT_TRUE(ZemUtRange(0, kU).isFullRange());
  // A full range needs a minimum of zero as well as an unbounded maximum.
  EXPECT_FALSE(ZemUtRange(1, kU).isFullRange());
}

TEST(ZemMutexLock, HoldsOneMutexAtATime) {
  VobMutex first;
  VobMutex second;
  {
    ZemMutexLock lock(first);
    EXPECT_TRUE(lockedElsewhere(first));
    lock.lock(first);  // still held once
    lock.lock(second);
    EXPECT_FALSE(lockedElsewhere(first));
    EXPECT_TRUE(lockedElsewhere(second));
  }
  EXPECT_FALSE(lockedElsewhere(second));
}

TEST(ZemMutexLock, FailedTrylockHoldsNothing) {
  VobMutex mine;
  VobMutex busy;
  // The promises fix the order: the holder has busy before trylock is called and keeps it until
  // the checks are done.
  std::promise<void> taken;
  std::promise<void> done;
  std::thread holder([&] {
    busy.lock();
    taken.set_value();
    done.get_future().wait();
    busy.unlock();
  });
  taken.get_future().wait();
  {
    ZemMutexLock lock(mine);
    EXPECT_FALSE(lock.trylock(busy));
    // The failed attempt has already given up mine, so the lock holds nothing and can take it
    // again.
    EXPECT_FALSE(lockedElsewhere(mine));
    EXPECT_TRUE(lock.trylock(mine));
    EXPECT_TRUE(lockedElsewhere(mine));
  }
  // Must come before join, or the holder would wait for ever.
  done.set_value();
  holder.join();
  EXPECT_FALSE(lockedElsewhere(mine));
}

TEST(ZemExplicitMutexLock, EntersOnlyWhenAskedAndOnce) {
  VobMutex mutex;
  {
    ZemExplicitMutexLock lock(mutex);
    EXPECT_FALSE(lockedElsewhere(mutex));
    // Nothing is held yet, so this has to do nothing.
    lock.unlock();
    lock.lock();
    lock.lock();
    EXPECT_TRUE(lockedElsewhere(mutex));
    lock.unlock();
    EXPECT_FALSE(lockedElsewhere(mutex));
    // Still held when the scope ends, which leaves the release to the destructor.
    lock.lock();
  }
  EXPECT_FALSE(lockedElsewhere(mutex));
}

struct CountedData : ZemUtUserData {
  explicit CountedData(int& released) : count(released) {}
  void release() override {
    ++count;
    ZemUtUserData::release();
  }
  int& count;
};

TEST(ZemUtUserDataContainer, OwnsWhatItHolds) {
  int released = 0;
  {
    ZemUtUserDataContainer container;
    auto* data = new CountedData(released);
    container.setUserData(data);
    // Setting the pointer that is already held must not release it, or the container would keep a
    // released object.
    container.setUserData(data);
    EXPECT_EQ(released, 0);
    ZemUtUserDataContainer copy(container);
    // A copy starts empty, so the data keeps a single owner.
    EXPECT_EQ(copy.getUserData(), nullptr);
    container.setUserData(nullptr);
    EXPECT_EQ(released, 1);
    container.setUserData(new CountedData(released));
  }
  EXPECT_EQ(released, 2);
  ZemUtUserDataContainer empty;
}

}  // namespace
