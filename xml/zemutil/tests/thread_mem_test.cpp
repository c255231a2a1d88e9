/*
 * Tests reference counting, the per-thread slot store and the UTF-16 text helpers. Counters raised
 * by hooks, destructors and release calls make object lifetimes visible; those that other threads
 * may raise are atomic. The store test runs in a worker thread, so that after the join the
 * releases made at thread exit can be counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "vobutil/error.h"
#include "zemutil/ref_count.h"
#include "zemutil/thread_mem.h"
#include "zemutil/ucs_text.h"

namespace {

struct Hooked : ZemRefBase {
  int* referencedCalls;
  int* unreferencedCalls;
  Hooked(int* r, int* u) : referencedCalls(r), unreferencedCalls(u) {}
  void referenced() override { ++*referencedCalls; }
  void unreferenced() override { ++*unreferencedCalls; }
};

TEST(ZemRefBase, HooksOnFirstAndLastReference) {
  int referenced = 0;
  int unreferenced = 0;
  Hooked object(&referenced, &unreferenced);
  object.addRef();
  object.addRef();
  EXPECT_EQ(referenced, 1);
  object.delRef();
  EXPECT_EQ(unreferenced, 0);
  object.delRef();
  EXPECT_EQ(unreferenced, 1);
  // A copy starts without references; the count belongs to the object, not to its value.
  Hooked copy(object);
  EXPECT_EQ(copy.getRefCount(), 0);
}

std::atomic<int> sharedDeletions{0};
struct Shared : ZemTSRefCountBase {
  ~Shared() override { ++sharedDeletions; }
};

TEST(ZemTSRefCountBase, DeletedOnceAcrossThreads) {
  auto* object = new Shared;
  ZemTSRefCountPtr<Shared> holder(object);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([holder] {
      // The lambda holds its own reference, so the count never reaches zero while the threads run;
      // after the joins just holder's is left.
      for (int i = 0; i < 1000; ++i) ZemTSRefCountPtr<Shared> copy(holder);
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(object->getRefCount(), 1);
  Shared copied(*object);
  EXPECT_EQ(copied.getRefCount(), 0);
  holder = nullptr;
  EXPECT_EQ(sharedDeletions.load(), 1);
  ZemTSRefCountPtr<Shared> empty;
  EXPECT_THROW((void)empty->getRefCount(), VobErrorFull);
}

std::atomic<int> releases{0};
struct Counted : ZemThreadObject {
  void release() override {
    ++releases;
    delete this;
  }
};

TEST(ZemThreadMem, SlotsPerThreadAndReleaseAtExit) {
  std::thread worker([] {
    ZemThreadMemError error;
    EXPECT_EQ(ZemThreadMem::get(error, 3), nullptr);
    EXPECT_EQ(error.getRc(), ZemThreadMemError::RC_NONE);
    auto* a = new Counted;
    auto* b = new Counted;
    // set returns the previous object, and the caller owns it again: a is deleted by hand below
    // and so is not counted as released.
    EXPECT_EQ(ZemThreadMem::set(error, 3, a), nullptr);
    EXPECT_EQ(ZemThreadMem::set(error, 3, b), a);
    EXPECT_EQ(ZemThreadMem::get(error, 3), b);
    delete a;
    ZemThreadMem::set(error, 1, new Counted);
    ZemThreadMem::set(error, 2, new Counted);
  });
  worker.join();
  // Counts b and the objects in slots 1 and 2.
  EXPECT_EQ(releases.load(), 3);
  ZemThreadMemError error;
  EXPECT_EQ(ZemThreadMem::get(error, 3), nullptr);
  error.set(ZemThreadMemError::RC_OUT_OF_MEMORY);
  EXPECT_STREQ(error.getError(), "Out of memory.");
  error.set(ZemThreadMemError::RC_OS_ERROR, std::string(150, 'e').c_str());
  EXPECT_EQ(std::string(error.getError()).size(), 100u);
}

TEST(ZemUcsText, LengthSearchCopyAndTokens) {
  EXPECT_EQ(zemUcslen(u""), 0u);
  const char16_t* text = u"abc";
  // Searching for 0 finds the terminator instead of failing.
  EXPECT_EQ(zemUcschr(text, 0), text + 3);
  EXPECT_EQ(zemUcschr(text, u'b'), text + 1);
  EXPECT_EQ(zemUcschr(text, u'z'), nullptr);
  char16_t copy[4];
  EXPECT_EQ(std::u16string(zemUcscpy(copy, text)), u"abc");
  // The text must be a writable array, as the tokenizer puts terminators into it; empty tokens are
  // skipped.
  char16_t list[] = u",a,,b";
  char16_t* cursor = list;
  EXPECT_EQ(std::u16string(zemUcstok(&cursor, u',')), u"a");
  EXPECT_EQ(std::u16string(zemUcstok(&cursor, u',')), u"b");
  EXPECT_EQ(zemUcstok(&cursor, u','), nullptr);
}

TEST(ZemUcsText, NumbersThroughTheCLibrary) {
  char16_t* end = nullptr;
  const char16_t* text = u"  -42x";
  EXPECT_EQ(zemUcstol(text, &end, 10), -42);
  // Two blanks, the sign and two digits are consumed.
  EXPECT_EQ(end, text + 5);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(zemUcstol(u"3000000000", nullptr, 10), INT32_MAX);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(zemUcstoul(u"ff", nullptr, 16), 255u);
  // A negative value wraps modulo 2^32, while one too large saturates and sets ERANGE.
  EXPECT_EQ(zemUcstoul(u"-1", nullptr, 10), 4294967295u);
  EXPECT_EQ(zemUcstoul(u"4294967296", nullptr, 10), 4294967295u);
  EXPECT_EQ(errno, ERANGE);
  const char16_t* none = u"x";
  EXPECT_EQ(zemUcstol(none, &end, 10), 0);
  EXPECT_EQ(end, none);
}

}  // namespace
