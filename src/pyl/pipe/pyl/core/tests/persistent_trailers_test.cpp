/*
 * Tests the entries a theme keeps under a kind and a method: storing, replacing, removing, looking
 * up and walking them with marks. Each test gets a newly allocated theme; store and retrieve go
 * through the library calls, while order() follows the theme's own list to show what is really
 * there.
 */
#include <string>

#include "core/buffer_blocks.h"
#include "core/handle_table.h"
#include "core/tests/test_support.h"
#include "core/theme_block.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

class PersistentTrailers : public test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_EQ(pylThemeAccess(0, PYLTHEME_ALLOCATE, 0, &theme_), 1);
  }
  void TearDown() override { pylThemeRelease(pylContextAccess(), handleOf(theme_)); }

  void store(uint32_t method, std::string text, uint32_t flags = 0) {
    PYLBUFFER trailer{0, static_cast<uint32_t>(text.size()), text.data()};
    ASSERT_EQ(pylPersistStore(0, theme_, PYLPERSIST_KIND_SERVICE, method, flags, &trailer), 1);
  }
  // The text of the entry returned, or "-" when none.
  std::string retrieve(uint32_t method, uint32_t flags) {
    // Kind and method go in by address. With PYLPERSIST_NEXT the tests pass method 0, which
    // selects no entry; the walk decides which one comes back.
    uint32_t kind = PYLPERSIST_KIND_SERVICE;
    uint32_t length = 0;
    if (!pylPersistRetrieve(0, theme_, &kind, &method, flags, &out_, &length)) return "-";
    return std::string(static_cast<char*>(out_.pBuffer), length);
  }
  std::string order() {
    // Methods are joined without a separator, so the result is clear only for one-digit methods:
    // entries 1 and 2 give "12".
    std::string methods;
    for (PylPersistEntry* e = theme_->persistent.first; e; e = e->next)
      methods += std::to_string(e->method);
    return methods;
  }

  PylTheme* theme_ = nullptr;
  PYLBUFFER out_{};
};

TEST_F(PersistentTrailers, StoringAKeyAgainReplacesInPlace) {
  store(1, "one");
  store(2, "two");
  store(1, "uno");
  EXPECT_EQ(order(), "12");
  EXPECT_EQ(retrieve(1, 0), "uno");
}

TEST_F(PersistentTrailers, EmptyStoreAddsOrRemoves) {
  // Under a new key an empty text adds an entry whose text is null; under key 2, which exists by
  // then, it removes the entry.
  store(1, "");
  EXPECT_EQ(order(), "1");
  EXPECT_EQ(theme_->persistent.first->text, nullptr);
  store(2, "two");
  store(2, "");
  EXPECT_EQ(order(), "1");
}

TEST_F(PersistentTrailers, IterationSkipsAndClearsMarks) {
  store(1, "a");
  store(2, "b", PYLPERSIST_MARK);
  store(3, "c");
  EXPECT_EQ(retrieve(0, PYLPERSIST_NEXT), "a");
  EXPECT_EQ(retrieve(0, PYLPERSIST_NEXT), "c");
  // Passing over the marked entry resets its mark, so a mark hides an entry from one walk only.
  EXPECT_EQ(theme_->persistent.first->next->mark, 0u);
  EXPECT_EQ(retrieve(0, PYLPERSIST_NEXT), "-");
  // Reaching the end of a walk records no error, unlike a lookup by key that finds nothing.
  EXPECT_EQ(test::mainError().returnCode, 0u);
}

TEST_F(PersistentTrailers, LookupWithMarkThenIterationReturnsTheOthers) {
  store(1, "a");
  store(2, "b");
  store(3, "c");
  // The lookup marks the entry it returns but does not move the walk, which still starts at entry
  // 1.
  EXPECT_EQ(retrieve(2, PYLPERSIST_MARK), "b");
  EXPECT_EQ(retrieve(0, PYLPERSIST_NEXT), "a");
  EXPECT_EQ(retrieve(0, PYLPERSIST_NEXT), "c");
  EXPECT_EQ(retrieve(0, PYLPERSIST_NEXT), "-");
}

TEST_F(PersistentTrailers, MissingKeyIsATransientError) {
  EXPECT_EQ(retrieve(9, 0), "-");
  EXPECT_RECORDED(PYLRC_NO_DATA_AVAILABLE, 1);
  EXPECT_EQ(test::mainError().errorType, PYLETYPE_TRANSIENT);
}

TEST_F(PersistentTrailers, CallersBufferIsUsedWhenLargeEnough) {
  store(1, "abc");
  char own[16] = {};
  out_ = PYLBUFFER{0, sizeof own, own};
  EXPECT_EQ(retrieve(1, 0), "abc");
  EXPECT_EQ(out_.pBuffer, own);
  EXPECT_EQ(out_.Status, 0u);
  out_ = PYLBUFFER{0, 2, own};  // too small: a library block replaces it
  EXPECT_EQ(retrieve(1, 0), "abc");
  EXPECT_EQ(out_.Status, PYLBUFFER_LIBRARY);
  EXPECT_NE(libraryBlock(out_.pBuffer), nullptr);
  pylBufferRelease(0, out_.pBuffer);
}

TEST_F(PersistentTrailers, ForgedLibraryDescriptorIsNotReleased) {
  store(1, "abcdef");
  char own[2] = {};
  // The array is on the stack and too small for six bytes, so the call must replace it without
  // trusting the status and freeing it.
  out_ = PYLBUFFER{PYLBUFFER_LIBRARY, sizeof own, own};  // claims to be a library block
  EXPECT_EQ(retrieve(1, 0), "abcdef");
  EXPECT_NE(out_.pBuffer, static_cast<void*>(own));
  pylBufferRelease(0, out_.pBuffer);
}

}  // namespace
}  // namespace pyl
