#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/tests/test_support.h"

namespace pyl {
namespace {

struct Block {
  uint32_t signature;
  uint32_t payload;
};

TEST(HandleTable, LiveHandleIsFoundOnlyUnderItsKind) {
  Block block{PYL_THEME_SIGNATURE, 7};
  uint32_t handle = handleCreate(&block, PYL_THEME_SIGNATURE);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(handleLookup(handle, PYL_THEME_SIGNATURE), &block);
  EXPECT_EQ(handleLookup(handle, PYL_ROUTE_SIGNATURE), nullptr);
  EXPECT_EQ(handleOf(&block), handle);
  block.signature = 0;  // a block whose signature was cleared is refused
  EXPECT_EQ(handleLookup(handle, PYL_THEME_SIGNATURE), nullptr);
  handleRetireBlock(&block);
}

// A pinned handle answers like the table while its block lives, and stops
// answering once the block's signature is cleared or the handle retired.
TEST(HandleTable, PinnedHandleAnswersLikeTheTable) {
  Block theme{PYL_THEME_SIGNATURE, 1};
  Block other{PYL_ROUTE_SIGNATURE, 2};
  const uint32_t themeHandle = handleCreate(&theme, PYL_THEME_SIGNATURE);
  const uint32_t otherHandle = handleCreate(&other, PYL_ROUTE_SIGNATURE);
  {
    const HandlePin pin(themeHandle, &theme, PYL_THEME_SIGNATURE);
    EXPECT_EQ(handleLookup(themeHandle, PYL_THEME_SIGNATURE), &theme);
    EXPECT_EQ(handleLookup(themeHandle, PYL_ROUTE_SIGNATURE), nullptr);
    uint32_t kind = 0;
    EXPECT_EQ(handleLookupKind(themeHandle, kind), &theme);
    EXPECT_EQ(kind, PYL_THEME_SIGNATURE);
    EXPECT_EQ(handleLookup(otherHandle, PYL_ROUTE_SIGNATURE), &other);
    theme.signature = 0;
    EXPECT_EQ(handleLookup(themeHandle, PYL_THEME_SIGNATURE), nullptr);
    theme.signature = PYL_THEME_SIGNATURE;
    handleRetireBlock(&theme);
    EXPECT_EQ(handleLookup(themeHandle, PYL_THEME_SIGNATURE), nullptr);
    EXPECT_EQ(handleLookupKind(themeHandle, kind), nullptr);
    EXPECT_EQ(kind, 0u);
  }
  // A retired handle or a block of another kind is never pinned; nor is a
  // pin seen by another thread, which asks the table.
  const HandlePin retired(themeHandle, &theme, PYL_THEME_SIGNATURE);
  EXPECT_EQ(handleLookup(themeHandle, PYL_THEME_SIGNATURE), nullptr);
  const uint32_t again = handleCreate(&theme, PYL_THEME_SIGNATURE);
  const HandlePin wrong(again, &other, PYL_THEME_SIGNATURE);
  EXPECT_EQ(handleLookup(again, PYL_THEME_SIGNATURE), &theme);
  const HandlePin right(again, &theme, PYL_THEME_SIGNATURE);
  theme.signature = 0;
  void* seen = &other;
  std::thread([&] { seen = handleLookup(again, PYL_THEME_SIGNATURE); }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(handleLookup(again, PYL_THEME_SIGNATURE), nullptr);
  theme.signature = PYL_THEME_SIGNATURE;
  EXPECT_EQ(handleLookup(again, PYL_THEME_SIGNATURE), &theme);
  handleRetireBlock(&theme);
  handleRetireBlock(&other);
}

TEST(HandleTable, RetiredAndMadeUpHandlesAreNotFound) {
  Block first{PYL_ILSDATA_SIGNATURE, 1};
  uint32_t stale = handleCreate(&first, PYL_ILSDATA_SIGNATURE);
  handleRetireBlock(&first);
  EXPECT_EQ(handleLookup(stale, PYL_ILSDATA_SIGNATURE), nullptr);
  EXPECT_EQ(handleOf(&first), 0u);

  Block second{PYL_ILSDATA_SIGNATURE, 2};
  uint32_t fresh = handleCreate(&second, PYL_ILSDATA_SIGNATURE);
  EXPECT_NE(fresh, stale);
  EXPECT_EQ(handleLookup(stale, PYL_ILSDATA_SIGNATURE), nullptr);
  for (uint32_t madeUp : {0u, 1u, 0xFFFFFFFFu, fresh ^ 0x00100000u, PYL_HANDLE_MASK})
    EXPECT_EQ(handleLookup(madeUp, PYL_ILSDATA_SIGNATURE), nullptr) << madeUp;
  handleRetireBlock(&second);
}

TEST(HandleTable, LookupKindGivesTheBlockAndItsKind) {
  Block block{PYL_ROUTE_SIGNATURE, 3};
  const uint32_t handle = handleCreate(&block, PYL_ROUTE_SIGNATURE);
  uint32_t kind = 0;
  EXPECT_EQ(handleLookupKind(handle, kind), &block);
  EXPECT_EQ(kind, PYL_ROUTE_SIGNATURE);
  block.signature = PYL_THEME_SIGNATURE;  // no longer what the handle was made for
  EXPECT_EQ(handleLookupKind(handle, kind), nullptr);
  EXPECT_EQ(kind, 0u);
  handleRetireBlock(&block);
  EXPECT_EQ(handleLookupKind(handle, kind), nullptr);
  EXPECT_EQ(handleKind(handle), 0u);
}

// Readers look handles up while a writer closes them and frees their
// blocks; the slot is reused at once, by a block of the other kind. A
// look-up that races a close reads no freed block (the sanitizer would say
// so) and never answers with the slot's next occupant.
TEST(HandleTable, LookupRacingCloseNeverReadsAFreedBlock) {
  constexpr int kBlocks = 20000;
  constexpr int kReaders = 3;
  constexpr uint32_t kKinds[] = {PYL_ILSDATA_SIGNATURE, PYL_THEME_SIGNATURE};
  std::atomic<uint64_t> current{0};  // handle, and its kind in the high word
  std::atomic<bool> done{false};
  std::atomic<int> wrongKinds{0};
  std::vector<std::vector<uint64_t>> seen(kReaders);
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r)
    readers.emplace_back([&, r] {
      while (!done.load()) {
        const uint64_t published = current.load();
        const auto handle = static_cast<uint32_t>(published);
        const auto expected = static_cast<uint32_t>(published >> 32);
        uint32_t kind = 0;
        if (handleLookupKind(handle, kind) && kind != expected) ++wrongKinds;
        const uint32_t known = handleKind(handle);
        if (known != 0 && known != expected) ++wrongKinds;
        if (handleLookup(handle, expected == kKinds[0] ? kKinds[1] : kKinds[0])) ++wrongKinds;
        if (seen[r].size() < 64 && handle) seen[r].push_back(published);
      }
    });
  for (int i = 0; i < kBlocks; ++i) {
    const uint32_t kind = kKinds[i % 2];
    auto block = std::make_unique<Block>(Block{kind, uint32_t(i)});
    const uint32_t handle = handleCreate(block.get(), kind);
    ASSERT_NE(handle, 0u);
    current.store(uint64_t{kind} << 32 | handle);
    handleRetireBlock(block.get());
  }
  done.store(true);
  for (auto& t : readers) t.join();
  EXPECT_EQ(wrongKinds.load(), 0);
  for (const auto& handles : seen)
    for (uint64_t published : handles)
      EXPECT_EQ(handleLookup(uint32_t(published), uint32_t(published >> 32)), nullptr);
}

TEST(HandleTable, RouteHandleLeadsToItsConnection) {
  test::clearErrors();
  HPYL connection = test::newConnection();
  PylRoute* route = nullptr;
  HSTOREQ routeHandle = 0;
  ASSERT_EQ(pylRouteAlloc(connection, &route, &routeHandle), 1);
  EXPECT_EQ(resolveConnection(routeHandle), resolveConnection(connection));
  EXPECT_EQ(resolveConnection(0x12345678), nullptr);
  test::endConnection(connection);
  EXPECT_EQ(resolveConnection(routeHandle), nullptr);
  EXPECT_EQ(resolveConnection(connection), nullptr);
}

// The thread keeps the connection it resolved last from call to call: its
// answers must stay those of the table, whatever happens to the block.
TEST(HandleTable, KeptConnectionAnswersLikeTheTable) {
  constexpr auto kBound = std::chrono::seconds(60);
  test::clearErrors();
  const HPYL first = test::newConnection();
  PylConnection* connection = resolveConnection(first);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(resolveConnection(first), connection);
  connection->signature = 0;
  EXPECT_EQ(resolveConnection(first), nullptr);
  connection->signature = PYL_CONNECTION_SIGNATURE;
  EXPECT_EQ(resolveConnection(first), connection);
  test::endConnection(first);
  EXPECT_EQ(resolveConnection(first), nullptr);
  const HPYL second = test::newConnection();
  PylConnection* next = resolveConnection(second);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(resolveConnection(first), nullptr);
  EXPECT_EQ(resolveConnection(second), next);

  // Another thread's connection, resolved here and there, is gone here
  // once that thread ends it.
  std::promise<HPYL> made;
  std::promise<void> resolvedHere, ended;
  std::thread owner([&] {
    const HPYL foreign = test::newConnection();
    EXPECT_NE(resolveConnection(foreign), nullptr);
    made.set_value(foreign);
    EXPECT_EQ(resolvedHere.get_future().wait_for(kBound), std::future_status::ready);
    test::endConnection(foreign);
    ended.set_value();
    if (PylThreadContext* context = contextOfThread(pthread_self())) pylTerminateThread(context);
  });
  std::future<HPYL> madeHandle = made.get_future();
  std::future<void> endedThere = ended.get_future();
  ASSERT_EQ(madeHandle.wait_for(kBound), std::future_status::ready);
  const HPYL foreign = madeHandle.get();
  EXPECT_NE(resolveConnection(foreign), nullptr);
  EXPECT_NE(resolveConnection(foreign), next);
  resolvedHere.set_value();
  ASSERT_EQ(endedThere.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(resolveConnection(foreign), nullptr);
  EXPECT_EQ(resolveConnection(second), next);
  owner.join();
  test::endConnection(second);
  EXPECT_EQ(resolveConnection(second), nullptr);
}

}  // namespace
}  // namespace pyl
