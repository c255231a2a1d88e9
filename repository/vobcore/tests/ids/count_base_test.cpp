/*
 * Checks that a reference-counted object is disposed of when its last reference goes, also when
 * many threads count at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "vobcore/impl/count_base.h"

namespace {

// Records its disposal instead of deleting itself.
class Counted : public VobCountBase {
 public:
  explicit Counted(std::atomic<int>* disposed) : m_disposed(disposed) {}
  Counted(const Counted&) = default;

 protected:
  // The tests keep these objects on the stack, where deleting them would be undefined behaviour.
  void dispose() override { ++*m_disposed; }

 private:
  std::atomic<int>* m_disposed;
};

TEST(CountBase, LastReferenceDisposes) {
  std::atomic<int> disposed{0};
  Counted object(&disposed);
  EXPECT_EQ(object.refCount(), 0);
  object.addRef();
  object.addRef();
  const Counted copy = object;
  // A copy starts at 0 while its source holds 2: references belong to the object, not to its
  // value.
  EXPECT_EQ(copy.refCount(), 0);
  object.delRef();
  EXPECT_EQ(disposed, 0);
  object.delRef();
  EXPECT_EQ(disposed, 1);
  EXPECT_STREQ(object.rttiTypeInfo().name(), "VobCountBase");
}

TEST(CountBase, CountsFromManyThreads) {
  std::atomic<int> disposed{0};
  Counted object(&disposed);
  // Held throughout the threads' 40000 add and release pairs; without it the count could reach
  // zero midway and dispose early.
  object.addRef();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&object] {
      for (int i = 0; i < 5000; ++i) {
        object.addRef();
        object.delRef();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(object.refCount(), 1);
  EXPECT_EQ(disposed, 0);
  object.delRef();
  EXPECT_EQ(disposed, 1);
}

}  // namespace
